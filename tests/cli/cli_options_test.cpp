/*
 * Unit tests of parseCliOptions, which takes the argument list without the program name plus an
 * error string to fill, and returns an optional CliOptions that is empty on a usage error. Options
 * and operands may mix in any order until "--", after which every word is an operand.
 */
#include "cli_options.h"

#include <gtest/gtest.h>

namespace rizuvor {
namespace {

TEST(CliOptions, ReadsOptionsAndOperandsInAnyOrder)
{
    std::string error;
    // A lone "-" is kept as an ordinary operand, not read as an option.
    const auto options = parseCliOptions({"a.jpg", "--report", "--dry-run", "-", "b.gif"}, error);
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->report);
    EXPECT_TRUE(options->dryRun);
    EXPECT_FALSE(options->allFiles);
    EXPECT_EQ(options->operands, (std::vector<std::string>{"a.jpg", "-", "b.gif"}));
}

// Each keep option sets its own flag and no other.
TEST(CliOptions, KeepOptionsAreOffUnlessGiven)
{
    // Member pointers let one loop check every flag against the option given, so four options make
    // sixteen checks.
    const std::vector<std::pair<std::string, bool CliOptions::*>> flags = {
        {"--keep-orientation", &CliOptions::keepOrientation},
        {"--keep-icc", &CliOptions::keepIcc},
        {"--keep-dates", &CliOptions::keepDates},
        {"--remove-trailer", &CliOptions::removeTrailer},
    };
    for (const auto& [given, _] : flags) {
        std::string error;
        const auto options = parseCliOptions({given, "a.jpg"}, error);
        ASSERT_TRUE(options) << error;
        for (const auto& [name, flag] : flags)
            EXPECT_EQ(options.value().*flag, name == given) << given << " set " << name;
    }
}

TEST(CliOptions, DoubleDashEndsTheOptions)
{
    std::string error;
    const auto options = parseCliOptions({"--", "--report", "-x.jpg"}, error);
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->report);
    EXPECT_EQ(options->operands, (std::vector<std::string>{"--report", "-x.jpg"}));
}

TEST(CliOptions, RejectsUnknownOptionsAndNoOperands)
{
    // A misspelt long option, an unknown short one, an empty list and an option with no operand
    // each fail and must leave a message.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--reprot", "a.jpg"}, {"-r", "a.jpg"}, {}, {"--report"}}) {
        std::string error;
        EXPECT_FALSE(parseCliOptions(args, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(CliOptions, HelpAndVersionNeedNothingElse)
{
    std::string error;
    // Unlike the other options, --help and --version parse with no operand at all.
    const auto help = parseCliOptions({"--help"}, error);
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->help);
    const auto version = parseCliOptions({"--version"}, error);
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->version);
    EXPECT_FALSE(version->help);
}

}  // namespace
}  // namespace rizuvor
