// Runs one pass over bytes in memory and keeps everything it did.
#pragma once

#include "memory_file.h"
#include "pass_outcome.h"
#include "progress_sink.h"

#include <vector>

namespace rizuvor::test {

class RecordingProgress : public ProgressSink {
public:
    void setProgressMax(std::int64_t max) override { maxima.push_back(max); }
    void setProgressPosition(std::int64_t position) override { positions.push_back(position); }

    std::vector<std::int64_t> maxima;
    std::vector<std::int64_t> positions;
};

struct PassRun {
    PassOutcome outcome;
    Bytes source;  // as the pass left it
    Bytes copy;
    RecordingProgress progress;
};

PassRun runJpegPass(const Bytes& source);
PassRun runGifPass(const Bytes& source, bool cutSource = true);

}  // namespace rizuvor::test
