// The application's error handler: the error's text in a message box
// captioned "Rizuvor" with the error icon and one OK button.
#pragma once

#include <QString>

class QWidget;

// text with a full stop at its end unless it has one.
QString withFullStop(const QString& text);
void showErrorBox(QWidget* parent, const QString& text);
