#include "list_run.h"

#include "run_frame.h"
#include "summary.h"
#include "texts.h"

namespace rizuvor {
namespace {

void closeListRun(FileCleaner& cleaner, RunView& view)
{
    const RunState& state = cleaner.state();
    view.insertReportLineAtTop(texts::kSeparator);
    view.insertReportLineAtTop(removedLine(state.RemovedTotal));
    view.insertReportLineAtTop(totalLine(state.TotalSize));
    endRun(cleaner, view, texts::kFilesStopped, texts::kFilesDone);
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
        closeListRun(cleaner, view);
        throw;
    }
    closeListRun(cleaner, view);
    return true;
}

}  // namespace rizuvor
