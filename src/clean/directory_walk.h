// The directory walk: cleans every suitable file of a directory tree, depth
// first, a directory's files before its subdirectories, in the order the
// file system gives them. Hidden directories (names beginning with ".", and
// those the system marks hidden or system) are not entered, links to
// directories are never followed, and links to files only when asked to.
#pragma once

#include "file_cleaner.h"
#include "run_state.h"
#include "run_view.h"

#include <string>

namespace rizuvor {

// Answers how it ended: Failed, doing nothing, while another run is active;
// Failed after its closing steps when an IoError of a job ended it, whose
// text the view was given.
RunEnd runDirectoryWalk(FileCleaner& cleaner, FileSystem& fs, RunState& state, RunView& view, const std::string& root,
                        bool report, bool followLinks = false);

// path itself when it ends in "/" or separator, else path + separator.
std::string AddSlash(const std::string& path, char separator = '/');
bool IsDotDir(const std::string& name);
// Whether the walk hands the file at path to the job under choice.
bool isWalkedFile(const std::string& path, FileTypeChoice choice);

}  // namespace rizuvor
