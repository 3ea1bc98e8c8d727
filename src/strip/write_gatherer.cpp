/*
 * Decides whether a write can join the gathered run and copies it in, keeping the run one gap-free
 * range whose start is fixed by the first write after a clear.
 */
#include "write_gatherer.h"

#include <algorithm>
#include <cstring>

namespace rizuvor {

bool WriteGatherer::fits(std::int64_t offset, std::size_t count) const
{
    if (empty())
        return count <= capacity_;
    // Example: start 100, length 10, capacity 64: offset 105 with count 20 fits, ending at 125,
    // within 164; offset 111 would leave a gap after end 110, so it does not.
    return offset >= start_ && offset <= end() &&
           offset + static_cast<std::int64_t>(count) <= start_ + static_cast<std::int64_t>(capacity_);
}

void WriteGatherer::gather(std::int64_t offset, const std::uint8_t* data, std::size_t count)
{
    data_ = memory_.get();
    if (empty())
        start_ = offset;
    const auto at = static_cast<std::size_t>(offset - start_);
    std::memcpy(data_ + at, data, count);
    // Taking the larger length means a write inside the run overwrites bytes without shortening
    // it.
    length_ = std::max(length_, at + count);
}

}  // namespace rizuvor
