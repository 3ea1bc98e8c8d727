// An open file as the streams see it: positioned reads and writes, size and
// truncation. The platform provides the real one; tests provide files in
// memory and files that fail on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace rizuvor {

class RawFile {
public:
    virtual ~RawFile() = default;

    // Reads up to count bytes at offset; fewer only at the end of the file.
    virtual std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) = 0;
    // Writes all count bytes at offset or raises.
    virtual void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) = 0;
    // Writes first and then second after it, from offset on, or raises.
    virtual void writeGatheredAt(std::int64_t offset, std::span<const std::uint8_t> first,
                                 std::span<const std::uint8_t> second)
    {
        writeAt(offset, first.data(), first.size());
        writeAt(offset + static_cast<std::int64_t>(first.size()), second.data(), second.size());
    }
    virtual std::int64_t size() = 0;
    virtual void truncate(std::int64_t length) = 0;
    // Copies count bytes from src at srcOffset to this file at offset; answers
    // how many were copied, 0 when the platform cannot copy between them.
    virtual std::int64_t copyFrom(RawFile& src, std::int64_t srcOffset, std::int64_t offset,
                                  std::int64_t count)
    {
        (void)src, (void)srcOffset, (void)offset, (void)count;
        return 0;
    }
    virtual void close() = 0;
    virtual const std::string& path() const = 0;
};

}  // namespace rizuvor
