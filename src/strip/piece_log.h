// Where the passes tell which pieces of the source their copy goes without,
// for a user who asks what a file loses. A pass given no log only tests a
// pointer at the places it leaves something out.
#pragma once

#include <cstdint>

namespace rizuvor {

enum class PieceKind {
    Segment,         // JPEG: a segment, by its marker code
    BrokenSegment,   // JPEG: a marker and length field of a length below 2, without payload
    StrayBytes,      // JPEG: bytes between segments; GIF: bytes where a block should begin
    FillBytes,       // JPEG: surplus 0xFF in front of a marker
    Extension,       // GIF: an extension, by its label
    StrayToTheEnd,   // GIF: from a byte that begins no block to the end, no block after it
    AfterTrailer,    // GIF: what follows the trailer
    AfterPicture,    // JPEG: what follows the main image's end
    NewOrientation,  // JPEG: the EXIF segment written anew with the orientation alone (not in the source)
};

struct Piece {
    PieceKind kind = PieceKind::StrayBytes;
    std::uint8_t code = 0;  // marker code or extension label; 0 for the others
    std::int64_t offset = 0;  // in the source; -1 for a piece the copy gains
    std::int64_t size = 0;
};

class PieceLog {
public:
    virtual ~PieceLog() = default;
    // A piece of the source the copy goes without.
    virtual void leftOut(const Piece& piece) = 0;
    // JPEG: what follows the main picture's EOI, told when the pass knows
    // it; leftOut: the copy goes without it, otherwise it is copied.
    virtual void followsPicture(const Piece& piece, bool leftOut) = 0;
    // A piece the copy gains that the source does not have.
    virtual void added(const Piece& piece) = 0;
    // GIF: a byte of a piece left out went to the copy after all (the copy
    // of a file whose blocks were all left out keeps its last header byte).
    virtual void byteKept(std::int64_t offset) = 0;
};

}  // namespace rizuvor
