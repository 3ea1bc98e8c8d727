// The state one run shares with its jobs and with the window: counters,
// flags and the attributes of the file in hand.
#pragma once

#include "file_system.h"

#include <cstdint>

namespace rizuvor {

struct RunState {
    std::int64_t FoundCount = 0;    // files handed to the job
    std::int64_t CleanedCount = 0;  // files replaced by their copy
    std::int64_t TotalSize = 0;     // bytes of the files replaced, and of the others reported
    std::int64_t RemovedTotal = 0;  // sum of the pass results of the replaced files
    std::int64_t PassResult = 0;    // of the file in hand
    bool IsJpeg = false;            // the JPEG pass ran on the file in hand
    bool ReportOn = false;          // per-file report lines are written
    bool Idle = true;               // no run is active, or a stop was requested
    bool Active = false;            // a run is active (a stop request leaves it so)
    FileAttributes SavedAttr;

    void resetCounters() { FoundCount = CleanedCount = TotalSize = RemovedTotal = 0; }
};

}  // namespace rizuvor
