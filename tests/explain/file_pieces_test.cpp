// The pieces each kind of file loses, as a user reads them: one small file
// per kind of piece, run through the passes as the job runs them, with the
// lines expected. The sizes of the pieces that leave always add up to what
// the file loses.
#include "file_pieces.h"
#include "fixtures.h"
#include "io_error.h"
#include "metadata_fixtures.h"
#include "pass_runner.h"
#include "piece_texts.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace rizuvor::test {
namespace {

// What one run of explain yields: the pass result, the lines-to-be for each piece, and the bytes
// left behind.
struct Explained {
    PassRun run;
    FileExplanation explanation;
    Bytes after;  // the file as the job leaves it
};

// Runs the GIF pass first. A result of -1 means the GIF pass did not take the file, and the JPEG
// pass then runs on the same source with the same recorder. explainPieces rereads the pieces
// through a fresh memory stream over its own copy of the source. It gets the pass's outcome and
// the same options, so its hints match what the run did.
Explained explain(const Bytes& source, StripOptions options = {})
{
    PieceRecorder recorder;
    Explained result;
    result.run = runGifPass(source, options, &recorder);
    if (result.run.outcome.result == -1)
        result.run = runJpegPass(source, options, &recorder);
    Stream stream(std::make_unique<MemoryFile>(std::make_shared<Bytes>(source)), 7);
    result.explanation = explainPieces(stream, recorder, result.run.outcome, options);
    // When the outcome replaces the source, the copy is what stays. Otherwise the source as the
    // pass left it stays, which may already be cut.
    result.after = result.run.outcome.replacesSource() ? result.run.copy : result.run.source;
    return result;
}

// One line per piece, in the order explainPieces put them.
std::vector<std::string> lines(const FileExplanation& explanation, UiLanguage language)
{
    std::vector<std::string> result;
    for (const ExplainedPiece& piece : explanation.pieces)
        result.push_back(pieceLine(piece, language));
    return result;
}

// English grouping, so an expected line reads like the output: 12034 becomes "12,034".
std::string size(const Bytes& bytes)
{
    return groupedNumber(static_cast<std::int64_t>(bytes.size()), UiLanguage::English);
}

// Options default to none, so only the option cases change what is kept, taken or added.
struct PieceCase {
    const char* name;
    Bytes source;
    std::vector<std::string> lines;
    StripOptions options = {};
};

void PrintTo(const PieceCase& c, std::ostream* os)
{
    *os << c.name;
}

class PieceLines : public testing::TestWithParam<PieceCase> {};

// The second check keeps every case honest about sizes: bytesRemoved must equal the source size
// minus the size of what stays.
TEST_P(PieceLines, NameEachPieceAndAddUpToWhatTheFileLoses)
{
    const PieceCase& c = GetParam();
    const Explained explained = explain(c.source, c.options);
    EXPECT_EQ(lines(explained.explanation, UiLanguage::English), c.lines);
    EXPECT_EQ(explained.explanation.bytesRemoved, static_cast<std::int64_t>(c.source.size() - explained.after.size()));
}

namespace jp = jpeg;

// Wraps a TIFF block as an APP1 (0xE1) segment with the Exif payload app1Payload builds.
Bytes exifSegment(const Bytes& tiff)
{
    return jp::segment(0xE1, exif::app1Payload(tiff));
}

// One APP2 chunk as the ICC embedding in JPEG lays it out: the "ICC_PROFILE" name, a NUL, this
// chunk's number, the total chunk count, then the data.
Bytes iccChunk(int number, int count, const Bytes& data)
{
    return jp::segment(0xE2, ascii("ICC_PROFILE") + Bytes{0, static_cast<std::uint8_t>(number),
                                                          static_cast<std::uint8_t>(count)} + data);
}

// A GIF application extension: introducer 0x21, label 0xFF, one byte giving the identifier's
// length, the identifier, then the data split into sub-blocks.
Bytes gifApplication(const std::string& identifier, const Bytes& data)
{
    return Bytes{0x21, 0xFF, static_cast<std::uint8_t>(identifier.size())} + ascii(identifier) + gif::subBlocks(data);
}

std::vector<PieceCase> jpegCases()
{
    // Big-endian, whereas the looped block is little-endian, so both byte orders reach the lines.
    const Bytes camera = exifSegment(exif::cameraBlock(false).bytes());
    exif::Tiff looped = exif::cameraBlock(true);
    // IFD0 sits at offset 8, and entry 3 is its Exif pointer; pointing it back at 8 makes the
    // reader refuse the block. The line then gives the size alone.
    looped.put32(exif::Tiff::valueAt(8, 3), 8);
    const Bytes hostile = exifSegment(looped.bytes());
    const Bytes xmp = jp::segment(0xE1, ascii("http://ns.adobe.com/xap/1.0/") + Bytes{0} + ascii("<x:xmpmeta/>"));
    const Bytes profile = icc::profileV2("Display P3");
    const Bytes chunk1 = iccChunk(1, 2, profile);
    const Bytes chunk2 = iccChunk(2, 2, Bytes(100, 0x11));
    const Bytes mpf = jp::segment(0xE2, ascii("MPF") + Bytes{0, 'M', 'M', 0, 42});
    const Bytes photoshop = jp::segment(0xED, ascii("Photoshop 3.0") + Bytes{0} + ascii("8BIM") + Bytes{4, 4});
    const Bytes flashPix = jp::segment(0xE2, ascii("FPXR") + Bytes{0, 0, 1});
    const Bytes jfifThumbnail = jp::segment(0xE0, ascii("JFIF") + Bytes{0, 1, 1, 0, 0, 1, 0, 1, 1, 1} + Bytes(3, 9));
    const Bytes gainMap = jp::segment(0xEB, ascii("HDR_GAIN") + Bytes{0, 1});
    // The length field counts itself but not the marker, so a segment of length 28 takes 30 bytes,
    // hence "APP1 30 bytes". The same rule gives the comment's 20 bytes: 2 for the marker, 2 for
    // the length and 16 for the text.
    const Bytes app1 = jp::segmentOfLength(0xE1, 28);
    const Bytes rest = jp::tables() + jp::sosHeader() + jp::scanData() + jp::eoi();
    // A whole second JPEG with Exif, used as a trailer to show that the trailer line names what it
    // finds.
    const Bytes secondPicture = jp::soi() + camera + rest;
    return {
        {"ExifOfACamera", jp::baselineWith(camera),
         {"APP1 Exif " + size(camera) +
          " bytes (GPS position, camera \"Canon EOS 5D\", date 2019:12:31 23:59:58, maker note, thumbnail)"}},
        {"HostileExifGivesItsSizeOnly", jp::baselineWith(hostile), {"APP1 Exif " + size(hostile) + " bytes"}},
        {"Xmp", jp::baselineWith(xmp), {"APP1 XMP " + size(xmp) + " bytes"}},
        {"IccInTwoChunksAndMpf", jp::baselineWith(chunk1 + chunk2 + mpf),
         {"APP2 ICC profile \"Display P3\" " + size(chunk1) + " bytes (chunk 1 of 2; kept with --keep-icc)",
          "APP2 ICC profile " + size(chunk2) + " bytes (chunk 2 of 2; kept with --keep-icc)",
          "APP2 MPF " + size(mpf) + " bytes"}},
        {"PhotoshopIptc", jp::baselineWith(photoshop), {"APP13 Photoshop/IPTC " + size(photoshop) + " bytes"}},
        {"FlashPix", jp::baselineWith(flashPix), {"APP2 FlashPix " + size(flashPix) + " bytes"}},
        {"Comment", jp::baselineWith(jp::segment(0xFE, ascii("made by a camera"))), {"COM 20 bytes"}},
        {"JfifWithThumbnail", jp::soi() + jfifThumbnail + rest, {"APP0 JFIF " + size(jfifThumbnail) + " bytes"}},
        {"UnknownAppSegmentByItsName", jp::baselineWith(gainMap), {"APP11 \"HDR_GAIN\" " + size(gainMap) + " bytes"}},
        {"AppSegmentWithoutName", jp::baselineWith(app1), {"APP1 30 bytes"}},
        {"StrayBytes", jp::baselineWith({0x00, 0x01, 0x02}), {"stray bytes 3"}},
        {"FillBytes", jp::baselineWith({0xFF, 0xFF, 0xFF}), {"fill bytes 3"}},
        // Too few to be worth a new file.
        {"TwoFillBytesStay", jp::baselineWith({0xFF, 0xFF}), {"fill bytes 2 [stays]"}},
        {"BrokenLength", jp::baselineWith(Bytes{0xFF, 0xE1, 0x00, 0x00} + app1),
         {"APP1 with a broken length 4 bytes", "APP1 30 bytes"}},
        {"KeptMarkerWithABrokenLengthLosesItsLength", jp::baselineWith(Bytes{0xFF, 0xDB, 0x00, 0x01} + app1),
         {"marker 0xDB with a broken length 2 bytes", "APP1 30 bytes"}},
        {"AfterThePicture", jp::baselineWith(app1) + ascii("tail"),
         {"APP1 30 bytes", "after the JPEG picture 4 bytes (unknown; removed with --remove-trailer) [stays]"}},
        {"SecondJpegWithExifAfterThePicture", jp::baselineWith(app1) + secondPicture,
         {"APP1 30 bytes", "after the JPEG picture " + size(secondPicture) +
                               " bytes (a second JPEG with EXIF; removed with --remove-trailer) [stays]"}},
        {"SecondJpegAfterThePicture", jp::baselineWith(app1) + jp::baseline(),
         {"APP1 30 bytes", "after the JPEG picture " + size(jp::baseline()) +
                               " bytes (a second JPEG; removed with --remove-trailer) [stays]"}},
        // The second scan's tables and header are passed over by their
        // lengths, whatever bytes they hold.
        {"AfterAProgressivePicture",
         jp::soi() + app1 + jp::tables() + jp::sosHeader() + jp::scanData() + jp::segment(0xC4, Bytes{0xFF, 0xD9, 0, 0}) +
             jp::sosHeader() + jp::scanData() + jp::eoi() + ascii("xy"),
         {"APP1 30 bytes", "after the JPEG picture 2 bytes (unknown; removed with --remove-trailer) [stays]"}},
        {"AfterAnEoiWithoutScan", jp::soi() + jp::jfif() + app1 + jp::eoi() + ascii("abc"),
         {"APP1 30 bytes", "after the JPEG picture 3 bytes (unknown; removed with --remove-trailer) [stays]"}},
    };
}
// Each case is named after its name field, so a failure names the kind of piece.
INSTANTIATE_TEST_SUITE_P(Jpeg, PieceLines, testing::ValuesIn(jpegCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// GIF sizes count introducer, label, sub-blocks and terminator. A comment of "hello" is 2 + 1 + 5
// + 1 = 9 bytes, and "x" gives 5. A bare 0x21 0xFE 0x00 is 3 bytes, and extension 0xFB over "abc"
// is 7.
std::vector<PieceCase> gifCases()
{
    const Bytes xmp = gifApplication("XMP DataXMP", ascii("<x:xmpmeta/>"));
    const Bytes icc = gifApplication("ICCRGBG1012", icc::profileV2("sRGB IEC61966-2.1"));
    const Bytes start = gif::header();
    const Bytes picture = gif::image() + gif::trailer();
    return {
        {"Comment", start + gif::comment("hello") + picture, {"GIF comment 9 bytes"}},
        {"CommentWithoutSubBlocks", start + Bytes{0x21, 0xFE, 0x00} + picture, {"GIF comment 3 bytes"}},
        {"Xmp", start + xmp + picture, {"GIF application extension \"XMP DataXMP\" " + size(xmp) + " bytes"}},
        {"IccProfile", start + icc + picture,
         {"GIF application extension \"ICCRGBG1012\" " + size(icc) +
          " bytes (ICC profile \"sRGB IEC61966-2.1\"; kept with --keep-icc)"}},
        {"LoopExtensionStays", start + gif::loopExtension() + gif::graphicControl() + gif::comment("x") + picture,
         {"GIF comment 5 bytes"}},
        {"OtherLabel", start + gif::extension(0xFB, ascii("abc")) + picture, {"GIF extension 0xFB 7 bytes"}},
        {"StrayBytes", start + gif::image() + Bytes{0x99, 0x98} + picture, {"stray bytes 2"}},
        {"AfterTheTrailer", start + gif::comment("x") + picture + ascii("junk!"),
         {"GIF comment 5 bytes", "after the GIF trailer 5 bytes"}},
        // Not worth a new file, but cut off the file itself.
        {"OneByteAfterTheTrailerIsCut", gif::minimal() + Bytes{0x00}, {"after the GIF trailer 1 byte"}},
        {"StrayToTheEnd", start + gif::image() + Bytes{0x99, 'a', 'b'},
         {"stray bytes to the end of the file 3"}},
        // With no block kept the copy, or the cut file, keeps the byte after
        // the header, here the stray byte itself.
        {"StrayRightAfterTheHeaderIsCut", gif::header("GIF89a", 0) + Bytes{0x99, 'a'},
         {"stray bytes to the end of the file 1"}},
        {"StrayRightAfterTheHeaderThenMore", gif::header("GIF89a", 0) + Bytes{0x99, 'a', 'b', 'c'},
         {"stray bytes to the end of the file 3"}},
    };
}
// Same naming as the JPEG suite; the "Gif" prefix keeps the two sets of names apart.
INSTANTIATE_TEST_SUITE_P(Gif, PieceLines, testing::ValuesIn(gifCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A big-endian block whose IFD0 holds an orientation entry and a "Phone" model. The orientation is
// written afterwards into the first entry's value field.
Bytes turnedBlock(std::uint16_t orientation)
{
    exif::Tiff tiff(false);
    const auto ifd0 = tiff.addIfd({exif::shortValue(exif::kOrientation), exif::ascii(exif::kModel, "Phone")});
    tiff.put16(exif::Tiff::valueAt(ifd0, 0), orientation);
    return tiff.bytes();
}

// What the options keep, take or add, and what they would.
std::vector<PieceCase> optionCases()
{
    // Orientation 6 lies in the 1..8 range and is not 1, so the line offers --keep-orientation;
    // the upright case below uses 1 and gets no such hint.
    const Bytes turned = exifSegment(turnedBlock(6));
    const Bytes chunk = iccChunk(1, 1, icc::profileV2("Display P3"));
    const Bytes mpf = jp::segment(0xE2, ascii("MPF") + Bytes{0, 'M', 'M', 0, 42});
    const Bytes gifIcc = gifApplication("ICCRGBG1012", icc::profileV2("sRGB"));
    // The added segment's size is taken from a real run with keepOrientation: its copy's size
    // minus that of the bare baseline. So the expected line follows whatever segment the pass
    // writes.
    return {
        {"TurnedPhoto", jp::baselineWith(turned),
         {"APP1 Exif " + size(turned) + " bytes (camera \"Phone\", orientation 6; kept with --keep-orientation)"}},
        // The new segment is what keeps the orientation: the old one goes whole.
        {"TurnedPhotoKeepingItsOrientation", jp::baselineWith(turned),
         {"APP1 Exif " + size(turned) + " bytes (camera \"Phone\", orientation 6)",
          "new APP1 Exif with the orientation alone " +
              std::to_string(explain(jp::baselineWith(turned), {.keepOrientation = true}).run.copy.size() -
                             jp::baseline().size()) +
              " bytes [added]"},
         {.keepOrientation = true}},
        {"UprightPhotoKeepsNothing", jp::baselineWith(exifSegment(turnedBlock(1))),
         {"APP1 Exif " + size(exifSegment(turnedBlock(1))) + " bytes (camera \"Phone\")"},
         {.keepOrientation = true}},
        {"KeptProfileIsNotListed", jp::baselineWith(chunk + mpf), {"APP2 MPF 12 bytes"}, {.keepIcc = true}},
        {"KeptGifProfileIsNotListed", gif::header() + gifIcc + gif::comment("x") + gif::image() + gif::trailer(),
         {"GIF comment 5 bytes"}, {.keepIcc = true}},
        {"TrailerRemoved", jp::baselineWith(jp::segmentOfLength(0xE1, 28)) + ascii("tail"),
         {"APP1 30 bytes", "after the JPEG picture 4 bytes (unknown)"}, {.removeTrailer = true}},
        {"OnlyATrailerRemoved", jp::baseline() + ascii("tail"), {"after the JPEG picture 4 bytes (unknown)"},
         {.removeTrailer = true}},
    };
}
// The third set of PieceLines cases, named after the options they exercise.
INSTANTIATE_TEST_SUITE_P(Options, PieceLines, testing::ValuesIn(optionCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PieceLines, SpeakRussianByDefault)
{
    const Bytes camera = exifSegment(exif::cameraBlock(true).bytes());
    // Two stray bytes sit between the Exif segment and a one-chunk ICC profile, and "tail" follows
    // the picture. One source thus gives four kinds of line.
    const Bytes source = jp::baselineWith(camera + Bytes{1, 2} + iccChunk(1, 1, icc::profileV2("Display P3"))) +
                         ascii("tail");
    const Explained explained = explain(source);
    // The pieces are explained once and only rendered in Russian, so the language changes the
    // words and number grouping but not which pieces are listed.
    EXPECT_EQ(lines(explained.explanation, UiLanguage::Russian),
              (std::vector<std::string>{
                  "APP1 Exif " + groupedNumber(static_cast<std::int64_t>(camera.size()), UiLanguage::Russian) +
                      " байт (координаты GPS, камера «Canon EOS 5D», дата 2019:12:31 23:59:58, заметки "
                      "производителя, миниатюра)",
                  "лишние байты 2",
                  "APP2 профиль ICC «Display P3» " +
                      std::to_string(iccChunk(1, 1, icc::profileV2("Display P3")).size()) +
                      " байт (остаётся с --keep-icc)",
                  "после изображения JPEG 4 байт (неизвестно; удаляется с --remove-trailer) [остаётся]",
              }));
}

TEST(PieceLines, GroupThousandsAsTheLanguageDoes)
{
    // Thousands are grouped by threes in both languages, and 999 has no separator.
    EXPECT_EQ(groupedNumber(12034, UiLanguage::English), "12,034");
    EXPECT_EQ(groupedNumber(1234567, UiLanguage::Russian), "1 234 567");
    EXPECT_EQ(groupedNumber(999, UiLanguage::English), "999");
}

// A file whose reads fail once the pass is over (a disk that went away).
class FailingLater : public MemoryFile {
public:
    using MemoryFile::MemoryFile;
    // Reads through to the memory file until failing is set, then throws an IoError with EIO for
    // every read.
    std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override
    {
        if (failing)
            throw IoError("Cannot read", path(), EIO);
        return MemoryFile::readAt(offset, data, count);
    }
    // Starts false so the stream can be built; the test sets it afterwards so that only
    // explainPieces's rereads fail.
    bool failing = false;
};

TEST(PieceLines, ASourceThatFailsToReadAgainKeepsItsPiecesUnnamed)
{
    const Bytes camera = exifSegment(exif::cameraBlock(false).bytes());
    // The second SOI and Exif segment after the picture form a trailer, so both a segment and a
    // trailer need rereading.
    const Bytes source = jp::baselineWith(camera) + jp::soi() + camera;
    PieceRecorder recorder;
    const PassRun run = runJpegPass(source, {}, &recorder);
    auto file = std::make_unique<FailingLater>(std::make_shared<Bytes>(source));
    // Kept before the unique_ptr moves into the Stream, so the test can still turn failing on.
    FailingLater& failing = *file;
    Stream stream(std::move(file), 7);
    failing.failing = true;

    const FileExplanation explanation = explainPieces(stream, recorder, run.outcome);
    // With no reread possible, the Exif segment is named only by marker and size. The trailer line
    // drops its kind, though the --remove-trailer hint and [stays] remain.
    EXPECT_EQ(lines(explanation, UiLanguage::English),
              (std::vector<std::string>{"APP1 " + size(camera) + " bytes",
                                        "after the JPEG picture " + size(jp::soi() + camera) +
                                            " bytes (removed with --remove-trailer) [stays]"}));
}

TEST(PieceLines, AFileWithNothingToRemoveHasNoPieces)
{
    // A plain baseline JPEG and a minimal GIF give no pieces at all, not even kept ones.
    EXPECT_TRUE(explain(jp::baseline()).explanation.pieces.empty());
    EXPECT_TRUE(explain(gif::minimal()).explanation.pieces.empty());
    // Text that is no picture is reported as FileFormat::Other rather than failing.
    EXPECT_EQ(explain(ascii("plain text, not a picture")).explanation.format, FileFormat::Other);
}

}  // namespace
}  // namespace rizuvor::test
