/*
 * Tests of Stream over MemoryFile with buffers of 4 or 8 bytes, so reads, writes, seeks and peeks
 * keep crossing buffer edges. Each Fixture shares its byte vector with the file, so a test can
 * compare the bytes after close. Two MemoryFile subclasses add a copyFrom that counts its calls
 * and a writeAt that always throws, to check range copies and that gathered writes fail at flush
 * and close.
 */
#include "io_error.h"
#include "memory_file.h"
#include "stream.h"

#include <gtest/gtest.h>

namespace rizuvor::test {
namespace {

// A stream over bytes in memory with a tiny buffer, so that every test
// crosses buffer boundaries.
struct Fixture {
    // data is shared with the MemoryFile so the test still sees the bytes once the stream is done
    // with them.
    explicit Fixture(Bytes initial = {}, std::size_t bufferSize = 4)
        : data(std::make_shared<Bytes>(std::move(initial))),
          stream(std::make_unique<MemoryFile>(data, "file"), bufferSize)
    {
    }
    std::shared_ptr<Bytes> data;
    Stream stream;
};

// Byte i holds i, so any byte read tells where it came from, for up to 256 bytes.
Bytes numbered(std::size_t count)
{
    Bytes bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
}

TEST(Stream, ReadsExactlyAcrossBuffersAndFailsPastTheEnd)
{
    Fixture f(numbered(10));
    Bytes got(3);
    f.stream.readExact(got.data(), 3);
    EXPECT_EQ(got, (Bytes{0, 1, 2}));
    got.resize(6);
    // Six bytes through a 4-byte buffer: the read has to span a refill.
    f.stream.readExact(got.data(), 6);  // larger than the buffer
    EXPECT_EQ(got, (Bytes{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(f.stream.readByte(), 9);
    EXPECT_TRUE(f.stream.atEnd());
    EXPECT_THROW(f.stream.readByte(), IoError);
}

TEST(Stream, ReadSomeTakesAShortReadAtTheEnd)
{
    Fixture f(numbered(5));
    Bytes got(8);
    f.stream.seek(2);
    // From position 2 of 5 only 3 bytes remain; the next call gets 0 and the position stays at the
    // end.
    EXPECT_EQ(f.stream.readSome(got.data(), 8), 3u);
    EXPECT_EQ(f.stream.readSome(got.data(), 8), 0u);
    EXPECT_EQ(f.stream.position(), 5);
}

TEST(Stream, ReadExactPastTheEndReadsNothingAndFails)
{
    Fixture f(numbered(5));
    Bytes got(6);
    EXPECT_THROW(f.stream.readExact(got.data(), 6), IoError);
    // skipExact(5) succeeding after both failures shows they left the position at 0.
    EXPECT_THROW(f.stream.skipExact(6), IoError);
    f.stream.skipExact(5);
    EXPECT_TRUE(f.stream.atEnd());
}

TEST(Stream, SeekingBackOverwritesWithoutShortening)
{
    Fixture f;
    const Bytes first = numbered(7);
    f.stream.write(first.data(), first.size());
    f.stream.seek(6);
    f.stream.writeByte(0xAA);
    f.stream.seek(2);
    f.stream.writeByte(0xBB);
    EXPECT_EQ(f.stream.size(), 7);
    // One byte written at 2 leaves the position at 3, and the size stays 7 though both writes came
    // after seeking back.
    EXPECT_EQ(f.stream.position(), 3);
    f.stream.close();
    EXPECT_EQ(*f.data, (Bytes{0, 1, 0xBB, 3, 4, 5, 0xAA}));
}

TEST(Stream, ReadsWhatItHasJustWritten)
{
    Fixture f(numbered(10));
    f.stream.seek(3);
    f.stream.writeByte(0xCC);
    f.stream.seek(0);
    Bytes got(10);
    f.stream.readExact(got.data(), 10);
    // The byte at 3 reads back as written, while byte 9 keeps the file's value.
    EXPECT_EQ(got[3], 0xCC);
    EXPECT_EQ(got[9], 9);
}

TEST(Stream, LargeWritesGoStraightThroughAndKeepTheOrder)
{
    Fixture f;
    f.stream.writeByte(1);
    const Bytes big = numbered(50);
    f.stream.write(big.data(), big.size());
    f.stream.writeByte(2);
    f.stream.close();
    // Byte 1 still sits in the buffer when the 50 bytes bypass it, yet the file must hold 1, then
    // the 50, then 2.
    EXPECT_EQ(*f.data, Bytes{1} + big + Bytes{2});
}

TEST(Stream, PeekShowsTheBufferedBytesFromThePosition)
{
    Fixture f(numbered(10));
    f.stream.seek(3);
    auto seen = f.stream.peek();  // fills the buffer at the position
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 3);
    EXPECT_EQ(f.stream.position(), 3);  // peeking does not move
    f.stream.skipExact(static_cast<std::int64_t>(seen.size()));
    seen = f.stream.peek();
    ASSERT_FALSE(seen.empty());
    // Bytes hold their offsets, so a front equal to the position shows the refill started there.
    EXPECT_EQ(seen.front(), f.stream.position());
    f.stream.seek(10);
    EXPECT_TRUE(f.stream.peek().empty());
}

TEST(Stream, PeekForSoManyBytesFillsAnewFromThePosition)
{
    Fixture f(numbered(20), 8);
    f.stream.seek(2);
    EXPECT_EQ(f.stream.peek().size(), 8u);  // bytes 2 to 9
    f.stream.skipExact(6);
    EXPECT_EQ(f.stream.peek(2).size(), 2u);  // held: no fill
    auto seen = f.stream.peek(5);            // fewer held: filled from the position
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.front(), 8);
    f.stream.skipExact(7);
    seen = f.stream.peek(30);  // at most to the end of the file
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen.front(), 15);
}

TEST(Stream, TruncatesAtThePosition)
{
    Fixture f(numbered(10));
    Bytes got(6);
    f.stream.readExact(got.data(), 6);
    // Truncating after reading 6 of 10 bytes cuts the file to 6 and leaves the stream at its end.
    f.stream.truncate();
    EXPECT_EQ(f.stream.size(), 6);
    EXPECT_TRUE(f.stream.atEnd());
    EXPECT_EQ(*f.data, numbered(6));
}

TEST(Stream, TransfersTheRestWithoutAPlatformCopy)
{
    Fixture src(numbered(23));
    Fixture dst;
    dst.stream.writeByte(0xEE);
    src.stream.seek(3);
    std::int64_t moved = 0;
    // Moves up to 8 bytes a call until transferTo returns 0, here after 20 bytes from position 3.
    while (std::int64_t n = src.stream.transferTo(dst.stream, 8))
        moved += n;
    EXPECT_EQ(moved, 20);
    dst.stream.close();
    Bytes expected{0xEE};
    for (std::uint8_t i = 3; i < 23; ++i)
        expected.push_back(i);
    EXPECT_EQ(*dst.data, expected);
}

// A memory file that copies from another file itself, as the platform's
// copy does, and counts its copies.
class CopyingFile : public MemoryFile {
public:
    CopyingFile(std::shared_ptr<Bytes> data, int& copies) : MemoryFile(std::move(data), "copying"), copies_(copies) {}
    // Returns what readAt gave, which can be fewer than count at the end of src.
    std::int64_t copyFrom(RawFile& src, std::int64_t srcOffset, std::int64_t offset, std::int64_t count) override
    {
        Bytes bytes(static_cast<std::size_t>(count));
        const std::size_t got = src.readAt(srcOffset, bytes.data(), bytes.size());
        writeAt(offset, bytes.data(), got);
        ++copies_;
        return static_cast<std::int64_t>(got);
    }

private:
    int& copies_;
};

TEST(Stream, CopiesARangeAndKeepsItsPosition)
{
    struct Case {
        const char* name;
        std::size_t bufferSize;
        bool platformCopy;
        int expectedCopies;  // by the platform
    };
    // In the first case the range lies in the buffer and no platform copy is counted; in the
    // others it lies outside, and only CopyingFile counts its call.
    const Case cases[] = {
        {"RangeInTheBuffer", 32, true, 0},
        {"RangeOutsideTheBuffer", 4, true, 1},
        {"RangeOutsideTheBufferWithoutAPlatformCopy", 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture src(numbered(23), c.bufferSize);
        EXPECT_EQ(src.stream.readByte(), 0);
        auto copy = std::make_shared<Bytes>();
        int copies = 0;
        std::unique_ptr<RawFile> file = c.platformCopy ? std::make_unique<CopyingFile>(copy, copies)
                                                       : std::make_unique<MemoryFile>(copy, "plain");
        Stream dst(std::move(file), 8);
        dst.writeByte(0xEE);
        // Bytes 3 to 17 follow dst's 0xEE; src's position is untouched, so the next read still
        // gives 1.
        src.stream.copyRangeTo(dst, 3, 15);
        EXPECT_EQ(src.stream.readByte(), 1);
        // Bytes 20 to 23 run past the 23-byte file, so the copy throws, and the expected contents
        // show it wrote nothing.
        EXPECT_THROW(src.stream.copyRangeTo(dst, 20, 4), IoError);
        dst.close();
        Bytes expected{0xEE};
        for (std::uint8_t i = 3; i < 18; ++i)
            expected.push_back(i);
        EXPECT_EQ(*copy, expected);
        EXPECT_EQ(copies, c.expectedCopies);
    }
}

// A file whose writes fail: what is gathered must not be lost silently.
class FailingWrites : public MemoryFile {
public:
    using MemoryFile::MemoryFile;
    // Every write fails, so a buffered byte fails only once the buffer is written out.
    void writeAt(std::int64_t, const std::uint8_t*, std::size_t) override { throw IoError("disk full"); }
};

TEST(Stream, AWriteThatCannotCompleteFailsAtFlushOrClose)
{
    auto data = std::make_shared<Bytes>();
    Stream stream(std::make_unique<FailingWrites>(data, "full"), 16);
    stream.writeByte(1);
    // writeByte only buffers; flush throws, close throws again for the same byte, and the stream
    // ends up closed anyway.
    EXPECT_THROW(stream.flush(), IoError);
    EXPECT_THROW(stream.close(), IoError);
    EXPECT_FALSE(stream.isOpen());
}

}  // namespace
}  // namespace rizuvor::test
