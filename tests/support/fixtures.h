// Small JPEG and GIF files built byte by byte, so a test shows exactly which
// bytes go and which stay.
#pragma once

#include "memory_file.h"

#include <cstdint>

namespace rizuvor::test::jpeg {

Bytes marker(std::uint8_t code);
// Marker, length (payload + 2, or the given one) and payload.
Bytes segment(std::uint8_t code, const Bytes& payload);
Bytes segmentWithLength(std::uint8_t code, std::uint16_t length, const Bytes& payload);
// A segment of the given length field with a payload of filler bytes.
Bytes segmentOfLength(std::uint8_t code, std::uint16_t length);

Bytes soi();
Bytes jfif();  // APP0 of length 16
Bytes tables();  // DQT, SOF0, DHT
Bytes sosHeader();
Bytes scanData();  // entropy-coded bytes with stuffed 0xFF 0x00 and an RST marker
Bytes eoi();
// SOI, JFIF, the tables, SOS, scan data and EOI: nothing to remove.
Bytes baseline();
// A baseline file with extra bytes spliced in after the JFIF segment.
Bytes baselineWith(const Bytes& afterJfif);

}  // namespace rizuvor::test::jpeg

namespace rizuvor::test::gif {

// Header and logical screen descriptor; packed 0x80 | n gives a global
// colour table of 3 * 2^(n+1) bytes, which follows.
Bytes header(const char* version = "GIF89a", std::uint8_t packed = 0x80);
Bytes colorTable(std::uint8_t sizeBits);
// Sub-blocks of the given sizes, then the terminator.
Bytes subBlocks(const Bytes& data, std::size_t blockSize = 255);
Bytes image(std::uint8_t packed = 0);  // descriptor, local table when packed says so, LZW data
Bytes extension(std::uint8_t label, const Bytes& subBlockData, std::size_t blockSize = 255);
Bytes graphicControl();
Bytes loopExtension();  // NETSCAPE2.0
Bytes comment(const std::string& text);
Bytes trailer();
// Header with a 2-colour table, one image, trailer: nothing to remove.
Bytes minimal(const char* version = "GIF89a");

}  // namespace rizuvor::test::gif
