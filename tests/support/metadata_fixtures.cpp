/*
 * Builds EXIF TIFF blocks and ICC profiles byte by byte. Tiff keeps its byte order and a growing
 * buffer. addIfd appends an IFD at the current end, with the values too big for its entries right
 * behind it. put16 and put32 can patch numbers anywhere afterwards, which is how cameraBlock links
 * IFDs whose offsets are known only once they are added. The ICC builders write big-endian through
 * icc::put32, which never grows the buffer, so each profile is sized before its fields are filled
 * in.
 */
#include "metadata_fixtures.h"

namespace rizuvor::test::exif {
namespace {

constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kLong = 4;
constexpr std::uint16_t kRational = 5;

}  // namespace

Entry ascii(std::uint16_t tag, const std::string& text)
{
    Bytes value = test::ascii(text);
    value.push_back(0);
    // The count includes the NUL, so text "abc" gives count 4 and fits in the entry; 4 or more
    // characters go after the IFD.
    return {tag, kAscii, static_cast<std::uint32_t>(value.size()), value};
}

Entry longValue(std::uint16_t tag)
{
    // Four zero bytes fit in the entry and leave the value field to be patched later.
    return {tag, kLong, 1, Bytes(4)};
}

Entry shortValue(std::uint16_t tag)
{
    return {tag, 3, 1, Bytes(4)};
}

Entry rational(std::uint16_t tag)
{
    // These are 24 bytes, three 8-byte rationals with every byte 1, too long for the entry, so
    // they go after the IFD.
    return {tag, kRational, 3, Bytes(24, 1)};
}

Tiff::Tiff(bool littleEndian) : little_(littleEndian)
{
    // Header bytes 4 to 7 hold the offset of IFD0; put32 writes 8 there in the chosen order,
    // exactly where the buffer ends.
    bytes_ = littleEndian ? Bytes{'I', 'I', 42, 0} : Bytes{'M', 'M', 0, 42};
    bytes_.resize(8);
    put32(4, 8);
}

void Tiff::put16(std::size_t at, std::uint16_t value)
{
    // The buffer grows when needed, so a number can be written at its end.
    if (bytes_.size() < at + 2)
        bytes_.resize(at + 2);
    bytes_[at + (little_ ? 0 : 1)] = static_cast<std::uint8_t>(value);
    bytes_[at + (little_ ? 1 : 0)] = static_cast<std::uint8_t>(value >> 8);
}

void Tiff::put32(std::size_t at, std::uint32_t value)
{
    // The low half goes first in little-endian order and second in big-endian.
    put16(at + (little_ ? 0 : 2), static_cast<std::uint16_t>(value));
    put16(at + (little_ ? 2 : 0), static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t Tiff::get32(std::size_t at) const
{
    std::uint32_t value = 0;
    // Each byte is taken from its place for the byte order. at must leave four bytes in the
    // buffer.
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{bytes_[at + (little_ ? i : 3 - i)]} << (8 * i);
    return value;
}

std::uint32_t Tiff::addIfd(const std::vector<Entry>& entries)
{
    const auto ifd = size();
    put16(ifd, static_cast<std::uint16_t>(entries.size()));
    // Values start after the count, the 12-byte entries and the four-byte next offset; five
    // entries at 8 put them at 8 + 2 + 60 + 4 = 74. The resize zero-fills the entries and leaves
    // the next offset 0.
    std::uint32_t values = nextAt(ifd, entries.size()) + 4;
    bytes_.resize(values);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const std::size_t at = ifd + 2 + 12 * i;
        put16(at, entry.tag);
        put16(at + 2, entry.type);
        put32(at + 4, entry.count);
        // Values of 4 bytes or fewer are copied into the value field as given, without byte
        // swapping. Longer ones are appended, and the field gets their offset.
        if (entry.value.size() <= 4) {
            for (std::size_t b = 0; b < entry.value.size(); ++b)
                bytes_[at + 8 + b] = entry.value[b];
        } else {
            put32(at + 8, values);
            bytes_ = bytes_ + entry.value;
            values += static_cast<std::uint32_t>(entry.value.size());
        }
    }
    return ifd;
}

Tiff cameraBlock(bool littleEndian)
{
    Tiff tiff(littleEndian);
    const std::vector<Entry> ifd0{ascii(kMake, "Canon"), ascii(kModel, "Canon EOS 5D"),
                                  ascii(kDateTime, "2020:01:02 03:04:05"), longValue(kExifIfd),
                                  longValue(kGpsIfd)};
    // The IFDs are added one after another, so their offsets are known only now. The pointer
    // entries were left zero and are patched below.
    const auto ifd0At = tiff.addIfd(ifd0);
    const auto exifAt = tiff.addIfd({ascii(kDateTimeOriginal, "2019:12:31 23:59:58"),
                                     {kMakerNote, 7, 8, Bytes(8, 0x43)}});
    const auto gpsAt = tiff.addIfd({rational(kGpsLatitude), rational(kGpsLongitude)});
    const auto ifd1At = tiff.addIfd({longValue(kThumbnailOffset), longValue(kThumbnailLength)});
    const auto thumbnailAt = tiff.size();
    tiff.append(Bytes(16, 0x5A));
    // Entries 3 and 4 of IFD0 are the Exif and GPS IFD pointers, in the order of ifd0 above.
    tiff.put32(Tiff::valueAt(ifd0At, 3), exifAt);
    tiff.put32(Tiff::valueAt(ifd0At, 4), gpsAt);
    // Only IFD1 is chained after IFD0; the Exif and GPS IFDs keep next offset 0.
    tiff.put32(Tiff::nextAt(ifd0At, ifd0.size()), ifd1At);
    // IFD1's two LONGs point at the 16 bytes appended after it and give their length.
    tiff.put32(Tiff::valueAt(ifd1At, 0), thumbnailAt);
    tiff.put32(Tiff::valueAt(ifd1At, 1), 16);
    return tiff;
}

Bytes app1Payload(const Bytes& tiff)
{
    return test::ascii("Exif") + Bytes{0, 0} + tiff;
}

}  // namespace rizuvor::test::exif

namespace rizuvor::test::icc {
namespace {

Bytes header(std::uint32_t version)
{
    // The header is 128 bytes, zero except for the version at 8 and the signature at 36.
    Bytes bytes(128);
    put32(bytes, 8, version);
    bytes[36] = 'a';
    bytes[37] = 'c';
    bytes[38] = 's';
    bytes[39] = 'p';
    return bytes;
}

// The header, one tag entry "desc" and its data; the size in the header.
Bytes withDesc(std::uint32_t version, const Bytes& tag)
{
    // The header is followed by 16 bytes: the tag count, then one 12-byte tag entry with
    // signature, offset and size. The tag data therefore starts at 144.
    Bytes bytes = header(version) + Bytes(16);
    put32(bytes, kTagCountAt, 1);
    bytes[132] = 'd';
    bytes[133] = 'e';
    bytes[134] = 's';
    bytes[135] = 'c';
    put32(bytes, kDescOffsetAt, kDescTagAt);
    put32(bytes, kDescSizeAt, static_cast<std::uint32_t>(tag.size()));
    bytes.resize(kDescTagAt);
    bytes = bytes + tag;
    // The profile size at 0 is written last, once the length is known.
    put32(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
    return bytes;
}

}  // namespace

void put32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    // Writes big-endian, as ICC profiles store numbers; the four bytes must already exist.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

Bytes profileV2(const std::string& name)
{
    Bytes tag = ascii("desc") + Bytes(8);
    // The count includes the NUL, so a 4-character name gives 5.
    put32(tag, 8, static_cast<std::uint32_t>(name.size() + 1));
    tag = tag + ascii(name) + Bytes{0} + Bytes(12 + 67);  // the Unicode and ScriptCode parts, empty
    return withDesc(0x02100000, tag);
}

Bytes profileV4(const std::vector<std::pair<std::string, std::u16string>>& records)
{
    Bytes tag = ascii("mluc") + Bytes(12);
    put32(tag, 8, static_cast<std::uint32_t>(records.size()));
    // The record count goes at 8 and the record size, 12, at 12.
    put32(tag, 12, 12);
    Bytes strings;
    // String offsets count from the start of the tag. With two records the strings start at 16 +
    // 24 = 40, so texts "ab" and "cd" get offsets 40 and 44, each with length 4.
    const std::size_t stringsAt = 16 + 12 * records.size();
    for (const auto& [locale, text] : records) {
        // A four-character locale keeps each record at 12 bytes.
        Bytes record = ascii(locale) + Bytes(8);
        put32(record, 4, static_cast<std::uint32_t>(text.size() * 2));
        put32(record, 8, static_cast<std::uint32_t>(stringsAt + strings.size()));
        tag = tag + record;
        for (char16_t c : text)
            strings = strings + Bytes{static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
    }
    return withDesc(0x04300000, tag + strings);
}

}  // namespace rizuvor::test::icc
