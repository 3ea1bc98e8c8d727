/*
 * Checks the JPEG pass case by case through runJpegPass: each JpegCase names a source, the result
 * the pass must give and the exact copy it must write, and every run must leave the source as it
 * was. The structure cases cover empty and foreign input, dropped APPn and comment segments, stray
 * and fill bytes, and sources that end early; the odd-length cases cover lengths of 0, 1 and
 * 0xFF00 upward and markers that stand without a length. The plain tests after them check
 * fill-byte counts, progress reports and when running out of data counts as a failure. A result
 * counts the bytes removed, and -1 marks a source that is no JPEG.
 */
#include "fixtures.h"
#include "pass_runner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rizuvor::test {
namespace {

using namespace jpeg;


// source up to and including its first SOS or EOI marker.
Bytes upToScan(const Bytes& source)
{
    // The search starts at 2 to pass over the SOI; for baseline() it stops at FF DA, so the copy
    // in NothingToRemoveStopsAtSos ends with the SOS marker itself.
    for (std::size_t i = 2; i + 1 < source.size(); ++i)
        if (source[i] == 0xFF && (source[i + 1] == 0xDA || source[i + 1] == 0xD9))
            return Bytes(source.begin(), source.begin() + static_cast<long>(i + 2));
    return source;
}

struct JpegCase {
    const char* name;
    Bytes source;
    std::int64_t result;
    // The exact bytes the pass must write, compared in full.
    Bytes copy;
};

// Test names carry the case's name; the value itself would be bytes.
void PrintTo(const JpegCase& c, std::ostream* os)
{
    *os << c.name;
}

class JpegPassCases : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegPassCases, GivesTheResultAndTheCopy)
{
    const JpegCase& c = GetParam();
    const PassRun run = runJpegPass(c.source);
    EXPECT_EQ(run.outcome.result, c.result);
    EXPECT_EQ(run.copy, c.copy);
    EXPECT_EQ(run.source, c.source) << "the JPEG pass never changes its source";
}

// 30 bytes: two marker bytes and a length field of 28 that counts itself, hence the result 30 when
// it is dropped.
const Bytes kApp1 = segmentOfLength(0xE1, 28);
const Bytes kWithApp1 = baselineWith(kApp1);
// Offset just past SOI and the JFIF segment, which is the first position the progress test expects
// for kWithApp1.
const std::size_t kAfterJfif = soi().size() + jfif().size();

// The junk goes into the baseline and must vanish entirely, leaving baseline() as the copy.
JpegCase stripped(const char* name, const Bytes& junk, std::int64_t result)
{
    return {name, baselineWith(junk), result, baseline()};
}

