#include "jpeg_pass.h"

#include "io_error.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace rizuvor {
namespace {

constexpr std::uint8_t M_TEM = 0x01;
constexpr std::uint8_t M_RST0 = 0xD0;
constexpr std::uint8_t M_SOI = 0xD8;
constexpr std::uint8_t M_EOI = 0xD9;
constexpr std::uint8_t M_SOS = 0xDA;
constexpr std::uint8_t M_APP0 = 0xE0;
constexpr std::uint8_t M_APP1 = 0xE1;
constexpr std::uint8_t M_APP2 = 0xE2;
constexpr std::uint8_t M_APP14 = 0xEE;
constexpr std::uint8_t M_APP15 = 0xEF;
constexpr std::uint8_t M_COM = 0xFE;
constexpr std::uint16_t kJfifLength = 16;

// The one keep-or-drop policy: the segments that go, whatever they hold.
constexpr std::array<bool, 256> makeDropMarkers()
{
    std::array<bool, 256> drop{};
    for (int code = 0xE1; code <= M_APP15; ++code)
        drop[code] = code != M_APP14;
    drop[M_COM] = true;
    return drop;
}
constexpr std::array<bool, 256> DropMarkers = makeDropMarkers();

// Markers the standard gives a length field. Only behind the others can a
// 0xFFxx "length" be a marker standing where a length was expected.
constexpr bool hasLengthField(std::uint8_t code)
{
    return (code >= 0xC0 && code <= 0xCF) || (code >= 0xDB && code <= 0xDF) || (code >= 0xE0 && code <= 0xFE);
}

// Markers the standard defines without a length field. Followed by a byte
// other than 0xFF, such a marker stands alone: reading a length there would
// copy bytes blindly and lose step with the segments after it.
constexpr bool standsAlone(std::uint8_t code)
{
    return code == 0x00 || code == M_TEM || (code >= M_RST0 && code <= M_SOI);
}

constexpr std::uint8_t kIccTag[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};

template <std::size_t N>
bool beginsWith(std::span<const std::uint8_t> bytes, const std::uint8_t (&tag)[N])
{
    return bytes.size() >= N && std::equal(tag, tag + N, bytes.begin());
}

// Whether the payload of count bytes at the source's position begins with
// tag; the position stays.
template <std::size_t N>
bool payloadBeginsWith(Stream& source, std::int64_t count, const std::uint8_t (&tag)[N])
{
    if (count < static_cast<std::int64_t>(N))
        return false;
    std::array<std::uint8_t, N> head;
    const std::int64_t at = source.position();
    const std::size_t got = source.readSome(head.data(), N);
    source.seek(at);
    return beginsWith({head.data(), got}, tag);
}

// The one keep-or-drop rule. An APP0 segment stays when it is a JFIF
// header without a thumbnail (length 16); a segment whose marker stood
// where a length was expected stays whatever its code; an APP2 segment
// kept for its ICC profile stays by its first bytes; any other stays
// unless its code is one of DropMarkers. nullopt: not known before the
// length is read, or, for APP2, the bytes after it.
constexpr std::optional<bool> keepsSegment(std::uint8_t code, std::optional<std::uint16_t> length,
                                           bool foundInALength, const StripOptions& options)
{
    if (code == M_APP0) {
        if (!length)
            return std::nullopt;
        return *length == kJfifLength;
    }
    if (code == M_APP2 && options.keepIcc && !foundInALength)
        return std::nullopt;
    return foundInALength || !DropMarkers[code];
}

// Markers that open a segment between the scans of a picture.
constexpr bool opensSegmentInPicture(std::uint8_t code)
{
    return code == M_SOS || hasLengthField(code);
}

constexpr std::int64_t kRestChunk = 1 << 20;
constexpr std::size_t kExifHead = 1024;

}  // namespace

void JpegPass::PutMarker(std::uint8_t code)
{
    if (pendingOrientation_ && !(code == M_APP0 && TmpFile.position() == 2)) {
        const OrientationSegment segment = orientationSegment(*pendingOrientation_);
        TmpFile.write(segment.data(), segment.size());
        if (pieces_)
            pieces_->added({PieceKind::NewOrientation, M_APP1, -1, static_cast<std::int64_t>(segment.size())});
        JunkCount -= static_cast<std::int64_t>(segment.size());
        pendingOrientation_.reset();
    }
    const std::uint8_t marker[2] = {0xFF, code};
    TmpFile.write(marker, 2);
}

std::uint16_t JpegPass::GetWord()
{
    GetByte();
    const std::uint8_t high = CurByte;
    GetByte();
    return static_cast<std::uint16_t>(high << 8 | CurByte);
}

bool JpegPass::CheckSOI()
{
    GetByte();
    const std::uint8_t first = CurByte;
    GetByte();
    PutMarker(M_SOI);  // whatever the two bytes were
    return first == 0xFF && CurByte == M_SOI;
}

