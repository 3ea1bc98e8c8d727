// The bytes of a file a stream has read ahead of its position.
//
// Invariant: the buffer holds the bytes [start(), end()) of the file as they
// are in it, the stream's own writes included (the stream forgets what a
// write overlaps). Empty, it holds nothing and start() means nothing. Its
// memory is taken at the first fill, so a stream that never reads needs
// none.
#pragma once

#include "buffer_memory.h"
#include "raw_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace rizuvor {

class ReadBuffer {
public:
    // memory: lent for the buffer's life, or none for memory of its own of
    // the given capacity.
    ReadBuffer(BufferMemory* memory, std::size_t capacity) : memory_(memory, capacity), capacity_(memory_.size()) {}

    std::size_t capacity() const { return capacity_; }
    std::int64_t start() const { return start_; }
    std::int64_t end() const { return start_ + static_cast<std::int64_t>(length_); }
    bool holds(std::int64_t offset) const { return offset >= start_ && offset < end(); }
    bool holds(std::int64_t offset, std::int64_t count) const { return offset >= start_ && offset + count <= end(); }
    // The bytes from offset, which the buffer holds, to its end.
    std::span<const std::uint8_t> from(std::int64_t offset) const
    {
        return {data_ + (offset - start_), static_cast<std::size_t>(end() - offset)};
    }
    std::uint8_t at(std::int64_t offset) const { return data_[offset - start_]; }

    // Reads up to count bytes (at most the capacity) of file from offset on;
    // fewer only at the file's end. Answers whether it holds any.
    bool fill(RawFile& file, std::int64_t offset, std::size_t count);
    // Forgets what it holds of [offset, offset + count): the file changed there.
    void overwritten(std::int64_t offset, std::int64_t count);
    // The file now ends at length.
    void cut(std::int64_t length);

private:
    BufferSpace memory_;
    std::size_t capacity_;
    const std::uint8_t* data_ = nullptr;  // the memory's, once taken
    std::int64_t start_ = 0;
    std::size_t length_ = 0;
};

}  // namespace rizuvor
