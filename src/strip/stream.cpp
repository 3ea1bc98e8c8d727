/*
 * Buffers a RawFile: reads come from the read buffer, which fill loads at the position in sizes
 * doubling from a small first read, and small writes collect in the write gatherer. Every fill,
 * direct read and platform copy flushes first, so the file holds the stream's own bytes before
 * they are read back. wrote keeps the size and the read buffer in step with each write, and close
 * leaves the stream closed even when its write-out fails.
 */
#include "stream.h"

#include "io_error.h"

#include <algorithm>
#include <cstring>

namespace rizuvor {
namespace {

// The first fill of a stream reads this much, each later one twice the last,
// up to the buffer's size: a JPEG's header fits in the first, a file copied
// whole soon moves in full buffers. A file of at most twice that is read
// whole by the first fill: one read instead of two.
constexpr std::size_t kFirstFill = 8 * 1024;
// A write at least this large goes straight to the file instead of through
// the gatherer, saving a copy of the data.
constexpr std::size_t kDirectWrite = 32 * 1024;

}  // namespace

Stream::Stream(std::unique_ptr<RawFile> file, std::size_t bufferSize) : Stream(std::move(file), nullptr, nullptr, bufferSize)
{
}

Stream::Stream(std::unique_ptr<RawFile> file, BufferMemory* reads, BufferMemory* writes)
    : Stream(std::move(file), reads, writes, kDefaultBufferSize)
{
}

Stream::Stream(std::unique_ptr<RawFile> file, BufferMemory* reads, BufferMemory* writes, std::size_t bufferSize)
    : file_(std::move(file)), path_(file_->path()), reads_(reads, bufferSize), writes_(writes, bufferSize),
      nextFill_(std::min(reads_.capacity(), kFirstFill)), size_(file_->size())
{
    // A file of up to 16 KiB, say 12 KiB, gets a first fill of 16 KiB (capped by the capacity), so
    // one read takes it whole.
    if (size_ <= static_cast<std::int64_t>(2 * kFirstFill))
        nextFill_ = std::min(reads_.capacity(), 2 * kFirstFill);
}

Stream::~Stream()
{
    if (!file_)
        return;
    try {
        close();
    } catch (...) {
        // Callers that care about a failed write-out call close() themselves.
    }
}

void Stream::requireOpen() const
{
    if (!file_)
        throw IoError("File not open: " + path_);
}

bool Stream::fill(std::size_t atLeast)
{
    // Gathered bytes go out first so the fill reads them from the file.
    flush();
    const std::size_t capacity = reads_.capacity();
    // With the default 128 KiB capacity and a larger file, successive fills ask for 8, 16, 32, 64,
    // then 128 KiB; atLeast can enlarge one fill but not the growth, and wanted never passes the
    // bytes left.
    const std::size_t fillSize = std::min(capacity, std::max(nextFill_, atLeast));
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(fillSize), std::max<std::int64_t>(size_ - pos_, 0)));
    nextFill_ = std::min(capacity, nextFill_ * 2);
    return reads_.fill(*file_, pos_, wanted);
}

void Stream::readDirect(std::uint8_t* data, std::size_t count)
{
    flush();
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = file_->readAt(pos_ + static_cast<std::int64_t>(done), data + done, count - done);
        if (got == 0)
            throw IoError("Unexpected end of file " + path_);
        done += got;
    }
    pos_ += static_cast<std::int64_t>(count);
}

void Stream::readExact(std::uint8_t* data, std::size_t count)
{
    requireOpen();
    // Checked against the known size before anything is copied, so a read past the end raises with
    // the position unmoved.
    if (static_cast<std::int64_t>(count) > size_ - pos_)
        throw IoError("Unexpected end of file " + path_);
    while (count > 0) {
        if (holdsPosition()) {
            const auto held = reads_.from(pos_);
            const std::size_t n = std::min(count, held.size());
            std::memcpy(data, held.data(), n);
            data += n;
            count -= n;
            pos_ += static_cast<std::int64_t>(n);
        } else if (count >= reads_.capacity()) {
            readDirect(data, count);
            return;
        } else if (!fill()) {
            throw IoError("Unexpected end of file " + path_);
        }
    }
}

std::size_t Stream::readSome(std::uint8_t* data, std::size_t count)
{
    requireOpen();
    // Clamped to what is left, so at the end count is 0 and nothing is read.
    const auto left = std::max<std::int64_t>(size_ - pos_, 0);
    count = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), left));
    readExact(data, count);
    return count;
}

void Stream::skipExact(std::int64_t count)
{
    requireOpen();
    if (count > size_ - pos_)
        throw IoError("Unexpected end of file " + path_);
    pos_ += count;
}

