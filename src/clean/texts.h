// The texts the runs show, in one place.
#pragma once

namespace rizuvor::texts {

inline constexpr char kIdle[] = "Ждёмс";
// The running, stopped and done texts come in pairs, one for the file list and one for the
// directory walk; runningText and endedText pick one by RunKind.
inline constexpr char kFilesRunning[] = "Идёт обработка файлов";
inline constexpr char kFilesStopped[] = "Обработка файлов прервана";
inline constexpr char kFilesDone[] = "Обработка файлов завершенна";
inline constexpr char kFilesFailed[] = "Обработка файлов прервана ошибкой";
inline constexpr char kDirsRunning[] = "Идёт обработка каталогов";
inline constexpr char kDirsStopped[] = "Обработка каталогов прервана";
inline constexpr char kDirsDone[] = "Обработка каталогов завершенна";
inline constexpr char kDirsFailed[] = "Обработка каталогов прервана ошибкой";
inline constexpr char kOpen[] = "Открыть";
inline constexpr char kStop[] = "Остановить";
// These two labels end without a space, because foundCaption and cleanedCaption append the count
// right after the colon.
inline constexpr char kFoundLabel[] = "Обнаруженно файлов:";
inline constexpr char kCleanedLabel[] = "Обработано файлов:";
inline constexpr char kSeparator[] = "---------";

}  // namespace rizuvor::texts
