/*
 * Sets the default locale and installs one translator for as long as the object lives;
 * windowSpeaksEnglish reads back which translation took effect.
 */
#include "window_language.h"

#include "window_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

WindowLanguage::WindowLanguage(rizuvor::UiLanguage language)
{
    if (language == rizuvor::UiLanguage::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        installed_ = translator_.load(QStringLiteral(":/i18n/rizuvor_en.qm"));
    } else {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        // Missing when qt6-translations-l10n is not installed: Qt's dialogs
        // then speak English.
        installed_ = translator_.load(QStringLiteral("qt_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    // A translator that failed to load is neither installed nor, through installed_, removed by
    // the destructor.
    if (installed_)
        QCoreApplication::installTranslator(&translator_);
}

WindowLanguage::~WindowLanguage()
{
    if (installed_)
        QCoreApplication::removeTranslator(&translator_);
}

bool windowSpeaksEnglish()
{
    // translate returns the source text unchanged unless an installed translation has an entry for
    // it in context TfrmQX, so any difference means the English translation is active.
    return QCoreApplication::translate("TfrmQX", window_texts::kLanguageName) !=
           QString::fromUtf8(window_texts::kLanguageName);
}
