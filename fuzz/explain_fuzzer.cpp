// libFuzzer target: what a file loses, told piece by piece, over any bytes.
// The passes run as the job runs them, with options the input chooses, and
// a piece log; the pieces are named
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

using namespace rizuvor;
using fuzz::Bytes;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes source(data, data + size);
    (void)readExifContents(source);
    (void)iccDescription(source);

    // The options from the last byte, which stays part of the file.
    const std::uint8_t choice = size > 0 ? data[size - 1] : 0;
    const StripOptions options{.keepOrientation = (choice & 1) != 0,
                               .keepIcc = (choice & 2) != 0,
                               .removeTrailer = (choice & 4) != 0};
    PieceRecorder recorder;
    // As the job runs them: GIF first, the source cut when the copy does not
    // replace it.
    const fuzz::PassRun run = fuzz::runPass(source, [&](Stream& src, Stream& tmp, ProgressSink& progress) {
        PassOutcome outcome = GifPass(src, tmp, progress, options, &recorder).OptGIF();
        if (outcome.result < 1) {
            src.seek(0);
            outcome = JpegPass(src, tmp, progress, options, &recorder).OptJPG();
        }
        CutSource(src, outcome);
        return outcome;
    });
    Stream stream(std::make_unique<test::MemoryFile>(std::make_shared<Bytes>(source), "src"), 17);
    const FileExplanation explanation = explainPieces(stream, recorder, run.outcome, options);

    const Bytes& after = run.outcome.replacesSource() ? run.copy : run.source;
    if (explanation.bytesRemoved != static_cast<std::int64_t>(source.size()) - static_cast<std::int64_t>(after.size()))
        fuzz::breach("the removed pieces do not add up to what the file lost");
    for (const ExplainedPiece& piece : explanation.pieces) {
        const bool added = piece.piece.offset < 0;
        if (piece.piece.size <= 0 ||
            (!added && piece.piece.offset + piece.piece.size > static_cast<std::int64_t>(source.size())))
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
