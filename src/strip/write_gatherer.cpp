#include "write_gatherer.h"

#include <algorithm>
#include <cstring>

namespace rizuvor {

bool WriteGatherer::fits(std::int64_t offset, std::size_t count) const
{
    if (empty())
        return count <= capacity_;
    return offset >= start_ && offset <= end() &&
           offset + static_cast<std::int64_t>(count) <= start_ + static_cast<std::int64_t>(capacity_);
}

void WriteGatherer::gather(std::int64_t offset, const std::uint8_t* data, std::size_t count)
{
    if (!data_)
        data_ = std::make_unique_for_overwrite<std::uint8_t[]>(capacity_);
    if (empty())
        start_ = offset;
    const auto at = static_cast<std::size_t>(offset - start_);
    std::memcpy(data_.get() + at, data, count);
    length_ = std::max(length_, at + count);
}

}  // namespace rizuvor
