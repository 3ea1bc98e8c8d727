// What every run does to the window when it starts and when it ends.
#pragma once

#include "file_cleaner.h"
#include "run_state.h"
#include "run_view.h"

namespace rizuvor {

// False, changing nothing, while another run is active.
bool beginRun(RunState& state, RunView& view, const char* status, bool report);
// stopped and done: the status texts for a run that was stopped or not.
void endRun(FileCleaner& cleaner, RunView& view, const char* stopped, const char* done);

}  // namespace rizuvor
