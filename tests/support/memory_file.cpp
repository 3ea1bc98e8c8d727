/*
 * Keeps a MemoryFile's bytes in a shared vector that grows on writes, and provides helpers that
 * build fixture bytes.
 */
#include "memory_file.h"

#include <algorithm>
#include <cstring>

namespace rizuvor::test {

std::size_t MemoryFile::readAt(std::int64_t offset, std::uint8_t* data, std::size_t count)
{
    const auto size = static_cast<std::int64_t>(data_->size());
    if (offset >= size)
        return 0;
    // A read near the end is short: with size 10, offset 8 and count 5 it copies 2 bytes. At or
    // past the end it copies none.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, size - offset));
    std::memcpy(data, data_->data() + offset, n);
    return n;
}

void MemoryFile::writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count)
{
    const auto end = static_cast<std::size_t>(offset) + count;
    // Writing past the end grows the vector first, filling any gap with zeros.
    if (data_->size() < end)
        data_->resize(end);
    std::memcpy(data_->data() + offset, data, count);
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes ascii(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes repeat(std::uint8_t value, std::size_t count)
{
    return Bytes(count, value);
}

}  // namespace rizuvor::test