std::span<const std::uint8_t> Stream::peek(std::size_t atLeast)
{
    requireOpen();
    const std::int64_t held = holdsPosition() ? reads_.end() - pos_ : 0;
    // wanted is capped by the capacity and what is left; at the end it is 0, so no fill is tried
    // and the empty span follows.
    const std::int64_t wanted = std::min({static_cast<std::int64_t>(std::max<std::size_t>(atLeast, 1)),
                                          static_cast<std::int64_t>(reads_.capacity()), size_ - pos_});
    if (held < wanted && !fill(static_cast<std::size_t>(wanted)))
        return {};
    if (!holdsPosition())
        return {};
    return reads_.from(pos_);
}

void Stream::wrote(std::int64_t count)
{
    // Example: size 10, position 8, a 5-byte write makes the size 13.
    reads_.overwritten(pos_, count);
    pos_ += count;
    size_ = std::max(size_, pos_);
}

void Stream::write(const std::uint8_t* data, std::size_t count)
{
    requireOpen();
    if (count == 0)
        return;
    // Writes below the smaller of the gatherer's capacity and 32 KiB are gathered; when fits says
    // no, what is gathered goes out first.
    if (count < std::min(writes_.capacity(), kDirectWrite)) {
        if (!writes_.fits(pos_, count))
            flush();
        writes_.gather(pos_, data, count);
    } else if (!writes_.empty() && writes_.end() == pos_) {
        // What is gathered ends where this begins: both go in one write.
        file_->writeGatheredAt(writes_.start(), writes_.bytes(), {data, count});
        writes_.clear();
    } else {
        // Gathered bytes reach the file before these, so where they overlap the later write wins.
        flush();
        file_->writeAt(pos_, data, count);
    }
    wrote(static_cast<std::int64_t>(count));
}

std::int64_t Stream::transferTo(Stream& dst, std::int64_t count)
{
    requireOpen();
    count = std::min(count, std::max<std::int64_t>(size_ - pos_, 0));
    copyRangeTo(dst, pos_, count);
    pos_ += count;
    return count;
}

void Stream::copyRangeTo(Stream& dst, std::int64_t from, std::int64_t count)
{
    requireOpen();
    dst.requireOpen();
    if (from < 0 || count > size_ - from)
        throw IoError("Unexpected end of file " + path_);
    while (count > 0) {
        if (reads_.holds(from, count)) {
            // Read already: for a small file, it joins what the copy gathers
            // and goes out in the same write.
            dst.write(reads_.from(from).data(), static_cast<std::size_t>(count));
            return;
        }
        flush();
        // Flushed first so the platform copy reads this stream's own gathered bytes from the file.
        std::int64_t copied = dst.copyFromFile(*file_, from, count);
        if (copied == 0) {
            // No platform copy: through the read buffer, a fill at a time.
            const std::int64_t position = pos_;
            pos_ = from;
            const bool filled = fill();
            pos_ = position;
            if (!filled)
                throw IoError("Unexpected end of file " + path_);
            // The buffer now starts at from, so this takes at most one fill's worth.
            copied = std::min<std::int64_t>(count, reads_.end() - from);
            dst.write(reads_.from(from).data(), static_cast<std::size_t>(copied));
        }
        from += copied;
        count -= copied;
    }
}

std::int64_t Stream::copyFromFile(RawFile& src, std::int64_t srcOffset, std::int64_t count)
{
    requireOpen();
    flush();
    const std::int64_t copied = file_->copyFrom(src, srcOffset, pos_, count);
    if (copied > 0)
        wrote(copied);
    return copied;
}

void Stream::seek(std::int64_t position)
{
    requireOpen();
    if (position < 0)
        throw IoError("Seek before the start of " + path_);
    pos_ = position;
}

void Stream::truncate()
{
    requireOpen();
    // Gathered bytes go out before the cut, so none past the new end can come back at a later
    // flush.
    flush();
    file_->truncate(pos_);
    size_ = pos_;
    reads_.cut(pos_);
}

void Stream::flush()
{
    if (!file_ || writes_.empty())
        return;
    file_->writeAt(writes_.start(), writes_.bytes().data(), writes_.bytes().size());
    writes_.clear();
}

void Stream::discard()
{
    writes_.clear();
    close();
}

void Stream::close()
{
    if (!file_)
        return;
    // Taken out first: the stream counts as closed even when the write-out below raises.
    auto file = std::move(file_);
    try {
        if (!writes_.empty())
            file->writeAt(writes_.start(), writes_.bytes().data(), writes_.bytes().size());
    } catch (...) {
        // On a failed write-out the gathered bytes are dropped, the file is still closed, ignoring
        // its own failure, and the write's error is raised.
        writes_.clear();
        try {
            file->close();
        } catch (...) {
        }
        throw;
    }
    writes_.clear();
    file->close();
}

}  // namespace rizuvor
