#include "file_pieces.h"

#include "icc_description.h"
#include "io_error.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace rizuvor {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kLongestIdentifier = 40;
constexpr std::size_t kGifIdentifier = 11;  // application identifier and authentication code
// A GIF's ICC profile is gathered from its sub-blocks up to this size.
constexpr std::int64_t kLongestGifProfile = 1 << 20;
// What is looked at of the bytes after a JPEG's picture.
constexpr std::size_t kTailLook = 4096;

constexpr std::uint8_t kFirstApp = 0xE0;
constexpr std::uint8_t kLastApp = 0xEF;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr char kExifHeader[] = "Exif\0";  // and one byte more, 0 as a rule
constexpr std::size_t kExifHeaderSize = 6;
constexpr char kIccHeader[] = "ICC_PROFILE";  // with its NUL, then chunk number and count
constexpr std::size_t kIccHeaderSize = 14;
constexpr char kGifIcc[] = "ICCRGBG1012";

// Up to count bytes at offset, fewer at the end.
Bytes readAt(Stream& source, std::int64_t offset, std::int64_t count)
{
    Bytes bytes(static_cast<std::size_t>(std::max<std::int64_t>(0, count)));
    source.seek(offset);
    bytes.resize(source.readSome(bytes.data(), bytes.size()));
    return bytes;
}

bool startsWith(std::span<const std::uint8_t> bytes, const char* text, std::size_t length)
{
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

// The printable ASCII the bytes begin with, up to a NUL or anything else.
std::string leadingName(std::span<const std::uint8_t> bytes, std::size_t longest)
{
    std::string name;
    for (std::size_t i = 0; i < bytes.size() && i < longest && bytes[i] >= 0x20 && bytes[i] < 0x7F; ++i)
        name.push_back(static_cast<char>(bytes[i]));
    return name;
}

void explainSegment(Stream& source, const Piece& piece, PieceDetails& details)
{
    if (piece.code < kFirstApp || piece.code > kLastApp || piece.size <= 4)
        return;
    const Bytes payload = readAt(source, piece.offset + 4, piece.size - 4);
    details.identifier = leadingName(payload, kLongestIdentifier);
    const std::span<const std::uint8_t> bytes(payload);
    if (startsWith(bytes, kExifHeader, sizeof kExifHeader - 1) && bytes.size() >= kExifHeaderSize) {
        details.exif = readExifContents(bytes.subspan(kExifHeaderSize));
    } else if (startsWith(bytes, kIccHeader, sizeof kIccHeader) && bytes.size() >= kIccHeaderSize) {
        details.chunk = bytes[12];
        details.chunks = bytes[13];
        // A profile's name lies in its first chunk in every profile seen.
        if (details.chunk == 1)
            details.profileName = iccDescription(bytes.subspan(kIccHeaderSize));
    }
}

// The data of the sub-blocks from at on, up to end or the terminator, at
// most kLongestGifProfile bytes.
Bytes subBlockData(Stream& source, std::int64_t at, std::int64_t end)
{
    Bytes data;
    while (at < end && static_cast<std::int64_t>(data.size()) < kLongestGifProfile) {
        const Bytes size = readAt(source, at, 1);
        if (size.empty() || size[0] == 0)
            break;
        const Bytes block = readAt(source, at + 1, std::min<std::int64_t>(size[0], end - at - 1));
        data.insert(data.end(), block.begin(), block.end());
        at += 1 + size[0];
    }
    return data;
}

void explainExtension(Stream& source, const Piece& piece, PieceDetails& details)
{
    if (piece.code != kApplicationLabel || piece.size < 4)
        return;
    // Introducer, label, then the first sub-block: the identifier.
    const Bytes first = readAt(source, piece.offset + 2, std::min<std::int64_t>(piece.size - 2, 1 + kGifIdentifier));
    if (first.empty())
        return;
    const std::span<const std::uint8_t> identifier = std::span<const std::uint8_t>(first).subspan(1);
    details.identifier = leadingName(identifier.first(std::min<std::size_t>(first[0], identifier.size())),
                                     kGifIdentifier);
    if (details.identifier == kGifIcc) {
        const Bytes profile = subBlockData(source, piece.offset + 3 + first[0], piece.offset + piece.size);
        details.profileName = iccDescription(profile);
    }
}

// A JPEG, and whether an APP1 "Exif" stands among its first segments.
TailKind tailKind(const Bytes& tail)
{
    if (tail.size() < 3 || tail[0] != 0xFF || tail[1] != 0xD8 || tail[2] != 0xFF)
        return TailKind::Unknown;
    std::size_t at = 2;
    while (at + 4 <= tail.size() && tail[at] == 0xFF) {
        const std::uint8_t code = tail[at + 1];
        const std::size_t length = static_cast<std::size_t>(tail[at + 2] << 8 | tail[at + 3]);
        if (code == 0xE1 && startsWith(std::span<const std::uint8_t>(tail).subspan(at + 4), "Exif", 4))
            return TailKind::SecondJpegWithExif;
        if (code == 0xDA || length < 2)
            break;
        at += 2 + length;
    }
    return TailKind::SecondJpeg;
}

FileFormat formatOf(Stream& source, const PassOutcome& outcome)
{
    if (outcome.result == -1)
        return FileFormat::Other;
    if (outcome.isJpeg)
        return FileFormat::Jpeg;
    const Bytes signature = readAt(source, 0, 6);
    const std::span<const std::uint8_t> bytes(signature);
    return startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6) ? FileFormat::Gif : FileFormat::Other;
}

}  // namespace

