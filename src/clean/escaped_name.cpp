#include "escaped_name.h"

namespace rizuvor {
namespace {

constexpr char kHex[] = "0123456789abcdef";

void appendHex(std::string& out, unsigned value, int digits)
{
    // Highest nibble first: value 0x85 with 4 digits gives "0085".
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kHex[(value >> shift) & 0xF];
}

// The code point of a UTF-8 sequence at text[i] that is escaped, with its
// length; 0 when there is none.
std::size_t escapedSequence(std::string_view text, std::size_t i, unsigned& codePoint)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // C1 controls are C2 80..C2 9F in UTF-8, the second byte being the code point itself: C2 85
    // gives 0x85.
    if (byte(i) == 0xC2 && i + 1 < text.size() && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
        codePoint = byte(i + 1);
        return 2;
    }
    // E2 80 A8 and E2 80 A9 decode as 0x2000 + (0xA8 − 0x80) = 0x2028 and 0x2029.
    if (byte(i) == 0xE2 && i + 2 < text.size() && byte(i + 1) == 0x80 && (byte(i + 2) == 0xA8 || byte(i + 2) == 0xA9)) {
        codePoint = 0x2000 + (byte(i + 2) - 0x80);
        return 3;
    }
    return 0;
}

}  // namespace

std::string escapedName(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        unsigned codePoint = 0;
        // Tried before the single-byte switch, since 0xC2 and 0xE2 outside these sequences are
        // copied unchanged.
        if (const std::size_t length = escapedSequence(text, i, codePoint)) {
            out += "\\u";
            appendHex(out, codePoint, 4);
            i += length;
            continue;
        }
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // Example: byte 0x1B gives "\x1b", byte 0x7F gives "\x7f".
            if (c < 0x20 || c == 0x7F) {
                out += "\\x";
                appendHex(out, c, 2);
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    return out;
}

}  // namespace rizuvor
