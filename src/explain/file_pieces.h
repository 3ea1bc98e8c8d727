// What one file loses, piece by piece, for a user who asks: the pieces a
// pass left out, named from what they hold (read defensively), each marked
// with whether it leaves the file, and what stays behind a JPEG's picture.
#pragma once

#include "exif_contents.h"
#include "pass_outcome.h"
#include "piece_log.h"
#include "stream.h"
#include "strip_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rizuvor {

// What follows a JPEG's main picture.
enum class TailKind { None, SecondJpegWithExif, SecondJpeg, Unknown };

// The option that would keep a piece that goes, or take one that stays.
enum class OptionHint { None, KeepIcc, KeepOrientation, RemoveTrailer };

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
    OptionHint hint = OptionHint::None;
};

struct ExplainedPiece {
    Piece piece;
    PieceDetails details;
    bool removed = false;  // leaves the file (in a dry run: would); a piece the copy gains is not
};

enum class FileFormat { Jpeg, Gif, Other };

struct FileExplanation {
    FileFormat format = FileFormat::Other;
    std::vector<ExplainedPiece> pieces;
    // What the file loses: the sizes of the removed pieces less those of
    // the pieces the copy gains.
    std::int64_t bytesRemoved = 0;
};

// Keeps what a pass tells its piece log.
class PieceRecorder : public PieceLog {
public:
    void leftOut(const Piece& piece) override { pieces_.push_back(piece); }
    void followsPicture(const Piece& piece, bool leftOut) override { afterPicture_ = {piece, leftOut}; }
    void added(const Piece& piece) override { added_.push_back(piece); }
    void byteKept(std::int64_t offset) override { keptByte_ = offset; }

    struct AfterPicture {
        Piece piece;
        bool leftOut;
    };
    const std::vector<Piece>& pieces() const { return pieces_; }
    const std::optional<AfterPicture>& afterPicture() const { return afterPicture_; }
    const std::vector<Piece>& addedPieces() const { return added_; }
    const std::optional<std::int64_t>& keptByte() const { return keptByte_; }

private:
    std::vector<Piece> pieces_;
    std::optional<AfterPicture> afterPicture_;
    std::vector<Piece> added_;
    std::optional<std::int64_t> keptByte_;
};

// After the passes, before the source is cut or closed: reads what the
// pieces hold from the source. Every piece leaves the file when the copy
// replaces it (or would, in a dry run); otherwise only what a cut takes.
// options: those the passes ran with, for the hints of those that were off.
FileExplanation explainPieces(Stream& source, const PieceRecorder& recorded, const PassOutcome& outcome,
                              const StripOptions& options = {});

}  // namespace rizuvor
