// The JPEG pass: copies a JPEG from the source to the copy and leaves out,
// in front of the first SOS or EOI marker, every APP1..APP13, APP15 and COM
// segment, every APP0 segment whose length is not 16 (a JFIF header without
// a thumbnail), stray bytes and surplus 0xFF fill bytes. APP14 stays: it
// carries the colour transform decoders rely on. From the first SOS or EOI
// on, the rest of the file is copied unchanged.
//
// The options change that: an EXIF Orientation other than 1 comes back as
// a new minimal EXIF segment right after SOI, or after the JFIF APP0 when
// that is the first segment kept; APP2 ICC profile chunks stay; and the
// copy ends at the main picture's EOI. The orientation is looked for before
// the pass writes anything after SOI, by a walk over the segments in front
// of the first SOS that reads only their markers and lengths and the first
// EXIF: those segments are small and read again from the buffer by the
// pass, so nothing is held back and the pass still streams.
#pragma once

#include "pass_outcome.h"
#include "piece_log.h"
#include "progress_sink.h"
#include "exif_orientation.h"
#include "stream.h"
#include "strip_options.h"

#include <cstdint>
#include <optional>

namespace rizuvor {

class JpegPass {
public:
    // pieces, when given, hears of every piece the copy goes without.
    JpegPass(Stream& src, Stream& tmp, ProgressSink& progress, StripOptions options = {}, PieceLog* pieces = nullptr)
        : SrcFile(src), TmpFile(tmp), progress_(progress), options_(options), pieces_(pieces)
    {
    }

    // Entry: source at 0, copy empty. result -1: no SOI at the start; 0: the
    // source ran out or a failure struck; otherwise the removed-byte count.
    PassOutcome OptJPG();

private:
    void GetByte() { CurByte = SrcFile.readByte(); }
    // Writes a kept marker; the new EXIF segment goes in front of the first
    // one but a JFIF APP0 right after SOI.
    void PutMarker(std::uint8_t code);
    // From just after SOI: the Orientation of the first EXIF segment in
    // front of the first SOS; the source is left where it was.
    std::optional<ExifOrientation> FindOrientation();
    std::uint16_t GetWord();
    bool CheckSOI();
    std::uint8_t NextMarker();
    // Copies or drops the segment of CurMarker, by keepsSegment; handles a
    // marker found where its length should be.
    void DoSegment();
    // Copies the source from its position up to end.
    void CopyRest(std::int64_t end);
    // From the first SOS or EOI marker at from: where the main picture's
    // EOI ends, past the entropy-coded data and the segments between the
    // scans; the end of the source when there is none. The source is left
    // where it was.
    std::int64_t PictureEnd(std::int64_t from);

    Stream& SrcFile;
    Stream& TmpFile;
    ProgressSink& progress_;
    StripOptions options_;
    PieceLog* pieces_;

    std::uint8_t CurByte = 0;
    std::uint8_t CurMarker = 0;
    std::int64_t JunkCount = 1;
    // The orientation still to be written to the copy.
    std::optional<ExifOrientation> pendingOrientation_;
};

}  // namespace rizuvor