std::uint8_t JpegPass::NextMarker()
{
    const std::int64_t strayFrom = SrcFile.position();
    const std::int64_t junkBefore = JunkCount;
    do {
        GetByte();
        if (CurByte != 0xFF)
            ++JunkCount;  // stray byte
    } while (CurByte != 0xFF && !SrcFile.atEnd());
    if (pieces_ && JunkCount > junkBefore)
        pieces_->leftOut({PieceKind::StrayBytes, 0, strayFrom, JunkCount - junkBefore});
    if (SrcFile.atEnd())
        return 0;

    const std::int64_t fillFrom = SrcFile.position();
    const std::int64_t junkBeforeFill = JunkCount;
    do {
        GetByte();
        if (CurByte == 0xFF)
            ++JunkCount;  // surplus fill byte
    } while (CurByte == 0xFF && !SrcFile.atEnd());
    if (pieces_ && JunkCount > junkBeforeFill)
        pieces_->leftOut({PieceKind::FillBytes, 0, fillFrom, JunkCount - junkBeforeFill});
    if (SrcFile.atEnd())
        return 0;

    // A marker known to stay goes to the copy at once, before its length.
    if (keepsSegment(CurByte, std::nullopt, false, options_) == true)
        PutMarker(CurByte);
    return CurByte;
}

