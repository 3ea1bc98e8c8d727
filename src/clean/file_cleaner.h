// The file cleaning job: runs the passes over one file into the temporary
// copy "$.tmp" in the working directory, and puts the copy in place of the
// file when the pass removed more than its threshold. The file keeps its
// permissions; whatever happens, it is either as it was or cleaned, and no
// temporary copy of ours is left behind.
#pragma once

#include "file_system.h"
#include "job_output.h"
#include "run_state.h"

#include <memory>
#include <string>

namespace rizuvor {

inline constexpr char kTempName[] = "$.tmp";

class FileCleaner {
public:
    // dryRun: report and count as usual, change no file.
    FileCleaner(FileSystem& fs, RunState& state, bool dryRun = false) : fs_(fs), state_(state), dryRun_(dryRun) {}

    // Quiet: the path names a file that can be cleaned. listedAsFile: a
    // directory listing has just shown it as a regular file, not a link.
    bool CanOpen(const std::string& path, bool listedAsFile = false);
    // Precondition: CanOpen(path) has just answered true. Raises IoError when
    // a file operation of its own fails; the file is then as it was.
    void CleanFile(const std::string& path, JobOutput& output);

    RunState& state() { return state_; }

    // Jobs in one folder share its temporary copy's name and take turns with
    // it. A run, once it needs the copy, keeps its turn until it ends: taking
    // it for every file costs as much as cleaning a small one. Runs let go
    // when they end, and so must whatever changes the working directory
    // between two files of a run.
    void letGoOfFolder();

    struct Folder {
        std::unique_ptr<FolderLock> lock;
        // While the folder is ours no other job makes a copy there, so a
        // copy known to be gone stays gone until we make one.
        bool copyMayExist = true;
    };

private:
    FileSystem& fs_;
    RunState& state_;
    bool dryRun_;
    Folder folder_;
};

}  // namespace rizuvor
