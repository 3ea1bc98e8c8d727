/*
 * Reads a TIFF-structured EXIF block to tell what it holds: make, model, date, orientation,
 * whether a maker note, GPS data or a thumbnail is present. TiffBlock adds IFD and value decoding
 * on top of TiffReader's bounds checks. readExifContents reads IFD0, then follows the Exif IFD
 * pointer, the GPS IFD pointer and IFD0's next link, each IFD at most once. A structure that
 * leaves the block, a pointer that is not one number, or a loop makes the whole read nullopt; a
 * missing tag just leaves its field at its default.
 */
#include "exif_contents.h"

#include "tiff_reader.h"

#include <array>
#include <vector>

namespace rizuvor {
namespace {

constexpr std::uint16_t kTagMake = 0x010F;
constexpr std::uint16_t kTagModel = 0x0110;
constexpr std::uint16_t kTagDateTime = 0x0132;
constexpr std::uint16_t kTagOrientation = 0x0112;
constexpr std::uint16_t kTagExifIfd = 0x8769;
constexpr std::uint16_t kTagGpsIfd = 0x8825;
constexpr std::uint16_t kTagDateTimeOriginal = 0x9003;
constexpr std::uint16_t kTagMakerNote = 0x927C;
constexpr std::uint16_t kTagGpsLatitude = 0x0002;
constexpr std::uint16_t kTagGpsLongitude = 0x0004;
constexpr std::uint16_t kTagThumbnailOffset = 0x0201;
constexpr std::uint16_t kTagThumbnailLength = 0x0202;
constexpr std::uint16_t kTagStripOffsets = 0x0111;

constexpr std::uint16_t kTypeAscii = 2;
constexpr std::uint16_t kTypeShort = 3;
constexpr std::uint16_t kTypeLong = 4;
constexpr std::uint16_t kTypeIfd = 13;

// Tag 2 bytes, type 2, count 4, value 4.
constexpr std::size_t kEntrySize = 12;

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::uint32_t count;
    // The field holds the value itself when it fits in four bytes, otherwise an offset from the
    // block's start.
    std::size_t valueAt;  // the entry's 4-byte value field
};

struct Ifd {
    std::vector<Entry> entries;
    std::uint32_t next = 0;  // the next IFD's offset, 0 for none
};

class TiffBlock {
public:
    explicit TiffBlock(const TiffReader& reader) : reader_(reader) {}

    // The IFD at offset, whole inside the block; nullopt otherwise.
    std::optional<Ifd> readIfd(std::uint32_t offset) const
    {
        // An IFD cannot start inside the header, and its 2-byte entry count must lie within the
        // block.
        if (offset < TiffReader::kHeaderSize || !holds(offset, 2))
            return std::nullopt;
        const std::uint16_t count = u16(offset);
        const std::uint64_t entriesAt = std::uint64_t{offset} + 2;
        // The size is computed in 64 bits; at most 65535 × 12 bytes.
        if (!holds(entriesAt, std::uint64_t{count} * kEntrySize))
            return std::nullopt;
        Ifd ifd;
        ifd.entries.reserve(count);
        for (std::uint16_t i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(entriesAt + std::uint64_t{i} * kEntrySize);
            ifd.entries.push_back({u16(at), u16(at + 2), u32(at + 4), at + 8});
        }
        // Some writers end the block without the next IFD's offset.
        const std::uint64_t nextAt = entriesAt + std::uint64_t{count} * kEntrySize;
        if (holds(nextAt, 4))
            ifd.next = u32(static_cast<std::size_t>(nextAt));
        return ifd;
    }

    // An ASCII value, whole inside the block; nullopt when it is not.
    std::optional<std::string> text(const Entry& entry) const
    {
        std::uint64_t at = entry.valueAt;
        // An ASCII value longer than four bytes lives elsewhere, e.g. "Canon" with its NUL is 6
        // bytes, so the field is read as an offset.
        if (entry.count > 4)
            at = u32(entry.valueAt);
        if (!holds(at, entry.count))
            return std::nullopt;
        std::string result;
        // Stops at the first NUL or at kLongestExifText characters; unprintable bytes become '?'.
        for (std::uint32_t i = 0; i < entry.count && result.size() < kLongestExifText; ++i) {
            const std::uint8_t c = reader_.u8(static_cast<std::size_t>(at + i));
            if (c == 0)
                break;
            result.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
        }
        // Trailing spaces are trimmed, so padding in a fixed-width field does not show.
        while (!result.empty() && result.back() == ' ')
            result.pop_back();
        return result;
    }

    // A single SHORT or LONG value.
    std::optional<std::uint32_t> number(const Entry& entry) const
    {
        // Only a single value counts, and its type decides whether two or four bytes are read.
        if (entry.count != 1)
            return std::nullopt;
        switch (entry.type) {
        case kTypeShort:
            return u16(entry.valueAt);
        case kTypeLong:
        case kTypeIfd:
            return u32(entry.valueAt);
        default:
            return std::nullopt;
        }
    }

