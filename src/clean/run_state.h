// The state of one run that the window shares: counters and flags.
#pragma once

#include "job_result.h"

#include <cstdint>

namespace rizuvor {

struct RunState {
    std::int64_t FoundCount = 0;    // files handed to the job
    std::int64_t CleanedCount = 0;  // files replaced by their copy
    std::int64_t TotalSize = 0;     // bytes of the files replaced, and of the others reported
    std::int64_t RemovedTotal = 0;  // sum of the pass results of the replaced files
    bool ReportOn = false;          // per-file report lines are written
    bool Idle = true;               // no run is active, or a stop was requested
    bool Active = false;            // a run is active (a stop request leaves it so)

    void resetCounters() { FoundCount = CleanedCount = TotalSize = RemovedTotal = 0; }
    // Counts a file the job has handled. A file not replaced adds its size
    // only while the report is on: its line shows it was looked at.
    void add(const JobResult& result)
    {
        FoundCount += 1;
        if (result.replaced) {
            CleanedCount += 1;
            RemovedTotal += result.PassResult;
            TotalSize += result.size;
        } else if (ReportOn && result.PassResult != -1) {
            TotalSize += result.size;
        }
    }
};

}  // namespace rizuvor
