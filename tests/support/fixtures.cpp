#include "fixtures.h"

namespace rizuvor::test::jpeg {

Bytes marker(std::uint8_t code)
{
    return {0xFF, code};
}

Bytes segmentWithLength(std::uint8_t code, std::uint16_t length, const Bytes& payload)
{
    return marker(code) + Bytes{static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)} + payload;
}

Bytes segment(std::uint8_t code, const Bytes& payload)
{
    return segmentWithLength(code, static_cast<std::uint16_t>(payload.size() + 2), payload);
}

Bytes segmentOfLength(std::uint8_t code, std::uint16_t length)
{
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
    return soi() + jfif() + afterJfif + tables() + sosHeader() + scanData() + eoi();
}

Bytes baseline()
{
    return baselineWith({});
}

}  // namespace rizuvor::test::jpeg

namespace rizuvor::test::gif {

Bytes header(const char* version, std::uint8_t packed)
{
    Bytes bytes = ascii(version) + Bytes{4, 0, 3, 0, packed, 0, 0};
    if (packed & 0x80)
        bytes = bytes + colorTable(packed & 7);
    return bytes;
}

Bytes colorTable(std::uint8_t sizeBits)
{
    Bytes table(3u << (sizeBits + 1));
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i * 5);
    return table;
}

Bytes subBlocks(const Bytes& data, std::size_t blockSize)
{
    Bytes bytes;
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
    Bytes bytes{0x2C, 0, 0, 0, 0, 4, 0, 3, 0, packed};
    if (packed & 0x80)
        bytes = bytes + colorTable(packed & 7);
    bytes.push_back(2);  // LZW minimum code size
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
    return Bytes{0x21, 0xFF, 11} + ascii("NETSCAPE2.0") + Bytes{3, 1, 0, 0, 0};
}

Bytes comment(const std::string& text)
{
    return extension(0xFE, ascii(text));
}

Bytes trailer()
{
    return {0x3B};
}

Bytes minimal(const char* version)
{
    return header(version, 0x80) + image() + trailer();
}

}  // namespace rizuvor::test::gif
