// The window's own captions and texts; those the runs write are in the
// engine's texts.h.
#pragma once

#include <QString>
#include <QStringList>

#include <cerrno>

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
inline const QString kChangedWhileCleaned =
    QStringLiteral("его изменила, переместила или удалила другая программа, пока он очищался");

// %1 what failed, %2 the file, %3 the reason.
inline const QString kFileError = QStringLiteral("%1 «%2»: %3. Файл оставлен как был.");
inline const QString kFileErrorWithoutReason = QStringLiteral("%1 «%2». Файл оставлен как был.");
inline const QString kChooseAnotherFolder =
    QStringLiteral("Выберите на странице «Дополнительно» папку, в которую можно писать, и запустите обработку снова.");
// The temporary copy failed: %1 what failed, %2 the working folder, %3 the reason.
inline const QString kWorkingFolderError =
    QStringLiteral("%1 временную копию «$.tmp» в рабочей папке «%2»: %3. ") + kChooseAnotherFolder;
// %1 the working folder, %2 the reason.
inline const QString kLockWorkingFolder = QStringLiteral("Не удалось занять рабочую папку «%1»: %2. ") + kChooseAnotherFolder;
// %1 the working folder.
inline const QString kWorkingFolderGone = QStringLiteral("Рабочей папки «%1» больше нет. ") + kChooseAnotherFolder;
// The settings file could not be written at a close: %1 the file.
inline const QString kSettingsNotWritten = QStringLiteral("Не удалось записать настройки в файл «%1».");
// A folder opened in the directory chooser that cannot be entered: %1 the
// folder, %2 the reason.
inline const QString kCannotOpenFolder = QStringLiteral("Не удалось открыть папку «%1»: %2.");
// An error the window has no words of its own for: %1 the engine's text.
inline const QString kOtherError = QStringLiteral("Обработка прервана ошибкой: %1");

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
