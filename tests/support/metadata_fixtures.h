// EXIF blocks and ICC profiles built byte by byte, in either byte order,
// well formed or hostile, so that a test shows which field a reader takes.
#pragma once

#include "memory_file.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rizuvor::test::exif {

enum Tag : std::uint16_t {
    kMake = 0x010F,
    kModel = 0x0110,
    kDateTime = 0x0132,
    kOrientation = 0x0112,
    kExifIfd = 0x8769,
    kGpsIfd = 0x8825,
    kDateTimeOriginal = 0x9003,
    kMakerNote = 0x927C,
    kGpsLatitude = 0x0002,
    kGpsLongitude = 0x0004,
    kThumbnailOffset = 0x0201,
    kThumbnailLength = 0x0202,
};

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    Bytes value;  // kept in the entry when 4 bytes or fewer, else after the IFD
};

Entry ascii(std::uint16_t tag, const std::string& text);  // with its NUL
// A LONG whose value is put in afterwards, with Tiff::put32 at valueAt.
Entry longValue(std::uint16_t tag);
Entry rational(std::uint16_t tag);  // three rationals, as GPS coordinates are
// A SHORT whose value is put in afterwards, with Tiff::put16 at valueAt.
Entry shortValue(std::uint16_t tag);

// A TIFF block as it follows "Exif\0\0": the header, then the IFDs as added.
class Tiff {
public:
    explicit Tiff(bool littleEndian);
    // Appends an IFD (next IFD offset 0) and the values that do not fit in
    // its entries; answers its offset.
    std::uint32_t addIfd(const std::vector<Entry>& entries);
    // Where the value of entry index of the IFD at ifd lies.
    static std::uint32_t valueAt(std::uint32_t ifd, std::size_t index) { return ifd + 2 + 12 * index + 8; }
    static std::uint32_t nextAt(std::uint32_t ifd, std::size_t entries) { return ifd + 2 + 12 * entries; }
    void put16(std::size_t at, std::uint16_t value);
    void put32(std::size_t at, std::uint32_t value);
    std::uint32_t get32(std::size_t at) const;
    void append(const Bytes& bytes) { bytes_ = bytes_ + bytes; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const Bytes& bytes() const { return bytes_; }

private:
    bool little_;
    Bytes bytes_;
};

// A camera's block: make "Canon", model "Canon EOS 5D", DateTime in IFD0,
// DateTimeOriginal and a maker note in the Exif IFD, latitude and longitude
// in the GPS IFD, a 16-byte thumbnail behind IFD1.
Tiff cameraBlock(bool littleEndian);
// The APP1 payload: "Exif\0\0" and the block.
Bytes app1Payload(const Bytes& tiff);

}  // namespace rizuvor::test::exif

namespace rizuvor::test::icc {

// A profile with one 'desc' tag of version 2 (ASCII).
Bytes profileV2(const std::string& name);
// A profile of version 4 with an 'mluc' description: each record a language
// and country ("deDE") and its UTF-16 text.
Bytes profileV4(const std::vector<std::pair<std::string, std::u16string>>& records);
// Offsets into a profile built above, for spoiling it.
inline constexpr std::size_t kTagCountAt = 128;
inline constexpr std::size_t kDescOffsetAt = 136;
inline constexpr std::size_t kDescSizeAt = 140;
inline constexpr std::size_t kDescTagAt = 144;  // where the desc tag's data begins
void put32(Bytes& bytes, std::size_t at, std::uint32_t value);

}  // namespace rizuvor::test::icc
