// What one file loses, piece by piece, for a user who asks: the pieces a
// pass left out, named from what they hold (read defensively), each marked
// with whether it leaves the file, and what stays behind a JPEG's picture.
#pragma once

#include "exif_contents.h"
#include "pass_outcome.h"
#include "piece_log.h"
#include "stream.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rizuvor {

// What follows a JPEG's main picture.
enum class TailKind { None, SecondJpegWithExif, SecondJpeg, Unknown };

struct PieceDetails {
    // What the piece calls itself at its start: an APPn segment's name up to
    // its NUL ("Exif", "ICC_PROFILE", "Photoshop 3.0"), a GIF application
    // extension's identifier and code ("XMP DataXMP"). Printable ASCII; empty
    // when there is none.
    std::string identifier;
    std::optional<ExifContents> exif;
    std::optional<std::string> profileName;  // of an ICC profile
    int chunk = 0;                           // of a JPEG's ICC profile: this one's number, 1 up
    int chunks = 0;                          // and how many the profile has
    TailKind tail = TailKind::None;
};

struct ExplainedPiece {
    Piece piece;
    PieceDetails details;
    bool removed = false;  // leaves the file (in a dry run: would)
};

enum class FileFormat { Jpeg, Gif, Other };

struct FileExplanation {
    FileFormat format = FileFormat::Other;
    std::vector<ExplainedPiece> pieces;
    std::int64_t bytesRemoved = 0;  // the sizes of the removed pieces added up
};

// Keeps what a pass tells its piece log.
class PieceRecorder : public PieceLog {
public:
    void leftOut(const Piece& piece) override { pieces_.push_back(piece); }
    void restCopiedFrom(std::int64_t offset) override { restFrom_ = offset; }
    void byteKept(std::int64_t offset) override { keptByte_ = offset; }

    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::optional<std::int64_t>& restFrom() const { return restFrom_; }
    const std::optional<std::int64_t>& keptByte() const { return keptByte_; }

private:
    std::vector<Piece> pieces_;
    std::optional<std::int64_t> restFrom_;
    std::optional<std::int64_t> keptByte_;
};

// After the passes, before the source is cut or closed: reads what the
// pieces hold from the source. Every piece leaves the file when the copy
// replaces it (or would, in a dry run); otherwise only what a cut takes.
FileExplanation explainPieces(Stream& source, const PieceRecorder& recorded, const PassOutcome& outcome);

}  // namespace rizuvor
