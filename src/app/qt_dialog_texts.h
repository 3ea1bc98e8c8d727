// The texts Qt itself draws in the window's dialogs and boxes (the open
// dialog, the buttons of the error box) in the window's language.
#pragma once

class QCoreApplication;
class QTranslator;

// Loads Qt's own Russian texts into translator and installs it in app;
// answers whether they were found. Without them Qt's texts stay English.
bool installQtDialogTexts(QCoreApplication& app, QTranslator& translator);
