/*
 * Translates the Russian texts the runs show into English. Whole texts are matched exactly in
 * kWholeTexts. Labelled numbers are matched in kLabels, where the part after the label must be
 * empty, an integer, or a byte-and-kilobyte amount that bytesAndKilobytes rewrites. Anything else
 * is returned unchanged.
 */
#include "english_texts.h"

#include "texts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace rizuvor {
namespace {

using Pair = std::pair<const char*, const char*>;

constexpr std::array kWholeTexts = {
    Pair{texts::kIdle, "Ready"},
    Pair{texts::kFilesRunning, "Cleaning files"},
    Pair{texts::kFilesStopped, "Cleaning files stopped"},
    Pair{texts::kFilesDone, "Cleaning files finished"},
    Pair{texts::kFilesFailed, "Cleaning files stopped by an error"},
    Pair{texts::kDirsRunning, "Cleaning folders"},
    Pair{texts::kDirsStopped, "Cleaning folders stopped"},
    Pair{texts::kDirsDone, "Cleaning folders finished"},
    Pair{texts::kDirsFailed, "Cleaning folders stopped by an error"},
    Pair{texts::kOpen, "Open"},
    Pair{texts::kStop, "Stop"},
};

// Labels followed by a number: the counter captions and the summary lines.
constexpr std::array kLabels = {
    Pair{texts::kFoundLabel, "Files found:"},
    Pair{texts::kCleanedLabel, "Files cleaned:"},
    Pair{"Удаленно: ", "Removed: "},
    Pair{"Общий размер: ", "Total size: "},
};

constexpr const char* kBytes = " байт - ";
constexpr const char* kKilobytes = " КБ";

// Accepts an optional leading minus followed by at least one digit; the empty string and a minus
// alone are not numbers.
bool isNumber(const std::string& text)
{
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > digits
           && std::all_of(text.begin() + digits, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "N байт - K КБ" as "N bytes - K KB"; the empty string for anything else.
std::string bytesAndKilobytes(const std::string& rest)
{
    // Worked: rest "2048 байт - 2 КБ" splits at kBytes into n "2048" and kilobytes "2 КБ". Its
    // ending must match kKilobytes exactly, which leaves k "2", and the result is "2048 bytes - 2
    // KB". Lengths are counted in bytes, as strlen gives them for the UTF-8 text.
    const std::size_t bytes = rest.find(kBytes);
    const std::string kilobytes = bytes == std::string::npos ? "" : rest.substr(bytes + std::strlen(kBytes));
    const std::size_t kb = kilobytes.size() >= std::strlen(kKilobytes)
                               ? kilobytes.size() - std::strlen(kKilobytes)
                               : std::string::npos;
    if (kb == std::string::npos || kilobytes.compare(kb, std::string::npos, kKilobytes) != 0)
        return {};
    const std::string n = rest.substr(0, bytes);
    const std::string k = kilobytes.substr(0, kb);
    return isNumber(n) && isNumber(k) ? n + " bytes - " + k + " KB" : std::string();
}

}  // namespace

std::string englishText(const std::string& text)
{
    for (const auto& [russian, english] : kWholeTexts)
        if (text == russian)
            return english;
    for (const auto& [russian, english] : kLabels) {
        const std::string label = russian;
        // Each label is matched as a prefix, and the first label whose rest is understood wins.
        if (text.compare(0, label.size(), label) != 0)
            continue;
        const std::string rest = text.substr(label.size());
        // The counters show their labels alone before the first run.
        if (rest.empty() || isNumber(rest))
            return english + rest;
        if (const std::string amount = bytesAndKilobytes(rest); !amount.empty())
            return english + amount;
    }
    // A text that neither table knows comes back unchanged.
    return text;
}

}  // namespace rizuvor
