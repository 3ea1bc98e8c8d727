// What every run does to the window when it starts and when it ends.
#pragma once

#include "file_cleaner.h"
#include "run_state.h"
#include "run_view.h"

namespace rizuvor {

// False, changing nothing, while another run is active.
bool beginRun(RunState& state, RunView& view, const char* status, bool report);
// The status texts of a run's three ends.
struct EndTexts {
    const char* stopped;  // a stop request ended it
    const char* done;     // every file was handled
    const char* failed;   // an error ended it
};

// failed: an error is ending the run. The progress bar goes back to 0.
void endRun(FileCleaner& cleaner, RunView& view, const EndTexts& texts, bool failed);

}  // namespace rizuvor
