#include "run_frame.h"

#include "texts.h"

namespace rizuvor {

bool beginRun(RunState& state, RunView& view, const char* status, bool report)
{
    if (state.Active)
        return false;
    state.Active = true;
    view.setStatusText(status);
    view.setRunButtonsEnabled(false);
    view.setOpenCaption(texts::kStop);
    state.ReportOn = report;
    state.Idle = false;
    state.resetCounters();
    view.clearReport();
    return true;
}

void endRun(FileCleaner& cleaner, RunView& view, const char* stopped, const char* done)
{
    cleaner.letGoOfFolder();
    RunState& state = cleaner.state();
    view.setStatusText(state.Idle ? stopped : done);
    view.setOpenCaption(texts::kOpen);
    view.setRunButtonsEnabled(true);
    state.Idle = true;
    state.Active = false;
    view.armStatusTimer();
}

}  // namespace rizuvor
