/*
 * Checks how uiLanguage picks the interface language from LC_ALL, LC_MESSAGES and LANG, given in
 * that order as C strings. The first variable that is set and not empty decides alone: English
 * when it names English ("en", "en_US…", "en_GB…"), Russian for anything else such as "C" or
 * German. With none set the answer is Russian.
 */
#include "ui_language.h"

#include <gtest/gtest.h>

namespace rizuvor {
namespace {

// A null pointer stands for an unset variable; "" stands for one that is set but empty, which
// counts as unset.
struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    UiLanguage expected;
};

class UiLanguageFromLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(UiLanguageFromLocale, FirstSetVariableDecides)
{
    const LocaleCase& c = GetParam();
    EXPECT_EQ(uiLanguage(c.lcAll, c.lcMessages, c.lang), c.expected);
}

// Precedence cases: LC_ALL "ru_RU" beats LANG "en_US", and LC_MESSAGES "en_GB" beats LANG "ru_RU".
INSTANTIATE_TEST_SUITE_P(
    Locales, UiLanguageFromLocale,
    testing::Values(LocaleCase{"NothingSet", nullptr, nullptr, nullptr, UiLanguage::Russian},
                    LocaleCase{"EnglishLang", nullptr, nullptr, "en_US.UTF-8", UiLanguage::English},
                    LocaleCase{"BritishMessages", nullptr, "en_GB.UTF-8", "ru_RU.UTF-8", UiLanguage::English},
                    LocaleCase{"RussianLang", nullptr, nullptr, "ru_RU.UTF-8", UiLanguage::Russian},
                    LocaleCase{"CLocale", nullptr, nullptr, "C.UTF-8", UiLanguage::Russian},
                    LocaleCase{"OtherLanguage", nullptr, nullptr, "de_DE.UTF-8", UiLanguage::Russian},
                    LocaleCase{"LcAllOverEnglishLang", "ru_RU.UTF-8", nullptr, "en_US.UTF-8", UiLanguage::Russian},
                    LocaleCase{"EmptyLcAllIsNotSet", "", nullptr, "en_US.UTF-8", UiLanguage::English},
                    LocaleCase{"EnglishLcAll", "en", "ru_RU.UTF-8", "ru_RU.UTF-8", UiLanguage::English}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor
