// A byte stream over a RawFile: a position, the file's size, reads through
// a read buffer and writes through a write gatherer. Reads, positions,
// sizes and end tests answer exactly as the unbuffered file would: the size
// is known from the open and kept up to date by the stream's own writes,
// the read buffer forgets what a write overlaps, and gathered bytes reach
// the file before any read of it, at flush and at close. A large write goes
// straight to the file, together with the gathered bytes that end where it
// begins. Every failure raises IoError.
#pragma once

#include "raw_file.h"
#include "read_buffer.h"
#include "write_gatherer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace rizuvor {

class Stream {
public:
    static constexpr std::size_t kDefaultBufferSize = 128 * 1024;

    explicit Stream(std::unique_ptr<RawFile> file, std::size_t bufferSize = kDefaultBufferSize);
    // With memory lent for the read buffer and the write gatherer (either
    // may be none: memory of its own, of the default size).
    Stream(std::unique_ptr<RawFile> file, BufferMemory* reads, BufferMemory* writes);
    ~Stream();  // closes quietly when close() was not called

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Reads exactly count bytes; fewer left in the file is a failure.
    void readExact(std::uint8_t* data, std::size_t count);
    std::uint8_t readByte()
    {
        if (holdsPosition())
            return reads_.at(pos_++);
        std::uint8_t byte;
        readExact(&byte, 1);
        return byte;
    }
    // Reads up to count bytes; answers how many, 0 at the end.
    std::size_t readSome(std::uint8_t* data, std::size_t count);
    // Moves the position over count bytes that must all be there.
    void skipExact(std::int64_t count);
    // What the buffer holds from the position on, filled anew from the
    // position first when it holds fewer than atLeast bytes there (at most
    // the buffer's size); shorter only at the end, empty there. Valid until
    // the next call on the stream.
    std::span<const std::uint8_t> peek(std::size_t atLeast = 1);
    // The caller is going to read the whole file: fills need not start small.
    void readingToTheEnd() { nextFill_ = reads_.capacity(); }

    void write(const std::uint8_t* data, std::size_t count);
    void writeByte(std::uint8_t byte) { write(&byte, 1); }

    // Copies up to count bytes from here to dst, both from their positions;
    // answers how many, 0 at the end. Uses the platform's own copy when it can.
    std::int64_t transferTo(Stream& dst, std::int64_t count);
    // Copies the count bytes from offset from on, which must all be there, to
    // dst at its position; this stream's position stays where it is.
    void copyRangeTo(Stream& dst, std::int64_t from, std::int64_t count);
    // Copies up to count bytes of src from srcOffset on to the position with
    // the platform's own copy; answers how many, 0 where it cannot.
    std::int64_t copyFromFile(RawFile& src, std::int64_t srcOffset, std::int64_t count);

    std::int64_t position() const { return pos_; }
    std::int64_t size() const { return size_; }
    bool atEnd() const { return pos_ >= size_; }
    void seek(std::int64_t position);
    // Cuts the file at the current position.
    void truncate();
    // Writes out what is gathered.
    void flush();
    void close();
    // Closes without writing out what is gathered: for a copy thrown away.
    void discard();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

private:
    Stream(std::unique_ptr<RawFile> file, BufferMemory* reads, BufferMemory* writes, std::size_t bufferSize);
    bool holdsPosition() const { return reads_.holds(pos_); }
    bool fill(std::size_t atLeast = 0);
    void readDirect(std::uint8_t* data, std::size_t count);
    // The position moved over count bytes just written there.
    void wrote(std::int64_t count);
    void requireOpen() const;

    std::unique_ptr<RawFile> file_;
    std::string path_;
    ReadBuffer reads_;
    WriteGatherer writes_;
    std::size_t nextFill_;  // grows from a small first read, most files need only their header
    std::int64_t pos_ = 0;
    std::int64_t size_ = 0;
};

}  // namespace rizuvor
