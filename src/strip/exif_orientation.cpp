#include "exif_orientation.h"

#include "tiff_reader.h"

#include <cstring>

namespace rizuvor {
namespace {

constexpr std::size_t kTiffStart = sizeof kExifTag;
constexpr std::size_t kEntrySize = 12;
constexpr std::uint16_t kTiffMagic = 42;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;
constexpr std::uint16_t kLargestOrientation = 8;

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
    if (payload.size() < kTiffStart + TiffReader::kHeaderSize || std::memcmp(payload.data(), kExifTag, kTiffStart) != 0)
        return std::nullopt;
    const std::optional<TiffReader> tiff = TiffReader::open(payload.subspan(kTiffStart));
    if (!tiff)
        return std::nullopt;
    const TiffReader& reader = *tiff;
    const bool bigEndian = reader.bigEndian();

    const std::uint32_t ifd = reader.firstIfd();
    if (ifd < TiffReader::kHeaderSize || !reader.holds(ifd, 2))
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
    put32(tiff + 4, TiffReader::kHeaderSize, big);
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
