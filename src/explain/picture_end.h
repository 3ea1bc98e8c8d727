// Where a JPEG's main picture ends: its EOI, found by walking the scans.
// In entropy-coded data 0xFF followed by 0x00 or RST0..RST7 is data; the
// segments between the scans of a progressive picture are passed over by
// their lengths.
#pragma once

#include "stream.h"

#include <cstdint>

namespace rizuvor {

// from: the first SOS or EOI marker, or a position inside the first scan.
// The offset just after the main picture's EOI; the source's size when
// there is none. Leaves the source's position anywhere.
std::int64_t pictureEnd(Stream& source, std::int64_t from);

}  // namespace rizuvor
