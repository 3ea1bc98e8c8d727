/*
 * Builds JPEG and GIF files from small pieces, each returned as a fresh Bytes value that callers
 * join with operator+. Every JPEG segment goes through segmentWithLength, which writes the
 * two-byte marker and a big-endian length. segment derives that length from the payload, and
 * segmentOfLength fills a payload to a given length. The EXIF builders write TIFF numbers through
 * TiffWriter in the chosen byte order and work out each offset before writing, because an IFD
 * points to data that comes after it. GIF pieces wrap their data in sub-blocks that end in a zero
 * byte.
 */
#include "fixtures.h"

#include <algorithm>

namespace rizuvor::test::jpeg {

Bytes marker(std::uint8_t code)
{
    return {0xFF, code};
}

Bytes segmentWithLength(std::uint8_t code, std::uint16_t length, const Bytes& payload)
{
    // The length goes high byte first and counts its own two bytes but not the marker. It is
    // written as given even when it does not match the payload, so a test can build a segment
    // whose length is wrong.
    return marker(code) + Bytes{static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)} + payload;
}

Bytes segment(std::uint8_t code, const Bytes& payload)
{
    // A 10-byte payload gives a length field of 12, the bytes 0x00 0x0C.
    return segmentWithLength(code, static_cast<std::uint16_t>(payload.size() + 2), payload);
}

Bytes segmentOfLength(std::uint8_t code, std::uint16_t length)
{
    // A length under 2 leaves no room for a payload, so the payload is empty while the field keeps
    // the given value. Length 67 gives 65 filler bytes and a 69-byte segment.
    Bytes payload(length >= 2 ? length - 2 : 0);
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<std::uint8_t>(i % 0xFF);  // never 0xFF
    return segmentWithLength(code, length, payload);
}

Bytes soi()
{
    return marker(0xD8);
}

