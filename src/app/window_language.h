// The translations the window speaks with, installed for as long as the
// object lives: under an English locale its own English one; otherwise Qt's
// Russian, so that the open dialog and Qt's other dialogs speak Russian as
// the window does.
#pragma once

#include "ui_language.h"

#include <QTranslator>

// The window speaks English: its English translation is installed.
bool windowSpeaksEnglish();

class WindowLanguage {
public:
    explicit WindowLanguage(rizuvor::UiLanguage language);
    ~WindowLanguage();
    WindowLanguage(const WindowLanguage&) = delete;
    WindowLanguage& operator=(const WindowLanguage&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};
