// What a stripping pass answers, and what that means for the file.
#pragma once

#include <cstdint>

namespace rizuvor {

struct PassOutcome {
    // -1: not this pass's format; otherwise the removed-byte count the pass
    // defines: it starts at 1, so a GIF from which nothing came out answers
    // 1, a JPEG 0 or 1 (the JPEG pass counts stray and fill bytes from 1 and
    // answers that count less one, or the count itself when the file ends
    // after a segment).
    std::int64_t result = 0;
    bool isJpeg = false;  // the JPEG pass ran
    // The pass stopped on a failure: the copy may end where the failure
    // struck and must never replace the source.
    bool failed = false;
    // GIF: where the source is to be cut, just after the point the pass
    // stopped, should the copy not replace it; -1 for no cut.
    std::int64_t cutAt = -1;

    // The copy replaces the source when the count is above what a pass of
    // its format answers for a file with nothing worth removing: 1 for a
    // GIF, 2 for a JPEG (one or two surplus fill bytes are left alone).
    bool replacesSource() const { return !failed && result > (isJpeg ? 2 : 1); }
    // A GIF whose copy does not replace it is cut where the pass stopped.
    bool cutsSource() const { return !failed && !replacesSource() && cutAt >= 0; }
};

}  // namespace rizuvor