Bytes jfif()
{
    return segment(0xE0, ascii("JFIF") + Bytes{0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
}

Bytes tables()
{
    // With their markers the three segments come to 69 + 19 + 33 = 121 bytes.
    return segmentOfLength(0xDB, 67) + segmentOfLength(0xC0, 17) + segmentOfLength(0xC4, 31);
}

Bytes sosHeader()
{
    return segment(0xDA, {3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3F, 0});
}

Bytes scanData()
{
    return {0x12, 0x34, 0xFF, 0x00, 0x56, 0xFF, 0xD0, 0x78, 0x9A, 0xFF, 0x00};
}

Bytes eoi()
{
    return marker(0xD9);
}

Bytes baselineWith(const Bytes& afterJfif)
{
    // Whatever is passed in lands between the JFIF segment and the tables, so a test can place any
    // segment there and compare the result with baseline().
    return soi() + jfif() + afterJfif + tables() + sosHeader() + scanData() + eoi();
}

Bytes baseline()
{
    return baselineWith({});
}

namespace {

// Writes TIFF numbers in one byte order.
struct TiffWriter {
    bool big;
    Bytes bytes;
    void u16(std::uint16_t v)
    {
        // Big-endian puts the high byte first, little-endian the low byte first.
        bytes.push_back(static_cast<std::uint8_t>(big ? v >> 8 : v));
        bytes.push_back(static_cast<std::uint8_t>(big ? v : v >> 8));
    }
    void u32(std::uint32_t v)
    {
        // A 32-bit number is written as two 16-bit halves in the same order, so 0x00010002 comes
        // out as 00 01 00 02 big-endian and 02 00 01 00 little-endian.
        u16(static_cast<std::uint16_t>(big ? v >> 16 : v));
        u16(static_cast<std::uint16_t>(big ? v : v >> 16));
    }
    void entry(std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value)
    {
        u16(tag);
        u16(type);
        u32(count);
        // A single SHORT fills the first two bytes of the four-byte value field, followed by two
        // zero bytes, in either byte order. Any other entry writes a 32-bit number, either the
        // value itself or an offset.
        if (type == 3 && count == 1) {
            u16(static_cast<std::uint16_t>(value));
            u16(0);
        } else {
            u32(value);
        }
    }
};

}  // namespace

Bytes exifPayload(bool bigEndian, std::optional<std::uint16_t> orientation)
{
    // IFD0 at 8; its entries, then the strings, the GPS IFD and IFD1 after it.
    const std::uint16_t entries = orientation ? 4 : 3;
    // The header takes 8 bytes, the entry count 2, each entry 12 and the next-IFD offset 4. With
    // an orientation that is 8 + 2 + 48 + 4 = 62; without one it is 50. Offsets count from the
    // byte-order mark, since "Exif\0\0" is put in front only at the end.
    const std::uint32_t ifd0End = 8 + 2 + 12u * entries + 4;
    const std::string make = "Camera maker";
    const std::string model = "Model 7";
    const std::uint32_t makeAt = ifd0End;
    const std::uint32_t modelAt = makeAt + static_cast<std::uint32_t>(make.size() + 1);
    const std::uint32_t gpsAt = modelAt + static_cast<std::uint32_t>(model.size() + 1);
    // Each string's offset follows the one before it, NUL included. With an orientation, make sits
    // at 62, model at 75 and the GPS IFD at 83. The GPS IFD holds one entry, so IFD1 follows at 83
    // + 18 = 101.
    const std::uint32_t ifd1At = gpsAt + 2 + 12 + 4;
    TiffWriter w{bigEndian, {}};
    w.bytes = bigEndian ? ascii("MM") : ascii("II");
    w.u16(42);
    w.u32(8);
    // Entries go in ascending tag order; the two ASCII entries hold the offsets worked out above,
    // and the last entry points at the GPS IFD.
    w.u16(entries);
    w.entry(0x010F, 2, static_cast<std::uint32_t>(make.size() + 1), makeAt);
    w.entry(0x0110, 2, static_cast<std::uint32_t>(model.size() + 1), modelAt);
    if (orientation)
        w.entry(0x0112, 3, 1, *orientation);
    w.entry(0x8825, 4, 1, gpsAt);
    // IFD0's next-IFD offset chains IFD1 after it.
    w.u32(ifd1At);
    // The strings are appended raw, with no byte-order handling, right after IFD0, where makeAt
    // and modelAt point.
    w.bytes = w.bytes + ascii(make) + Bytes{0} + ascii(model) + Bytes{0};
    w.u16(1);
    // The two-byte string fits in the value field, and the number is picked per byte order so the
    // bytes come out as the letter and three zeros either way.
    w.entry(0x0001, 2, 2, bigEndian ? 0x4E000000 : 0x0000004E);  // GPSLatitudeRef "N"
    // A zero next offset ends the GPS IFD, which is reached only through IFD0's pointer and not
    // through the IFD chain.
    w.u32(0);
    w.u16(1);
    w.entry(0x0103, 3, 1, 6);  // IFD1: a JPEG thumbnail's compression
    w.u32(0);
    // The six-byte prefix makes the APP1 payload; TIFF offsets stay relative to the byte right
    // after it.
    return ascii("Exif") + Bytes{0, 0} + w.bytes;
}

Bytes exifSegment(bool bigEndian, std::optional<std::uint16_t> orientation)
{
    return segment(0xE1, exifPayload(bigEndian, orientation));
}

Bytes orientationOnly(bool bigEndian, std::uint16_t orientation)
{
    TiffWriter w{bigEndian, {}};
    w.bytes = bigEndian ? ascii("MM") : ascii("II");
    w.u16(42);
    w.u32(8);
    w.u16(1);
    // The block is only the header and a one-entry IFD0 with no next IFD, 8 + 2 + 12 + 4 = 26 TIFF
    // bytes.
    w.entry(0x0112, 3, 1, orientation);
    w.u32(0);
    return segment(0xE1, ascii("Exif") + Bytes{0, 0} + w.bytes);
}

Bytes iccChunks(const Bytes& profile, std::size_t chunkSize)
{
    // The count rounds up: a 10-byte profile in chunks of 4 gives 3 chunks of 4, 4 and 2 bytes. An
    // empty profile gives no chunk and empty bytes.
    const std::size_t count = (profile.size() + chunkSize - 1) / chunkSize;
    Bytes chunks;
    for (std::size_t i = 0; i < count; ++i) {
        const auto from = profile.begin() + static_cast<long>(i * chunkSize);
        const auto to = profile.begin() + static_cast<long>(std::min(profile.size(), (i + 1) * chunkSize));
        // Each chunk carries the identifier with its NUL, then its 1-based sequence number and the
        // total count, one byte each.
        chunks = chunks + segment(0xE2, ascii("ICC_PROFILE") + Bytes{0, static_cast<std::uint8_t>(i + 1),
                                                                      static_cast<std::uint8_t>(count)} +
                                            Bytes(from, to));
    }
    return chunks;
}

Bytes mpfSegment()
{
    // The identifier with its NUL is followed by a big-endian TIFF header whose first IFD, at 8,
    // has zero entries and a zero next offset.
    return segment(0xE2, ascii("MPF") + Bytes{0} + ascii("MM") + Bytes{0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0});
}

}  // namespace rizuvor::test::jpeg

namespace rizuvor::test::gif {

Bytes header(const char* version, std::uint8_t packed)
{
    // After the version, the logical screen is 4 by 3 pixels, little-endian. Then come the packed
    // byte and two zero bytes for background index and aspect ratio.
    Bytes bytes = ascii(version) + Bytes{4, 0, 3, 0, packed, 0, 0};
    // The high bit of packed says a global table follows, and its low three bits give the table's
    // size.
    if (packed & 0x80)
        bytes = bytes + colorTable(packed & 7);
    return bytes;
}

Bytes colorTable(std::uint8_t sizeBits)
{
    // Size bits 0 give 6 bytes (two colours) and 7 give 768. The bytes count up in steps of 5,
    // wrapping past 255.
    Bytes table(3u << (sizeBits + 1));
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i * 5);
    return table;
}

Bytes subBlocks(const Bytes& data, std::size_t blockSize)
{
    Bytes bytes;
    // Eleven bytes in blocks of 4 come out as 4, 4 and 3 bytes, each after its length byte, plus
    // the terminator: 15 bytes in all. Empty data gives the terminator alone.
    for (std::size_t at = 0; at < data.size(); at += blockSize) {
        const std::size_t n = std::min(blockSize, data.size() - at);
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + n));
    }
    bytes.push_back(0);
    return bytes;
}