    bool holds(std::uint64_t at, std::uint64_t count) const { return reader_.holds(at, count); }

private:
    std::uint16_t u16(std::size_t at) const { return reader_.u16(at); }
    std::uint32_t u32(std::size_t at) const { return reader_.u32(at); }

    const TiffReader& reader_;
};

const Entry* find(const Ifd& ifd, std::uint16_t tag)
{
    for (const Entry& entry : ifd.entries)
        if (entry.tag == tag)
            return &entry;
    return nullptr;
}

// An ASCII field into out; false when it is not whole inside the block.
bool readText(const TiffBlock& block, const Ifd& ifd, std::uint16_t tag, std::string& out)
{
    const Entry* entry = find(ifd, tag);
    // An absent or non-ASCII tag is not an error: out keeps what it held.
    if (!entry || entry->type != kTypeAscii)
        return true;
    const auto text = block.text(*entry);
    if (!text)
        return false;
    out = *text;
    return true;
}

}  // namespace

std::optional<ExifContents> readExifContents(std::span<const std::uint8_t> tiff)
{
    const std::optional<TiffReader> reader = TiffReader::open(tiff);
    if (!reader)
        return std::nullopt;
    const TiffBlock block(*reader);
    const auto ifd0 = block.readIfd(reader->firstIfd());
    if (!ifd0)
        return std::nullopt;

    ExifContents contents;
    // Any of the three texts running out of the block fails the whole read.
    if (!readText(block, *ifd0, kTagMake, contents.make) || !readText(block, *ifd0, kTagModel, contents.model) ||
        !readText(block, *ifd0, kTagDateTime, contents.date))
        return std::nullopt;

    if (const Entry* orientation = find(*ifd0, kTagOrientation); orientation && orientation->type == kTypeShort) {
        const auto value = block.number(*orientation);
        // Values outside 1..8 leave orientation unset.
        if (value && *value >= 1 && *value <= 8)
            contents.orientation = static_cast<int>(*value);
    }

    // Each IFD once: a pointer back to one already read is a loop.
    std::array<std::uint32_t, 4> visited{reader->firstIfd(), 0, 0, 0};
    std::size_t visitedCount = 1;
    auto follow = [&](std::uint32_t at) -> std::optional<Ifd> {
        for (std::size_t i = 0; i < visitedCount; ++i)
            if (visited[i] == at)
                return std::nullopt;
        visited[visitedCount++] = at;
        return block.readIfd(at);
    };
    // Three outcomes: outer nullopt means the structure is broken, an empty inner value means the
    // tag is absent, and an Ifd means it was read.
    auto pointer = [&](const Ifd& ifd, std::uint16_t tag) -> std::optional<std::optional<Ifd>> {
        const Entry* entry = find(ifd, tag);
        if (!entry)
            return std::optional<Ifd>{};  // none: fine
        const auto at = block.number(*entry);
        // A pointer that is not a single SHORT, LONG or IFD value fails the read.
        if (!at)
            return std::nullopt;
        auto followed = follow(*at);
        if (!followed)
            return std::nullopt;
        return followed;
    };

    const auto exifIfd = pointer(*ifd0, kTagExifIfd);
    if (!exifIfd)
        return std::nullopt;
    if (*exifIfd) {
        std::string taken;
        if (!readText(block, **exifIfd, kTagDateTimeOriginal, taken))
            return std::nullopt;
        // DateTimeOriginal, when present and non-empty, replaces IFD0's DateTime.
        if (!taken.empty())
            contents.date = taken;
        contents.makerNote = find(**exifIfd, kTagMakerNote) != nullptr;
    }

    const auto gpsIfd = pointer(*ifd0, kTagGpsIfd);
    if (!gpsIfd)
        return std::nullopt;
    if (*gpsIfd) {
        contents.gpsPosition = find(**gpsIfd, kTagGpsLatitude) && find(**gpsIfd, kTagGpsLongitude);
        // gpsOther is true when the GPS IFD has entries but not both latitude and longitude.
        contents.gpsOther = !contents.gpsPosition && !(*gpsIfd)->entries.empty();
    }

    if (ifd0->next != 0) {
        const auto ifd1 = follow(ifd0->next);
        if (!ifd1)
            return std::nullopt;
        const Entry* offset = find(*ifd1, kTagThumbnailOffset);
        const Entry* length = find(*ifd1, kTagThumbnailLength);
        if (offset && length) {
            const auto at = block.number(*offset);
            const auto count = block.number(*length);
            // A thumbnail counts only with both numbers single, a non-zero length, and the bytes
            // inside the block, e.g. offset 8000 with length 5000 in a 12000-byte block fails.
            contents.thumbnail = at && count && *count > 0 && block.holds(*at, *count);
        } else {
            // Without JPEG offset and length, a strip offsets tag in IFD1 alone marks a thumbnail.
            contents.thumbnail = find(*ifd1, kTagStripOffsets) != nullptr;
        }
    }
    return contents;
}

}  // namespace rizuvor
