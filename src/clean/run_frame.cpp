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

void endRun(FileCleaner& cleaner, RunView& view, const EndTexts& texts, bool failed)
{
    cleaner.letGoOfFolder();
    RunState& state = cleaner.state();
    view.setStatusText(failed ? texts.failed : state.Idle ? texts.stopped : texts.done);
    // An error leaves the bar where the failed file got to.
    view.setProgressPosition(0);
    view.setOpenCaption(texts::kOpen);
    view.setRunButtonsEnabled(true);
    state.Idle = true;
    state.Active = false;
    view.armStatusTimer();
}

}  // namespace rizuvor
