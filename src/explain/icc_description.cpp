/*
 * Finds the 'desc' tag in an ICC profile's tag table and turns its text into UTF-8 of at most
 * kLongestProfileName characters. iccDescription checks the 'acsp' signature and the size of the
 * tag table, then passes the tag's bytes to asciiDesc or multiLocalized according to the tag's
 * type. Both read big-endian fields through u32 and check every read with holds before indexing.
 * The UTF-16 path joins surrogate pairs, drops control characters and encodes the rest with
 * appendUtf8; both paths strip trailing spaces.
 */
#include "icc_description.h"

#include <cstring>

namespace rizuvor {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kSignatureAt = 36;
constexpr std::size_t kTagEntrySize = 12;
constexpr std::size_t kDescHeader = 12;  // type, reserved, ASCII count
constexpr std::size_t kMlucHeader = 16;  // type, reserved, record count, record size
constexpr std::size_t kMlucRecord = 12;  // language, country, length, offset

// Reads a big-endian value, as ICC fields are; the caller must already have checked that four
// bytes lie at at.
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
}

// Tells whether count bytes from at fit inside size. at is compared first so that size - at cannot
// wrap, and both are 64-bit so that a 32-bit offset plus a length cannot overflow.
bool holds(std::size_t size, std::uint64_t at, std::uint64_t count)
{
    return at <= size && count <= size - at;
}

bool is(std::span<const std::uint8_t> bytes, std::size_t at, const char (&tag)[5])
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Worked: U+00E9 takes the two-byte branch and becomes 0xC3 0xA9. A joined surrogate pair is at
// most U+10FFFF, so four bytes are always enough.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

std::string trimmed(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::optional<std::string> asciiDesc(std::span<const std::uint8_t> tag)
{
    if (tag.size() < kDescHeader)
        return std::nullopt;
    // The text must lie wholly inside the tag by its stated count, or nothing is returned; within
    // it the name ends at the first NUL.
    const std::uint32_t count = u32(tag, 8);
    if (!holds(tag.size(), kDescHeader, count))
        return std::nullopt;
    std::string name;
    for (std::uint32_t i = 0; i < count && name.size() < kLongestProfileName; ++i) {
        const std::uint8_t c = tag[kDescHeader + i];
        if (c == 0)
            break;
        name.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
    }
    return trimmed(name);
}

std::optional<std::string> multiLocalized(std::span<const std::uint8_t> tag)
{
    if (tag.size() < kMlucHeader)
        return std::nullopt;
    const std::uint32_t records = u32(tag, 8);
    const std::uint32_t recordSize = u32(tag, 12);
    // records * recordSize is taken in 64 bits so that a large record count cannot wrap past the
    // check. A record size of at least 12 keeps each record's language, length and offset inside
    // the tag.
    if (recordSize < kMlucRecord || !holds(tag.size(), kMlucHeader, std::uint64_t{records} * recordSize))
        return std::nullopt;
    if (records == 0)
        return std::string();
    // Without an English record the first record is used.
    std::size_t chosen = kMlucHeader;
    for (std::uint32_t i = 0; i < records; ++i) {
        const std::size_t at = kMlucHeader + std::size_t{i} * recordSize;
        if (tag[at] == 'e' && tag[at + 1] == 'n') {
            chosen = at;
            break;
        }
    }
    const std::uint32_t length = u32(tag, chosen + 4);
    const std::uint32_t offset = u32(tag, chosen + 8);
    // offset counts from the start of the tag, not from the start of the profile.
    if (!holds(tag.size(), offset, length))
        return std::nullopt;
    std::string name;
    std::size_t characters = 0;
    // Two bytes make each UTF-16BE unit, and an odd last byte is ignored. characters counts code
    // points, so a joined pair counts once.
    for (std::uint32_t i = 0; i + 1 < length && characters < kLongestProfileName; i += 2) {
        char32_t c = static_cast<char32_t>(tag[offset + i] << 8 | tag[offset + i + 1]);
        if (c == 0)
            break;
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < length) {
            const char32_t low = static_cast<char32_t>(tag[offset + i + 2] << 8 | tag[offset + i + 3]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Worked: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD;  // half of a pair
        if (isControl(c))
            continue;
        appendUtf8(name, c);
        ++characters;
    }
    return trimmed(name);
}

}  // namespace

std::optional<std::string> iccDescription(std::span<const std::uint8_t> profile)
{
    if (profile.size() < kHeaderSize + 4 || !is(profile, kSignatureAt, "acsp"))
        return std::nullopt;
    const std::uint32_t tags = u32(profile, kHeaderSize);
    if (!holds(profile.size(), kHeaderSize + 4, std::uint64_t{tags} * kTagEntrySize))
        return std::nullopt;
    // Only the first 'desc' entry counts: a bad one ends the search with nothing rather than
    // looking for another.
    for (std::uint32_t i = 0; i < tags; ++i) {
        const std::size_t entry = kHeaderSize + 4 + std::size_t{i} * kTagEntrySize;
        if (!is(profile, entry, "desc"))
            continue;
        const std::uint32_t offset = u32(profile, entry + 4);
        const std::uint32_t size = u32(profile, entry + 8);
        // At least four bytes are required, so the tag's type signature below can be compared.
        if (size < 4 || !holds(profile.size(), offset, size))
            return std::nullopt;
        const auto tag = profile.subspan(offset, size);
        if (is(tag, 0, "desc"))
            return asciiDesc(tag);
        if (is(tag, 0, "mluc"))
            return multiLocalized(tag);
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace rizuvor
