/*
 * Frames each run around its jobs. beginRun claims the shared RunState and announces the run, and
 * takeResult folds each job's result into the counters and forwards its report. endRun releases
 * the cleaner's folder, clears the flags and hands the view a summary. Calls go begin, then
 * results, then end; beginRun refuses to start while Active is set.
 */
#include "run_frame.h"

namespace rizuvor {

bool beginRun(RunState& state, RunView& view, RunKind kind, bool report)
{
    // A stop request leaves Active set, so a new run cannot begin until endRun has cleared it.
    if (state.Active)
        return false;
    state.Active = true;
    state.ReportOn = report;
    state.Idle = false;
    state.resetCounters();
    view.runStarted(kind);
    return true;
}

void takeResult(RunState& state, RunView& view, const JobResult& result, const std::string& path)
{
    // Counting happens even with the report off; only what goes to the view depends on ReportOn.
    state.add(result);
    if (!state.ReportOn)
        return;
    // An empty report line is dropped, yet the file's explanation below is still passed on.
    if (const std::string line = reportLine(result, path); !line.empty())
        view.reportLine(line);
    if (result.explanation)
        view.fileExplained(path, result);
}

void endRun(FileCleaner& cleaner, RunState& state, RunView& view, RunKind kind, RunEnd end,
            std::vector<std::string> summaryLines, std::exception_ptr failure)
{
    cleaner.letGoOfFolder();
    state.Idle = true;
    state.Active = false;
    // The totals are read after the last add, so the summary's found and cleaned match the
    // counters the run ended with.
    view.runEnded(kind, {end, std::move(summaryLines), state.FoundCount, state.CleanedCount, failure});
}

std::string failureMessage(const RunSummary& summary)
{
    if (summary.failure) {
        // A null failure gives an empty message, and so does an exception not derived from
        // std::exception; only std::exception types yield their what() text.
        try {
            std::rethrow_exception(summary.failure);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    return {};
}

}  // namespace rizuvor