FileExplanation explainPieces(Stream& source, const PieceRecorder& recorded, const PassOutcome& outcome,
                              const StripOptions& options)
{
    FileExplanation explanation;
    explanation.format = formatOf(source, outcome);
    const bool replaced = outcome.replacesSource();
    const bool cut = outcome.cutsSource();
    for (const Piece& piece : recorded.pieces()) {
        ExplainedPiece explained{piece, {}, false};
        try {
            if (piece.kind == PieceKind::Segment)
                explainSegment(source, piece, explained.details);
            else if (piece.kind == PieceKind::Extension)
                explainExtension(source, piece, explained.details);
        } catch (const IoError&) {
            // A source that changed under the job or fails to read again:
            // the piece keeps its kind and size.
            explained.details = {};
        }
        const PieceDetails& details = explained.details;
        if (!options.keepIcc && (details.identifier == "ICC_PROFILE" || details.identifier == "ICCRGBG1012"))
            explained.details.hint = OptionHint::KeepIcc;
        else if (!options.keepOrientation && details.exif && details.exif->orientation > 1)
            explained.details.hint = OptionHint::KeepOrientation;
        // The one byte a copy keeps of a piece is the piece's first.
        if (recorded.keptByte() == piece.offset && replaced) {
            ++explained.piece.offset;
            if (--explained.piece.size == 0)
                continue;
        }
        // A cut takes what lies from where the pass stopped on; that can
        // begin inside the junk that ends the file, after its first byte.
        const std::int64_t pieceEnd = explained.piece.offset + explained.piece.size;
        if (!replaced && cut && explained.piece.offset < outcome.cutAt && pieceEnd > outcome.cutAt) {
            explained.piece.offset = outcome.cutAt;
            explained.piece.size = pieceEnd - outcome.cutAt;
        }
        explained.removed = replaced || (cut && explained.piece.offset >= outcome.cutAt);
        explanation.pieces.push_back(std::move(explained));
    }
    if (const auto& after = recorded.afterPicture()) {
        ExplainedPiece tail{after->piece, {}, after->leftOut && replaced};
        try {
            tail.details.tail = tailKind(readAt(source, after->piece.offset, kTailLook));
        } catch (const IoError&) {
            // As above.
        }
        if (!options.removeTrailer)
            tail.details.hint = OptionHint::RemoveTrailer;
        explanation.pieces.push_back(std::move(tail));
    }
    // What the copy gains is in it only when it replaces the file.
    if (replaced)
        for (const Piece& piece : recorded.addedPieces())
            explanation.pieces.push_back({piece, {}, false});
    for (const ExplainedPiece& piece : explanation.pieces) {
        if (piece.removed)
            explanation.bytesRemoved += piece.piece.size;
        else if (piece.piece.offset < 0)
            explanation.bytesRemoved -= piece.piece.size;
    }
    return explanation;
}

}  // namespace rizuvor
