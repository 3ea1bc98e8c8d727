#include "file_cleaner.h"

#include "gif_pass.h"
#include "io_error.h"
#include "jpeg_pass.h"
#include "stream.h"

#include <algorithm>
#include <exception>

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
        if (owned_)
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
        if (!owned_ && folder_.copyMayExist())
            folder_.removeCopy();
    }
    // The copy has become the file: the name is free.
    void release()
    {
        owned_ = false;
        folder_.copyGone();
    }
    const std::string& path() const { return folder_.copyName(); }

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
                file_ = temp_.folder_.makeCopy();
                temp_.owned_ = true;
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
    bool owned_ = false;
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
        return {false, false, {SkipReason::EmptyPath}};
    OpenCheck check = fs_.canOpen(path, listedAsFile, options_.dryRun);
    checkedReadOnly_ = check.readOnly;
    if (!check || options_.dryRun)
        return check;
    folder_.takeBetweenFiles();
    if (folder_.lookForCopy() && fs_.sameFile(path, kTempName))
        return {false, false, {SkipReason::TemporaryCopy}};
    return check;
}

void FileCleaner::CleanFile(const std::string& path, JobOutput& output)
{
    // Through a link the target is cleaned, and the link stays a link.
    const std::string target = fs_.resolve(path);
    state_.SavedAttr = fs_.attributes(target);
    const bool dryRun = options_.dryRun;
    TempCopy temp(fs_, folder_, path);

    Stream source(dryRun ? fs_.openRead(target) : fs_.openReadWrite(target));
    Stream copy(dryRun ? std::make_unique<NoCopy>() : temp.file());
    const std::int64_t size = source.size();

    // The GIF pass does not cut the file itself: cut before the copy is
    // known to replace it, a file whose replacement then fails would be left
    // cut yet not cleaned.
    PassOutcome outcome = GifPass(source, copy, output, false).OptGIF();
    const bool jpegPassRan = outcome.result < 1;
    if (jpegPassRan) {
        source.seek(0);
        outcome = JpegPass(source, copy, output).OptJPG();
    }
    temp.raiseFailure();
    if (jpegPassRan)
        state_.IsJpeg = true;
    state_.PassResult = outcome.result;
    const std::int64_t threshold = state_.IsJpeg ? 2 : 1;
    const bool replaces = !outcome.failed && state_.PassResult > threshold;
    if (!replaces && !outcome.failed && outcome.cutAt >= 0 && !dryRun) {
        source.seek(outcome.cutAt);
        source.truncate();
    }
    source.close();
    if (dryRun) {
        copy.discard();
    } else if (replaces) {
        copy.close();
        fs_.replace(temp.path(), target, state_.SavedAttr, options_.synced);
        temp.release();
    } else {
        copy.discard();
        temp.removeStale();
    }
    state_.FoundCount += 1;

    const std::string mark = dryRun && checkedReadOnly_ ? kReadOnlyMark : "";
    if (replaces) {
        if (state_.ReportOn)
            output.appendReportLine("Del: " + std::to_string(state_.PassResult) + " - " + path + mark);
        state_.CleanedCount += 1;
        state_.RemovedTotal += state_.PassResult;
        state_.TotalSize += size;
    } else if (state_.ReportOn && state_.PassResult != -1) {
        output.appendReportLine("none - " + path + mark);
        state_.TotalSize += size;
    }
}

}  // namespace rizuvor
