#include "file_cleaner.h"

#include "file_pieces.h"
#include "gif_pass.h"
#include "io_error.h"
#include "jpeg_pass.h"
#include "stream.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace rizuvor {
namespace {

// The temporary copy, made at its first use: most files need none (nothing
// to remove, found in their header), and making and removing one costs more
// than reading that header. Removed on the way out unless it became the
// file. A copy that cannot be made or written ends the job: the passes take
// a failed write for a failed pass, and the file would be reported as one
// with nothing to remove. Other jobs in the folder use the same name: the
// job touches it only in the folder's turn.
class TempCopy {
public:
    TempCopy(FileSystem& fs, FolderTurn& folder, std::string picture)
        : fs_(fs), folder_(folder), picture_(std::move(picture))
    {
    }
    ~TempCopy()
    {
        if (made_)
            fs_.remove(path());  // quiet: it may still be there
    }
    std::unique_ptr<RawFile> file() { return std::make_unique<MadeAtFirstUse>(*this); }
    // The first failure of the copy's own operations, raised again.
    void raiseFailure() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }
    // A copy from an earlier job that ended early goes even when this job
    // needed none.
    void removeStale()
    {
        if (!made_ && folder_.copyMayExist())
            folder_.removeCopy();
    }
    // The copy has become the file: the name is free.
    void release()
    {
        made_ = false;
        folder_.copyGone();
    }
    const std::string& path() const { return folder_.copyName(); }
    // What create() knew of the made copy.
    const CopyFacts& facts() const { return facts_; }

private:
    class MadeAtFirstUse : public RawFile {
    public:
        explicit MadeAtFirstUse(TempCopy& temp) : temp_(temp) {}
        std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override
        {
            return guarded([&] { return made().readAt(offset, data, count); });
        }
        void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override
        {
            guarded([&] { made().writeAt(offset, data, count); });
        }
        void writeGatheredAt(std::int64_t offset, std::span<const std::uint8_t> first,
                             std::span<const std::uint8_t> second) override
        {
            guarded([&] { made().writeGatheredAt(offset, first, second); });
        }
        std::int64_t size() override { return file_ ? file_->size() : 0; }
        void truncate(std::int64_t length) override
        {
            guarded([&] { made().truncate(length); });
        }
        std::int64_t copyFrom(RawFile& src, std::int64_t srcOffset, std::int64_t offset, std::int64_t count) override
        {
            return guarded([&] { return made().copyFrom(src, srcOffset, offset, count); });
        }
        void close() override
        {
            if (file_)
                guarded([&] { file_->close(); });
        }
        const std::string& path() const override { return temp_.path(); }

    private:
        RawFile& made()
        {
            if (!file_) {
                NewFile made = temp_.folder_.makeCopy();
                file_ = std::move(made.file);
                temp_.made_ = true;
                temp_.facts_ = made.facts;
            }
            return *file_;
        }

        // Runs operation; its failure is kept for the job, named after the
        // picture, and raised.
        template <typename Operation>
        auto guarded(Operation operation) -> decltype(operation())
        {
            temp_.raiseFailure();
            try {
                return operation();
            } catch (const IoError& e) {
                // A copy that could not be made says so itself.
                const bool written = file_ && e.errnum() != 0;
                temp_.failure_ = std::make_exception_ptr(
                    written ? IoError("Cannot write the cleaned copy of", temp_.picture_, e.errnum()) : e);
                throw;
            }
        }

        TempCopy& temp_;
        std::unique_ptr<RawFile> file_;
    };

    FileSystem& fs_;
    FolderTurn& folder_;
    std::string picture_;
    bool made_ = false;  // the copy is there, and ours to remove
    CopyFacts facts_;
    std::exception_ptr failure_;
};

// Stands in for the copy in a dry run: takes every write, keeps nothing.
class NoCopy : public RawFile {
public:
    std::size_t readAt(std::int64_t, std::uint8_t*, std::size_t) override { return 0; }
    void writeAt(std::int64_t offset, const std::uint8_t*, std::size_t count) override
    {
        size_ = std::max(size_, offset + static_cast<std::int64_t>(count));
    }
    std::int64_t size() override { return size_; }
    void truncate(std::int64_t length) override { size_ = length; }
    void close() override {}
    const std::string& path() const override { return path_; }

private:
    std::int64_t size_ = 0;
    std::string path_ = "(dry run)";
};

}  // namespace

OpenCheck FileCleaner::CanOpen(const std::string& path, bool listedAsFile)
{
    if (path.empty())
        return {std::nullopt, {SkipReason::EmptyPath}};
    OpenCheck check = fs_.open(path, listedAsFile, options_.dryRun);
    if (!check || options_.dryRun)
        return check;
    folder_.takeBetweenFiles();
    if (folder_.lookForCopy() && fs_.isFile(kTempName, check.file->identity))
        return {std::nullopt, {SkipReason::TemporaryCopy}};
    return check;
}

JobResult FileCleaner::CleanFile(CandidateFile file, ProgressSink& progress)
{
    const bool dryRun = options_.dryRun;
    TempCopy temp(fs_, folder_, file.path);
    Stream source(std::move(file.file), &sourceReads_, nullptr);
    Stream copy(dryRun ? std::make_unique<NoCopy>() : temp.file(), nullptr, &copyWrites_);

    JobResult result;
    result.SavedAttr = file.attributes;
    result.size = source.size();
    result.readOnly = file.readOnly;

    std::optional<PieceRecorder> pieces;
    if (options_.explained)
        pieces.emplace();
    PieceLog* log = pieces ? &*pieces : nullptr;
    PassOutcome outcome = GifPass(source, copy, progress, options_.strip, log).OptGIF();
    if (outcome.result < 1) {
        source.seek(0);
        outcome = JpegPass(source, copy, progress, options_.strip, log).OptJPG();
    }
    temp.raiseFailure();
    if (pieces)
        result.explanation = explainPieces(source, *pieces, outcome, options_.strip);
    result.IsJpeg = outcome.isJpeg;
    result.PassResult = outcome.result;
    result.replaced = outcome.replacesSource();
    if (!dryRun)
        CutSource(source, outcome);
    source.close();
    if (dryRun) {
        copy.discard();
    } else if (result.replaced) {
        copy.close();
        const auto keptTimes = options_.keepDates ? std::optional(file.times) : std::nullopt;
        fs_.replace({temp.path(), file.target, file.attributes, file.identity, temp.facts(), options_.synced,
                     keptTimes});
        temp.release();
    } else {
        copy.discard();
        temp.removeStale();
    }
    return result;
}

}  // namespace rizuvor
