// What a run tells whoever started it (the window, the command line, a
// test), in the run's own terms: how it began, each file's report line and
// each path it had to skip, the counters, the progress through a file, how
// it ended. Between two files it asks whether to stop.
#pragma once

#include "job_result.h"
#include "progress_sink.h"
#include "skip.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace rizuvor {

// Which files the directory walk hands to the job.
enum class FileTypeChoice {
    None,        // text typed into the filter box: no file
    ImageTypes,  // .jpg, .jpeg, .gif in any letter case
    AllFiles,
};

enum class RunKind { FileList, DirectoryWalk };

enum class RunEnd {
    NotStarted,  // another run was active
    Completed,
    Stopped,  // at a stop request, between two files
    Failed,   // an error of a job ended it
};

// What a run ends with.
struct RunSummary {
    RunEnd end = RunEnd::Completed;
    // The summary lines in reading order: the total size, the removed bytes
    // and, after a list run, a separator.
    std::vector<std::string> lines;
    std::int64_t found = 0;
    std::int64_t cleaned = 0;
    // The same as raised, for a view that words it in a language of its own.
    std::exception_ptr failure;
};

// What ended a failed run, as the error says it; empty for any other run.
std::string failureMessage(const RunSummary& summary);

class RunView : public ProgressSink {
public:
    // The run begins; what the last one reported goes.
    virtual void runStarted(RunKind kind) = 0;
    // A file's report line, when the report is on.
    virtual void reportLine(const std::string& line) = 0;
    // Each file the job handled, after its report line, when the report is
    // on and the job explains what the files lose (result.explanation).
    virtual void fileExplained(const std::string& path, const JobResult& result) = 0;
    // A path the run could not clean, and why: with named, one the user gave
    // (an entry of the list, the walk's folder); otherwise one the walk found.
    virtual void fileSkipped(const std::string& path, const Skip& skip, bool named) = 0;
    // The counters of found and cleaned files: after each path of a list
    // run, at the end of a walk.
    virtual void countersChanged(std::int64_t found, std::int64_t cleaned) = 0;
    // Between two files: lets the user act, and answers whether a stop was
    // asked for.
    virtual bool stopRequested() = 0;
    // Read anew for every file of the walk.
    virtual FileTypeChoice fileTypeChoice() = 0;
    // The run is over.
    virtual void runEnded(RunKind kind, const RunSummary& summary) = 0;
};

}  // namespace rizuvor
