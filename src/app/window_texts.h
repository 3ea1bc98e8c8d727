// The window's own captions and texts, in Russian; those the
// runs write are in the engine's texts.h. The window shows each through
// tr(), so that the English translation (translations/rizuvor_en.ts) takes
// over under an English locale.
#pragma once

#include <QString>
#include <QtGlobal>

#include <cerrno>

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
inline constexpr char kKeepOrientation[] = QT_TRANSLATE_NOOP("TfrmQX", "Сохранять ориентацию");
inline constexpr char kKeepOrientationHint[] =
    QT_TRANSLATE_NOOP("TfrmQX", "Снимок, повёрнутый по EXIF, сохраняет только тег ориентации");
inline constexpr char kKeepIcc[] = QT_TRANSLATE_NOOP("TfrmQX", "Сохранять цветовой профиль");
inline constexpr char kKeepIccHint[] =
    QT_TRANSLATE_NOOP("TfrmQX", "Без профиля ICC снимки в Display P3 или Adobe RGB теряют цвета");
inline constexpr char kKeepDates[] = QT_TRANSLATE_NOOP("TfrmQX", "Сохранять дату изменения");
inline constexpr char kKeepDatesHint[] =
    QT_TRANSLATE_NOOP("TfrmQX", "Очищенный файл сохраняет время изменения и доступа");
inline constexpr char kRemoveTrailer[] = QT_TRANSLATE_NOOP("TfrmQX", "Удалять данные после изображения");
inline constexpr char kRemoveTrailerHint[] = QT_TRANSLATE_NOOP("TfrmQX",
                                                               "Всё, что стоит в JPEG после конца изображения.\n"
                                                               "Там бывают нужные другим программам карты усиления HDR,\n"
                                                               "карты глубины, второй кадр MPO");
inline constexpr char kDetailed[] = QT_TRANSLATE_NOOP("TfrmQX", "подробно");
inline constexpr char kDetailedHint[] = QT_TRANSLATE_NOOP("TfrmQX",
                                                          "В отчёте под строкой каждого файла — части, которые он теряет:\n"
                                                          "вид, размер и что в них (для обеих обработок)");
inline constexpr char kFilesReceived[] = QT_TRANSLATE_NOOP("TfrmQX", " файлов полученно");
inline constexpr char kFilesDropped[] = QT_TRANSLATE_NOOP("TfrmQX", " файлов полученно (Drag&Drop)");

// What the window says when a run ends on an error. The engine's errors
// are in English for the command line; the window words them anew from
// their parts: what failed, on which file, and the system's reason.
struct ErrorAction {
    const char* engine;  // the engine's words
    QString shown;
};
inline const ErrorAction kErrorActions[] = {
    {"Cannot read", QStringLiteral("Не удалось прочитать")},
    {"Cannot write", QStringLiteral("Не удалось записать")},
    {"Cannot write the cleaned copy of", QStringLiteral("Не удалось записать очищенную копию")},
    {"Cannot write the folder of", QStringLiteral("Не удалось записать папку файла")},
    {"Cannot read the extended attributes of", QStringLiteral("Не удалось прочитать расширенные атрибуты")},
    {"Cannot get the size of", QStringLiteral("Не удалось узнать размер")},
    {"Cannot truncate", QStringLiteral("Не удалось укоротить")},
    {"Cannot copy into", QStringLiteral("Не удалось скопировать данные в")},
    {"Cannot close", QStringLiteral("Не удалось закрыть")},
    {"Cannot replace", QStringLiteral("Не удалось заменить")},
    {"Cannot open", QStringLiteral("Не удалось открыть")},
    {"Cannot read the attributes of", QStringLiteral("Не удалось прочитать атрибуты")},
    {"Cannot create", QStringLiteral("Не удалось создать")},
    {"Cannot lock the folder", QStringLiteral("Не удалось занять папку")},
    {"Unexpected end of file", QStringLiteral("Файл неожиданно закончился:")},
};

