// The texts the runs show (texts.h, summary.h), in English: one table for
// the window and the command line.
#pragma once

#include <string>

namespace rizuvor {

// A status text, a caption, a counter caption or a summary line in English;
// report lines ("Del: ", "none - "), the separator and any text the table
// does not know come back as they are.
std::string englishText(const std::string& text);

}  // namespace rizuvor
