#include "jpeg_pass.h"

#include "io_error.h"

#include <array>
#include <optional>

namespace rizuvor {
namespace {

constexpr std::uint8_t M_TEM = 0x01;
constexpr std::uint8_t M_RST0 = 0xD0;
constexpr std::uint8_t M_SOI = 0xD8;
constexpr std::uint8_t M_EOI = 0xD9;
constexpr std::uint8_t M_SOS = 0xDA;
constexpr std::uint8_t M_APP0 = 0xE0;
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

// The one keep-or-drop rule. An APP0 segment stays when it is a JFIF
// header without a thumbnail (length 16); a segment whose marker stood
// where a length was expected stays whatever its code; any other stays
// unless its code is one of DropMarkers. nullopt: not known before the
// length is read.
constexpr std::optional<bool> keepsSegment(std::uint8_t code, std::optional<std::uint16_t> length,
                                           bool foundInALength)
{
    if (code == M_APP0) {
        if (!length)
            return std::nullopt;
        return *length == kJfifLength;
    }
    return foundInALength || !DropMarkers[code];
}

constexpr std::int64_t kRestChunk = 1 << 20;

}  // namespace

void JpegPass::PutMarker(std::uint8_t code)
{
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
    if (keepsSegment(CurByte, std::nullopt, false) == true)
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
        if (keepsSegment(CurMarker, std::nullopt, true) == true)
            PutMarker(CurMarker);
    }
    if (length < 2) {
        // The length field goes, and with it a marker not yet written.
        if (pieces_) {
            const bool markerWritten = keepsSegment(CurMarker, std::nullopt, foundInALength) == true;
            const std::int64_t gone = markerWritten ? 2 : 4;
            pieces_->leftOut({PieceKind::BrokenSegment, CurMarker, SrcFile.position() - gone, gone});
        }
        return;
    }

    const bool keep = *keepsSegment(CurMarker, length, foundInALength);
    if (keep && !keepsSegment(CurMarker, std::nullopt, foundInALength))
        PutMarker(CurMarker);  // known to stay only now that its length is
    const std::int64_t payload = length - 2;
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

void JpegPass::CopyRest()
{
    while (!SrcFile.atEnd()) {
        if (SrcFile.transferTo(TmpFile, kRestChunk) == 0)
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

        for (;;) {
            CurMarker = NextMarker();
            if (SrcFile.atEnd())
                return outcome;  // out of data: 0
            if (CurMarker == M_SOS || CurMarker == M_EOI) {
                if (pieces_)
                    pieces_->restCopiedFrom(SrcFile.position() - 2);
                break;
            }
            if (!(standsAlone(CurMarker) && SrcFile.peek()[0] != 0xFF))
                DoSegment();
            progress_.setProgressPosition(SrcFile.position());
            if (SrcFile.atEnd() || CurMarker == M_SOS || CurMarker == M_EOI) {
                if (pieces_)
                    pieces_->restCopiedFrom(SrcFile.position());
                break;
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
            CopyRest();
        }
        TmpFile.flush();
    } catch (const IoError&) {
        outcome.failed = true;
    }
    return outcome;
}

}  // namespace rizuvor