// The system's reasons, in the words of the Russian C library.
struct SystemReason {
    int errnum;
    QString shown;
};
inline const SystemReason kSystemReasons[] = {
    {EACCES, QStringLiteral("Отказано в доступе")},
    {EPERM, QStringLiteral("Операция не позволена")},
    {EROFS, QStringLiteral("Файловая система доступна только для чтения")},
    {ENOENT, QStringLiteral("Нет такого файла или каталога")},
    {ENOSPC, QStringLiteral("На устройстве не осталось свободного места")},
    {EDQUOT, QStringLiteral("Превышена дисковая квота")},
    {EIO, QStringLiteral("Ошибка ввода/вывода")},
    {EEXIST, QStringLiteral("Файл существует")},
    {EISDIR, QStringLiteral("Это каталог")},
    {ENOTDIR, QStringLiteral("Это не каталог")},
    {ENAMETOOLONG, QStringLiteral("Слишком длинное имя файла")},
    {ETXTBSY, QStringLiteral("Текстовый файл занят")},
    {EBUSY, QStringLiteral("Устройство или ресурс занято")},
    {ELOOP, QStringLiteral("Слишком много уровней символьных ссылок")},
    {EMFILE, QStringLiteral("Слишком много открытых файлов")},
    {EFBIG, QStringLiteral("Файл слишком велик")},
    {EINVAL, QStringLiteral("Недопустимый аргумент")},
    {ENOMEM, QStringLiteral("Невозможно выделить память")},
    {EAGAIN, QStringLiteral("Ресурс временно недоступен")},
    {ESTALE, QStringLiteral("Устаревший дескриптор файла")},
};
inline constexpr char kChangedWhileCleaned[] =
    QT_TRANSLATE_NOOP("RunErrors", "его изменила, переместила или удалила другая программа, пока он очищался");

// %1 what failed, %2 the file, %3 the reason.
inline constexpr char kFileError[] = QT_TRANSLATE_NOOP("RunErrors", "%1 «%2»: %3. Файл оставлен как был.");
inline constexpr char kFileErrorWithoutReason[] = QT_TRANSLATE_NOOP("RunErrors", "%1 «%2». Файл оставлен как был.");
// The temporary copy failed: %1 what failed, %2 the working folder, %3 the reason.
inline constexpr char kWorkingFolderError[] = QT_TRANSLATE_NOOP(
    "RunErrors", "%1 временную копию «$.tmp» в рабочей папке «%2»: %3. Выберите на странице «Дополнительно» папку, "
                 "в которую можно писать, и запустите обработку снова.");
// %1 the working folder, %2 the reason.
inline constexpr char kLockWorkingFolder[] = QT_TRANSLATE_NOOP(
    "RunErrors", "Не удалось занять рабочую папку «%1»: %2. Выберите на странице «Дополнительно» папку, в которую "
                 "можно писать, и запустите обработку снова.");
// %1 the working folder.
inline constexpr char kWorkingFolderGone[] = QT_TRANSLATE_NOOP(
    "RunErrors", "Рабочей папки «%1» больше нет. Выберите на странице «Дополнительно» папку, в которую можно писать, "
                 "и запустите обработку снова.");
// The settings file could not be written at a close: %1 the file.
inline constexpr char kSettingsNotWritten[] = QT_TRANSLATE_NOOP("RunErrors", "Не удалось записать настройки в файл «%1».");
// A folder opened in the directory chooser that cannot be entered: %1 the
// folder, %2 the reason.
inline constexpr char kCannotOpenFolder[] = QT_TRANSLATE_NOOP("RunErrors", "Не удалось открыть папку «%1»: %2.");
// An error the window has no words of its own for: %1 the engine's text.
inline constexpr char kOtherError[] = QT_TRANSLATE_NOOP("RunErrors", "Обработка прервана ошибкой: %1");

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
