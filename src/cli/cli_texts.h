// The command line's help in the user's language: Russian, as the runs'
// texts are, unless the locale asks for English (kCliUsage).
#pragma once

#include "ui_language.h"

namespace rizuvor {

const char* cliUsage(UiLanguage language);

}  // namespace rizuvor
