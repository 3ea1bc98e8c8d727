/*
 * Builds the summary lines and status texts that close a run, using the texts in texts.h. Each
 * status is chosen by the run's kind and by how the run ended.
 */
#include "summary.h"

#include "texts.h"

namespace rizuvor {
namespace {

// The kilobyte figure comes from integer division by 1024. For example, 3000 bytes gives "3000
// байт - 2 КБ", and -1500 bytes gives -1 КБ.
std::string bytesAndKilobytes(const char* label, std::int64_t bytes)
{
    // Kilobytes truncated toward zero, as integer division does.
    return label + std::to_string(bytes) + " байт - " + std::to_string(bytes / 1024) + " КБ";
}

}  // namespace

std::string removedLine(std::int64_t removedTotal)
{
    return bytesAndKilobytes("Удаленно: ", removedTotal);
}

std::string totalLine(std::int64_t totalSize)
{
    return bytesAndKilobytes("Общий размер: ", totalSize);
}

std::string foundCaption(std::int64_t foundCount)
{
    // The label ends in a colon with no space, so 12 found files read "Обнаруженно файлов:12".
    return texts::kFoundLabel + std::to_string(foundCount);
}

std::string cleanedCaption(std::int64_t cleanedCount)
{
    return texts::kCleanedLabel + std::to_string(cleanedCount);
}

const char* runningText(RunKind kind)
{
    return kind == RunKind::FileList ? texts::kFilesRunning : texts::kDirsRunning;
}

const char* endedText(RunKind kind, RunEnd end)
{
    // Only Stopped picks the stopped text; Completed, Failed and NotStarted all get the done text.
    const bool stopped = end == RunEnd::Stopped;
    if (kind == RunKind::FileList)
        return stopped ? texts::kFilesStopped : texts::kFilesDone;
    return stopped ? texts::kDirsStopped : texts::kDirsDone;
}

}  // namespace rizuvor
