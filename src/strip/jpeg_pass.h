// The JPEG pass: copies a JPEG from the source to the copy and leaves out,
// in front of the first SOS or EOI marker, every APP1..APP13, APP15 and COM
// segment, every APP0 segment whose length is not 16 (a JFIF header without
// a thumbnail), stray bytes and surplus 0xFF fill bytes. APP14 stays: it
// carries the colour transform decoders rely on. From the first SOS or EOI
// on, the rest of the file is copied unchanged.
#pragma once

#include "pass_outcome.h"
#include "piece_log.h"
#include "progress_sink.h"
#include "stream.h"

#include <cstdint>

namespace rizuvor {

class JpegPass {
public:
    // pieces, when given, hears of every piece the copy goes without.
    JpegPass(Stream& src, Stream& tmp, ProgressSink& progress, PieceLog* pieces = nullptr)
        : SrcFile(src), TmpFile(tmp), progress_(progress), pieces_(pieces)
    {
    }

    // Entry: source at 0, copy empty. result -1: no SOI at the start; 0: the
    // source ran out or a failure struck; otherwise the removed-byte count.
    PassOutcome OptJPG();

private:
    void GetByte() { CurByte = SrcFile.readByte(); }
    void PutMarker(std::uint8_t code);
    std::uint16_t GetWord();
    bool CheckSOI();
    std::uint8_t NextMarker();
    // Copies or drops the segment of CurMarker, by keepsSegment; handles a
    // marker found where its length should be.
    void DoSegment();
    void CopyRest();

    Stream& SrcFile;
    Stream& TmpFile;
    ProgressSink& progress_;
    PieceLog* pieces_;

    std::uint8_t CurByte = 0;
    std::uint8_t CurMarker = 0;
    std::int64_t JunkCount = 1;
};

}  // namespace rizuvor
