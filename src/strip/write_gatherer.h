// Small writes of a stream gathered into one run of bytes, to reach the file
// in one write.
//
// Invariant: the gatherer holds the bytes [start(), end()) that belong in the
// file there and are not in it yet; empty, it holds none. A write that would
// leave a gap in the run, or make it longer than the capacity, does not fit:
// the stream writes out the run first. Its memory is taken at the first
// gathered write, so a stream that never writes needs none.
#pragma once

#include "buffer_memory.h"
#include "raw_file.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace rizuvor {

class WriteGatherer {
public:
    // memory: lent for the buffer's life, or none for memory of its own of
    // the given capacity.
    WriteGatherer(BufferMemory* memory, std::size_t capacity) : memory_(memory, capacity), capacity_(memory_.size()) {}

    std::size_t capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }
    std::int64_t start() const { return start_; }
    std::int64_t end() const { return start_ + static_cast<std::int64_t>(length_); }
    std::span<const std::uint8_t> bytes() const { return {data_, length_}; }

    // Whether count bytes at offset can join the run: it is empty, or they
    // begin within it or right after it, and it stays within its capacity.
    bool fits(std::int64_t offset, std::size_t count) const;
    // Puts them in the run; they must fit.
    void gather(std::int64_t offset, const std::uint8_t* data, std::size_t count);
    // The run went to the file, or is given up.
    void clear() { length_ = 0; }

private:
    BufferSpace memory_;
    std::size_t capacity_;
    std::uint8_t* data_ = nullptr;  // the memory's, once taken
    std::int64_t start_ = 0;
    std::size_t length_ = 0;
};

}  // namespace rizuvor
