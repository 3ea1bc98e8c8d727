#include "json_line.h"

#include "piece_texts.h"

#include <cstdio>

namespace rizuvor {
namespace {

// The length of the valid UTF-8 sequence at the start of text, 0 if none.
std::size_t utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t min;
    // ASCII is a single byte and needs no further checks.
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 can only start overlong forms, and leads above 0xF4 encode past U+10FFFF, so
    // both fall to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for length 2, 0x0F for 3, 0x07 for 4.
    char32_t c = lead & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (byte(i) & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values past U+10FFFF and UTF-16
    // surrogates.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    return length;
}

std::string escaped(unsigned code)
{
    char text[8];
    std::snprintf(text, sizeof text, "\\u%04x", code);
    return text;
}

const char* formatName(FileFormat format)
{
    switch (format) {
    case FileFormat::Jpeg:
        return "jpeg";
    case FileFormat::Gif:
        return "gif";
    case FileFormat::Other:
        break;
    }
    return "other";
}

const char* kindName(PieceKind kind)
{
    switch (kind) {
    case PieceKind::Segment:
        return "segment";
    case PieceKind::BrokenSegment:
        return "broken_segment";
    case PieceKind::StrayBytes:
        return "stray_bytes";
    case PieceKind::FillBytes:
        return "fill_bytes";
    case PieceKind::Extension:
        return "extension";
    case PieceKind::StrayToTheEnd:
        return "stray_to_end";
    case PieceKind::AfterTrailer:
        return "after_trailer";
    case PieceKind::AfterPicture:
        return "after_picture";
    case PieceKind::NewOrientation:
        return "new_orientation";
    }
    return "";
}

const char* boolean(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

std::string jsonString(std::string_view text, bool& lossy)
{
    std::string json = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
            ++i;
            continue;
        }
        // DEL is escaped along with the C0 controls.
        if (c < 0x20 || c == 0x7F) {
            json += escaped(c);
            ++i;
            continue;
        }
        const std::size_t length = utf8SequenceLength(text.substr(i));
        if (length == 0) {
            json += "\\ufffd";
            lossy = true;
            ++i;
            continue;
        }
        const std::string_view sequence = text.substr(i, length);
        // The line separators end a line for some readers of JSON.
        if (sequence == "\u2028" || sequence == "\u2029")
            json += escaped(sequence == "\u2028" ? 0x2028 : 0x2029);
        else
            json += sequence;
        i += length;
    }
    return json + "\"";
}

std::string jsonLine(const std::string& path, const JobResult& result, bool dryRun)
{
    bool lossy = false;
    // A result without an explanation still yields a full object: default format, zero bytes
    // removed and an empty pieces array.
    const FileExplanation none;
    const FileExplanation& explanation = result.explanation ? *result.explanation : none;
    std::string json = "{\"path\":" + jsonString(path, lossy);
    json += ",\"format\":\"" + std::string(formatName(explanation.format)) + "\"";
    // In a dry run nothing is written, so "replaced" is false while "would_replace" keeps the
    // engine's answer.
    json += ",\"replaced\":" + std::string(boolean(result.replaced && !dryRun));
    json += ",\"would_replace\":" + std::string(boolean(result.replaced));
    json += ",\"bytes_removed\":" + std::to_string(explanation.bytesRemoved);
    if (result.readOnly)
        json += ",\"read_only\":true";
    json += ",\"pieces\":[";
    for (std::size_t i = 0; i < explanation.pieces.size(); ++i) {
        const ExplainedPiece& piece = explanation.pieces[i];
        // Loss in names and details goes into this throwaway flag; only the path's loss sets
        // path_not_utf8.
        bool ignored = false;
        json += i == 0 ? "{" : ",{";
        json += "\"kind\":\"" + std::string(kindName(piece.piece.kind)) + "\"";
        json += ",\"code\":" + std::to_string(piece.piece.code);
        json += ",\"name\":" + jsonString(pieceName(piece, UiLanguage::English), ignored);
        json += ",\"offset\":" + std::to_string(piece.piece.offset);
        json += ",\"size\":" + std::to_string(piece.piece.size);
        json += ",\"removed\":" + std::string(boolean(piece.removed));
        const std::string detail = pieceDetail(piece, UiLanguage::English);
        // An empty detail is written as JSON null, not as "".
        json += ",\"detail\":" + (detail.empty() ? std::string("null") : jsonString(detail, ignored));
        json += "}";
    }
    json += "]";
    if (lossy)
        json += ",\"path_not_utf8\":true";
    return json + "}";
}

}  // namespace rizuvor
