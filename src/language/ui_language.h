// Which language the user reads: Russian unless the locale
// asks for English.
#pragma once

namespace rizuvor {

enum class UiLanguage { Russian, English };

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides, as it does for the C library's messages: English when it begins
// with "en", Russian for anything else and when none is set. A null
// argument is one that is not set.
UiLanguage uiLanguage(const char* lcAll, const char* lcMessages, const char* lang);
// The same over this process's environment; on Windows, where none of the
// three is usually set, the user's display language decides when none is.
UiLanguage uiLanguageFromEnvironment();

}  // namespace rizuvor
