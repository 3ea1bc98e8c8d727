// Runs one pass over bytes in memory and keeps everything it did.
#pragma once

#include "memory_file.h"
#include "pass_outcome.h"
#include "piece_log.h"
#include "progress_sink.h"
#include "strip_options.h"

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
    Bytes source;  // as the job leaves it unless the copy replaces it: a GIF cut where its pass says
    Bytes copy;
    RecordingProgress progress;
};

// pieces, when given, hears what the pass leaves out.
PassRun runJpegPass(const Bytes& source, StripOptions options = {}, PieceLog* pieces = nullptr);
// The GIF pass as the job runs it: the source cut after the pass when the
// copy does not replace it.
PassRun runGifPass(const Bytes& source, StripOptions options = {}, PieceLog* pieces = nullptr);

}  // namespace rizuvor::test
