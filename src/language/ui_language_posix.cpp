/*
 * Hands the process's LC_ALL, LC_MESSAGES and LANG to uiLanguage.
 */
#include "ui_language.h"

#include <cstdlib>

namespace rizuvor {

UiLanguage uiLanguageFromEnvironment()
{
    return uiLanguage(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace rizuvor
