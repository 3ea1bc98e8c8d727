/*
 * Runs a JPEG or GIF pass over a copy of some bytes and keeps the outcome, the progress calls and
 * both buffers as they end up.
 */
#include "pass_runner.h"

#include "gif_pass.h"
#include "jpeg_pass.h"
#include "stream.h"

namespace rizuvor::test {
namespace {

template <typename RunPass>
PassRun runPass(const Bytes& source, RunPass runPassOn)
{
    PassRun run;
    // The shared buffers outlive the streams and files, so whatever the pass wrote can be read
    // after they are gone.
    auto src = std::make_shared<Bytes>(source);
    auto tmp = std::make_shared<Bytes>();
    {
        // Small buffers, so that the buffer boundaries are crossed too.
        Stream srcStream(std::make_unique<MemoryFile>(src, "src"), 7);
        Stream tmpStream(std::make_unique<MemoryFile>(tmp, "tmp"), 5);
        run.outcome = runPassOn(srcStream, tmpStream, run.progress);
        srcStream.close();
        tmpStream.close();
    }
    run.source = *src;
    run.copy = *tmp;
    return run;
}

}  // namespace

PassRun runJpegPass(const Bytes& source, StripOptions options, PieceLog* pieces)
{
    return runPass(source, [options, pieces](Stream& src, Stream& tmp, ProgressSink& progress) {
        return JpegPass(src, tmp, progress, options, pieces).OptJPG();
    });
}

PassRun runGifPass(const Bytes& source, StripOptions options, PieceLog* pieces)
{
    return runPass(source, [options, pieces](Stream& src, Stream& tmp, ProgressSink& progress) {
        const PassOutcome outcome = GifPass(src, tmp, progress, options, pieces).OptGIF();
        // The source is cut according to the outcome before the buffers are copied out, as the job
        // does after the GIF pass.
        CutSource(src, outcome);
        return outcome;
    });
}

}  // namespace rizuvor::test
