#include "exif_orientation.h"

#include <cstring>

namespace rizuvor {
namespace {

constexpr std::uint8_t kExifTag[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::size_t kTiffStart = sizeof kExifTag;
constexpr std::size_t kTiffHeaderSize = 8;
constexpr std::size_t kEntrySize = 12;
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLargestOrientation = 8;

// Reads the TIFF part of the payload in its byte order; every read is
// checked against its end.
class TiffReader {
public:
    TiffReader(std::span<const std::uint8_t> tiff, bool bigEndian) : tiff_(tiff), bigEndian_(bigEndian) {}

    bool holds(std::uint64_t offset, std::uint64_t count) const { return offset + count <= tiff_.size(); }
    std::uint16_t u16(std::size_t offset) const
    {
        const std::uint8_t a = tiff_[offset], b = tiff_[offset + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        const std::uint32_t high = u16(offset + (bigEndian_ ? 0 : 2));
        const std::uint32_t low = u16(offset + (bigEndian_ ? 2 : 0));
        return high << 16 | low;
    }

private:
    std::span<const std::uint8_t> tiff_;
    bool bigEndian_;
};

void put16(std::uint8_t* at, std::uint16_t value, bool bigEndian)
{
    at[bigEndian ? 0 : 1] = static_cast<std::uint8_t>(value >> 8);
    at[bigEndian ? 1 : 0] = static_cast<std::uint8_t>(value);
}

void put32(std::uint8_t* at, std::uint32_t value, bool bigEndian)
{
    put16(at + (bigEndian ? 0 : 2), static_cast<std::uint16_t>(value >> 16), bigEndian);
    put16(at + (bigEndian ? 2 : 0), static_cast<std::uint16_t>(value), bigEndian);
}

}  // namespace

std::optional<ExifOrientation> readOrientation(std::span<const std::uint8_t> payload)
{
    if (payload.size() < kTiffStart + kTiffHeaderSize || std::memcmp(payload.data(), kExifTag, kTiffStart) != 0)
        return std::nullopt;
    const auto tiff = payload.subspan(kTiffStart);
    bool bigEndian;
    if (tiff[0] == 'M' && tiff[1] == 'M')
        bigEndian = true;
    else if (tiff[0] == 'I' && tiff[1] == 'I')
        bigEndian = false;
    else
        return std::nullopt;
    const TiffReader reader(tiff, bigEndian);
    if (reader.u16(2) != kTiffMagic)
        return std::nullopt;

    const std::uint32_t ifd = reader.u32(4);
    if (ifd < kTiffHeaderSize || !reader.holds(ifd, 2))
        return std::nullopt;
    const std::uint16_t entries = reader.u16(ifd);
    // The entries and the next-IFD offset after them lie in the payload:
    // a count in the billions or an IFD cut short ends the reading here.
    if (entries == 0 || !reader.holds(ifd + 2ULL, entries * std::uint64_t{kEntrySize} + 4))
        return std::nullopt;
    for (std::uint16_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + std::size_t{i} * kEntrySize;
        if (reader.u16(entry) != kOrientationTag)
            continue;
        // A SHORT with count 1 sits in the entry itself, first in its value field.
        const std::uint16_t value = reader.u16(entry + 8);
        if (reader.u16(entry + 2) != kShortType || reader.u32(entry + 4) != 1 || value < 1 ||
            value > kLargestOrientation)
            return std::nullopt;
        return ExifOrientation{value, bigEndian};
    }
    return std::nullopt;
}

OrientationSegment orientationSegment(ExifOrientation orientation)
{
    const bool big = orientation.bigEndian;
    OrientationSegment segment{};
    std::uint8_t* at = segment.data();
    at[0] = 0xFF;
    at[1] = 0xE1;
    put16(at + 2, static_cast<std::uint16_t>(kOrientationSegmentSize - 2), true);  // JPEG lengths are big-endian
    std::memcpy(at + 4, kExifTag, kTiffStart);
    std::uint8_t* tiff = at + 4 + kTiffStart;
    tiff[0] = tiff[1] = big ? 'M' : 'I';
    put16(tiff + 2, kTiffMagic, big);
    put32(tiff + 4, kTiffHeaderSize, big);
    put16(tiff + 8, 1, big);  // one entry
    std::uint8_t* entry = tiff + 10;
    put16(entry, kOrientationTag, big);
    put16(entry + 2, kShortType, big);
    put32(entry + 4, 1, big);
    put16(entry + 8, orientation.value, big);  // the two bytes after it stay 0
    put32(entry + kEntrySize, 0, big);         // no next IFD
    return segment;
}

}  // namespace rizuvor
