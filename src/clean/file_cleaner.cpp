#include "file_cleaner.h"

#include "escaped_name.h"
#include "gif_pass.h"
#include "jpeg_pass.h"
#include "stream.h"

#include <exception>

namespace rizuvor {
namespace {

// The temporary copy, made at its first use: most files need none (nothing
// to remove, found in their header), and making and removing one costs more
// than reading that header. Removed on the way out unless it became the
// file. A copy that cannot be made ends the job, as when made up front.
// Other jobs in the folder use the same name: the job touches it only in
// the folder's turn.
class TempCopy {
public:
    TempCopy(FileSystem& fs, FolderTurn& folder) : fs_(fs), folder_(folder) {}
    ~TempCopy()
    {
        if (owned_)
            fs_.remove(path());  // quiet: it may still be there
    }
    std::unique_ptr<RawFile> file() { return std::make_unique<MadeAtFirstUse>(*this); }
    // The passes take a failed write for a failed pass; a copy that could
    // not be made is the job's failure.
    void raiseFailedCreation() const
    {
        if (creationFailure_)
            std::rethrow_exception(creationFailure_);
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
            return made().readAt(offset, data, count);
        }
        void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override
        {
            made().writeAt(offset, data, count);
        }
        void writeGatheredAt(std::int64_t offset, std::span<const std::uint8_t> first,
                             std::span<const std::uint8_t> second) override
        {
            made().writeGatheredAt(offset, first, second);
        }
        std::int64_t size() override { return file_ ? file_->size() : 0; }
        void truncate(std::int64_t length) override { made().truncate(length); }
        std::int64_t copyFrom(RawFile& src, std::int64_t srcOffset, std::int64_t offset, std::int64_t count) override
        {
            return made().copyFrom(src, srcOffset, offset, count);
        }
        void close() override
        {
            if (file_)
                file_->close();
        }
        const std::string& path() const override { return temp_.path(); }

    private:
        RawFile& made()
        {
            if (!file_) {
                temp_.raiseFailedCreation();
                try {
                    file_ = temp_.folder_.makeCopy();
                } catch (...) {
                    temp_.creationFailure_ = std::current_exception();
                    throw;
                }
                temp_.owned_ = true;
            }
            return *file_;
        }

        TempCopy& temp_;
        std::unique_ptr<RawFile> file_;
    };

    FileSystem& fs_;
    FolderTurn& folder_;
    bool owned_ = false;
    std::exception_ptr creationFailure_;
};

}  // namespace

bool FileCleaner::CanOpen(const std::string& path, bool listedAsFile)
{
    if (path.empty() || !fs_.canOpen(path, listedAsFile))
        return false;
    folder_.takeBetweenFiles();
    return !folder_.lookForCopy() || !fs_.sameFile(path, kTempName);
}

void FileCleaner::CleanFile(const std::string& path, JobOutput& output)
{
    // Through a link the target is cleaned, and the link stays a link.
    const std::string target = fs_.resolve(path);
    state_.SavedAttr = fs_.attributes(target);
    TempCopy temp(fs_, folder_);

    Stream source(fs_.openReadWrite(target));
    Stream copy(temp.file());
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
    temp.raiseFailedCreation();
    if (jpegPassRan)
        state_.IsJpeg = true;
    state_.PassResult = outcome.result;
    const std::int64_t threshold = state_.IsJpeg ? 2 : 1;
    const bool replaces = !outcome.failed && state_.PassResult > threshold;
    if (!replaces && !outcome.failed && outcome.cutAt >= 0 && !dryRun_) {
        source.seek(outcome.cutAt);
        source.truncate();
    }
    source.close();
    if (replaces && !dryRun_) {
        copy.close();
        fs_.replace(temp.path(), target, state_.SavedAttr);
        temp.release();
    } else {
        copy.discard();
        temp.removeStale();
    }
    state_.FoundCount += 1;

    if (replaces) {
        if (state_.ReportOn)
            output.appendReportLine("Del: " + std::to_string(state_.PassResult) + " - " + escapedName(path));
        state_.CleanedCount += 1;
        state_.RemovedTotal += state_.PassResult;
        state_.TotalSize += size;
    } else if (state_.ReportOn && state_.PassResult != -1) {
        output.appendReportLine("none - " + escapedName(path));
        state_.TotalSize += size;
    }
}

}  // namespace rizuvor
