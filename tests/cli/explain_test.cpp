// rizuvor-cli --explain and --json from outside: the pieces under each
// file's line, JSON that a strict parser takes whatever the file names hold,
// and on the shared corpus and camera files, pieces that add up to what
// each file lost and agree with exiftool's list of segments.
#include "file_cleaner.h"
#include "fixtures.h"
#include "metadata_fixtures.h"
#include "process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPython = "/usr/bin/python3";

// The photo ends with the 4 bytes "tail" after the picture and the GIF with the 5 bytes "junk!"
// after its trailer, so each file has a piece after the picture for the explain and JSON tests to
// report.
const Bytes kExifSegment = jpeg::segment(0xE1, exif::app1Payload(exif::cameraBlock(false).bytes()));
const Bytes kPhoto = jpeg::baselineWith(kExifSegment) + ascii("tail");
const Bytes kCommentedGif = gif::header() + gif::comment("hello") + gif::image() + gif::trailer() + ascii("junk!");

ProcessResult cli(const std::vector<std::string>& args, const std::string& cwd, const char* locale = "C.UTF-8")
{
    // env sets LC_ALL, so the locale picks the output language: the default C.UTF-8 gives the
    // Russian text the first test expects, and en_US.UTF-8 gives English.
    std::vector<std::string> argv{"env", std::string("LC_ALL=") + locale, RIZUVOR_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, cwd);
}

// The lines json_pieces.py prints for the JSON on standard output, by path;
// empty when the JSON did not hold.
struct JsonFile {
    std::string format;
    bool replaced = false;
    bool wouldReplace = false;
    std::int64_t bytesRemoved = 0;
    std::int64_t removedPieces = 0;
    std::string pieces;  // kind:code:size:removed ...
};

