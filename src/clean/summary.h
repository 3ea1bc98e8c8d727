// The summary lines that close a run's report.
#pragma once

#include "run_view.h"

#include <cstdint>
#include <string>

namespace rizuvor {

std::string removedLine(std::int64_t removedTotal);  // "Удаленно: N байт - K КБ"
std::string totalLine(std::int64_t totalSize);       // "Общий размер: N байт - K КБ"
std::string foundCaption(std::int64_t foundCount);
std::string cleanedCaption(std::int64_t cleanedCount);
// The status line while a run goes on ("Идёт обработка файлов"), and after
// it ended: "... прервана" after a stop, "... завершенна" otherwise.
const char* runningText(RunKind kind);
const char* endedText(RunKind kind, RunEnd end);

}  // namespace rizuvor
