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
};

}  // namespace rizuvor
