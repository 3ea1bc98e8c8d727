// The process's working directory, where the jobs make the temporary copy:
// the window moves it as the user goes from folder to folder.
#pragma once

#include <string>

namespace rizuvor {

// Makes dir (a path in the engine's encoding) the working directory;
// answers 0, or why not as an errno value.
int enterDirectory(const std::string& dir);

}  // namespace rizuvor
