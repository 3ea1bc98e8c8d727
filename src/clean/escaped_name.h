// File names as report lines and messages show them: a name may hold any
// byte but "/" and NUL, and a newline in it would split its line in two,
// the second half looking like another file. Control characters are shown
// escaped, the same way wherever a name is shown.
#pragma once

#include <string>
#include <string_view>

namespace rizuvor {

// text with "\n", "\r" and "\t" for those characters, "\xHH" (two lower-case
// hex digits) for the other C0 controls and DEL, and "\uHHHH" for the C1
// controls U+0080..U+009F and the line and paragraph separators U+2028 and
// U+2029 in UTF-8. Everything else, bytes that are not UTF-8 and
// backslashes among them, stays as it is.
std::string escapedName(std::string_view text);

}  // namespace rizuvor
