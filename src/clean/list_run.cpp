#include "list_run.h"

#include "run_frame.h"
#include "summary.h"
#include "texts.h"

namespace rizuvor {
namespace {

void closeListRun(FileCleaner& cleaner, RunView& view, bool failed)
{
    const RunState& state = cleaner.state();
    // The counters of the files before the failing one: the labels may
    // still show the last run's.
    if (failed)
        view.setCounterCaptions(foundCaption(state.FoundCount), cleanedCaption(state.CleanedCount));
    view.insertReportLineAtTop(texts::kSeparator);
    view.insertReportLineAtTop(removedLine(state.RemovedTotal));
    view.insertReportLineAtTop(totalLine(state.TotalSize));
    endRun(cleaner, view, {texts::kFilesStopped, texts::kFilesDone, texts::kFilesFailed}, failed);
}

}  // namespace

bool runFileList(FileCleaner& cleaner, RunView& view, std::vector<std::string> files, bool report)
{
    RunState& state = cleaner.state();
    if (!beginRun(state, view, texts::kFilesRunning, report))
        return false;

    try {
        for (const std::string& path : files) {
            if (const OpenCheck check = cleaner.CanOpen(path)) {
                state.IsJpeg = false;
                cleaner.CleanFile(path, view);
                view.setProgressPosition(0);
            } else {
                view.fileSkipped(path, check.skip, true);
            }
            view.setCounterCaptions(foundCaption(state.FoundCount), cleanedCaption(state.CleanedCount));
            view.processPendingEvents();
            if (state.Idle)
                break;
        }
    } catch (...) {
        closeListRun(cleaner, view, true);
        throw;
    }
    closeListRun(cleaner, view, false);
    return true;
}

}  // namespace rizuvor