Bytes image(std::uint8_t packed)
{
    // Image separator, left and top 0, width 4 and height 3 little-endian, then packed; its high
    // bit again brings a colour table, here a local one.
    Bytes bytes{0x2C, 0, 0, 0, 0, 4, 0, 3, 0, packed};
    if (packed & 0x80)
        bytes = bytes + colorTable(packed & 7);
    bytes.push_back(2);  // LZW minimum code size
    // Blocks of 4 spread the 11 data bytes over three sub-blocks.
    return bytes + subBlocks({0x84, 0x8F, 0xA9, 0xCB, 0xED, 0x0F, 0x3B, 0x21, 0x2C, 0x00, 0x05}, 4);
}

Bytes extension(std::uint8_t label, const Bytes& subBlockData, std::size_t blockSize)
{
    return Bytes{0x21, label} + subBlocks(subBlockData, blockSize);
}

Bytes graphicControl()
{
    return extension(0xF9, {0x04, 0x0A, 0x00, 0x00});
}

Bytes loopExtension()
{
    // An application extension: an 11-byte identifier block, a 3-byte data sub-block, then the
    // terminator.
    return Bytes{0x21, 0xFF, 11} + ascii("NETSCAPE2.0") + Bytes{3, 1, 0, 0, 0};
}

Bytes comment(const std::string& text)
{
    // The text goes in without a NUL, in sub-blocks of up to 255 bytes.
    return extension(0xFE, ascii(text));
}

Bytes trailer()
{
    return {0x3B};
}

Bytes minimal(const char* version)
{
    // Packed 0x80 with size bits 0 gives the two-colour global table.
    return header(version, 0x80) + image() + trailer();
}

}  // namespace rizuvor::test::gif
