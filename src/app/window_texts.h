// The window's own captions and texts; those the runs write are in the
// engine's texts.h.
#pragma once

#include <QString>
#include <QStringList>

namespace window_texts {

inline const QString kCaption = QStringLiteral("Rizuvor");
inline const QString kPageMain = QStringLiteral("Обработка");
inline const QString kPageAddition = QStringLiteral("Дополнительно");
inline const QString kPageAbout = QStringLiteral("О программе");
inline const QString kStart = QStringLiteral("Старт");
inline const QString kExit = QStringLiteral("Выход");
inline const QString kToTrayHint = QStringLiteral("Свернуть в SysTray");
inline const QString kReport = QStringLiteral("Отчёт");
inline const QString kOnTop = QStringLiteral("Поверх окон");
inline const QString kDirGroup = QStringLiteral("Обработка дисков/каталогов");
inline const QString kImageTypes = QStringLiteral("Все типы (*.jpg;*.jpeg;*.gif)");
inline const QString kAllFiles = QStringLiteral("Все файлы (*.*)");
inline const QString kFilesReceived = QStringLiteral(" файлов полученно");
inline const QString kFilesDropped = QStringLiteral(" файлов полученно (Drag&Drop)");

// The open dialog's filter: all picture types, JPEG, GIF, every file.
inline const QStringList kOpenFilter = {
    QStringLiteral("Все типы файлов (*.jpg *.jpeg *.gif)"),
    QStringLiteral("*.jpg;*.jpeg (*.jpg *.jpeg)"),
    QStringLiteral("*.gif (*.gif)"),
    QStringLiteral("Все файлы (*)"),
};

// %1 the version, %2 the platform.
inline const QString kAboutText = QStringLiteral(
    "Rizuvor, версия %1 для %2\n"
    "\n"
    "Удаляет мусор из JPEG и GIF файлов\n"
    "Лицензия MIT\n"
    "\n"
    "Очистка: команда Rizuvor");
inline const QString kCredits = QStringLiteral("Окно на Qt 6 для Linux:\nкоманда Rizuvor");

}  // namespace window_texts
