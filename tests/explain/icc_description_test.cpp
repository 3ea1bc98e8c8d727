/*
 * Checks that iccDescription turns a profile's description tag into a name, using profiles from
 * profileV2 and profileV4. A version 2 profile gives its ASCII text. Version 4 prefers the enUS
 * record, or else the first, and yields UTF-8 without control characters. Long names are cut to
 * kLongestProfileName. The hostile cases each spoil one 32-bit field and expect no answer.
 */
#include "icc_description.h"
#include "metadata_fixtures.h"

#include <gtest/gtest.h>

namespace rizuvor::test {
namespace {

using namespace icc;

TEST(IccDescription, VersionTwoGivesItsAsciiName)
{
    EXPECT_EQ(iccDescription(profileV2("Display P3")), "Display P3");
}

TEST(IccDescription, VersionFourGivesTheEnglishName)
{
    EXPECT_EQ(iccDescription(profileV4({{"deDE", u"Bildschirm"}, {"enUS", u"Display P3"}})), "Display P3");
    EXPECT_EQ(iccDescription(profileV4({{"ruRU", u"Монитор"}, {"frFR", u"Écran"}})), "Монитор")
        << "no English: the first";
}

TEST(IccDescription, VersionFourTextIsUtf8WithoutControlCharacters)
{
    // U+0007 and U+2028 are dropped, while the rainbow emoji outside the BMP comes back as UTF-8.
    EXPECT_EQ(iccDescription(profileV4({{"enUS", u"A\u0007\u2028B \U0001F308"}})), "AB \U0001F308");
    // A lone high surrogate cannot be decoded and becomes U+FFFD, the replacement character.
    EXPECT_EQ(iccDescription(profileV4({{"enUS", u"half \xD800 pair"}})), "half \uFFFD pair");
}

TEST(IccDescription, AVeryLongNameIsCut)
{
    EXPECT_EQ(iccDescription(profileV2(std::string(1000, 'x')))->size(), kLongestProfileName);
}

struct HostileCase {
    const char* name;
    Bytes profile;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileProfile : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileProfile, AnswersNothing)
{
    EXPECT_FALSE(iccDescription(GetParam().profile));
}

// Takes the profile by value, so each case spoils its own copy and v2 and v4 stay intact.
Bytes spoiled(Bytes profile, std::size_t at, std::uint32_t value)
{
    put32(profile, at, value);
    return profile;
}

// HeaderOnly keeps the 128-byte ICC header and nothing after it. In version 4, the description
// tag's fields after kDescTagAt are: the record count at +8, the record size at +12, and the first
// record at +16, where +4 holds its length and +8 its offset.
std::vector<HostileCase> hostileCases()
{
    const Bytes v2 = profileV2("Display P3");
    const Bytes v4 = profileV4({{"enUS", u"Display P3"}});
    return {
        {"Empty", {}},
        {"HeaderOnly", Bytes(v2.begin(), v2.begin() + 128)},
        {"NoSignature", spoiled(v2, 36, 0x61637371)},
        {"TagCountInTheBillions", spoiled(v2, kTagCountAt, 0xFFFFFFF0)},
        {"DescPastTheEnd", spoiled(v2, kDescOffsetAt, 0xFFFFFF00)},
        {"DescSizeInTheBillions", spoiled(v2, kDescSizeAt, 0xFFFFFFFF)},
        {"AsciiCountPastTheTag", spoiled(v2, kDescTagAt + 8, 0x7FFFFFFF)},
        {"RecordCountInTheBillions", spoiled(v4, kDescTagAt + 8, 0x40000000)},
        {"RecordSizeZero", spoiled(v4, kDescTagAt + 12, 0)},
        {"StringPastTheTag", spoiled(v4, kDescTagAt + 16 + 8, 0xFFFFFFF0)},
        {"StringLengthInTheBillions", spoiled(v4, kDescTagAt + 16 + 4, 0xFFFFFFF0)},
        {"UnknownType", spoiled(v2, kDescTagAt, 0x74657874)},
    };
}

// Cases are named by their name field.
INSTANTIATE_TEST_SUITE_P(Icc, HostileProfile, testing::ValuesIn(hostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor::test
