// What every run does when it starts, after each file and when it ends.
#pragma once

#include "file_cleaner.h"
#include "run_state.h"
#include "run_view.h"

#include <string>
#include <vector>

namespace rizuvor {

// False, changing nothing, while another run is active.
bool beginRun(RunState& state, RunView& view, RunKind kind, bool report);
// Adds a job's result to the run's totals and reports the file.
void takeResult(RunState& state, RunView& view, const JobResult& result, const std::string& path);
// Lets the folder go, makes the run inactive and tells the view.
void endRun(FileCleaner& cleaner, RunState& state, RunView& view, RunKind kind, RunEnd end,
            std::vector<std::string> summaryLines, const std::string& error = {});

}  // namespace rizuvor
