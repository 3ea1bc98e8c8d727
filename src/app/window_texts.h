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
inline const QString kSync = QStringLiteral("Надёжная запись на диск");
inline const QString kSyncHint = QStringLiteral(
    "Каждый очищенный файл записывается на диск до следующего:\n"
    "при отключении питания файл остаётся прежним или очищенным (медленнее)");
inline const QString kFilesReceived = QStringLiteral(" файлов полученно");
inline const QString kFilesDropped = QStringLiteral(" файлов полученно (Drag&Drop)");

// The open dialog's filter: all picture types, JPEG, GIF, every file.
inline const QStringList kOpenFilter = {
    QStringLiteral("Все типы файлов (*.jpg *.jpeg *.gif)"),
    QStringLiteral("*.jpg;*.jpeg (*.jpg *.jpeg)"),
    QStringLiteral("*.gif (*.gif)"),
    QStringLiteral("Все файлы (*)"),
};

inline const QString kAboutText = QStringLiteral(
    "Rizuvor, версия 0.43 для WIN 95/98/NT\n"
    "\n"
    "Удаляет мусор из JPEG и GIF файлов\n"
    "\n"
    "\n"
    "Очистка: команда Rizuvor");
inline const QString kMailUbo = QStringLiteral("rizuvor@example.org");
inline const QString kUrlUbo = QStringLiteral("https://example.org/rizuvor");
inline const QString kCredits = QStringLiteral("Окно на Qt 6 для Linux:\nкоманда Rizuvor");
inline const QString kMailIxa = QStringLiteral("qt@example.org");
inline const QString kUrlIxa = QStringLiteral("https://example.org/rizuvor/qt");

}  // namespace window_texts
