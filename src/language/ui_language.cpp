/*
 * Picks the interface language from the first set locale variable, in the C library's order of
 * precedence.
 */
#include "ui_language.h"

#include <cstring>
#include <initializer_list>

namespace rizuvor {

UiLanguage uiLanguage(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty value counts as unset: "en_US.UTF-8" gives English, "C" Russian.
        if (value && *value)
            return std::strncmp(value, "en", 2) == 0 ? UiLanguage::English : UiLanguage::Russian;
    }
    return UiLanguage::Russian;
}

}  // namespace rizuvor
