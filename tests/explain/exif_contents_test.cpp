/*
 * Checks that readExifContents reads a TIFF-structured Exif block the same way in either byte
 * order. A camera-like block from cameraBlock gives its make, model, date and flags for GPS, maker
 * note and thumbnail. Small blocks built with Tiff and addIfd test ASCII filtering, the
 * orientation range, GPS data without coordinates, and a thumbnail cut short. A second suite
 * spoils one field of the camera block per case and expects no answer. A last test feeds the
 * reader every prefix of the block.
 */
#include "exif_contents.h"
#include "metadata_fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace rizuvor::test {
namespace {

using namespace exif;

// The bool parameter picks the byte order for cameraBlock and Tiff; the instantiation names true
// LittleEndian and false BigEndian.
class ExifBothOrders : public testing::TestWithParam<bool> {};

TEST_P(ExifBothOrders, ReadsWhatACameraWrites)
{
    const auto contents = readExifContents(cameraBlock(GetParam()).bytes());
    ASSERT_TRUE(contents);
    EXPECT_TRUE(contents->gpsPosition);
    EXPECT_FALSE(contents->gpsOther);
    EXPECT_EQ(contents->make, "Canon");
    EXPECT_EQ(contents->model, "Canon EOS 5D");
    EXPECT_EQ(contents->date, "2019:12:31 23:59:58") << "when it was taken, not when it was written";
    EXPECT_TRUE(contents->makerNote);
    EXPECT_TRUE(contents->thumbnail);
}

TEST_P(ExifBothOrders, AnIfdZeroAloneGivesItsTextsOnly)
{
    Tiff tiff(GetParam());
    // The model text holds byte 0x01 and byte 0xFF; each comes back as '?', while the date, all
    // printable, comes back unchanged.
    tiff.addIfd({ascii(kModel, "Pixel\x01 7\xFF"), ascii(kDateTime, "2021:05:06 07:08:09")});
    const auto contents = readExifContents(tiff.bytes());
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->model, "Pixel? 7?") << "only printable ASCII passes";
    EXPECT_EQ(contents->date, "2021:05:06 07:08:09");
    EXPECT_FALSE(contents->gpsPosition || contents->gpsOther || contents->thumbnail || contents->makerNote);
}

TEST_P(ExifBothOrders, ReadsTheOrientationOfIfdZero)
{
    // Values 1, 6 and 8 lie in the accepted 1..8 range and come back as they are; 0 and 9 fall
    // outside it and read as 0.
    for (std::uint16_t value : {1, 6, 8, 0, 9}) {
        Tiff tiff(GetParam());
        const auto ifd0 = tiff.addIfd({shortValue(kOrientation)});
        tiff.put16(Tiff::valueAt(ifd0, 0), value);
        const auto contents = readExifContents(tiff.bytes());
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->orientation, value >= 1 && value <= 8 ? value : 0) << value;
    }
}

TEST_P(ExifBothOrders, GpsWithoutCoordinatesIsNoPosition)
{
    Tiff tiff(GetParam());
    const auto ifd0 = tiff.addIfd({longValue(kGpsIfd)});
    // addIfd returns the new IFD's offset, and that offset goes into the GPS pointer's value
    // field. The GPS IFD holds only one entry, tag 0x0000 of type 1 with four bytes, and no
    // coordinate tag, so only gpsOther is set.
    tiff.put32(Tiff::valueAt(ifd0, 0), tiff.addIfd({{0x0000, 1, 4, Bytes{2, 2, 0, 0}}}));
    const auto contents = readExifContents(tiff.bytes());
    ASSERT_TRUE(contents);
    EXPECT_FALSE(contents->gpsPosition);
    EXPECT_TRUE(contents->gpsOther);
}

TEST_P(ExifBothOrders, AThumbnailPastTheEndIsNone)
{
    Tiff tiff = cameraBlock(GetParam());
    const Bytes& bytes = tiff.bytes();
    // Dropping the last byte leaves IFD0 whole but makes the thumbnail's data run past the end.
    // The reader then drops only the thumbnail flag rather than refusing the block.
    const auto contents = readExifContents(std::span(bytes).first(bytes.size() - 1));
    ASSERT_TRUE(contents);
    EXPECT_FALSE(contents->thumbnail);
    EXPECT_EQ(contents->model, "Canon EOS 5D");
}

INSTANTIATE_TEST_SUITE_P(Exif, ExifBothOrders, testing::Bool(),
                         [](const auto& info) { return info.param ? "LittleEndian" : "BigEndian"; });

// Blocks a hostile or broken file holds: each answers nothing, and no read
// goes past the block (the sanitizer build would see it).
struct HostileCase {
    const char* name;
    // Builds the spoiled block for the given byte order, so each case runs in both orders.
    std::function<Bytes(bool littleEndian)> block;
};