void JpegPass::DoSegment()
{
    std::uint16_t length = GetWord();
    bool foundInALength = false;
    if (length > 0xFEFF && !hasLengthField(CurMarker)) {
        // A marker where the length should be: handle that marker's segment.
        CurMarker = static_cast<std::uint8_t>(length & 0xFF);
        JunkCount += 4;
        foundInALength = true;
        length = GetWord();
        if (keepsSegment(CurMarker, std::nullopt, true, options_) == true)
            PutMarker(CurMarker);
    }
    if (length < 2) {
        // The length field goes, and with it a marker not yet written.
        if (pieces_) {
            const bool markerWritten = keepsSegment(CurMarker, std::nullopt, foundInALength, options_) == true;
            const std::int64_t gone = markerWritten ? 2 : 4;
            pieces_->leftOut({PieceKind::BrokenSegment, CurMarker, SrcFile.position() - gone, gone});
        }
        return;
    }

    const std::int64_t payload = length - 2;
    const std::optional<bool> known = keepsSegment(CurMarker, length, foundInALength, options_);
    const bool keep = known ? *known : payloadBeginsWith(SrcFile, payload, kIccTag);
    if (keep && !keepsSegment(CurMarker, std::nullopt, foundInALength, options_))
        PutMarker(CurMarker);  // known to stay only now that its length is
    if (!keep) {
        JunkCount += length + 2;
        SrcFile.skipExact(payload);
        if (pieces_)
            pieces_->leftOut({PieceKind::Segment, CurMarker, SrcFile.position() - length - 2, length + 2});
        return;
    }
    const std::uint8_t lengthBytes[2] = {static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
    TmpFile.write(lengthBytes, 2);
    // What the source still holds of the payload reaches the copy, even
    // when it runs out before the end.
    std::array<std::uint8_t, 0xFFFF> data;
    const std::size_t got = SrcFile.readSome(data.data(), static_cast<std::size_t>(payload));
    TmpFile.write(data.data(), got);
    if (static_cast<std::int64_t>(got) < payload)
        throw IoError("Unexpected end of file " + SrcFile.path());
}

std::optional<ExifOrientation> JpegPass::FindOrientation()
{
    const std::int64_t back = SrcFile.position();
    std::optional<ExifOrientation> found;
    // Only the plain chain of segments is followed: a walk that meets
    // anything else (stray bytes, a marker without a length, a segment
    // cut short) keeps no orientation.
    for (;;) {
        std::array<std::uint8_t, 4> head;
        if (SrcFile.readSome(head.data(), 2) < 2 || head[0] != 0xFF)
            break;
        if (head[1] == 0xFF) {
            SrcFile.seek(SrcFile.position() - 1);  // a fill byte
            continue;
        }
        const std::uint8_t code = head[1];
        if (!hasLengthField(code) || SrcFile.readSome(head.data() + 2, 2) < 2)
            break;
        const std::uint16_t length = static_cast<std::uint16_t>(head[2] << 8 | head[3]);
        if (length < 2 || SrcFile.size() - SrcFile.position() < length - 2)
            break;
        if (code == M_APP1 && payloadBeginsWith(SrcFile, length - 2, kExifTag)) {
            // IFD0 mostly sits right after the TIFF header, ahead of maker
            // notes and thumbnail: the whole block is read only when it
            // reaches past the first bytes.
            std::array<std::uint8_t, 0xFFFF> payload;
            const std::size_t whole = length - 2u;
            const std::size_t head = std::min(whole, kExifHead);
            SrcFile.readExact(payload.data(), head);
            found = readOrientation({payload.data(), head});
            if (!found && head < whole) {
                SrcFile.readExact(payload.data() + head, whole - head);
                found = readOrientation({payload.data(), whole});
            }
            break;  // the first EXIF decides
        }
        SrcFile.skipExact(length - 2);
    }
    SrcFile.seek(back);
    return found;
}

std::int64_t JpegPass::PictureEnd(std::int64_t from)
{
    const std::int64_t back = SrcFile.position();
    const std::int64_t size = SrcFile.size();
    std::int64_t end = size;
    std::int64_t at = from;
    // What the buffer holds is searched for 0xFF in place; a marker whose
    // length the buffer cuts off is read again at the start of the next
    // fill.
    while (at < size) {
        SrcFile.seek(at);
        const auto held = SrcFile.peek(4);
        if (held.size() < 2)
            break;
        const std::uint8_t* bytes = held.data();
        std::size_t i = 0;
        bool found = false;
        while (i + 1 < held.size()) {
            const void* ff = std::memchr(bytes + i, 0xFF, held.size() - 1 - i);
            if (!ff) {
                i = held.size() - 1;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - bytes);
            const std::uint8_t code = bytes[i + 1];
            if (code == M_EOI) {
                end = at + static_cast<std::int64_t>(i) + 2;
                found = true;
                break;
            }
            if (code == 0xFF) {
                i += 1;  // a fill byte
                continue;
            }
            // 0xFF 0x00, RST0-7 and markers without a length are data.
            if (!opensSegmentInPicture(code)) {
                i += 2;
                continue;
            }
            if (i + 4 > held.size()) {
                // Read again from the marker on; held from there already,
                // the length is past the end of the source.
                if (i == 0)
                    at = size;
                break;
            }
            const std::uint16_t length = static_cast<std::uint16_t>(bytes[i + 2] << 8 | bytes[i + 3]);
            i += length < 2 ? 2 : 2 + std::size_t{length};  // the segment; a broken length is data
            if (i + 1 >= held.size())
                break;
        }
        if (found || at == size)
            break;
        at += static_cast<std::int64_t>(i);
    }
    SrcFile.seek(back);
    return std::min(end, size);
}

void JpegPass::CopyRest(std::int64_t end)
{
    while (SrcFile.position() < end) {
        if (SrcFile.transferTo(TmpFile, std::min(kRestChunk, end - SrcFile.position())) == 0)
            throw IoError("Unexpected end of file " + SrcFile.path());
        progress_.setProgressPosition(SrcFile.position());
    }
    TmpFile.flush();
}

PassOutcome JpegPass::OptJPG()
{
    progress_.setProgressMax(SrcFile.size());

    PassOutcome outcome;
    outcome.isJpeg = true;
    JunkCount = 1;
    try {
        if (!CheckSOI()) {
            outcome.result = -1;
            return outcome;
        }
        if (options_.keepOrientation) {
            const auto orientation = FindOrientation();
            if (orientation && orientation->value != 1)
                pendingOrientation_ = orientation;
        }

        bool endedAtMarker = false;  // the marker just read ended the header, not a segment
        for (;;) {
            CurMarker = NextMarker();
            if (SrcFile.atEnd())
                return outcome;  // out of data: 0
            if (CurMarker == M_SOS || CurMarker == M_EOI) {
                endedAtMarker = true;
                break;
            }
            if (!(standsAlone(CurMarker) && SrcFile.peek()[0] != 0xFF))
                DoSegment();
            progress_.setProgressPosition(SrcFile.position());
            if (SrcFile.atEnd() || CurMarker == M_SOS || CurMarker == M_EOI)
                break;
        }

        std::int64_t end = SrcFile.size();
        if (options_.removeTrailer || pieces_) {
            // A listener hears what follows the picture also when it stays.
            const std::int64_t pictureEnd = PictureEnd(endedAtMarker ? SrcFile.position() - 2 : SrcFile.position());
            if (pieces_ && pictureEnd < end)
                pieces_->followsPicture({PieceKind::AfterPicture, 0, pictureEnd, end - pictureEnd},
                                        options_.removeTrailer);
            if (options_.removeTrailer) {
                JunkCount += end - pictureEnd;
                end = pictureEnd;
            }
        }
        outcome.result = JunkCount;
        if (JunkCount == 1) {
            // Nothing to remove: the copy is left unfinished and not even
            // written out, it is thrown away.
            outcome.result = 1;
            return outcome;
        }
        if (!SrcFile.atEnd()) {
            outcome.result = JunkCount - 1;
            CopyRest(end);
        }
        TmpFile.flush();
    } catch (const IoError&) {
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace rizuvor