std::vector<JpegCase> structureCases()
{
    const Bytes base = baseline();
    const Bytes gif = ascii("GIF89a") + Bytes{1, 0, 1, 0, 0, 0, 0};
    // Worked counts: a dropped segmentOfLength(c, L) removes L + 2 bytes, so APP2 of 40 gives 42
    // and SeveralDropped gives 30 + 5 + 12; three 0xFF bytes before the DQT's own marker give
    // result 3, one for each surplus fill byte.
    return {
        {"Empty", {}, 0, {}},
        {"OneByte", {0xFF}, 0, {}},
        {"OnlySoi", soi(), 0, soi()},
        {"GifIsNoJpeg", gif, -1, soi()},
        {"EoiFirstIsNoJpeg", eoi() + base, -1, soi()},
        {"NothingToRemoveStopsAtSos", base, 1, upToScan(base)},
        {"App1Dropped", kWithApp1, 30, base},
        stripped("App2Dropped", segmentOfLength(0xE2, 40), 42),
        stripped("App13Dropped", segmentOfLength(0xED, 12), 14),
        stripped("App15Dropped", segmentOfLength(0xEF, 3), 5),
        stripped("CommentDropped", segment(0xFE, ascii("made by a camera")), 20),
        stripped("SeveralDropped", kApp1 + segment(0xFE, ascii("x")) + segmentOfLength(0xE2, 10), 30 + 5 + 12),
        {"App0OfSixteenKeptWhateverItHolds", baselineWith(segmentOfLength(0xE0, 16) + kApp1), 30,
         baselineWith(segmentOfLength(0xE0, 16))},
        {"App0OfTwentyDropped", soi() + segmentOfLength(0xE0, 20) + tables() + sosHeader() + scanData() + eoi(), 22,
         soi() + tables() + sosHeader() + scanData() + eoi()},
        stripped("StrayBytesBetweenSegments", {0x00, 0x01, 0x02}, 3),
        {"FourFillBytesBeforeDqt", baselineWith(Bytes{0xFF, 0xFF, 0xFF}), 3, base},
        {"OneFillByte", baselineWith({0xFF}), 1, base},
        {"TwoFillBytes", baselineWith({0xFF, 0xFF}), 2, base},
        {"BytesAfterEoiCopied", kWithApp1 + ascii("tail") + eoi() + ascii("more"), 30,
         base + ascii("tail") + eoi() + ascii("more")},
        {"EndsAfterSegmentGivesJunkCount", soi() + jfif() + segmentOfLength(0xE1, 4), 7, soi() + jfif()},
        // The code read last is lost: nothing is written for it.
        {"EoiAsLastBytesWithoutSos", soi() + jfif() + kApp1 + tables() + eoi(), 0, soi() + jfif() + tables()},
        {"SegmentRunsPastTheEnd", soi() + jfif() + kApp1 + Bytes{0xFF, 0xDB, 0x00, 0x40, 1, 2}, 0,
         soi() + jfif() + Bytes{0xFF, 0xDB, 0x00, 0x40, 1, 2}},
        {"MarkerCodeIsTheLastByte", soi() + jfif() + kApp1 + Bytes{0xFF, 0xDB}, 0, soi() + jfif() + Bytes{}},
        {"OnlyStrayBytesToTheEnd", soi() + jfif() + Bytes{1, 2, 3}, 0, soi() + jfif()},
    };
}
// Each instance takes its case's name, which must therefore be a valid test name.
INSTANTIATE_TEST_SUITE_P(Structure, JpegPassCases, testing::ValuesIn(structureCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<JpegCase> oddLengthCases()
{
    const Bytes base = baseline();
    // This is the APP0 length the pass drops, as against 16, which it keeps.
    const Bytes app0of20 = segmentOfLength(0xE0, 20);
    const Bytes rest = tables() + sosHeader() + scanData() + eoi();
    // Worked counts: APP2 of length 0xFFFF removes 0xFFFF + 2 = 0x10001 bytes; in
    // FF00BetweenSegments the four bytes after the lone FF 00 are stray and add 4 to APP1's 30.
    return {
        // A zero length: the four bytes vanish and count nothing.
        {"App1WithLengthZero", baselineWith(Bytes{0xFF, 0xE1, 0x00, 0x00} + kApp1), 30, base},
        // A copied marker with length 1 stays, its length bytes do not.
        {"DqtWithLengthOne", baselineWith(Bytes{0xFF, 0xDB, 0x00, 0x01} + kApp1), 30,
         baselineWith(Bytes{0xFF, 0xDB})},
        // Lengths of 0xFF00 and more are lengths like any other for markers
        // that have one: big Photoshop and ICC segments.
        stripped("App13OfLengthFFE2", segmentOfLength(0xED, 0xFFE2), 0xFFE4),
        stripped("App2OfLengthFFFF", segmentOfLength(0xE2, 0xFFFF), 0x10001),
        {"DqtOfLengthFF10Copied", baselineWith(segmentOfLength(0xDB, 0xFF10) + kApp1), 30,
         baselineWith(segmentOfLength(0xDB, 0xFF10))},
        // APP14 carries the colour transform: always kept.
        {"App14Kept", baselineWith(segment(0xEE, ascii("Adobe") + Bytes{0, 100, 0, 0, 0, 0, 2}) + kApp1), 30,
         baselineWith(segment(0xEE, ascii("Adobe") + Bytes{0, 100, 0, 0, 0, 0, 2}))},
        // A marker stands where the length of a marker without one should be.
        {"DoubledSoiBeforeApp1", soi() + soi() + kApp1 + tables() + sosHeader() + scanData() + eoi(), 4,
         soi() + soi() + kApp1 + tables() + sosHeader() + scanData() + eoi()},
        {"DoubledSoiBeforeJfif", soi() + soi() + jfif() + tables() + sosHeader() + scanData() + eoi(), 4,
         soi() + soi() + jfif() + tables() + sosHeader() + scanData() + eoi()},
        {"DoubledSoiBeforeApp0OfTwenty", soi() + soi() + app0of20 + tables() + sosHeader() + scanData() + eoi(), 26,
         soi() + soi() + tables() + sosHeader() + scanData() + eoi()},
        {"Rst0BeforeSos", soi() + jfif() + tables() + marker(0xD0) + sosHeader() + scanData() + eoi(), 4,
         soi() + jfif() + tables() + marker(0xD0) + sosHeader() + scanData() + eoi()},
        {"TemBeforeSos", soi() + jfif() + tables() + marker(0x01) + sosHeader() + scanData() + eoi(), 4,
         soi() + jfif() + tables() + marker(0x01) + sosHeader() + scanData() + eoi()},
        {"ReservedCodeBeforeApp1", baselineWith(marker(0x05) + kApp1), 4, baselineWith(marker(0x05) + kApp1)},
        // A marker defined without a length, followed by a byte other than
        // 0xFF, stands alone: the bytes behind it are stray, not a length.
        {"FF00BetweenSegments", baselineWith(Bytes{0xFF, 0x00, 0x00, 0x04, 0xAA, 0xBB} + kApp1), 4 + 30,
         baselineWith(Bytes{0xFF, 0x00})},
        {"Rst5AloneAfterSoi", soi() + marker(0xD5) + Bytes{0x00, 0x08} + jfif() + kApp1 + rest, 2 + 30,
         soi() + marker(0xD5) + jfif() + rest},
        {"TemAloneAfterApp0OfLengthOne",
         soi() + Bytes{0xFF, 0xE0, 0x00, 0x01} + marker(0x01) + Bytes{0x00, 0x08} + jfif() + kApp1 + rest, 2 + 30,
         soi() + marker(0x01) + jfif() + rest},
        {"SoiAloneTwice", soi() + soi() + Bytes{0x12} + kApp1 + rest, 1 + 30, soi() + soi() + rest},
    };
}
INSTANTIATE_TEST_SUITE_P(OddLengths, JpegPassCases, testing::ValuesIn(oddLengthCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegPass, FillBytesCountOnlyWhatIsRemoved)
{
    // One, two, three surplus fill bytes: results 1, 2, 3; only 3 gets past
    // the job's threshold, and its copy is whole.
    for (std::size_t n = 1; n <= 3; ++n) {
        // n surplus 0xFF bytes give result n and no failure.
        const PassRun run = runJpegPass(baselineWith(Bytes(n, 0xFF)));
        EXPECT_EQ(run.outcome.result, static_cast<std::int64_t>(n));
        EXPECT_FALSE(run.outcome.failed);
    }
    // Only the three-byte case's copy is compared, and it must be the full baseline.
    EXPECT_EQ(runJpegPass(baselineWith(Bytes(3, 0xFF))).copy, baseline());
}

TEST(JpegPass, ReportsProgressPerSegmentAndAtTheEnd)
{
    // The 1500 bytes come after EOI, so after the segments the reports run on through them to the
    // source's end.
    const Bytes source = kWithApp1 + Bytes(1500, 0x11);
    const PassRun run = runJpegPass(source);
    ASSERT_EQ(run.progress.maxima, std::vector<std::int64_t>{static_cast<std::int64_t>(source.size())});
    // After APP0, APP1, DQT, SOF0 and DHT; then after each chunk of the
    // rest, up to its end.
    const auto app1End = static_cast<std::int64_t>(kAfterJfif + kApp1.size());
    // 69, 19 and 33 are the sizes of the DQT, SOF0 and DHT segments that follow APP1 in the
    // baseline.
    const std::vector<std::int64_t> segments{static_cast<std::int64_t>(kAfterJfif), app1End, app1End + 69,
                                             app1End + 69 + 19, app1End + 69 + 19 + 33};
    const std::vector<std::int64_t>& positions = run.progress.positions;
    // There are more reports than segments, so at least one comes from the chunks after them.
    ASSERT_GT(positions.size(), segments.size());
    EXPECT_EQ(std::vector<std::int64_t>(positions.begin(), positions.begin() + 5), segments);
    // Positions never move back, and the last one equals the source size.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(positions.back(), static_cast<std::int64_t>(source.size()));
}

TEST(JpegPass, SetsTheMaximumEvenForOtherFormats)
{
    // Fifteen characters give the maximum 15; with -1 no segment is read, so no position is
    // reported.
    const PassRun run = runJpegPass(ascii("plain text file"));
    EXPECT_EQ(run.outcome.result, -1);
    EXPECT_EQ(run.progress.maxima, std::vector<std::int64_t>{15});
    EXPECT_TRUE(run.progress.positions.empty());
}

TEST(JpegPass, RunningOutOfDataIsAFailureOnlyInsideASegment)
{
    // SOI alone fails, as does an APP1 declaring length 0x40 with one byte behind it; an APP1 that
    // ends exactly and a whole file do not fail.
    EXPECT_TRUE(runJpegPass(soi()).outcome.failed);
    EXPECT_TRUE(runJpegPass(soi() + jfif() + Bytes{0xFF, 0xE1, 0x00, 0x40, 1}).outcome.failed);
    EXPECT_FALSE(runJpegPass(soi() + jfif() + segmentOfLength(0xE1, 4)).outcome.failed);
    EXPECT_FALSE(runJpegPass(kWithApp1).outcome.failed);
}

}  // namespace
}  // namespace rizuvor::test
