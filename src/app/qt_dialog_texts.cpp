/*
 * Loads Qt's own "qtbase" translation for Russian (Russia) from Qt's translations folder and
 * installs it, returning false when either step fails.
 */
#include "qt_dialog_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtDialogTexts(QCoreApplication& app, QTranslator& translator)
{
    if (!translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&translator);
}
