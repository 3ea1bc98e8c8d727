// The window's own captions and texts, in Russian; those the
// runs write are in the engine's texts.h. The window shows each through
// tr(), so that the English translation (translations/rizuvor_en.ts) takes
// over under an English locale.
#pragma once

#include <QString>
#include <QtGlobal>

namespace window_texts {

inline const QString kCaption = QStringLiteral("Rizuvor");
inline constexpr char kPageMain[] = QT_TRANSLATE_NOOP("TfrmQX", "Обработка");
inline constexpr char kPageAddition[] = QT_TRANSLATE_NOOP("TfrmQX", "Дополнительно");
inline constexpr char kPageAbout[] = QT_TRANSLATE_NOOP("TfrmQX", "О программе");
inline constexpr char kStart[] = QT_TRANSLATE_NOOP("TfrmQX", "Старт");
inline constexpr char kExit[] = QT_TRANSLATE_NOOP("TfrmQX", "Выход");
inline constexpr char kToTrayHint[] = QT_TRANSLATE_NOOP("TfrmQX", "Свернуть в SysTray");
inline constexpr char kReport[] = QT_TRANSLATE_NOOP("TfrmQX", "Отчёт");
inline constexpr char kOnTop[] = QT_TRANSLATE_NOOP("TfrmQX", "Поверх окон");
inline constexpr char kDirGroup[] = QT_TRANSLATE_NOOP("TfrmQX", "Обработка дисков/каталогов");
inline constexpr char kImageTypes[] = QT_TRANSLATE_NOOP("TfrmQX", "Все типы (*.jpg;*.jpeg;*.gif)");
inline constexpr char kAllFiles[] = QT_TRANSLATE_NOOP("TfrmQX", "Все файлы (*.*)");
inline constexpr char kSync[] = QT_TRANSLATE_NOOP("TfrmQX", "Надёжная запись на диск");
inline constexpr char kSyncHint[] = QT_TRANSLATE_NOOP("TfrmQX",
                                                      "Каждый очищенный файл записывается на диск до следующего:\n"
                                                      "при отключении питания файл остаётся прежним или очищенным (медленнее)");
inline constexpr char kFilesReceived[] = QT_TRANSLATE_NOOP("TfrmQX", " файлов полученно");
inline constexpr char kFilesDropped[] = QT_TRANSLATE_NOOP("TfrmQX", " файлов полученно (Drag&Drop)");

// The open dialog's filter: all picture types, JPEG, GIF, every file.
inline constexpr const char* kOpenFilter[] = {
    QT_TRANSLATE_NOOP("TfrmQX", "Все типы файлов (*.jpg *.jpeg *.gif)"),
    "*.jpg;*.jpeg (*.jpg *.jpeg)",
    "*.gif (*.gif)",
    QT_TRANSLATE_NOOP("TfrmQX", "Все файлы (*)"),
};

// %1 the version, %2 the platform.
inline constexpr char kAboutText[] = QT_TRANSLATE_NOOP("TfrmQX",
                                                       "Rizuvor, версия %1 для %2\n"
                                                       "\n"
                                                       "Удаляет мусор из JPEG и GIF файлов\n"
                                                       "Лицензия MIT\n"
                                                       "\n"
                                                       "Очистка: команда Rizuvor");
inline constexpr char kCredits[] = QT_TRANSLATE_NOOP("TfrmQX", "Окно на Qt 6 для Linux:\nкоманда Rizuvor");

// The name of the language the window speaks, as its translation gives it:
// the window tells by it whether to show the runs' texts in English.
inline constexpr char kLanguageName[] = QT_TRANSLATE_NOOP("TfrmQX", "Русский");

}  // namespace window_texts