std::map<std::string, JsonFile> parsedJson(const std::string& json, const TempDir& scratch)
{
    // The JSON goes through a file because the python script reads it on standard input through
    // the shell redirection.
    const std::string file = scratch / "report.jsonl";
    writeFile(file, Bytes(json.begin(), json.end()));
    const ProcessResult r = runProcess({"sh", "-c", std::string(kPython) + " " + RIZUVOR_JSON_SCRIPT + " < " + file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, JsonFile> files;
    std::istringstream lines(r.out);
    // Each output line holds seven tab-separated fields: path, format, replaced, would-replace,
    // bytes removed, sum of removed pieces, and the piece list. The path is kept as the script
    // prints it, so the map keys include the surrounding quotes and the escapes.
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string path, replaced, would, removed, sum;
        JsonFile f;
        std::getline(fields, path, '\t');
        std::getline(fields, f.format, '\t');
        std::getline(fields, replaced, '\t');
        std::getline(fields, would, '\t');
        std::getline(fields, removed, '\t');
        std::getline(fields, sum, '\t');
        std::getline(fields, f.pieces);
        f.replaced = replaced == "1";
        f.wouldReplace = would == "1";
        // If a line has no number in these fields, std::stoll throws std::invalid_argument and the
        // test fails with an exception.
        f.bytesRemoved = std::stoll(removed);
        f.removedPieces = std::stoll(sum);
        // A path that repeats overwrites the earlier entry, so the callers' checks on files.size()
        // also catch two lines that end up with the same key.
        files[path] = f;
    }
    return files;
}

bool havePython()
{
    return fs::exists(kPython);
}

class Explain : public testing::Test {
protected:
    TempDir dir;
};

TEST_F(Explain, ListsEachFilesPiecesUnderItsLine)
{
    dir.makeFile("a.jpg", kPhoto);
    dir.makeFile("b.gif", kCommentedGif);
    dir.makeFile("c.jpg", jpeg::baseline());
    dir.makeFile("notes.txt", ascii("no picture here"));
    const ProcessResult r = cli({"--dry-run", "--explain", "a.jpg", "b.gif", "c.jpg", "notes.txt"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string exifSize = std::to_string(kExifSegment.size());
    // Only the three pictures count toward the total; notes.txt gets no line of its own and adds
    // nothing.
    const auto total = kPhoto.size() + kCommentedGif.size() + jpeg::baseline().size();
    // Only the GIF's pieces make up the 14: the 9-byte comment plus the 5 bytes "junk!". a.jpg's
    // 4-byte "tail" stays without --remove-trailer, as its "[остаётся]" line shows.
    const auto removed = kExifSegment.size() + 14;
    EXPECT_EQ(r.out, "Del: " + exifSize + " - a.jpg\n"
                     "  APP1 Exif " + exifSize + " байт (координаты GPS, камера «Canon EOS 5D», дата 2019:12:31 "
                     "23:59:58, заметки производителя, миниатюра)\n"
                     "  после изображения JPEG 4 байт (неизвестно; удаляется с --remove-trailer) [остаётся]\n"
                     "Del: 14 - b.gif\n"
                     "  комментарий GIF 9 байт\n"
                     "  после конца GIF 5 байт\n"
                     "none - c.jpg\n"
                     "Общий размер: " + std::to_string(total) + " байт - 0 КБ\n"
                     "Удаленно: " + std::to_string(removed) + " байт - 0 КБ\n"
                     "---------\n");
    EXPECT_EQ(readFile(dir / "a.jpg"), kPhoto) << "a dry run changes nothing";
    EXPECT_EQ(readFile(dir / "b.gif"), kCommentedGif);
}

TEST_F(Explain, SpeaksEnglishUnderAnEnglishLocale)
{
    dir.makeFile("b.gif", kCommentedGif);
    const ProcessResult r = cli({"--dry-run", "--explain", "b.gif"}, dir.path(), "en_US.UTF-8");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Del: 14 - b.gif\n"
                     "  GIF comment 9 bytes\n"
                     "  after the GIF trailer 5 bytes\n"
                     "Total size: " + std::to_string(kCommentedGif.size()) + " bytes - 0 KB\n"
                     "Removed: 14 bytes - 0 KB\n"
                     "---------\n");
}

TEST_F(Explain, WithoutDryRunTellsWhatWent)
{
    dir.makeFile("a.jpg", kPhoto);
    const ProcessResult dry = cli({"--dry-run", "--explain", "a.jpg"}, dir.path());
    const ProcessResult real = cli({"--explain", "a.jpg"}, dir.path());
    EXPECT_EQ(real.exitCode, 0) << real.err;
    // A real run prints the same explanation as the dry run. Afterwards only the Exif segment is
    // gone, and the 4-byte tail is still there.
    EXPECT_EQ(real.out, dry.out);
    EXPECT_EQ(readFile(dir / "a.jpg"), jpeg::baseline() + ascii("tail"));
}

TEST_F(Explain, JsonIsOneStrictObjectALineWhateverTheNamesHold)
{
    if (!havePython())
        GTEST_SKIP() << "needs " << kPython;
    // The names hold a newline, a tab, a quote and a backslash, two bytes that are not UTF-8,
    // Cyrillic text, and a control character. Each one would break a strict JSON line unless it is
    // escaped or replaced.
    const std::vector<std::string> names{"new\nline.jpg", "tab\tand \"quote\" \\.gif", "bad\xFF\xFEname.jpg",
                                         "ещё.jpg", "bell\x07.txt"};
    dir.makeFile(names[0], kPhoto);
    dir.makeFile(names[1], kCommentedGif);
    dir.makeFile(names[2], jpeg::baseline());
    dir.makeFile(names[3], kPhoto);
    dir.makeFile(names[4], ascii("no picture here"));
    std::vector<std::string> args{"--dry-run", "--json"};
    args.insert(args.end(), names.begin(), names.end());
    const ProcessResult r = cli(args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Exactly five newlines prove that the newline inside the first name was escaped and that
    // nothing but the records went to standard output.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << "one line a file and nothing else:\n" << r.out;
    EXPECT_NE(r.err.find("Удаленно: "), std::string::npos) << "the summary goes to standard error";
    EXPECT_NE(r.out.find("\"path_not_utf8\":true"), std::string::npos);

    const auto files = parsedJson(r.out, dir);
    ASSERT_EQ(files.size(), 5u) << r.out;
    const JsonFile& photo = files.at("\"new\\nline.jpg\"");
    EXPECT_EQ(photo.format, "jpeg");
    EXPECT_FALSE(photo.replaced) << "a dry run replaces nothing";
    EXPECT_TRUE(photo.wouldReplace);
    EXPECT_EQ(photo.bytesRemoved, static_cast<std::int64_t>(kExifSegment.size()));
    // Each piece reads kind:code:size:removed. The Exif segment is removed (1), and the 4 bytes
    // after the picture stay (0) because no --remove-trailer was given.
    EXPECT_EQ(photo.pieces, "segment:225:" + std::to_string(kExifSegment.size()) + ":1 after_picture:0:4:0");
    EXPECT_EQ(files.at("\"tab\\tand \\\"quote\\\" \\\\.gif\"").pieces, "extension:254:9:1 after_trailer:0:5:1");
    EXPECT_EQ(files.at("\"bad\\ufffd\\ufffdname.jpg\"").format, "jpeg");
    EXPECT_EQ(files.at("\"\\u0435\\u0449\\u0451.jpg\"").bytesRemoved, photo.bytesRemoved);
    EXPECT_EQ(files.at("\"bell\\u0007.txt\"").format, "other");
}

TEST_F(Explain, JsonOfARealRunSaysReplaced)
{
    if (!havePython())
        GTEST_SKIP() << "needs " << kPython;
    dir.makeFile("a.jpg", kPhoto);
    dir.makeFile("c.jpg", jpeg::baseline());
    const auto files = parsedJson(cli({"--json", "a.jpg", "c.jpg"}, dir.path()).out, dir);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.at("\"a.jpg\"").replaced);
    EXPECT_FALSE(files.at("\"c.jpg\"").replaced);
    EXPECT_FALSE(files.at("\"c.jpg\"").wouldReplace);
    // A file with nothing to remove has an empty piece list, and a real run neither replaces it
    // nor marks it as would-replace.
    EXPECT_EQ(files.at("\"c.jpg\"").pieces, "");
}

// The shared corpus and camera files, copied.
std::vector<fs::path> sharedPictures()
{
    std::vector<fs::path> files;
    // Both the corpus folder and a camera folder beside it are scanned, and a folder that does not
    // exist is skipped.
    for (const fs::path& folder : {corpusDir(), corpusDir().parent_path() / "camera"}) {
        if (!fs::is_directory(folder))
            continue;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string ext = entry.path().extension();
            if (ext == ".jpg" || ext == ".gif" || ext == ".jpeg")
                files.push_back(entry.path());
        }
    }
    // Sorting makes the order fixed. The callers rely on names[i] from copiedInto naming the copy
    // of pictures[i].
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> copiedInto(const TempDir& work, const std::vector<fs::path>& files)
{
    std::vector<std::string> names;
    for (const fs::path& file : files) {
        fs::copy_file(file, work.path() / file.filename());
        // copy_file copies the source's permissions, so write access is added for the owner to let
        // the cleaner rewrite copies of read-only files.
        fs::permissions(work.path() / file.filename(), fs::perms::owner_write, fs::perm_options::add);
        names.push_back(file.filename());
    }
    return names;
}

// The parameter holds the extra command-line options placed before --json and the file names.
class ExplainSharedWith : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ExplainSharedWith, PiecesAddUpToWhatEachFileLost)
{
    const auto pictures = sharedPictures();
    if (pictures.empty() || !havePython())
        GTEST_SKIP() << "needs the shared corpus and " << kPython;
    TempDir work;
    const auto names = copiedInto(work, pictures);
    std::vector<std::string> args = GetParam();
    args.push_back("--json");
    args.insert(args.end(), names.begin(), names.end());
    const ProcessResult r = cli(args, work.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto files = parsedJson(r.out, work);
    ASSERT_EQ(files.size(), names.size());
    int replaced = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const JsonFile& f = files.at("\"" + names[i] + "\"");
        // This is a real run, not a dry run, so what a file lost is its original size minus the
        // size of its cleaned copy. Both the reported byte count and the sum over the removed
        // pieces must equal it.
        const auto lost = static_cast<std::int64_t>(fs::file_size(pictures[i])) -
                          static_cast<std::int64_t>(fs::file_size(work.path() / names[i]));
        EXPECT_EQ(f.bytesRemoved, lost);
        EXPECT_EQ(f.removedPieces, lost);
        replaced += f.replaced;
    }
    // Integer division sets the bar: with 10 files, at least 4 must have been replaced.
    EXPECT_GT(replaced, static_cast<int>(names.size()) / 3);
}

// The corpus is checked twice, once with the default options and once with the keep options plus
// trailer removal.
INSTANTIATE_TEST_SUITE_P(Shared, ExplainSharedWith,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--keep-orientation", "--keep-icc", "--remove-trailer"}),
                         [](const auto& info) { return info.param.empty() ? "NoOption" : "KeepOptions"; });

// exiftool's segments in front of the first SOS, by code and size (its
// sizes leave out the marker and the length field), for each file.
std::map<std::string, std::vector<std::string>> exiftoolSegments(const std::vector<std::string>& names,
                                                                  const fs::path& dir)
{
    // exiftool -v prints a header line for each file and then its JPEG segments in file order, one
    // line each, with sizes.
    std::vector<std::string> argv{"exiftool", "-v"};
    argv.insert(argv.end(), names.begin(), names.end());
    const ProcessResult r = runProcess(argv, dir);
    std::map<std::string, std::vector<std::string>> segments;
    std::string file;
    bool scanned = false;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        // A "======== " header starts the next file. The name follows its 9 characters, and
        // scanning is reset so that the new file's segments before its SOS are counted.
        if (line.rfind("======== ", 0) == 0) {
            file = line.substr(9);
            scanned = false;
            continue;
        }
        // From SOS or EOI on, lines are ignored until the next file's header, so only the segments
        // in front of the picture data are collected.
        if (line.rfind("JPEG SOS", 0) == 0 || line.rfind("JPEG EOI", 0) == 0)
            scanned = true;
        int n = 0;
        long long size = 0;
        // A line that is not an APPn entry may still be a COM entry. Four bytes are added for the
        // marker and the length field, so a COM listed as 10 bytes becomes segment:254:14:1.
        if (scanned || std::sscanf(line.c_str(), "JPEG APP%d (%lld bytes):", &n, &size) != 2) {
            if (!scanned && std::sscanf(line.c_str(), "JPEG COM (%lld bytes):", &size) == 1)
                segments[file].push_back("segment:254:" + std::to_string(size + 4) + ":1");
            continue;
        }
        // Kept: APP14, and APP0 of a plain JFIF header.
        if (n == 14 || (n == 0 && size == 14))
            continue;
        // n maps to its marker, 0xE0 + n: an APP1 of 100 bytes becomes segment:225:104:1.
        segments[file].push_back("segment:" + std::to_string(0xE0 + n) + ":" + std::to_string(size + 4) + ":1");
    }
    return segments;
}

