// The file cleaning job: runs the passes over one file into the temporary
// copy "$.tmp" in the working directory, and puts the copy in place of the
// file when the pass removed more than its threshold. The file keeps its
// permissions and extended attributes; whatever happens, it is either as it
// was or cleaned, and no temporary copy of ours is left behind.
#pragma once

#include "file_system.h"
#include "folder_turn.h"
#include "progress_sink.h"
#include "stream.h"
#include "strip_options.h"
#include "job_result.h"

#include <string>

namespace rizuvor {

inline constexpr char kTempName[] = "$.tmp";

struct JobOptions {
    // Report and count as usual, change nothing: files are only read, no
    // copy is made, read-only files are reported too.
    bool dryRun = false;
    // A replaced file's data and its new name are on the disk before the
    // job ends.
    bool synced = false;
    // A replaced file keeps its modification and access times.
    bool keepDates = false;
    // What the passes keep, and whether they take what follows a JPEG.
    StripOptions strip = {};
    // Each result tells, piece by piece, what the file loses.
    bool explained = false;
};

class FileCleaner {
public:
    FileCleaner(FileSystem& fs, JobOptions options = {}) : fs_(fs), options_(options), folder_(fs, kTempName) {}

    // Quiet: the file the path names, open and ready to be cleaned, or why
    // it cannot be. listedAsFile: a directory listing has just shown it as
    // a regular file, not a link.
    OpenCheck CanOpen(const std::string& path, bool listedAsFile = false);
    // Cleans the file the open check gave. Raises IoError when a file
    // operation of its own fails, writing the copy included; the file is
    // then as it was.
    JobResult CleanFile(CandidateFile file, ProgressSink& progress);

    void setOptions(const JobOptions& options) { options_ = options; }

    // Runs call this when they end, and so must whatever changes the working
    // directory between two files of a run: see FolderTurn.
    void letGoOfFolder() { folder_.letGo(); }

private:
    FileSystem& fs_;
    JobOptions options_;
    FolderTurn folder_;
    // Lent to each file's streams: the source's reads, the copy's writes.
    BufferMemory sourceReads_{Stream::kDefaultBufferSize};
    BufferMemory copyWrites_{Stream::kDefaultBufferSize};
};

}  // namespace rizuvor
