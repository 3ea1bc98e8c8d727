#include "picture_end.h"

#include <cstring>

namespace rizuvor {
namespace {

constexpr std::uint8_t kEoi = 0xD9;

// Marker codes that carry no length: data stuffing, TEM, RST0..RST7, SOI.
bool standsAlone(std::uint8_t code)
{
    return code == 0x00 || code == 0x01 || (code >= 0xD0 && code <= 0xD8);
}

}  // namespace

std::int64_t pictureEnd(Stream& source, std::int64_t from)
{
    const std::int64_t size = source.size();
    std::int64_t at = from;
    while (at + 1 < size) {
        source.seek(at);
        const auto held = source.peek(2);
        if (held.size() < 2)
            return size;
        // Up to the last byte but one: a marker's code must be in hand too.
        const auto* found = static_cast<const std::uint8_t*>(std::memchr(held.data(), 0xFF, held.size() - 1));
        if (!found) {
            at += static_cast<std::int64_t>(held.size()) - 1;
            continue;
        }
        const std::int64_t marker = at + (found - held.data());
        const std::uint8_t code = found[1];
        if (code == 0xFF) {
            at = marker + 1;  // a fill byte: the next 0xFF may begin the marker
        } else if (code == kEoi) {
            return marker + 2;
        } else if (standsAlone(code)) {
            at = marker + 2;
        } else {
            if (marker + 4 > size)
                return size;
            std::uint8_t length[2];
            source.seek(marker + 2);
            source.readExact(length, 2);
            at = marker + 2 + (length[0] << 8 | length[1]);
        }
    }
    return size;
}

}  // namespace rizuvor
