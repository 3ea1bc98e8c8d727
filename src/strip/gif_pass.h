// The GIF pass: copies a GIF87a/GIF89a file block by block and leaves out
// every extension labelled 0xFA or above (comments, application extensions)
// unless its first sub-block begins with "NETSCAPE2.0" (or, with keepIcc, is
// the ICC profile's application extension "ICCRGBG1012"), every byte after the
// trailer, and stray bytes where a block should begin: up to the next block,
// or to the end when none follows (see NextBlockAfterStray). Image data is
// copied, never decoded. The copy is written only when it can
// replace the file (result above 1): it is the source less the dropped
// ranges, and is begun at the first of them.
// The pass only reads its source: when the copy comes out shorter and does
// not replace the file, CutSource cuts it just after the point where the
// pass stopped.
#pragma once

#include "pass_outcome.h"
#include "piece_log.h"
#include "progress_sink.h"
#include "stream.h"
#include "strip_options.h"

#include <array>
#include <cstdint>

namespace rizuvor {

class GifPass {
public:
    // pieces, when given, hears of every piece the copy goes without.
    GifPass(Stream& src, Stream& tmp, ProgressSink& progress, StripOptions options = {}, PieceLog* pieces = nullptr)
        : SrcFile(src), TmpFile(tmp), progress_(progress), options_(options), pieces_(pieces)
    {
    }

    // Entry: both streams at 0, the copy empty. result -1: not a GIF (14
    // bytes consumed, nothing written); otherwise at least 1. With result 1
    // or a failure the copy is unfinished, to be thrown away.
    PassOutcome OptGIF();

private:
    enum class BlockLoopEnd { Trailer, Unrecognised, OutOfData };
    // What stands at a position in a run of stray bytes.
    enum class Found { Block, Junk, RunsPastTheEnd };
    static constexpr std::int64_t kNoBlock = -1;

    BlockLoopEnd BlockLoop();
    void Image();
    void Extension();
    bool DropBlock() const;
    // From the position, just after a stray byte: where the next block
    // begins (the source is left there), or kNoBlock.
    std::int64_t NextBlockAfterStray();
    // The block of the 0x21, 0x2C or 0x3B at at; the source is left after it.
    Found BlockAt(std::int64_t at);
    // Passes over data sub-blocks up to their terminator; false when they
    // run past the end of the source.
    bool SkipSubBlocks();
    // Leaves the source's bytes [from, to) out of the copy; label: the
    // extension's, for an extension.
    void Drop(std::int64_t from, std::int64_t to, PieceKind kind, std::uint8_t label = 0);
    // Writes the kept bytes before upTo that the copy does not have yet.
    void WriteKept(std::int64_t upTo);
    std::uint8_t ReadByte() { return SrcFile.readByte(); }

    Stream& SrcFile;
    Stream& TmpFile;
    ProgressSink& progress_;
    StripOptions options_;
    PieceLog* pieces_;

    std::array<std::uint8_t, 255> block_{};
    std::int64_t count_ = 1;
    // The extension in hand.
    std::uint8_t label_ = 0;
    std::uint8_t blockSize_ = 0;
    bool first_ = false;
    bool extensionKept_ = false;
    // Where the kept bytes not yet in the copy begin, and how many source
    // bytes have been left out so far.
    std::int64_t keptFrom_ = 0;
    std::int64_t dropped_ = 0;
    // Something was dropped: the copy is written as the pass goes.
    bool writing_ = false;
};

// Cuts a GIF whose copy does not replace it where its pass stopped, as the
// file cleaning job does: not before, for a file whose replacement then
// failed would be left cut yet not cleaned.
void CutSource(Stream& source, const PassOutcome& outcome);

}  // namespace rizuvor
