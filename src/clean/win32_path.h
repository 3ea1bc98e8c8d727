// Windows speaks UTF-16; the engine speaks UTF-8. Paths cross between them
// here, and reach the system in the \\?\ form, which knows no 260-character
// limit.
#pragma once

#include <string>

namespace rizuvor {

std::wstring widened(const std::string& utf8);
std::string narrowed(const std::wstring& utf16);

// The absolute \\?\ form of a path as given: relative to the working
// directory, with drive letter or as a UNC path (\\server\share\...),
// with / or \ between its parts.
std::wstring systemPath(const std::string& path);

}  // namespace rizuvor
