// The runs' texts in English, taken from the engine's own functions and
// constants, so that a change there shows here.
#include "english_texts.h"

#include "summary.h"
#include "texts.h"

#include <gtest/gtest.h>

namespace rizuvor {
namespace {

// Pairs a Russian text from the engine with the English that englishText must return; name only
// labels the generated test.
struct TextCase {
    const char* name;
    std::string russian;
    std::string english;
};

class EnglishText : public testing::TestWithParam<TextCase> {};

TEST_P(EnglishText, Translates)
{
    // englishText works on whole strings, so each case feeds one complete text or line.
    EXPECT_EQ(englishText(GetParam().russian), GetParam().english);
}

// The KB part drops the fraction of bytes/1024: 5000 gives 4, 1023 gives 0, and -2048 gives -2. A
// label is translated only when a whole number alone follows it, so label+"x" and a bare
// "Удаленно: 5 байт" come back unchanged, as do unknown texts, report lines and the separator.
INSTANTIATE_TEST_SUITE_P(
    Texts, EnglishText,
    testing::Values(TextCase{"Idle", texts::kIdle, "Ready"},
                    TextCase{"FilesRunning", texts::kFilesRunning, "Cleaning files"},
                    TextCase{"FilesStopped", texts::kFilesStopped, "Cleaning files stopped"},
                    TextCase{"FilesDone", texts::kFilesDone, "Cleaning files finished"},
                    TextCase{"DirsRunning", texts::kDirsRunning, "Cleaning folders"},
                    TextCase{"DirsStopped", texts::kDirsStopped, "Cleaning folders stopped"},
                    TextCase{"DirsDone", texts::kDirsDone, "Cleaning folders finished"},
                    TextCase{"Open", texts::kOpen, "Open"},
                    TextCase{"Stop", texts::kStop, "Stop"},
                    TextCase{"FoundCaption", foundCaption(12), "Files found:12"},
                    TextCase{"CleanedCaption", cleanedCaption(0), "Files cleaned:0"},
                    TextCase{"FoundLabelAlone", texts::kFoundLabel, "Files found:"},
                    TextCase{"RemovedLine", removedLine(5000), "Removed: 5000 bytes - 4 KB"},
                    TextCase{"TotalLine", totalLine(1023), "Total size: 1023 bytes - 0 KB"},
                    TextCase{"NegativeTotal", totalLine(-2048), "Total size: -2048 bytes - -2 KB"},
                    // Report lines and the separator are the same in both languages.
                    TextCase{"DelLine", "Del: 40 - /a/Удаленно: 1 байт - 0 КБ", "Del: 40 - /a/Удаленно: 1 байт - 0 КБ"},
                    TextCase{"NoneLine", "none - /a/b.jpg", "none - /a/b.jpg"},
                    TextCase{"Separator", texts::kSeparator, texts::kSeparator},
                    // Only whole numbers after a label: anything else is not ours.
                    TextCase{"LabelWithText", std::string(texts::kFoundLabel) + "x", std::string(texts::kFoundLabel) + "x"},
                    TextCase{"HalfSummary", "Удаленно: 5 байт", "Удаленно: 5 байт"},
                    TextCase{"Unknown", "Что-то новое", "Что-то новое"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor
