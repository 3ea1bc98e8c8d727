#include "file_cleaner.h"

#include "gif_pass.h"
#include "jpeg_pass.h"
#include "stream.h"

namespace rizuvor {
namespace {

constexpr std::uint32_t kOwnerReadWrite = 0600;

// Removes the temporary copy on the way out unless it became the file.
class TempCopy {
public:
    TempCopy(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}
    ~TempCopy()
    {
        if (owned_)
            fs_.remove(path_);
    }
    std::unique_ptr<RawFile> create()
    {
        auto file = fs_.create(path_);
        owned_ = true;
        return file;
    }
    void release() { owned_ = false; }
    const std::string& path() const { return path_; }

private:
    FileSystem& fs_;
    std::string path_;
    bool owned_ = false;
};

// The job needs the file readable and writable by its owner; whatever it
// had to loosen goes back on the way out, unless a new file took its place.
class PermissionGuard {
public:
    PermissionGuard(FileSystem& fs, std::string path, const FileAttributes& saved)
        : fs_(fs), path_(std::move(path)), saved_(saved)
    {
        if ((saved.mode & kOwnerReadWrite) != kOwnerReadWrite) {
            FileAttributes loosened = saved;
            loosened.mode |= kOwnerReadWrite;
            fs_.setAttributes(path_, loosened);
            loosened_ = true;
        }
    }
    ~PermissionGuard()
    {
        if (loosened_)
            fs_.setAttributes(path_, saved_);
    }
    void release() { loosened_ = false; }

private:
    FileSystem& fs_;
    std::string path_;
    FileAttributes saved_;
    bool loosened_ = false;
};

}  // namespace

bool FileCleaner::CanOpen(const std::string& path)
{
    return !path.empty() && fs_.canOpen(path) && !fs_.sameFile(path, kTempName);
}

void FileCleaner::CleanFile(const std::string& path, JobOutput& output)
{
    // Through a link the target is cleaned, and the link stays a link.
    const std::string target = fs_.resolve(path);
    state_.SavedAttr = fs_.attributes(target);
    PermissionGuard permissions(fs_, target, state_.SavedAttr);
    TempCopy temp(fs_, kTempName);

    Stream source(fs_.openReadWrite(target));
    Stream copy(temp.create());
    const std::int64_t size = source.size();

    PassOutcome outcome = GifPass(source, copy, output, !dryRun_).OptGIF();
    if (outcome.result < 1) {
        source.seek(0);
        outcome = JpegPass(source, copy, output).OptJPG();
        state_.IsJpeg = true;
    }
    state_.PassResult = outcome.result;
    source.close();
    copy.close();

    const std::int64_t threshold = state_.IsJpeg ? 2 : 1;
    const bool replaces = !outcome.failed && state_.PassResult > threshold;
    if (replaces && !dryRun_) {
        fs_.replace(temp.path(), target, state_.SavedAttr);
        temp.release();
        permissions.release();
    }
    state_.FoundCount += 1;

    if (replaces) {
        if (state_.ReportOn)
            output.appendReportLine("Del: " + std::to_string(state_.PassResult) + " - " + path);
        state_.CleanedCount += 1;
        state_.RemovedTotal += state_.PassResult;
        state_.TotalSize += size;
    } else if (state_.ReportOn && state_.PassResult != -1) {
        output.appendReportLine("none - " + path);
        state_.TotalSize += size;
    }
}

}  // namespace rizuvor
