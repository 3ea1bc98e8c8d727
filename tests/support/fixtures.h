// Small JPEG and GIF files built byte by byte, so a test shows exactly which
// bytes go and which stay.
#pragma once

#include "memory_file.h"

#include <cstdint>
#include <optional>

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

// An EXIF payload ("Exif\0\0" and TIFF) as cameras write it: IFD0 with Make,
// Model, Orientation (when given) and a GPS IFD pointer, then a GPS IFD and
// a second IFD for a thumbnail; in either byte order.
Bytes exifPayload(bool bigEndian, std::optional<std::uint16_t> orientation);
// The APP1 segment of it.
Bytes exifSegment(bool bigEndian, std::optional<std::uint16_t> orientation);
// The minimal APP1 segment the keep-orientation option writes.
Bytes orientationOnly(bool bigEndian, std::uint16_t orientation);
// An ICC profile split into APP2 "ICC_PROFILE" chunks of at most chunkSize.
Bytes iccChunks(const Bytes& profile, std::size_t chunkSize);
// An APP2 "MPF" segment, as phones write to index a second picture.
Bytes mpfSegment();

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
