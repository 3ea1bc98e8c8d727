#include "fixtures.h"
#include "pass_runner.h"

#include <gtest/gtest.h>

#include <optional>

namespace rizuvor::test {
namespace {

using namespace gif;

struct GifCase {
    const char* name;
    Bytes source;
    std::int64_t result;
    std::optional<Bytes> copy;  // none: unfinished, thrown away by the caller
    Bytes sourceAfter;          // the source as the pass leaves it
    bool failed = false;
};

// Test names carry the case's name; the value itself would be bytes.
void PrintTo(const GifCase& c, std::ostream* os)
{
    *os << c.name;
}

class GifPassCases : public testing::TestWithParam<GifCase> {};

TEST_P(GifPassCases, GivesTheResultTheCopyAndTheSource)
{
    const GifCase& c = GetParam();
    const PassRun run = runGifPass(c.source);
    EXPECT_EQ(run.outcome.result, c.result);
    EXPECT_EQ(run.outcome.failed, c.failed);
    if (c.copy) {
        EXPECT_EQ(run.copy, *c.copy);
    }
    // sourceAfter: where the pass has the source cut; the job cuts only a
    // file that its copy does not replace.
    EXPECT_EQ(run.source, run.outcome.replacesSource() ? c.source : c.sourceAfter);
}

// Nothing to drop: result 1, and no copy is written.
GifCase kept(const char* name, const Bytes& source)
{
    return {name, source, 1, Bytes{}, source};
}

// The source with junk spliced in after the header; the copy is without it.
GifCase dropped(const char* name, const Bytes& junk)
{
    const Bytes source = header() + junk + image() + trailer();
    return {name, source, static_cast<std::int64_t>(junk.size()), minimal(), source};
}

std::vector<GifCase> keptCases()
{
    return {
        kept("Gif89a", minimal()),
        kept("Gif87a", minimal("GIF87a")),
        kept("AnimatedWithLoopAndGraphicControl",
             header() + loopExtension() + graphicControl() + image() + graphicControl() + image() + trailer()),
        kept("CommentThatBeginsLikeTheLoopExtension",
             header() + extension(0xFE, ascii("NETSCAPE2.0 and more")) + image() + trailer()),
        kept("GraphicControlAndPlainText", header() + graphicControl() + extension(0x01, ascii("text")) + image() + trailer()),
        kept("EmptyPlainTextExtension", header() + Bytes{0x21, 0x01, 0x00} + image() + trailer()),
        kept("NoGlobalColorTable", header("GIF89a", 0x00) + image() + trailer()),
        kept("LargestGlobalColorTable", header("GIF89a", 0x87) + image() + trailer()),
        kept("LocalColorTables", header() + image(0x80) + image(0x87) + image(0x00) + trailer()),
        kept("StrayTerminators", header() + Bytes{0, 0} + image() + Bytes{0} + trailer()),
        kept("NoTrailer", header() + image()),
    };
}
INSTANTIATE_TEST_SUITE_P(Kept, GifPassCases, testing::ValuesIn(keptCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<GifCase> droppedCases()
{
    return {
        dropped("Comment", comment("hello")),
        dropped("CommentOfSeveralSubBlocks", extension(0xFE, Bytes(600, 'c'))),
        dropped("XmpApplicationExtension", extension(0xFF, ascii("XMP DataXMP") + Bytes(700, 'x'), 255)),
        dropped("IccApplicationExtension", extension(0xFF, ascii("ICCRGBG1012") + Bytes(300, 'i'), 100)),
        dropped("LabelsFAtoFD", extension(0xFA, ascii("a")) + extension(0xFB, ascii("b")) +
                                    extension(0xFC, ascii("c")) + extension(0xFD, ascii("d"))),
        dropped("EmptyComment", Bytes{0x21, 0xFE, 0x00}),
        dropped("ApplicationExtensionShorterThanItsIdentifier", extension(0xFF, ascii("ABC"))),
        {"ShortIdentifierAfterTheLoopExtension",
         header() + loopExtension() + extension(0xFF, ascii("ABC")) + image() + trailer(), 7,
         header() + loopExtension() + image() + trailer(),
         header() + loopExtension() + extension(0xFF, ascii("ABC")) + image() + trailer()},
        {"CommentsBetweenImages",
         header() + image() + comment("one") + image() + comment("two") + trailer(), 14,
         header() + image() + image() + trailer(),
         header() + image() + comment("one") + image() + comment("two") + trailer()},
    };
}
INSTANTIATE_TEST_SUITE_P(Dropped, GifPassCases, testing::ValuesIn(droppedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<GifCase> endingCases()
{
    const Bytes clean = minimal();
    const Bytes unknownFirst = header() + Bytes{0x99};
    return {
        {"BytesAfterTheTrailerCut", clean + ascii("junk"), 4, clean, clean},
        {"OneByteAfterTheTrailerCutYetOne", clean + Bytes{0}, 1, Bytes{}, clean},
        {"CommentAndTrailingBytes", header() + comment("hi") + image() + trailer() + ascii("xyz"), 6 + 3, clean,
         header() + comment("hi") + image() + trailer()},
        {"JunkWithoutABlockToTheEndCut", header() + image() + Bytes{0x99} + ascii("junk"),
         static_cast<std::int64_t>(5), header() + image(), header() + image() + Bytes{0x99}},
        {"UnrecognisedByteFirstAndLast", unknownFirst, 2, unknownFirst, unknownFirst},
        // The header reaches the copy with the byte after it, which the
        // block loop writes over: here it writes nothing.
        {"NothingButADroppedComment", header() + comment("hello"), 1 + 5 + 3, header() + Bytes{0x21},
         header() + comment("hello")},
        {"NoTrailerAfterAComment", header() + image() + comment("hello"), 1 + 5 + 3, header() + image(),
         header() + image() + comment("hello")},
    };
}
INSTANTIATE_TEST_SUITE_P(Endings, GifPassCases, testing::ValuesIn(endingCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A byte that begins no block is passed over, with what follows it up to
// the next block a decoder reads; the frames after it stay.
std::vector<GifCase> strayCases()
{
    const Bytes withComment = header() + comment("hi") + image();
    const Bytes twoImages = header() + image() + image() + trailer();
    Bytes impossibleCodeSize = image();
    impossibleCodeSize[10] = 0;
    Bytes codeSizeEleven = image();
    codeSizeEleven[10] = 11;
    const Bytes unknownExtension = extension(0x02, ascii("abc"));
    const Bytes runsPastTheEnd = header() + image() + ascii("x") + Bytes{0x21, 0xFE, 5, 'a', 'b'};
    const Bytes trailerInJunk = header() + image() + ascii("ab;cd");
    auto same = [](const char* name, const Bytes& source, std::int64_t result, const std::optional<Bytes>& copy) {
        return GifCase{name, source, result, copy, source};
    };
    return {
        same("LetterBetweenImages", withComment + ascii("x") + image() + trailer(), 6 + 1, twoImages),
        same("FFBetweenImages", withComment + Bytes{0xFF} + image() + trailer(), 6 + 1, twoImages),
        same("NewlineBetweenImages", withComment + ascii("\n") + image() + trailer(), 6 + 1, twoImages),
        same("StrayBytesAndZeroBeforeAGraphicControl",
             header() + image() + Bytes{'x', 'y', 0} + graphicControl() + image() + trailer(), 3,
             header() + image() + graphicControl() + image() + trailer()),
        // One byte out is not worth a copy: the file stays as it is.
        same("OneStrayByteOnly", header() + image() + ascii("x") + image() + trailer(), 1, std::nullopt),
        same("StrayBytesFirst", header() + Bytes{0x99, 0x98} + image() + trailer(), 2, minimal()),
        same("StrayBytesBeforeTheTrailer", header() + image() + ascii("xyz") + trailer(), 3, minimal()),
        // Decoders make no picture of these and read on after them.
        same("ImageOfAnImpossibleCodeSizePassedOver",
             header() + image() + ascii("x") + impossibleCodeSize + image() + trailer(),
             static_cast<std::int64_t>(1 + impossibleCodeSize.size()), twoImages),
        same("ExtensionOfAnUnknownLabelPassedOver",
             header() + image() + ascii("x") + unknownExtension + image() + trailer(),
             static_cast<std::int64_t>(1 + unknownExtension.size()), twoImages),
        same("ImageOfCodeSizeElevenKept", withComment + ascii("x") + codeSizeEleven + trailer(), 6 + 1,
             header() + image() + codeSizeEleven + trailer()),
        // A block that runs past the end would swallow the rest for a
        // decoder: junk to the end, cut from the stray byte on.
        {"BlockRunningPastTheEndAfterAStrayByte", runsPastTheEnd, 6, header() + image(),
         header() + image() + ascii("x")},
        // Random junk soon holds a 0x3B, taken for the trailer.
        {"TrailerInJunk", trailerInJunk, 4, header() + image() + trailer(), header() + image() + ascii("ab;")},
    };
}
INSTANTIATE_TEST_SUITE_P(StrayBytes, GifPassCases, testing::ValuesIn(strayCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<GifCase> failureCases()
{
    const Bytes screen = ascii("GIF89a") + Bytes{4, 0, 3, 0, 0x81, 0, 0};  // 12-byte colour table follows
    const Bytes shortTable = screen + Bytes{1, 2, 3};
    const Bytes inDescriptor = header() + Bytes{0x2C, 0, 0, 0};
    const Bytes full = header() + comment("abc") + image() + trailer();
    const Bytes inSubBlock(full.begin(), full.end() - 5);
    const Bytes inComment = header() + image() + Bytes{0x21, 0xFE, 10, 'a', 'b'};
    return {
        {"Empty", {}, 1, std::nullopt, {}, true},
        {"ShorterThanTheHeader", ascii("GIF89a") + Bytes{1, 0, 1, 0, 0}, 1, std::nullopt,
         ascii("GIF89a") + Bytes{1, 0, 1, 0, 0}, true},
        {"EndsInTheGlobalColorTable", shortTable, 1, std::nullopt, shortTable, true},
        {"EndsInADescriptor", inDescriptor, 1, std::nullopt, inDescriptor, true},
        {"EndsInASubBlockAfterAComment", inSubBlock, 1 + 3 + 3, std::nullopt, inSubBlock, true},
        {"EndsInADroppedComment", inComment, 1, std::nullopt, inComment, true},
    };
}
INSTANTIATE_TEST_SUITE_P(Failures, GifPassCases, testing::ValuesIn(failureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifPass, AnswersMinusOneForOtherSignatures)
{
    for (const Bytes& source : {ascii("GIF88a") + Bytes(20, 0), ascii("gif89a") + Bytes(20, 0),
                                Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16} + Bytes(20, 0)}) {
        const PassRun run = runGifPass(source);
        EXPECT_EQ(run.outcome.result, -1);
        EXPECT_TRUE(run.copy.empty());
        EXPECT_EQ(run.source, source);
    }
}

// The pass only reads; a replaced file is not cut, since its copy takes its
// place and a failed replacement must leave it whole.
TEST(GifPass, ReplacedSourceIsLeftUncut)
{
    const Bytes source = minimal() + ascii("junk");
    const PassRun run = runGifPass(source);
    EXPECT_EQ(run.outcome.result, 4);
    EXPECT_EQ(run.outcome.cutAt, static_cast<std::int64_t>(minimal().size()));
    EXPECT_EQ(run.copy, minimal());
    EXPECT_EQ(run.source, source);
}

TEST(GifPass, ReportsProgressAfterEveryBlockButTheTrailer)
{
    const Bytes source = header() + Bytes{0} + comment("c") + image() + trailer();
    const PassRun run = runGifPass(source);
    EXPECT_EQ(run.progress.maxima, std::vector<std::int64_t>{static_cast<std::int64_t>(source.size())});
    const std::int64_t afterZero = static_cast<std::int64_t>(header().size()) + 1;
    const std::int64_t afterComment = afterZero + static_cast<std::int64_t>(comment("c").size());
    const std::int64_t afterImage = afterComment + static_cast<std::int64_t>(image().size());
    EXPECT_EQ(run.progress.positions, (std::vector<std::int64_t>{afterZero, afterComment, afterImage}));
}

}  // namespace
}  // namespace rizuvor::test
