// libFuzzer target: what a file loses, told piece by piece, over any bytes.
// The passes run as the job runs them with a piece log; the pieces are named
// by the readers (which also read the input itself as an EXIF block and as
// an ICC profile), worded in both languages and as JSON; the sizes of the
// pieces that leave add up to what the file lost.
#include "file_pieces.h"
#include "gif_pass.h"
#include "icc_description.h"
#include "jpeg_pass.h"
#include "json_line.h"
#include "memory_file.h"
#include "pass_checks.h"
#include "piece_texts.h"
#include "stream.h"

#include <memory>

namespace {

using namespace rizuvor;
using fuzz::Bytes;

struct Outcome {
    PassOutcome outcome;
    Bytes copy;
    Bytes cutSource;
};

Outcome runPasses(const Bytes& source, PieceLog& log)
{
    auto src = std::make_shared<Bytes>(source);
    auto tmp = std::make_shared<Bytes>();
    Outcome result;
    {
        Stream srcStream(std::make_unique<test::MemoryFile>(src, "src"), 13);
        Stream tmpStream(std::make_unique<test::MemoryFile>(tmp, "tmp"), 11);
        NoProgress progress;
        result.outcome = GifPass(srcStream, tmpStream, progress, &log).OptGIF();
        if (result.outcome.result < 1) {
            srcStream.seek(0);
            result.outcome = JpegPass(srcStream, tmpStream, progress, &log).OptJPG();
        }
        CutSource(srcStream, result.outcome);
        srcStream.close();
        tmpStream.close();
    }
    result.copy = *tmp;
    result.cutSource = *src;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes source(data, data + size);
    (void)readExifContents(source);
    (void)iccDescription(source);

    PieceRecorder recorder;
    const Outcome run = runPasses(source, recorder);
    Stream stream(std::make_unique<test::MemoryFile>(std::make_shared<Bytes>(source), "src"), 17);
    const FileExplanation explanation = explainPieces(stream, recorder, run.outcome);

    const Bytes& after = run.outcome.replacesSource() ? run.copy : run.cutSource;
    if (explanation.bytesRemoved != static_cast<std::int64_t>(source.size()) - static_cast<std::int64_t>(after.size()))
        fuzz::breach("the removed pieces do not add up to what the file lost");
    for (const ExplainedPiece& piece : explanation.pieces) {
        if (piece.piece.offset < 0 || piece.piece.size <= 0 ||
            piece.piece.offset + piece.piece.size > static_cast<std::int64_t>(source.size()))
            fuzz::breach("a piece lies outside the file");
        (void)pieceLine(piece, UiLanguage::English);
        (void)pieceLine(piece, UiLanguage::Russian);
    }
    JobResult result;
    result.replaced = run.outcome.replacesSource();
    result.explanation = explanation;
    (void)jsonLine("fuzz", result, true);
    return 0;
}