// Gives gtest a short name for a failing parameter instead of a dump of its fields.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileExif : public testing::TestWithParam<std::tuple<HostileCase, bool>> {};

TEST_P(HostileExif, AnswersNothing)
{
    const auto& [c, little] = GetParam();
    EXPECT_FALSE(readExifContents(c.block(little)));
}

// IFD0 of the camera block: its Exif and GPS pointers, its next IFD.
constexpr std::uint32_t kIfd0 = 8;
// IFD0 starts right after the 8-byte header and holds five 12-byte entries. Offsets below follow
// from that layout: entry n begins at 8 + 2 + 12n, and its count and value fields sit 4 and 8
// bytes further on. For example, 8 + 2 + 12*4 + 4 = 62 is the count of entry 4.
constexpr std::size_t kIfd0Entries = 5;

// Except for Empty, each case starts from a valid camera block and overwrites one header field,
// count, offset or pointer.
std::vector<HostileCase> hostileCases()
{
    return {
        {"Empty", [](bool) { return Bytes{}; }},
        {"HeaderCut", [](bool little) { const Bytes b = cameraBlock(little).bytes(); return Bytes(b.begin(), b.begin() + 6); }},
        {"NoTiffHeader", [](bool little) { Bytes b = cameraBlock(little).bytes(); b[0] = 'X'; return b; }},
        {"WrongMagicNumber", [](bool little) { Tiff t = cameraBlock(little); t.put16(2, 43); return t.bytes(); }},
        {"IfdZeroPastTheEnd", [](bool little) { Tiff t = cameraBlock(little); t.put32(4, 0x7FFFFFF0); return t.bytes(); }},
        {"IfdZeroInTheHeader", [](bool little) { Tiff t = cameraBlock(little); t.put32(4, 2); return t.bytes(); }},
        {"EntryCountPastTheEnd", [](bool little) { Tiff t = cameraBlock(little); t.put16(kIfd0, 0xFFFF); return t.bytes(); }},
        {"TextCountInTheBillions",
         [](bool little) { Tiff t = cameraBlock(little); t.put32(kIfd0 + 2 + 4, 0xFFFFFFF0); return t.bytes(); }},
        {"TextOffsetPastTheEnd",
         [](bool little) { Tiff t = cameraBlock(little); t.put32(Tiff::valueAt(kIfd0, 1), 0xFFFFFFFE); return t.bytes(); }},
        {"ExifIfdPointsAtIfdZero",
         [](bool little) { Tiff t = cameraBlock(little); t.put32(Tiff::valueAt(kIfd0, 3), kIfd0); return t.bytes(); }},
        {"GpsIfdPointsAtTheExifIfd",
         [](bool little) {
             Tiff t = cameraBlock(little);
             // The GPS pointer takes the Exif pointer's value, so both name the same IFD.
             t.put32(Tiff::valueAt(kIfd0, 4), t.get32(Tiff::valueAt(kIfd0, 3)));
             return t.bytes();
         }},
        {"NextIfdIsIfdZero",
         [](bool little) { Tiff t = cameraBlock(little); t.put32(Tiff::nextAt(kIfd0, kIfd0Entries), kIfd0); return t.bytes(); }},
        {"ExifIfdPastTheEnd",
         [](bool little) { Tiff t = cameraBlock(little); t.put32(Tiff::valueAt(kIfd0, 3), 0xFFFFFFFF); return t.bytes(); }},
        {"GpsPointerCountInTheBillions",
         [](bool little) { Tiff t = cameraBlock(little); t.put32(kIfd0 + 2 + 12 * 4 + 4, 4000000000u); return t.bytes(); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Exif, HostileExif, testing::Combine(testing::ValuesIn(hostileCases()), testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "LittleEndian" : "BigEndian");
                         });

TEST(HostileExif, EveryCutOfACameraBlockIsReadOrRefusedWithinIt)
{
    // A block cut anywhere: the reader answers or refuses, and never reads
    // past the cut (each cut is a buffer of its own for the sanitizers).
    for (bool little : {false, true}) {
        const Bytes whole = cameraBlock(little).bytes();
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(size));
            const auto contents = readExifContents(cut);
            // kIfd0 + 2 + 12 * kIfd0Entries is 70, the end of IFD0's last entry, so a shorter cut
            // must be refused. Longer cuts may be read or refused; they only must not read past
            // the cut.
            if (size < kIfd0 + 2 + 12 * kIfd0Entries) {
                EXPECT_FALSE(contents) << "IFD0 is not whole at " << size;
            }
        }
        EXPECT_TRUE(readExifContents(whole));
    }
}

}  // namespace
}  // namespace rizuvor::test
