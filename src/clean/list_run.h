// The list run: cleans the given files one after the other, shows the
// counters after each, honours a stop request between files, and closes
// the report with the summary lines and a separator.
#pragma once

#include "file_cleaner.h"
#include "run_state.h"
#include "run_view.h"

#include <string>
#include <vector>

namespace rizuvor {

// Works on its own copy of the list. Answers how it ended: NotStarted, doing
// nothing, while another run is active; Failed after its closing steps when
// an IoError of a job ended it, whose text the view was given.
RunEnd runFileList(FileCleaner& cleaner, RunState& state, RunView& view, std::vector<std::string> files, bool report);

}  // namespace rizuvor
