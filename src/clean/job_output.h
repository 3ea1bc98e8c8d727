// What a file cleaning job writes to: the report and the progress bar.
#pragma once

#include "progress_sink.h"

#include <string>

namespace rizuvor {

class JobOutput : public ProgressSink {
public:
    virtual void appendReportLine(const std::string& line) = 0;
};

}  // namespace rizuvor
