// The EXIF Orientation tag: read from an APP1 "Exif\0\0" payload, and
// written back as the smallest APP1 segment that holds it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace rizuvor {

// What an APP1 payload holding EXIF begins with.
inline constexpr std::uint8_t kExifTag[] = {'E', 'x', 'i', 'f', 0, 0};

struct ExifOrientation {
    std::uint16_t value = 1;  // 1 to 8; 1 is the picture as stored
    bool bigEndian = false;   // the byte order of the EXIF it came from
};

// The whole APP1 segment the copy gets: marker, length, "Exif\0\0", TIFF
// header, IFD0 with one entry and a next-IFD offset of 0.
inline constexpr std::size_t kOrientationSegmentSize = 2 + 2 + 6 + 8 + 2 + 12 + 4;
using OrientationSegment = std::array<std::uint8_t, kOrientationSegmentSize>;

// The Orientation of IFD0 in an APP1 payload (the bytes after the length),
// or nullopt when the payload is no EXIF, holds none, or holds anything a
// careful reader would not follow: an offset or a count that leaves the
// payload, an IFD inside the TIFF header, a value out of range, a tag of
// another type or count. Only IFD0 is read, so no chain of IFDs can loop;
// nothing past its entries and next-IFD offset is read, so a part of the
// payload that holds them gets the answer the whole would.
std::optional<ExifOrientation> readOrientation(std::span<const std::uint8_t> payload);

// The segment for orientation, in its byte order.
OrientationSegment orientationSegment(ExifOrientation orientation);

}  // namespace rizuvor
