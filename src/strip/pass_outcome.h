// What a stripping pass answers.
#pragma once

#include <cstdint>

namespace rizuvor {

struct PassOutcome {
    // -1: not this pass's format; otherwise the removed-byte count the pass
    // defines (1 for a GIF and 0 or 1 for a JPEG when nothing came out).
    std::int64_t result = 0;
    // The pass stopped on a failure: the copy may end where the failure
    // struck and must never replace the source.
    bool failed = false;
    // GIF: where the source is cut (or, when the pass was told not to cut,
    // is to be cut) just after the point the pass stopped; -1 for no cut.
    std::int64_t cutAt = -1;
};

}  // namespace rizuvor
