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
// the buffer, saving a copy of the data.
constexpr std::size_t kDirectWrite = 32 * 1024;

}  // namespace

Stream::Stream(std::unique_ptr<RawFile> file, std::size_t bufferSize)
    : file_(std::move(file)), path_(file_->path()),
      buf_(std::make_unique_for_overwrite<std::uint8_t[]>(bufferSize)), capacity_(bufferSize),
      nextFill_(std::min(bufferSize, kFirstFill)), size_(file_->size())
{
    if (size_ <= static_cast<std::int64_t>(2 * kFirstFill))
        nextFill_ = std::min(bufferSize, 2 * kFirstFill);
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
    flush();
    bufStart_ = pos_;
    bufLen_ = 0;
    const std::size_t fillSize = std::min(capacity_, std::max(nextFill_, atLeast));
    const auto wanted = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(fillSize), std::max<std::int64_t>(size_ - pos_, 0)));
    nextFill_ = std::min(capacity_, nextFill_ * 2);
    while (bufLen_ < wanted) {
        const std::size_t got = file_->readAt(pos_ + static_cast<std::int64_t>(bufLen_),
                                              buf_.get() + bufLen_, wanted - bufLen_);
        if (got == 0)
            break;
        bufLen_ += got;
    }
    return bufLen_ > 0;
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
    if (static_cast<std::int64_t>(count) > size_ - pos_)
        throw IoError("Unexpected end of file " + path_);
    while (count > 0) {
        if (holdsPosition()) {
            const auto n = std::min<std::size_t>(count, static_cast<std::size_t>(bufEnd() - pos_));
            std::memcpy(data, buf_.get() + (pos_ - bufStart_), n);
            data += n;
            count -= n;
            pos_ += static_cast<std::int64_t>(n);
        } else if (count >= capacity_) {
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
    const std::int64_t held = holdsPosition() ? bufEnd() - pos_ : 0;
    const std::int64_t wanted = std::min({static_cast<std::int64_t>(std::max<std::size_t>(atLeast, 1)),
                                          static_cast<std::int64_t>(capacity_), size_ - pos_});
    if (held < wanted && !fill(static_cast<std::size_t>(wanted)))
        return {};
    if (!holdsPosition())
        return {};
    return {buf_.get() + (pos_ - bufStart_), static_cast<std::size_t>(bufEnd() - pos_)};
}

void Stream::write(const std::uint8_t* data, std::size_t count)
{
    requireOpen();
    if (count == 0)
        return;
    const auto n = static_cast<std::int64_t>(count);
    const auto capacity = static_cast<std::int64_t>(capacity_);
    const bool fits = pos_ >= bufStart_ && pos_ <= bufEnd() && pos_ + n <= bufStart_ + capacity;
    const bool direct = count >= std::min(capacity_, kDirectWrite);
    if (direct && dirtyBegin_ != dirtyEnd_ && bufStart_ + static_cast<std::int64_t>(dirtyEnd_) == pos_) {
        // What is gathered ends where this begins: both go in one write.
        file_->writeGatheredAt(bufStart_ + static_cast<std::int64_t>(dirtyBegin_),
                               {buf_.get() + dirtyBegin_, dirtyEnd_ - dirtyBegin_}, {data, count});
        dirtyBegin_ = dirtyEnd_ = 0;
        bufLen_ = 0;
        pos_ += n;
        size_ = std::max(size_, pos_);
        return;
    }
    if (!fits || direct) {
        flush();
        if (direct) {
            file_->writeAt(pos_, data, count);
            bufLen_ = 0;  // the buffer may hold what was just overwritten
            pos_ += n;
            size_ = std::max(size_, pos_);
            return;
        }
        bufStart_ = pos_;
        bufLen_ = 0;
    }
    const auto offset = static_cast<std::size_t>(pos_ - bufStart_);
    std::memcpy(buf_.get() + offset, data, count);
    if (dirtyBegin_ == dirtyEnd_) {
        dirtyBegin_ = offset;
        dirtyEnd_ = offset + count;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, offset);
        dirtyEnd_ = std::max(dirtyEnd_, offset + count);
    }
    bufLen_ = std::max(bufLen_, offset + count);
    pos_ += n;
    size_ = std::max(size_, pos_);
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
        if (from >= bufStart_ && from + count <= bufEnd()) {
            // Read already: for a small file, it joins what the copy gathers
            // and goes out in the same write.
            dst.write(buf_.get() + (from - bufStart_), static_cast<std::size_t>(count));
            return;
        }
        flush();
        dst.flush();
        std::int64_t copied = dst.file_->copyFrom(*file_, from, dst.pos_, count);
        if (copied > 0) {
            dst.pos_ += copied;
            dst.size_ = std::max(dst.size_, dst.pos_);
            dst.bufLen_ = 0;  // the copy went around the buffer
        } else {
            // No platform copy: through the buffer, a fill at a time.
            const std::int64_t position = pos_;
            pos_ = from;
            const bool filled = fill();
            pos_ = position;
            if (!filled)
                throw IoError("Unexpected end of file " + path_);
            copied = std::min<std::int64_t>(count, bufEnd() - from);
            dst.write(buf_.get() + (from - bufStart_), static_cast<std::size_t>(copied));
        }
        from += copied;
        count -= copied;
    }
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
    flush();
    file_->truncate(pos_);
    size_ = pos_;
    if (bufEnd() > pos_)
        bufLen_ = static_cast<std::size_t>(std::max<std::int64_t>(pos_ - bufStart_, 0));
}

void Stream::flush()
{
    if (!file_ || dirtyBegin_ == dirtyEnd_)
        return;
    file_->writeAt(bufStart_ + static_cast<std::int64_t>(dirtyBegin_), buf_.get() + dirtyBegin_,
                   dirtyEnd_ - dirtyBegin_);
    dirtyBegin_ = dirtyEnd_ = 0;
}

void Stream::discard()
{
    dirtyBegin_ = dirtyEnd_ = 0;
    close();
}

void Stream::close()
{
    if (!file_)
        return;
    auto file = std::move(file_);
    try {
        if (dirtyBegin_ != dirtyEnd_)
            file->writeAt(bufStart_ + static_cast<std::int64_t>(dirtyBegin_), buf_.get() + dirtyBegin_,
                          dirtyEnd_ - dirtyBegin_);
    } catch (...) {
        dirtyBegin_ = dirtyEnd_ = 0;
        try {
            file->close();
        } catch (...) {
        }
        throw;
    }
    dirtyBegin_ = dirtyEnd_ = 0;
    file->close();
}

}  // namespace rizuvor
