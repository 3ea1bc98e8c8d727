// A TIFF block as EXIF carries it, read in its own byte order. Every read
// is of bytes the caller has checked with holds().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace rizuvor {

class TiffReader {
public:
    static constexpr std::size_t kHeaderSize = 8;

    // The reader of a block that begins with a TIFF header ("II" or "MM",
    // then 42); nullopt for anything else.
    static std::optional<TiffReader> open(std::span<const std::uint8_t> tiff)
    {
        if (tiff.size() < kHeaderSize)
            return std::nullopt;
        bool bigEndian;
        if (tiff[0] == 'M' && tiff[1] == 'M')
            bigEndian = true;
        else if (tiff[0] == 'I' && tiff[1] == 'I')
            bigEndian = false;
        else
            return std::nullopt;
        const TiffReader reader(tiff, bigEndian);
        if (reader.u16(2) != 42)
            return std::nullopt;
        return reader;
    }

    bool bigEndian() const { return bigEndian_; }
    std::uint32_t firstIfd() const { return u32(4); }

    bool holds(std::uint64_t offset, std::uint64_t count) const
    {
        return offset <= tiff_.size() && count <= tiff_.size() - offset;
    }
    std::uint8_t u8(std::size_t offset) const { return tiff_[offset]; }
    std::uint16_t u16(std::size_t offset) const
    {
        const std::uint8_t a = tiff_[offset], b = tiff_[offset + 1];
        return static_cast<std::uint16_t>(bigEndian_ ? a << 8 | b : b << 8 | a);
    }
    std::uint32_t u32(std::size_t offset) const
    {
        const std::uint32_t first = u16(offset), second = u16(offset + 2);
        return bigEndian_ ? first << 16 | second : second << 16 | first;
    }

private:
    TiffReader(std::span<const std::uint8_t> tiff, bool bigEndian) : tiff_(tiff), bigEndian_(bigEndian) {}

    std::span<const std::uint8_t> tiff_;
    bool bigEndian_;
};

}  // namespace rizuvor
