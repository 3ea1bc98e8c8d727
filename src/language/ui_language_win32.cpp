/*
 * Decides the language from the locale variables, or from the Windows display language when none
 * is set.
 */
#include "ui_language.h"

#include <cstdlib>
#include <initializer_list>
#include <windows.h>

namespace rizuvor {

UiLanguage uiLanguageFromEnvironment()
{
    const char* lcAll = std::getenv("LC_ALL");
    const char* lcMessages = std::getenv("LC_MESSAGES");
    const char* lang = std::getenv("LANG");
    // One set, non-empty value hands all three to uiLanguage, keeping its order.
    for (const char* value : {lcAll, lcMessages, lang})
        if (value && *value)
            return uiLanguage(lcAll, lcMessages, lang);
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_ENGLISH ? UiLanguage::English : UiLanguage::Russian;
}

}  // namespace rizuvor
