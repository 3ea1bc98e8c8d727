/*
 * Cleans the listed files one at a time and stops between files when a stop is requested or the
 * state has gone idle. An IoError from a job ends the loop as Failed. Either way, endRun then
 * closes the run with the total and removed lines and any error text.
 */
#include "list_run.h"

#include "io_error.h"
#include "run_frame.h"
#include "summary.h"
#include "texts.h"

namespace rizuvor {

RunEnd runFileList(FileCleaner& cleaner, RunState& state, RunView& view, std::vector<std::string> files, bool report)
{
    if (!beginRun(state, view, RunKind::FileList, report))
        return RunEnd::NotStarted;

    RunEnd end = RunEnd::Completed;
    std::string error;
    try {
        for (const std::string& path : files) {
            if (OpenCheck check = cleaner.CanOpen(path)) {
                takeResult(state, view, cleaner.CleanFile(std::move(*check.file), view), path);
                view.setProgressPosition(0);
            } else {
                view.fileSkipped(path, check.skip, true);
            }
            view.countersChanged(state.FoundCount, state.CleanedCount);
            // Checked only after a file's job has returned, so a stop never cuts a job short.
            if (view.stopRequested() || state.Idle) {
                end = RunEnd::Stopped;
                break;
            }
        }
    } catch (const IoError& e) {
        end = RunEnd::Failed;
        error = e.what();
    }
    endRun(cleaner, state, view, RunKind::FileList, end,
           {totalLine(state.TotalSize), removedLine(state.RemovedTotal), texts::kSeparator}, error);
    return end;
}

}  // namespace rizuvor
