// What the options keep of what the passes take out, and the picture's end
// that --remove-trailer cuts at: byte for byte, on small fixtures.
#include "exif_orientation.h"
#include "fixtures.h"
#include "pass_runner.h"

#include <gtest/gtest.h>

namespace rizuvor::test {
namespace {

using namespace jpeg;

// The part of a baseline picture after its metadata segments: tables, the scan and EOI; cases put
// the segments under test in front of it.
const Bytes kRest = tables() + sosHeader() + scanData() + eoi();

// Drops the marker and the two length bytes of a whole APP1 segment, leaving the payload
// readOrientation takes, whose TIFF header starts six bytes in.
Bytes tiffOf(const Bytes& app1)
{
    return Bytes(app1.begin() + 4, app1.end());
}

// --- reading the orientation -------------------------------------------------

struct ExifCase {
    const char* name;
    Bytes payload;
    // Empty when readOrientation must give nothing for this payload.
    std::optional<std::uint16_t> orientation;
};

// Lets gtest print a case by its name in failure messages instead of by its bytes.
void PrintTo(const ExifCase& c, std::ostream* os)
{
    *os << c.name;
}

// payload with the 4 bytes at offset (counted from the TIFF header) set to value.
Bytes patched32(Bytes payload, std::size_t offset, std::uint32_t value, bool big)
{
    // Most significant byte first when big, so 0x01020304 becomes 01 02 03 04, else 04 03 02 01;
    // the 6 passes over the bytes in front of the TIFF header.
    for (int i = 0; i < 4; ++i)
        payload[6 + offset + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (big ? 24 - 8 * i : 8 * i));
    return payload;
}

// The same for two bytes: 0x0102 becomes 01 02 when big, else 02 01.
Bytes patched16(Bytes payload, std::size_t offset, std::uint16_t value, bool big)
{
    payload[6 + offset] = static_cast<std::uint8_t>(big ? value >> 8 : value);
    payload[6 + offset + 1] = static_cast<std::uint8_t>(big ? value : value >> 8);
    return payload;
}

// In exifPayload with an orientation, IFD0 holds 4 entries from offset 10;
// the Orientation entry is the third, at 34; the next-IFD offset at 58.
constexpr std::size_t kOrientationEntry = 10 + 2 * 12;
constexpr std::size_t kNextIfd = 10 + 4 * 12;

// Each case breaks one field of a sound payload: the byte order at TIFF offset 0, the magic at 2,
// the IFD0 offset at 4, the entry count at 8, and in the Orientation entry its type at +2, count
// at +4 and value at +8.
std::vector<ExifCase> exifCases()
{
    // Sound payloads holding orientation 6 in each byte order, the bases the broken cases are
    // patched from.
    const Bytes be = exifPayload(true, 6);
    const Bytes le = exifPayload(false, 6);
    // Nothing is expected when the identifier differs, the byte order or magic is broken, IFD0
    // lies past the end or at offset 2 inside the 8-byte header, the entries or the next-IFD
    // offset run past the end, or the entry has a huge count, type 4, or value 0 or 9.
    return {
        {"BigEndian", be, 6},
        {"LittleEndian", le, 6},
        {"Upright", exifPayload(true, 1), 1},
        {"NoOrientation", exifPayload(false, std::nullopt), std::nullopt},
        {"NotExif", ascii("http://ns.adobe.com/xap/1.0/") + Bytes{0, 'M', 'M', 0, 42, 0, 0, 0, 8}, std::nullopt},
        {"NoByteOrder", patched16(be, 0, 0x4141, true), std::nullopt},
        {"NoMagic", patched16(be, 2, 43, true), std::nullopt},
        {"Ifd0PastTheEnd", patched32(be, 4, 0xFFFFFFF0, true), std::nullopt},
        {"Ifd0InTheHeader", patched32(le, 4, 2, false), std::nullopt},
        {"EntryCountPastTheEnd", patched16(le, 8, 0xFFFF, false), std::nullopt},
        {"CutInsideIfd0", Bytes(be.begin(), be.begin() + 6 + kNextIfd), std::nullopt},
        {"CountInTheBillions", patched32(be, kOrientationEntry + 4, 0xFFFFFFFF, true), std::nullopt},
        {"LongInsteadOfShort", patched16(le, kOrientationEntry + 2, 4, false), std::nullopt},
        {"ValueOutOfRange", patched16(be, kOrientationEntry + 8, 9, true), std::nullopt},
        {"ValueZero", patched16(le, kOrientationEntry + 8, 0, false), std::nullopt},
        // Only IFD0 is read: a chain of IFDs that loops back to it is never followed.
        {"IfdChainLoops", patched32(be, kNextIfd, 8, true), 6},
        {"Empty", {}, std::nullopt},
    };
}

class ExifCases : public testing::TestWithParam<ExifCase> {};

TEST_P(ExifCases, GiveTheOrientationOnlyWhenSound)
{
    // The presence check is an ASSERT so that *found is read only when both sides hold a value.
    const auto found = readOrientation(GetParam().payload);
    ASSERT_EQ(found.has_value(), GetParam().orientation.has_value());
    if (found) {
        EXPECT_EQ(found->value, *GetParam().orientation);
    }
}

// Each instance is reported under its case name.
INSTANTIATE_TEST_SUITE_P(Exif, ExifCases, testing::ValuesIn(exifCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// For both byte orders the built segment must match the fixture byte for byte and read back with
// the value and the byte order it was made with.
TEST(OrientationSegment, IsTheSmallestExifThatHoldsTheValueInItsByteOrder)
{
    for (const bool big : {true, false}) {
        const OrientationSegment made = orientationSegment({6, big});
        EXPECT_EQ(Bytes(made.begin(), made.end()), orientationOnly(big, 6));
        const auto back = readOrientation(tiffOf(Bytes(made.begin(), made.end())));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->value, 6);
        EXPECT_EQ(back->bigEndian, big);
    }
}

// --- the JPEG pass with options ----------------------------------------------

struct OptionCase {
    const char* name;
    StripOptions options;
    Bytes source;
    // The expected copy; the pass must report the source size minus this size as the bytes it
    // took.
    Bytes copy;
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each designated initializer sets one flag and leaves the others at their defaults; kAll sets all
// three.
constexpr StripOptions kOrientation{.keepOrientation = true};
constexpr StripOptions kIcc{.keepIcc = true};
constexpr StripOptions kTrailer{.removeTrailer = true};
constexpr StripOptions kAll{.keepOrientation = true, .keepIcc = true, .removeTrailer = true};

Bytes profile()
{
    // Byte i is i * 7 mod 256, so i = 73 gives 511, low byte 0xFF: the ICC data carries 0xFF bytes
    // that are not markers.
    Bytes bytes(300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);  // 0xFF among them
    return bytes;
}

// A progressive picture: two scans with a table between them.
Bytes progressiveScans()
{
    // Fill bytes and an RST3 marker sit in the second scan, so the cut must pass a table and a
    // second SOS and stop only at the final EOI.
    return sosHeader() + scanData() + segmentOfLength(0xC4, 20) + sosHeader() + Bytes{0xFF, 0xFF, 0xD3, 1, 2} +
           eoi();
}

std::vector<OptionCase> jpegCases()
{
    // Exif segments with orientation 6 big-endian and 8 little-endian.
    const Bytes exifBe6 = exifSegment(true, 6);
    const Bytes exifLe8 = exifSegment(false, 8);
    const Bytes icc = iccChunks(profile(), 120);  // three chunks
    // A whole second JPEG with its own Exif, appended after the first EOI, for --remove-trailer to
    // cut entirely.
    const Bytes secondPicture = soi() + exifSegment(true, 3) + kRest;
    // IFD0 behind 3,000 bytes that follow the TIFF header: past the first
    // part of the block the pass looks at.
    Bytes farIfd0 = exifPayload(false, 8);
    // The zeros go right after the 8-byte TIFF header, and the IFD0 offset at TIFF offset 4 moves
    // by as much, to 3008 little-endian.
    farIfd0.insert(farIfd0.begin() + 6 + 8, 3000, 0);
    farIfd0 = patched32(farIfd0, 4, 8 + 3000, false);
    // The copies put the orientation segment right after SOI, or after JFIF wherever JFIF stood,
    // and before tables or APP14; value 1, an unreadable Exif or one behind stray bytes adds
    // nothing, and the Exif is dropped all the same.
    return {
        {"OrientationAfterJfif", kOrientation, baselineWith(exifBe6), baselineWith(orientationOnly(true, 6))},
        {"OrientationRightAfterSoi", kOrientation, soi() + exifLe8 + kRest, soi() + orientationOnly(false, 8) + kRest},
        {"OrientationAfterAJfifThatFollowsTheExif", kOrientation, soi() + exifLe8 + jfif() + kRest,
         soi() + jfif() + orientationOnly(false, 8) + kRest},
        {"OrientationInFrontOfTablesBeforeTheExif", kOrientation, soi() + jfif() + tables() + exifBe6 +
         sosHeader() + scanData() + eoi(), soi() + jfif() + orientationOnly(true, 6) + kRest},
        {"OrientationInFrontOfAdobe", kOrientation, soi() + segmentOfLength(0xEE, 14) + exifBe6 + kRest,
         soi() + orientationOnly(true, 6) + segmentOfLength(0xEE, 14) + kRest},
        {"OnlyTheFirstExifCounts", kOrientation, baselineWith(exifBe6 + exifSegment(true, 3)),
         baselineWith(orientationOnly(true, 6))},
        {"OrientationFarIntoTheExif", kOrientation, baselineWith(segment(0xE1, farIfd0)),
         baselineWith(orientationOnly(false, 8))},
        {"UprightAddsNothing", kOrientation, baselineWith(exifSegment(true, 1)), baseline()},
        {"HostileExifAddsNothing", kOrientation, baselineWith(segment(0xE1, patched32(exifPayload(true, 6), 4,
                                                                                         0x7FFFFFFF, true))),
         baseline()},
        {"ExifAfterStrayBytesAddsNothing", kOrientation, baselineWith(Bytes{1, 2} + exifBe6), baseline()},
        {"IccChunksKeptMpfDropped", kIcc, baselineWith(mpfSegment() + icc + segmentOfLength(0xE2, 30)),
         baselineWith(icc)},
        {"IccWithoutTheOptionDropped", {}, baselineWith(icc), baseline()},
        {"ShortApp2Dropped", kIcc, baselineWith(segment(0xE2, ascii("ICC_PRO"))), baseline()},
        {"TrailerRemoved", kTrailer, baselineWith(exifBe6) + ascii("phone maker's JSON"), baseline()},
        {"OnlyATrailer", kTrailer, baseline() + ascii("IPTC text"), baseline()},
        {"SecondPictureRemoved", kTrailer, baseline() + secondPicture, baseline()},
        {"ProgressiveKeepsItsScans", kTrailer, soi() + jfif() + tables() + progressiveScans() + secondPicture,
         soi() + jfif() + tables() + progressiveScans()},
        {"FillBytesBeforeEoi", kTrailer,
         soi() + exifBe6 + tables() + sosHeader() + scanData() + Bytes{0xFF, 0xFF} + eoi() + ascii("x"),
         soi() + tables() + sosHeader() + scanData() + Bytes{0xFF, 0xFF} + eoi()},
        {"NoEoiKeepsAll", kTrailer, soi() + exifBe6 + tables() + sosHeader() + scanData(),
         soi() + tables() + sosHeader() + scanData()},
        {"SegmentPastTheEndKeepsAll", kTrailer, soi() + exifBe6 + tables() + sosHeader() + Bytes{0xFF, 0xC4, 0x40},
         soi() + tables() + sosHeader() + Bytes{0xFF, 0xC4, 0x40}},
        {"AllOptions", kAll, soi() + exifBe6 + jfif() + mpfSegment() + icc + kRest + secondPicture,
         soi() + jfif() + orientationOnly(true, 6) + icc + kRest},
    };
}

class JpegOptionCases : public testing::TestWithParam<OptionCase> {};

// Each case takes something out, so every copy is expected to replace its source.
TEST_P(JpegOptionCases, GiveTheCopyAndCountWhatLeft)
{
    const OptionCase& c = GetParam();
    const PassRun run = runJpegPass(c.source, c.options);
    EXPECT_FALSE(run.outcome.failed);
    EXPECT_EQ(run.copy, c.copy);
    EXPECT_EQ(run.outcome.result, static_cast<std::int64_t>(c.source.size() - c.copy.size()));
    EXPECT_TRUE(run.outcome.replacesSource());
}

INSTANTIATE_TEST_SUITE_P(Jpeg, JpegOptionCases, testing::ValuesIn(jpegCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JpegPassOptions, ACopyNoSmallerThanTheFileIsNotWritten)
{
    // The file holds just what the option would write back.
    const PassRun run = runJpegPass(soi() + orientationOnly(true, 6) + kRest, kOrientation);
    // The copy comes out the same size as the source, so the outcome must leave the file as it is.
    EXPECT_FALSE(run.outcome.replacesSource());
}

// --- the GIF pass with options -----------------------------------------------

TEST(GifPassOptions, KeepTheIccProfileExtensionOnlyWithTheOption)
{
    using namespace gif;
    // An application extension as GIF lays it out: 0x21, 0xFF, an 11-byte block with the
    // identifier, then the data in sub-blocks.
    const Bytes iccExtension = Bytes{0x21, 0xFF, 11} + ascii("ICCRGBG1012") + subBlocks(profile());
    const Bytes xmp = Bytes{0x21, 0xFF, 11} + ascii("XMP DataXMP") + subBlocks(ascii("<x:xmpmeta/>"), 255);
    const Bytes head = header();
    // Loop, ICC, XMP and comment extensions sit between header and image, so each is judged on its
    // own.
    const Bytes source = head + loopExtension() + iccExtension + xmp + comment("made here") + image() + trailer();

    const PassRun kept = runGifPass(source, kIcc);
    // With kIcc the ICC extension keeps its place while XMP and the comment go; the loop extension
    // stays either way.
    EXPECT_EQ(kept.copy, head + loopExtension() + iccExtension + image() + trailer());
    EXPECT_TRUE(kept.outcome.replacesSource());

    // Without options the ICC extension goes too.
    const PassRun dropped = runGifPass(source);
    EXPECT_EQ(dropped.copy, head + loopExtension() + image() + trailer());
}

}  // namespace
}  // namespace rizuvor::test
