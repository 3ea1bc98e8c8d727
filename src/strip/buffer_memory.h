// Memory for a stream's buffer, taken at its first use. Whoever makes many
// streams one after the other (a cleaner going through a run's files) keeps
// one and lends it to each, so that no file pays for taking it and giving
// it back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rizuvor {

class BufferMemory {
public:
    explicit BufferMemory(std::size_t size) : size_(size) {}

    std::size_t size() const { return size_; }
    std::uint8_t* get()
    {
        if (!data_)
            data_ = std::make_unique_for_overwrite<std::uint8_t[]>(size_);
        return data_.get();
    }

private:
    std::size_t size_;
    std::unique_ptr<std::uint8_t[]> data_;
};

// The memory a buffer works in: lent by whoever keeps it, or its own.
class BufferSpace {
public:
    // lent: none for memory of its own of the given size.
    BufferSpace(BufferMemory* lent, std::size_t size) : own_(lent ? 0 : size), memory_(lent ? *lent : own_) {}
    BufferSpace(const BufferSpace&) = delete;
    BufferSpace& operator=(const BufferSpace&) = delete;

    std::size_t size() const { return memory_.size(); }
    std::uint8_t* get() { return memory_.get(); }

private:
    BufferMemory own_;
    BufferMemory& memory_;
};

}  // namespace rizuvor
