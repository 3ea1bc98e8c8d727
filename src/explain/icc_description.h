// The name an ICC colour profile gives itself ("Display P3", "sRGB
// IEC61966-2.1"), from its 'desc' tag: the ASCII text of a version 2
// profile's 'desc' type or the English (else the first) string of a
// version 4 'mluc' type. Every offset and count is checked against the
// bytes at hand; anything that does not hold answers nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace rizuvor {

// At most this many characters of the name are kept.
inline constexpr std::size_t kLongestProfileName = 64;

// profile: the profile from its first byte on, or as much of it as is at
// hand. The name in UTF-8, control characters left out.
std::optional<std::string> iccDescription(std::span<const std::uint8_t> profile);

}  // namespace rizuvor
