// What an EXIF block says about the photo, in a few words: where it was
// taken, with which camera, when, and whether a thumbnail rides along.
// Read defensively: only IFD0, the Exif IFD, the GPS IFD and the thumbnail's
// IFD are looked at, each at most once; every offset and count is checked
// against the block. Anything that does not hold answers nothing at all.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rizuvor {

struct ExifContents {
    bool gpsPosition = false;  // latitude and longitude
    bool gpsOther = false;     // GPS tags without a position
    // Printable ASCII as found, others as '?', at most kLongestExifText characters.
    std::string make;
    std::string model;
    std::string date;  // when the photo was taken, or else when the file was written
    bool makerNote = false;
    bool thumbnail = false;
    int orientation = 0;  // 1 to 8 as IFD0 gives it; 0 for none or another value
};

inline constexpr std::size_t kLongestExifText = 64;

// tiff: the block after "Exif\0\0", beginning with its TIFF header.
std::optional<ExifContents> readExifContents(std::span<const std::uint8_t> tiff);

}  // namespace rizuvor
