/*
 * Shows an error as a modal critical message box titled "Rizuvor", ending its text with a full
 * stop.
 */
#include "error_box.h"

#include <QMessageBox>

QString withFullStop(const QString& text)
{
    // e.g. "Cannot open" becomes "Cannot open."; empty text becomes ".".
    return text.endsWith('.') ? text : text + '.';
}

void showErrorBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Rizuvor"), withFullStop(text), QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("errorBox"));
    box.exec();
}
