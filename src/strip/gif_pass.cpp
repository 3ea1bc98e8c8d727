#include "gif_pass.h"

#include "io_error.h"

#include <algorithm>
#include <cstring>

namespace rizuvor {
namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kBlockTerminator = 0x00;
constexpr std::uint8_t kFirstSpecialLabel = 0xFA;  // comments, application extensions and above
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kPlainTextLabel = 0x01;
constexpr std::uint8_t kColorTableFlag = 0x80;

constexpr std::size_t kHeaderBytes = 14;      // signature, screen descriptor, one byte more
constexpr std::size_t kDescriptorBytes = 10;  // image descriptor after the separator, one byte more
constexpr std::size_t kPackedScreenFields = 10;
constexpr std::size_t kPackedImageFields = 8;
constexpr std::size_t kLongestSubBlock = 1 + 255;  // size byte and data

constexpr char kLoopExtension[] = "NETSCAPE2.0";
constexpr std::size_t kLoopExtensionLength = sizeof kLoopExtension - 1;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr char kIccExtension[] = "ICCRGBG1012";
constexpr std::size_t kIccExtensionLength = sizeof kIccExtension - 1;

constexpr std::uint16_t ColorTableSize[8] = {6, 12, 24, 48, 96, 192, 384, 768};

// LZW minimum code sizes a decoder makes a picture of: 2 to 8 as GIF writers
// use them, and up to 11, which decoders still read (real files have them).
constexpr std::uint8_t kSmallestCodeSize = 2;
constexpr std::uint8_t kLargestCodeSize = 11;

}  // namespace

void GifPass::Drop(std::int64_t from, std::int64_t to, PieceKind kind, std::uint8_t label)
{
    if (pieces_)
        pieces_->leftOut({kind, label, from, to - from});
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
    if (first_) {
        const auto startsWith = [this](const char* identifier, std::size_t length) {
            return blockSize_ >= length && std::memcmp(block_.data(), identifier, length) == 0;
        };
        const bool keptProfile =
            options_.keepIcc && label_ == kApplicationLabel && startsWith(kIccExtension, kIccExtensionLength);
        return !startsWith(kLoopExtension, kLoopExtensionLength) && !keptProfile;
    }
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
            Drop(start, SrcFile.position(), PieceKind::Extension, label_);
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
                Drop(start, SrcFile.position(), PieceKind::Extension, label_);
            return;
        }
    }
}

bool GifPass::SkipSubBlocks()
{
    for (;;) {
        if (SrcFile.atEnd())
            return false;
        const std::uint8_t size = ReadByte();
        if (size == 0)
            return true;
        if (SrcFile.size() - SrcFile.position() < size)
            return false;
        SrcFile.skipExact(size);
    }
}

GifPass::Found GifPass::BlockAt(std::int64_t at)
{
    SrcFile.seek(at);
    const std::uint8_t introducer = ReadByte();
    if (introducer == kTrailer)
        return Found::Block;
    const std::int64_t left = SrcFile.size() - SrcFile.position();
    if (introducer == kExtensionIntroducer) {
        if (left < 1)
            return Found::RunsPastTheEnd;
        const std::uint8_t label = ReadByte();
        if (!SkipSubBlocks())
            return Found::RunsPastTheEnd;
        const bool shown = label == kGraphicControlLabel || label == kPlainTextLabel || label >= kFirstSpecialLabel;
        return shown ? Found::Block : Found::Junk;
    }
    std::array<std::uint8_t, kDescriptorBytes> descriptor;
    if (left < static_cast<std::int64_t>(descriptor.size()))
        return Found::RunsPastTheEnd;
    SrcFile.readExact(descriptor.data(), descriptor.size());
    std::uint8_t codeSize = descriptor[kDescriptorBytes - 1];
    const std::uint8_t packed = descriptor[kPackedImageFields];
    if (packed & kColorTableFlag) {
        const std::uint16_t table = ColorTableSize[packed & 7];
        if (SrcFile.size() - SrcFile.position() < table)
            return Found::RunsPastTheEnd;
        SrcFile.skipExact(table - 1);
        codeSize = ReadByte();
    }
    if (!SkipSubBlocks())
        return Found::RunsPastTheEnd;
    return codeSize >= kSmallestCodeSize && codeSize <= kLargestCodeSize ? Found::Block : Found::Junk;
}

std::int64_t GifPass::NextBlockAfterStray()
{
    // Decoders pass over a byte that begins no block and take the next
    // 0x21, 0x2C or 0x3B for one; this walks the same way, so that it stays
    // in step with them. What shows no picture is passed over with the
    // stray bytes: an extension of a label that carries nothing a decoder
    // uses, an image of an LZW code size no writer uses. A block whose
    // sub-blocks run past the end of the file swallows, for a decoder, all
    // that follows it: the rest is then a tail of junk to cut, as is a rest
    // that holds no block at all. Random bytes (an archive appended) soon
    // hold a 0x3B, taken for the trailer, or such a block.
    std::int64_t at = SrcFile.position();
    for (;;) {
        SrcFile.seek(at);
        const auto held = SrcFile.peek(kLongestSubBlock);
        if (held.empty())
            return kNoBlock;
        const auto introducer = std::find_if(held.begin(), held.end(), [](std::uint8_t byte) {
            return byte == kExtensionIntroducer || byte == kImageSeparator || byte == kTrailer;
        });
        at += introducer - held.begin();
        if (introducer == held.end())
            continue;
        switch (BlockAt(at)) {
        case Found::Block:
            SrcFile.seek(at);
            return at;
        case Found::Junk:
            at = SrcFile.position();
            break;
        case Found::RunsPastTheEnd:
            return kNoBlock;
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
        default: {
            // A stray byte: left out with the junk up to the next block;
            // without one, the rest is cut from this byte on.
            const std::int64_t stray = SrcFile.position() - 1;
            const std::int64_t next = NextBlockAfterStray();
            if (next == kNoBlock) {
                SrcFile.seek(stray + 1);
                count_ = 2;
                return BlockLoopEnd::Unrecognised;
            }
            count_ += next - stray;
            Drop(stray, next, PieceKind::StrayBytes);
            continue;
        }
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
        if (pieces_ && end != BlockLoopEnd::OutOfData && SrcFile.size() > keptEnd)
            pieces_->leftOut({end == BlockLoopEnd::Trailer ? PieceKind::AfterTrailer : PieceKind::StrayToTheEnd, 0,
                              keptEnd, SrcFile.size() - keptEnd});
        // A copy that cannot replace the file is not worth writing.
        if (count_ > 1) {
            WriteKept(keptEnd);
            if (loopKeptNothing) {
                SrcFile.copyRangeTo(TmpFile, loopStart, 1);
                if (pieces_)
                    pieces_->byteKept(loopStart);
            }
            TmpFile.flush();
        }
        if (cut)
            outcome.cutAt = SrcFile.position();
    } catch (const IoError&) {
        outcome.failed = true;
    }
    outcome.result = count_;
    return outcome;
}

void CutSource(Stream& source, const PassOutcome& outcome)
{
    if (!outcome.cutsSource())
        return;
    source.seek(outcome.cutAt);
    source.truncate();
}

}  // namespace rizuvor
