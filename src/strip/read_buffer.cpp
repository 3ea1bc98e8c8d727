/*
 * Loads the buffer by positioned reads and keeps its held range true to the file when a write
 * overlaps it or the file is cut.
 */
#include "read_buffer.h"

#include <algorithm>

namespace rizuvor {

bool ReadBuffer::fill(RawFile& file, std::int64_t offset, std::size_t count)
{
    std::uint8_t* data = memory_.get();
    data_ = data;
    start_ = offset;
    length_ = 0;
    count = std::min(count, capacity_);
    while (length_ < count) {
        const std::size_t got = file.readAt(offset + static_cast<std::int64_t>(length_), data + length_,
                                            count - length_);
        if (got == 0)
            break;
        length_ += got;
    }
    return length_ > 0;
}

void ReadBuffer::overwritten(std::int64_t offset, std::int64_t count)
{
    // Any overlap at all empties the buffer whole.
    if (offset < end() && offset + count > start_)
        length_ = 0;
}

void ReadBuffer::cut(std::int64_t length)
{
    // Example: start 100 holding 50 bytes, a cut at 120 keeps 20, one at 80 keeps none.
    if (end() > length)
        length_ = static_cast<std::size_t>(std::max<std::int64_t>(length - start_, 0));
}

}  // namespace rizuvor
