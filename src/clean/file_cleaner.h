// The file cleaning job: runs the passes over one file into the temporary
// copy "$.tmp" in the working directory, and puts the copy in place of the
// file when the pass removed more than its threshold. The file keeps its
// permissions; whatever happens, it is either as it was or cleaned, and no
// temporary copy of ours is left behind.
#pragma once

#include "file_system.h"
#include "folder_turn.h"
#include "job_output.h"
#include "run_state.h"

#include <string>

namespace rizuvor {

inline constexpr char kTempName[] = "$.tmp";

class FileCleaner {
public:
    // dryRun: report and count as usual, change no file.
    FileCleaner(FileSystem& fs, RunState& state, bool dryRun = false)
        : fs_(fs), state_(state), dryRun_(dryRun), folder_(fs, kTempName)
    {
    }

    // Quiet: the path names a file that can be cleaned. listedAsFile: a
    // directory listing has just shown it as a regular file, not a link.
    bool CanOpen(const std::string& path, bool listedAsFile = false);
    // Precondition: CanOpen(path) has just answered true. Raises IoError when
    // a file operation of its own fails; the file is then as it was.
    void CleanFile(const std::string& path, JobOutput& output);

    RunState& state() { return state_; }

    // Runs call this when they end, and so must whatever changes the working
    // directory between two files of a run: see FolderTurn.
    void letGoOfFolder() { folder_.letGo(); }

private:
    FileSystem& fs_;
    RunState& state_;
    bool dryRun_;
    FolderTurn folder_;
};

}  // namespace rizuvor
