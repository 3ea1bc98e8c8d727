// A file's result as one line of JSON, for scripts: the path, the format,
// whether the file was (or in a dry run would be) replaced, the bytes that
// leave it, and its pieces. Names are English whatever the locale.
// Strings are JSON strings of UTF-8: control characters as \uXXXX escapes;
// a byte that is not part of valid UTF-8 (a file name may hold any) becomes
// U+FFFD, and the object then says "path_not_utf8": true.
#pragma once

#include "job_result.h"

#include <string>
#include <string_view>

namespace rizuvor {

std::string jsonLine(const std::string& path, const JobResult& result, bool dryRun);
// text as a JSON string with its quotes; lossy is set when a byte had to
// be replaced.
std::string jsonString(std::string_view text, bool& lossy);

}  // namespace rizuvor
