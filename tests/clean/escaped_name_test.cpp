// A file name shown in a report line or a message never spans two lines.
#include "escaped_name.h"

#include <gtest/gtest.h>

namespace rizuvor::test {
namespace {

// One table row: name becomes the test's name, raw is what escapedName gets and shown is the exact
// text it must return.
struct NameCase {
    const char* name;
    std::string raw;
    std::string shown;
};

// Failing cases are printed by their label, not by raw bytes that could themselves break the test
// output's lines.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

using namespace std::string_literals;

// NulInsideTheText needs the s suffix, as a plain literal would end the string at the NUL; the
// last rows check that invalid or cut-off byte sequences and backslashes pass through unchanged.
const NameCase kCases[] = {
    {"PlainName", "/home/user/photo 1.jpg", "/home/user/photo 1.jpg"},
    {"Newline", "new\nline.jpg", "new\\nline.jpg"},
    {"CarriageReturnAndTab", "a\rb\tc.jpg", "a\\rb\\tc.jpg"},
    {"OtherControlsAndDelete", "\x01\x1b[31m\x7f.gif", "\\x01\\x1b[31m\\x7f.gif"},
    {"NulInsideTheText", "a\0b"s, "a\\x00b"},
    {"CyrillicStaysAsItIs", "фото.jpg", "фото.jpg"},
    {"NextLineControl", "a\xc2\x85" "b.jpg", "a\\u0085b.jpg"},
    {"LineAndParagraphSeparators", "a\xe2\x80\xa8" "b\xe2\x80\xa9" "c", "a\\u2028b\\u2029c"},
    {"NoBreakSpaceIsNoControl", "a\xc2\xa0" "b", "a\xc2\xa0" "b"},
    {"BytesThatAreNotUtf8StayAsTheyAre", "\xff\xfe latin1 \xe9.jpg", "\xff\xfe latin1 \xe9.jpg"},
    {"CutSequenceAtTheEnd", "a\xe2\x80", "a\xe2\x80"},
    {"BackslashStays", "C:\\pictures\\a.jpg", "C:\\pictures\\a.jpg"},
};

class EscapedName : public testing::TestWithParam<NameCase> {};

TEST_P(EscapedName, ShowsControlsEscaped)
{
    EXPECT_EQ(escapedName(GetParam().raw), GetParam().shown);
}

// The label becomes the test name, so each label must be unique and a valid gtest name.
INSTANTIATE_TEST_SUITE_P(Names, EscapedName, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor::test
