#include "list_run.h"

#include "summary.h"
#include "texts.h"

namespace rizuvor {
namespace {

void closeListRun(RunState& state, RunView& view)
{
    view.setStatusText(state.Idle ? texts::kFilesStopped : texts::kFilesDone);
    view.setOpenCaption(texts::kOpen);
    view.insertReportLineAtTop(texts::kSeparator);
    view.insertReportLineAtTop(removedLine(state.RemovedTotal));
    view.insertReportLineAtTop(totalLine(state.TotalSize));
    view.setRunButtonsEnabled(true);
    state.Idle = true;
    state.Active = false;
    view.armStatusTimer();
}

}  // namespace

bool runFileList(FileCleaner& cleaner, RunView& view, std::vector<std::string> files, bool report)
{
    RunState& state = cleaner.state();
    if (state.Active)
        return false;
    state.Active = true;

    view.setStatusText(texts::kFilesRunning);
    view.setRunButtonsEnabled(false);
    view.setOpenCaption(texts::kStop);
    state.ReportOn = report;
    state.Idle = false;
    state.resetCounters();
    view.clearReport();

    try {
        for (const std::string& path : files) {
            if (cleaner.CanOpen(path)) {
                state.IsJpeg = false;
                cleaner.CleanFile(path, view);
                view.setProgressPosition(0);
            }
            view.setCounterCaptions(foundCaption(state.FoundCount), cleanedCaption(state.CleanedCount));
            view.processPendingEvents();
            if (state.Idle)
                break;
        }
    } catch (...) {
        closeListRun(state, view);
        throw;
    }
    closeListRun(state, view);
    return true;
}

}  // namespace rizuvor
