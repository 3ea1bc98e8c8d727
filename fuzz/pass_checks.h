// What holds for every input of a pass, whatever the bytes: the pass agrees
// with the plain reference, its result keeps to its rules, and a copy that
// would replace the file keeps the picture (a JPEG's bytes from its first
// SOS or EOI on, a GIF's image blocks). Each check aborts on a breach, so
// the fuzzer keeps the input.
#pragma once

#include "memory_file.h"
#include "pass_outcome.h"
#include "strip_options.h"

#include <functional>

namespace rizuvor {
class ProgressSink;
class Stream;
}  // namespace rizuvor

namespace rizuvor::fuzz {

using test::Bytes;

struct PassRun {
    PassOutcome outcome;
    Bytes copy;
    Bytes source;  // as the pass leaves it
};

// Runs pass over source in memory, through small buffers that the fuzzer
// crosses often.
using PassOverStreams = std::function<PassOutcome(Stream& src, Stream& tmp, ProgressSink& progress)>;
PassRun runPass(const Bytes& source, const PassOverStreams& pass);

PassRun runJpeg(const Bytes& source, StripOptions options = {});
PassRun runGif(const Bytes& source, StripOptions options = {});

void checkJpeg(const Bytes& source, const PassRun& run);
void checkGif(const Bytes& source, const PassRun& run);

// Every option on, against the same pass without them (plain, checked
// already): the same verdicts, the picture's bytes the same (up to the
// main picture's end with removeTrailer), no copy longer than its source.
void checkJpegWithOptions(const Bytes& source, const PassRun& plain, const PassRun& run, StripOptions options);
void checkGifWithOptions(const Bytes& source, const PassRun& run);

[[noreturn]] void breach(const char* what);

}  // namespace rizuvor::fuzz
