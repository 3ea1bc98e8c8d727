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

void GifPass::Drop(std::int64_t from, std::int64_t to)
{
    WriteKept(from);
    keptFrom_ = to;
    dropped_ += to - from;
    writing_ = true;
}

void GifPass::WriteKept(std::int64_t upTo)
{
    SrcFile.copyRangeTo(TmpFile, keptFrom_, upTo - keptFrom_);
    keptFrom_ = upTo;
}

bool GifPass::DropBlock() const
{
    if (label_ < kFirstSpecialLabel)
        return false;
    if (first_)
        return blockSize_ < kLoopExtensionLength ||
               std::memcmp(block_.data(), kLoopExtension, kLoopExtensionLength) != 0;
    return !extensionKept_;
}

void GifPass::Image()
{
    std::array<std::uint8_t, kDescriptorBytes> descriptor;
    SrcFile.readExact(descriptor.data(), descriptor.size());
    const std::uint8_t packed = descriptor[kPackedImageFields];
    if (packed & kColorTableFlag)
        SrcFile.skipExact(ColorTableSize[packed & 7]);

    for (;;) {
        // Once the copy is being written, image data goes to it straight
        // from the source's buffer, in one write per fill, together with the
        // kept bytes before it. The data sub-blocks that the buffer holds
        // whole are passed over at once; one cut off by the buffer's end is
        // read again at the start of the next fill.
        if (writing_)
            WriteKept(SrcFile.position());
        const auto held = SrcFile.peek(kLongestSubBlock);
        std::size_t whole = 0;
        while (whole < held.size() && held[whole] != 0 && whole + 1 + held[whole] <= held.size())
            whole += 1 + held[whole];
        if (whole > 0) {
            if (writing_) {
                TmpFile.write(held.data(), whole);
                keptFrom_ += static_cast<std::int64_t>(whole);
            }
            SrcFile.skipExact(static_cast<std::int64_t>(whole));
            continue;
        }
        const std::uint8_t size = ReadByte();
        if (size == 0)
            return;
        SrcFile.skipExact(size);
    }
}

void GifPass::Extension()
{
    const std::int64_t start = SrcFile.position() - 1;
    extensionKept_ = false;
    first_ = true;
    label_ = ReadByte();
    blockSize_ = ReadByte();

    if (blockSize_ == 0) {
        if (label_ >= kFirstSpecialLabel) {
            count_ += 3;
            Drop(start, SrcFile.position());
        }
        return;
    }

    // A kept extension is kept whole and a dropped one dropped whole: the
    // first sub-block decides.
    for (;;) {
        if (first_)
            SrcFile.readExact(block_.data(), blockSize_);
        else
            SrcFile.skipExact(blockSize_);
        if (DropBlock())
            count_ += blockSize_ + 3;
        else
            extensionKept_ = true;
        first_ = false;

        blockSize_ = ReadByte();
        if (blockSize_ == 0) {
            if (!extensionKept_)
                Drop(start, SrcFile.position());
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
            break;
        case kExtensionIntroducer:
            Extension();
            break;
        case kImageSeparator:
            Image();
            break;
        case kTrailer:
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
    keptFrom_ = 0;
    dropped_ = 0;
    writing_ = false;

    PassOutcome outcome;
    try {
        std::array<std::uint8_t, kHeaderBytes> header;
        SrcFile.readExact(header.data(), header.size());
        if (std::memcmp(header.data(), "GIF87a", 6) != 0 && std::memcmp(header.data(), "GIF89a", 6) != 0) {
            outcome.result = -1;
            return outcome;
        }
        SrcFile.readingToTheEnd();
        const std::uint8_t packed = header[kPackedScreenFields];
        if (packed & kColorTableFlag)
            SrcFile.skipExact(ColorTableSize[packed & 7]);
        // The block loop reads the byte after the colour table again.
        const std::int64_t loopStart = SrcFile.position() - 1;
        SrcFile.seek(loopStart);

        const BlockLoopEnd end = BlockLoop();
        // The copy is what the source holds up to the trailer or the end,
        // less the dropped extensions; an unrecognised byte is not in it.
        const std::int64_t keptEnd = SrcFile.position() - (end == BlockLoopEnd::Unrecognised ? 1 : 0);
        std::int64_t copySize = keptEnd - dropped_;
        // The header went to the copy with the loop's first byte after it,
        // for the loop to write over; a loop that kept nothing leaves it.
        const bool loopKeptNothing = copySize == loopStart;
        if (loopKeptNothing)
            copySize += 1;
        const bool cut = end != BlockLoopEnd::OutOfData && SrcFile.size() > copySize;
        if (cut)
            count_ = SrcFile.size() - copySize;
        // A copy that cannot replace the file is not worth writing.
        if (count_ > 1) {
            WriteKept(keptEnd);
            if (loopKeptNothing)
                SrcFile.copyRangeTo(TmpFile, loopStart, 1);
            TmpFile.flush();
        }
        if (cut) {
            outcome.cutAt = SrcFile.position();
            if (cutSource_)
                SrcFile.truncate();
        }
    } catch (const IoError&) {
        outcome.failed = true;
    }
    outcome.result = count_;
    return outcome;
}

}  // namespace rizuvor
