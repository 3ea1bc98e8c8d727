#include "file_cleaner.h"

#include "gif_pass.h"
#include "jpeg_pass.h"
#include "stream.h"

namespace rizuvor {
namespace {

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
    TempCopy temp(fs_, kTempName);

    Stream source(fs_.openReadWrite(target));
    Stream copy(temp.create());
    const std::int64_t size = source.size();

    // The GIF pass does not cut the file itself: cut before the copy is
    // known to replace it, a file whose replacement then fails would be left
    // cut yet not cleaned.
    PassOutcome outcome = GifPass(source, copy, output, false).OptGIF();
    if (outcome.result < 1) {
        source.seek(0);
        outcome = JpegPass(source, copy, output).OptJPG();
        state_.IsJpeg = true;
    }
    state_.PassResult = outcome.result;
    const std::int64_t threshold = state_.IsJpeg ? 2 : 1;
    const bool replaces = !outcome.failed && state_.PassResult > threshold;
    if (!replaces && !outcome.failed && outcome.cutAt >= 0 && !dryRun_) {
        source.seek(outcome.cutAt);
        source.truncate();
    }
    source.close();
    copy.close();

    if (replaces && !dryRun_) {
        fs_.replace(temp.path(), target, state_.SavedAttr);
        temp.release();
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
