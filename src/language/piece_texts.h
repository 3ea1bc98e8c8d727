// A piece a file loses, in a line of the user's language: what it is, its
// size and what it holds, e.g. "APP1 Exif 12,034 bytes (GPS position,
// camera "Canon EOS 5D", thumbnail)", "stray bytes 4"; a piece that stays in
// the file says so at the end.
#pragma once

#include "file_pieces.h"
#include "ui_language.h"

#include <string>

namespace rizuvor {

std::string pieceLine(const ExplainedPiece& piece, UiLanguage language);
// The parts of the line: what the piece is, and what it holds (empty when
// nothing is known of it).
std::string pieceName(const ExplainedPiece& piece, UiLanguage language);
std::string pieceDetail(const ExplainedPiece& piece, UiLanguage language);
// 12034 as "12,034" in English, "12 034" in Russian.
std::string groupedNumber(std::int64_t n, UiLanguage language);

}  // namespace rizuvor
