/*
 * Renders an ExplainedPiece as one line in the user's language. pieceName names the piece from its
 * kind, marker code and identifier. pieceDetail adds what its EXIF, ICC chunk, profile name or
 * tail holds, plus any option hint. pieceLine joins these with the size, grouped by groupedNumber,
 * and with the stays or added mark. Every word comes from one of two Words tables chosen by
 * words(), so the same code serves both languages.
 */
#include "piece_texts.h"

#include <cstdio>
#include <vector>

namespace rizuvor {
namespace {

// Both tables fill these fields by position, so a new field needs its text at the same place in
// both tables; a table that ends early leaves the remaining pointers null.
struct Words {
    const char* byte;
    const char* bytes;
    const char* stays;
    const char* strayBytes;
    const char* fillBytes;
    const char* strayToTheEnd;
    const char* lengthBelowTwo;
    const char* gifComment;
    const char* gifApplication;
    const char* gifExtension;
    const char* afterTrailer;
    const char* afterPicture;
    const char* iccProfile;
    const char* xmpExtension;
    const char* jfifThumbnail;
    const char* chunkOf;  // %d of %d
    const char* gpsPosition;
    const char* gpsOther;
    const char* camera;
    const char* date;
    const char* orientation;
    const char* makerNote;
    const char* thumbnail;
    const char* secondJpegWithExif;
    const char* secondJpeg;
    const char* unknown;
    const char* added;
    const char* newOrientation;
    const char* keptWithKeepIcc;
    const char* keptWithKeepOrientation;
    const char* removedWithRemoveTrailer;
    const char* openQuote;
    const char* closeQuote;
    // Placed between groups of three digits by groupedNumber.
    char groupSeparator;
};

constexpr Words kEnglish{
    "byte", "bytes",
    "[stays]", "stray bytes", "fill bytes", "stray bytes to the end of the file", "with a broken length",
    "GIF comment", "GIF application extension", "GIF extension", "after the GIF trailer", "after the JPEG picture",
    "ICC profile", "XMP extension", "JFIF thumbnail", "chunk %d of %d", "GPS position", "GPS data without a position",
    "camera", "date", "orientation", "maker note", "thumbnail", "a second JPEG with EXIF", "a second JPEG", "unknown", "[added]",
    "new APP1 Exif with the orientation alone", "kept with --keep-icc", "kept with --keep-orientation",
    "removed with --remove-trailer", "\"", "\"",
    ',',
};

// The Russian byte and bytes are the same word, so pieceLine's choice by a size of 1 changes
// nothing here. chunkOf is passed to snprintf as the format, so each translation must keep two %d
// in that order.
constexpr Words kRussian{
    "байт", "байт",
    "[остаётся]", "лишние байты", "байты заполнения", "лишние байты до конца файла", "с испорченной длиной",
    "комментарий GIF", "расширение приложения GIF", "расширение GIF", "после конца GIF", "после изображения JPEG",
    "профиль ICC", "расширение XMP", "миниатюра JFIF", "часть %d из %d", "координаты GPS", "данные GPS без координат",
    "камера", "дата", "ориентация", "заметки производителя", "миниатюра", "второй JPEG с EXIF", "второй JPEG", "неизвестно", "[добавлен]",
    "новый APP1 Exif только с ориентацией", "остаётся с --keep-icc", "остаётся с --keep-orientation",
    "удаляется с --remove-trailer", "«", "»",
    ' ',
};

const Words& words(UiLanguage language)
{
    return language == UiLanguage::English ? kEnglish : kRussian;
}

// The quotes follow the language: straight double quotes in English, guillemets in Russian.
std::string quoted(const std::string& text, const Words& w)
{
    return w.openQuote + text + w.closeQuote;
}

std::string hexCode(std::uint8_t code)
{
    // "0x", two hex digits and the NUL fit in eight characters.
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", code);
    return text;
}

// APP0..APP15, COM, or the code.
std::string markerName(std::uint8_t code)
{
    // Worked: 0xE1 gives "APP1", and 0xDB gives "marker 0xDB".
    if (code >= 0xE0 && code <= 0xEF)
        return "APP" + std::to_string(code - 0xE0);
    if (code == 0xFE)
        return "COM";
    return "marker " + hexCode(code);
}

// The names segments give themselves, as users know them.
std::string segmentContent(const PieceDetails& details, const Words& w)
{
    const std::string& id = details.identifier;
    if (id == "Exif")
        return "Exif";
    if (id == "http://ns.adobe.com/xap/1.0/")
        return "XMP";
    if (id == "http://ns.adobe.com/xmp/extension/")
        return w.xmpExtension;
    if (id == "ICC_PROFILE") {
        std::string name = w.iccProfile;
        if (details.profileName && !details.profileName->empty())
            name += " " + quoted(*details.profileName, w);
        return name;
    }
    if (id == "Photoshop 3.0")
        return "Photoshop/IPTC";
    if (id == "MPF")
        return "MPF";
    if (id == "FPXR")
        return "FlashPix";
    if (id == "JFIF")
        return "JFIF";
    if (id == "JFXX")
        return w.jfifThumbnail;
    // No identifier gives no content, so pieceName adds no space after the marker name; an
    // identifier not in this list is shown quoted as found.
    if (id.empty())
        return {};
    return quoted(id, w);
}

std::string cameraName(const ExifContents& exif)
{
    if (exif.make.empty())
        return exif.model;
    // When the model already begins with the make, the model is shown alone. Make "Canon" with
    // model "Canon EOS 5D" gives "Canon EOS 5D", and with model "EOS 5D" it gives "Canon EOS 5D"
    // as well.
    if (exif.model.empty() || exif.model.compare(0, exif.make.size(), exif.make) == 0)
        return exif.model.empty() ? exif.make : exif.model;
    return exif.make + " " + exif.model;
}

std::string exifDetail(const ExifContents& exif, const Words& w)
{
    // A position outranks other GPS tags, so at most one GPS part is shown; the parts are joined
    // with commas in this order.
    std::vector<std::string> parts;
    if (exif.gpsPosition)
        parts.push_back(w.gpsPosition);
    else if (exif.gpsOther)
        parts.push_back(w.gpsOther);
    if (const std::string camera = cameraName(exif); !camera.empty())
        parts.push_back(std::string(w.camera) + " " + quoted(camera, w));
    if (!exif.date.empty())
        parts.push_back(std::string(w.date) + " " + exif.date);
    // 1 is upright: nothing a viewer would turn.
    if (exif.orientation > 1)
        parts.push_back(std::string(w.orientation) + " " + std::to_string(exif.orientation));
    if (exif.makerNote)
        parts.push_back(w.makerNote);
    if (exif.thumbnail)
        parts.push_back(w.thumbnail);
    std::string detail;
    for (const std::string& part : parts)
        detail += (detail.empty() ? "" : ", ") + part;
    return detail;
}

bool countsWithoutUnit(PieceKind kind)
{
    return kind == PieceKind::StrayBytes || kind == PieceKind::FillBytes || kind == PieceKind::StrayToTheEnd;
}

}  // namespace

std::string groupedNumber(std::int64_t n, UiLanguage language)
{
    // Worked: 1234567 has seven digits. A separator goes before index i when the digits left, 7 -
    // i, are a multiple of three, which happens at i = 1 and i = 4. That gives "1,234,567" in
    // English and "1 234 567" in Russian. The sign is set aside and put back in front.
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.push_back(words(language).groupSeparator);
        grouped.push_back(digits[i]);
    }
    return n < 0 ? "-" + grouped : grouped;
}

