// The list run: cleans the given files one after the other, shows the
// counters after each, honours a stop request between files, and closes
// the report with the summary lines and a separator.
#pragma once

#include "file_cleaner.h"
#include "run_view.h"

#include <string>
#include <vector>

namespace rizuvor {

// Works on its own copy of the list. Answers false, doing nothing, while
// another run is active. An IoError of a job ends the run after its closing
// steps and is raised again.
bool runFileList(FileCleaner& cleaner, RunView& view, std::vector<std::string> files, bool report);

}  // namespace rizuvor
