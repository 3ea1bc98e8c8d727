#include "gif_pass.h"

#include "io_error.h"

#include <cstring>

namespace rizuvor {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kBlockTerminator = 0x00;
constexpr std::uint8_t kFirstSpecialLabel = 0xFA;  // comments, application extensions and above
constexpr std::uint8_t kColorTableFlag = 0x80;

constexpr std::size_t kHeaderBytes = 14;      // signature, screen descriptor, one byte more
constexpr std::size_t kDescriptorBytes = 10;  // image descriptor after the separator, one byte more
constexpr std::size_t kPackedScreenFields = 10;
constexpr std::size_t kPackedImageFields = 8;
constexpr std::size_t kLongestSubBlock = 1 + 255;  // size byte and data

constexpr char kLoopExtension[] = "NETSCAPE2.0";
constexpr std::size_t kLoopExtensionLength = sizeof kLoopExtension - 1;

constexpr std::uint16_t ColorTableSize[8] = {6, 12, 24, 48, 96, 192, 384, 768};

}  // namespace

void GifPass::CopyBytes(std::uint16_t count)
{
    // Byte for byte: what the source still holds reaches the copy.
    std::array<std::uint8_t, 768> table;
    const std::size_t got = SrcFile.readSome(table.data(), count);
    TmpFile.write(table.data(), got);
    if (got < count)
        throw IoError("Unexpected end of file " + SrcFile.path());
}

bool GifPass::DropBlock() const
{
    if (label_ < kFirstSpecialLabel)
        return false;
    if (first_)
        return blockSize_ < kLoopExtensionLength ||
               std::memcmp(block_.data(), kLoopExtension, kLoopExtensionLength) != 0;
    return !written_;
}

void GifPass::Image()
{
    WriteByte(kImageSeparator);
    std::array<std::uint8_t, kDescriptorBytes> descriptor;
    SrcFile.readExact(descriptor.data(), descriptor.size());
    TmpFile.write(descriptor.data(), descriptor.size());
    const std::uint8_t packed = descriptor[kPackedImageFields];
    if (packed & kColorTableFlag)
        CopyBytes(ColorTableSize[packed & 7]);

    for (;;) {
        // The data sub-blocks that the source's buffer holds whole go over in
        // one write, straight from there. One cut off by the buffer's end is
        // read again at the start of the next fill, so that it goes whole with
        // the ones after it.
        const auto held = SrcFile.peek(kLongestSubBlock);
        std::size_t whole = 0;
        while (whole < held.size() && held[whole] != 0 && whole + 1 + held[whole] <= held.size())
            whole += 1 + held[whole];
        if (whole > 0) {
            TmpFile.write(held.data(), whole);
            SrcFile.skipExact(static_cast<std::int64_t>(whole));
            continue;
        }
        const std::uint8_t size = ReadByte();
        WriteByte(size);
        if (size == 0)
            return;
        SrcFile.readExact(block_.data(), size);
        TmpFile.write(block_.data(), size);
    }
}

void GifPass::Extension()
{
    written_ = false;
    first_ = true;
    label_ = ReadByte();
    blockSize_ = ReadByte();

    if (blockSize_ == 0) {
        if (label_ < kFirstSpecialLabel) {
            const std::uint8_t empty[3] = {kExtensionIntroducer, label_, kBlockTerminator};
            TmpFile.write(empty, sizeof empty);
        } else {
            count_ += 3;
        }
        return;
    }

    for (;;) {
        SrcFile.readExact(block_.data(), blockSize_);
        if (DropBlock()) {
            count_ += blockSize_ + 3;
        } else {
            if (first_) {
                const std::uint8_t leader[2] = {kExtensionIntroducer, label_};
                TmpFile.write(leader, sizeof leader);
            }
            WriteByte(blockSize_);
            TmpFile.write(block_.data(), blockSize_);
            written_ = true;
        }
        first_ = false;

        blockSize_ = ReadByte();
        if (blockSize_ == 0) {
            if (!DropBlock())
                WriteByte(kBlockTerminator);
            return;
        }
    }
}

GifPass::BlockLoopEnd GifPass::BlockLoop()
{
    for (;;) {
        std::uint8_t byte;
        if (SrcFile.readSome(&byte, 1) == 0)
            return BlockLoopEnd::OutOfData;  // a GIF without trailer
        switch (byte) {
        case kBlockTerminator:
            WriteByte(byte);
            break;
        case kExtensionIntroducer:
            Extension();
            break;
        case kImageSeparator:
            Image();
            break;
        case kTrailer:
            WriteByte(byte);
            return BlockLoopEnd::Trailer;
        default:
            count_ = 2;
            return BlockLoopEnd::Unrecognised;
        }
        progress_.setProgressPosition(SrcFile.position());
    }
}

PassOutcome GifPass::OptGIF()
{
    progress_.setProgressMax(SrcFile.size());
    count_ = 1;

    PassOutcome outcome;
    try {
        std::array<std::uint8_t, kHeaderBytes> header;
        SrcFile.readExact(header.data(), header.size());
        if (std::memcmp(header.data(), "GIF87a", 6) != 0 && std::memcmp(header.data(), "GIF89a", 6) != 0) {
            outcome.result = -1;
            return outcome;
        }
        TmpFile.write(header.data(), header.size());
        SrcFile.readingToTheEnd();
        const std::uint8_t packed = header[kPackedScreenFields];
        if (packed & kColorTableFlag)
            CopyBytes(ColorTableSize[packed & 7]);
        // The block loop reads the byte after the colour table again; the
        // copy keeps it until the loop's first write lands on it.
        SrcFile.seek(SrcFile.position() - 1);
        TmpFile.seek(TmpFile.position() - 1);

        if (BlockLoop() != BlockLoopEnd::OutOfData && SrcFile.size() > TmpFile.size()) {
            count_ = SrcFile.size() - TmpFile.size();
            outcome.cutAt = SrcFile.position();
            if (cutSource_)
                SrcFile.truncate();
        }
        TmpFile.flush();
    } catch (const IoError&) {
        outcome.failed = true;
    }
    outcome.result = count_;
    return outcome;
}

}  // namespace rizuvor