std::string pieceName(const ExplainedPiece& explained, UiLanguage language)
{
    const Words& w = words(language);
    const Piece& piece = explained.piece;
    switch (piece.kind) {
    case PieceKind::Segment: {
        const std::string content = segmentContent(explained.details, w);
        return markerName(piece.code) + (content.empty() ? "" : " " + content);
    }
    case PieceKind::BrokenSegment:
        return markerName(piece.code) + " " + w.lengthBelowTwo;
    case PieceKind::StrayBytes:
        return w.strayBytes;
    case PieceKind::FillBytes:
        return w.fillBytes;
    case PieceKind::Extension:
        if (piece.code == 0xFE)
            return w.gifComment;
        if (piece.code == 0xFF)
            return std::string(w.gifApplication) +
                   (explained.details.identifier.empty() ? "" : " " + quoted(explained.details.identifier, w));
        return std::string(w.gifExtension) + " " + hexCode(piece.code);
    case PieceKind::StrayToTheEnd:
        return w.strayToTheEnd;
    case PieceKind::AfterTrailer:
        return w.afterTrailer;
    case PieceKind::AfterPicture:
        return w.afterPicture;
    case PieceKind::NewOrientation:
        return w.newOrientation;
    }
    // Reached only for a kind value outside the cases above.
    return {};
}

std::string pieceDetail(const ExplainedPiece& explained, UiLanguage language)
{
    const Words& w = words(language);
    const PieceDetails& details = explained.details;
    std::string detail;
    // Only one kind of detail is shown, in this order; a profile held in a single chunk shows no
    // chunk count.
    if (details.exif) {
        detail = exifDetail(*details.exif, w);
    } else if (details.chunks > 1) {
        char text[64];
        std::snprintf(text, sizeof text, w.chunkOf, details.chunk, details.chunks);
        detail = text;
    } else if (explained.piece.kind == PieceKind::Extension && details.profileName && !details.profileName->empty()) {
        detail = std::string(w.iccProfile) + " " + quoted(*details.profileName, w);
    } else if (details.tail == TailKind::SecondJpegWithExif) {
        detail = w.secondJpegWithExif;
    } else if (details.tail == TailKind::SecondJpeg) {
        detail = w.secondJpeg;
    } else if (details.tail == TailKind::Unknown) {
        detail = w.unknown;
    }
    const char* hint = nullptr;
    switch (details.hint) {
    case OptionHint::KeepIcc:
        hint = w.keptWithKeepIcc;
        break;
    case OptionHint::KeepOrientation:
        hint = w.keptWithKeepOrientation;
        break;
    case OptionHint::RemoveTrailer:
        hint = w.removedWithRemoveTrailer;
        break;
    case OptionHint::None:
        break;
    }
    // The hint follows any detail after a semicolon, or stands alone.
    if (hint)
        detail += (detail.empty() ? "" : "; ") + std::string(hint);
    return detail;
}

std::string pieceLine(const ExplainedPiece& explained, UiLanguage language)
{
    const Words& w = words(language);
    std::string line = pieceName(explained, language) + " " + groupedNumber(explained.piece.size, language);
    // Stray, fill and to-the-end pieces already say bytes in their names, so their count gets no
    // unit.
    if (!countsWithoutUnit(explained.piece.kind))
        line += std::string(" ") + (explained.piece.size == 1 ? w.byte : w.bytes);
    if (const std::string detail = pieceDetail(explained, language); !detail.empty())
        line += " (" + detail + ")";
    // A negative offset marks a piece the copy gains; it is marked added whatever removed says,
    // and any other piece that does not leave is marked as staying. Worked: a removed APP1 Exif of
    // 1234 bytes in English reads APP1 Exif 1,234 bytes, then its detail in parentheses.
    if (explained.piece.offset < 0)
        line += std::string(" ") + w.added;
    else if (!explained.removed)
        line += std::string(" ") + w.stays;
    return line;
}

}  // namespace rizuvor