TEST(ExplainShared, JpegSegmentsAreTheOnesExiftoolLists)
{
    const auto pictures = sharedPictures();
    if (pictures.empty() || !havePython() || !haveProgram("exiftool"))
        GTEST_SKIP() << "needs the shared corpus, " << kPython << " and exiftool";
    TempDir work;
    const auto names = copiedInto(work, pictures);
    std::vector<std::string> args{"--dry-run", "--json"};
    args.insert(args.end(), names.begin(), names.end());
    const auto files = parsedJson(cli(args, work.path()).out, work);
    auto segments = exiftoolSegments(names, work.path());
    int compared = 0;
    for (const std::string& name : names) {
        const JsonFile& f = files.at("\"" + name + "\"");
        // Only files made of whole segments: exiftool reads stray bytes its own way.
        if (f.format != "jpeg" || !f.wouldReplace || f.pieces.find("segment:") == std::string::npos ||
            f.pieces.find("stray") != std::string::npos || f.pieces.find("fill") != std::string::npos ||
            f.pieces.find("broken") != std::string::npos)
            continue;
        std::string ours;
        std::istringstream pieces(f.pieces);
        // Only the segment pieces are kept, in the cleaner's order and separated by spaces, so
        // that the string can be compared with exiftool's list built the same way.
        for (std::string piece; pieces >> piece;)
            if (piece.rfind("segment:", 0) == 0)
                ours += (ours.empty() ? "" : " ") + piece;
        std::string theirs;
        // operator[] gives an empty list for a file exiftool reported nothing for, so that file is
        // compared against an empty string.
        for (const std::string& segment : segments[name])
            theirs += (theirs.empty() ? "" : " ") + segment;
        EXPECT_EQ(ours, theirs) << name;
        ++compared;
    }
    // More than 20 files must actually have been compared, so that skipping every file cannot pass
    // the test.
    EXPECT_GT(compared, 20);
}

}  // namespace
}  // namespace rizuvor::test
