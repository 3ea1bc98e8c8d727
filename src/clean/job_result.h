// What the file cleaning job did to one file: the run adds it to its
// totals and reports it.
#pragma once

#include "file_pieces.h"
#include "file_system.h"

#include <cstdint>
#include <optional>
#include <string>

namespace rizuvor {

struct JobResult {
    std::int64_t PassResult = 0;  // -1: neither GIF nor JPEG
    bool IsJpeg = false;          // the JPEG pass ran
    FileAttributes SavedAttr;     // the file's, which the cleaned file keeps
    bool replaced = false;        // by its cleaned copy; in a dry run, would be
    std::int64_t size = 0;        // before cleaning
    bool readOnly = false;        // a dry run's file that a real run would skip
    // What the file loses, piece by piece: when the job was asked for it.
    std::optional<FileExplanation> explanation;
};

// Follows the path in a dry run's report line for a file that a real run
// would leave alone.
inline constexpr char kReadOnlyMark[] = " (read-only)";

// "Del: N - PATH", "none - PATH", or empty for a file that gets no line.
std::string reportLine(const JobResult& result, const std::string& path);

}  // namespace rizuvor
