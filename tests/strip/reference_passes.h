// The two passes written again the plainest way, one byte at a time over a
// vector, straight from their rules. The real passes must agree with them
// on every input.
#pragma once

#include "memory_file.h"

#include <cstdint>

namespace rizuvor::test::reference {

struct Run {
    std::int64_t result = 0;
    bool failed = false;
    Bytes copy;
    Bytes source;  // as the pass leaves it
};

Run jpegPass(const Bytes& source);
Run gifPass(const Bytes& source);

// A GIF pass's copy agrees with the reference's: the same when it can
// replace the file; otherwise it may be left unfinished, and is then a
// beginning of the reference's.
bool gifCopyAgrees(const Run& reference, const Bytes& copy);

}  // namespace rizuvor::test::reference
