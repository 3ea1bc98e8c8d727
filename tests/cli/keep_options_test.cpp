// The keep options and --remove-trailer of rizuvor-cli, judged by
// independent tools: exiftool reads the orientation and the colour profile
// left in the file, djpeg and the GIF decoders show the same pictures, stat
// shows the times; and the shared camera and orientation files keep what a
// viewer needs and nothing else.
#include "fixtures.h"
#include "process.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;
using namespace jpeg;

constexpr const char* kPython = "/usr/bin/python3";

ProcessResult cli(const std::vector<std::string>& args, const std::string& cwd)
{
    std::vector<std::string> argv{RIZUVOR_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, cwd);
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The Orientation exiftool reads, "" when there is none.
std::string orientationOf(const std::string& path)
{
    std::string out = runProcess({"exiftool", "-n", "-s3", "-Orientation", path}).out;
    out.erase(std::remove(out.begin(), out.end(), '\n'), out.end());
    return out;
}

Bytes iccOf(const std::string& path)
{
    return bytesOf(runProcess({"exiftool", "-b", "-icc_profile", path}).out);
}

// The groups exiftool lists, besides its own and the file system's.
std::vector<std::string> metadataGroups(const std::string& path)
{
    std::istringstream lines(runProcess({"exiftool", "-a", "-G1", "-s", path}).out);
    std::vector<std::string> groups;
    for (std::string line; std::getline(lines, line);) {
        const std::string group = line.substr(1, line.find(']') - 1);
        const bool own = group == "ExifTool" || group == "System" || group == "File" || group == "Composite";
        if (!own && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

// The pictures decoders make of the file: djpeg's pixels, or for a GIF the
// frames Pillow and gifsicle show.
std::string picturesOf(const std::string& path, bool gif)
{
    if (!gif)
        return runProcess({"djpeg", "-ppm", path}).out;
    const std::string out = runProcess({kPython, RIZUVOR_FRAMES_SCRIPT, path}).out;
    return out.substr(out.find('\n') + 1);  // without the line naming the file
}

// A small real picture of 16 x 16 pixels from cjpeg, beginning with SOI
// and the JFIF APP0.
Bytes encoded(const TempDir& dir, bool progressive)
{
    Bytes ppm = ascii("P6\n16 16\n255\n");
    for (int i = 0; i < 16 * 16 * 3; ++i)
        ppm.push_back(static_cast<std::uint8_t>(i * 37 % 251));
    const std::string in = dir.makeFile("in.ppm", ppm);
    const std::string out = dir / "out.jpg";
    std::vector<std::string> argv{"cjpeg", "-outfile", out};
    if (progressive)
        argv.push_back("-progressive");
    argv.push_back(in);
    EXPECT_EQ(runProcess(argv).exitCode, 0);
    return readFile(out);
}

constexpr std::size_t kAfterJfif = 20;

Bytes spliced(const Bytes& picture, const Bytes& metadata)
{
    Bytes out(picture.begin(), picture.begin() + kAfterJfif);
    out = out + metadata + Bytes(picture.begin() + kAfterJfif, picture.end());
    return out;
}

// An EXIF payload patched as hostile files are: the 4 bytes at offset in
// its TIFF part set, big-endian.
Bytes hostileExif(std::size_t offset, std::uint32_t value)
{
    Bytes payload = exifPayload(true, 6);
    for (int i = 0; i < 4; ++i)
        payload[6 + offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    return segment(0xE1, payload);
}

struct Fixture {
    const char* name;
    const char* file;
    Bytes source;
    std::vector<std::string> options;
    std::string orientation;        // as exiftool reads it afterwards
    Bytes icc;                      // the profile exiftool extracts afterwards
    std::vector<std::string> groups;  // what exiftool lists afterwards
    std::optional<Bytes> after;     // the whole file afterwards, where it is known
};

void PrintTo(const Fixture& f, std::ostream* os)
{
    *os << f.name;
}

class KeepOptions : public testing::TestWithParam<Fixture> {};

std::vector<Fixture> fixtures()
{
    TempDir scratch;
    const Bytes plain = encoded(scratch, false);
    const Bytes progressive = encoded(scratch, true);
    const Bytes profile = iccOf((corpusDir() / "xmp_test.jpg").string());  // Adobe RGB (1998), 560 bytes
    const Bytes secondPicture = soi() + exifSegment(false, 3) + Bytes(plain.begin() + 2, plain.end());
    const Bytes gifIcc = Bytes{0x21, 0xFF, 11} + ascii("ICCRGBG1012") + gif::subBlocks(profile);
    const Bytes gifXmp = Bytes{0x21, 0xFF, 11} + ascii("XMP DataXMP") + gif::subBlocks(ascii("<x:xmpmeta/>"));
    const std::vector<std::string> orientation{"--keep-orientation"};
    const std::vector<std::string> icc{"--keep-icc"};
    const std::vector<std::string> trailer{"--remove-trailer"};
    return {
        {"OrientationBigEndian", "a.jpg", spliced(plain, exifSegment(true, 6)), orientation, "6", {},
         {"JFIF", "IFD0"}, spliced(plain, orientationOnly(true, 6))},
        {"OrientationLittleEndian", "a.jpg", spliced(plain, exifSegment(false, 8)), orientation, "8", {},
         {"JFIF", "IFD0"}, spliced(plain, orientationOnly(false, 8))},
        {"OrientationOffAllGoes", "a.jpg", spliced(plain, exifSegment(true, 6)), {}, "", {}, {"JFIF"}, plain},
        {"IfdOffsetPastTheEnd", "a.jpg", spliced(plain, hostileExif(4, 0xFFFFFF00)), orientation, "", {}, {"JFIF"},
         plain},
        {"CountInTheBillions", "a.jpg", spliced(plain, hostileExif(10 + 2 * 12 + 4, 0xFFFFFFFF)), orientation, "",
         {}, {"JFIF"}, plain},
        // Only IFD0 is read; exiftool, too, finds the Orientation there.
        {"IfdChainLoops", "a.jpg", spliced(plain, hostileExif(10 + 4 * 12, 8)), orientation, "6", {},
         {"JFIF", "IFD0"}, spliced(plain, orientationOnly(true, 6))},
        {"MultiChunkIccAndMpf", "a.jpg", spliced(plain, mpfSegment() + iccChunks(profile, 200) + mpfSegment()), icc,
         "", profile, {"JFIF", "ICC-header", "ICC_Profile"},
         spliced(plain, iccChunks(profile, 200))},
        {"TrailerAndSecondPicture", "a.jpg", plain + ascii("{\"phone\":\"json\"}") + secondPicture, trailer, "", {},
         {"JFIF"}, plain},
        {"ProgressiveWithTrailer", "a.jpg", spliced(progressive, exifSegment(true, 6)) + secondPicture, trailer, "",
         {}, {"JFIF"}, progressive},
        {"TrailerStaysWithoutTheOption", "a.jpg", plain + secondPicture, orientation, "", {}, {"JFIF"},
         std::nullopt},
        {"GifIccXmpAndLoop", "a.gif",
         gif::header() + gif::loopExtension() + gifIcc + gifXmp + gif::comment("hi") + gif::image() + gif::trailer(),
         icc, "", profile, {}, gif::header() + gif::loopExtension() + gifIcc + gif::image() + gif::trailer()},
    };
}

TEST_P(KeepOptions, LeaveWhatTheToolsExpect)
{
    const Fixture& f = GetParam();
    ASSERT_FALSE(f.source.empty());
    TempDir dir;
    const std::string path = dir.makeFile(f.file, f.source);
    const std::string original = dir.makeFile(std::string("original-") + f.file, f.source);
    const bool gif = fs::path(f.file).extension() == ".gif";

    std::vector<std::string> args = f.options;
    args.push_back(f.file);
    const ProcessResult r = cli(args, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    if (f.after) {
        EXPECT_EQ(readFile(path), *f.after);
    }
    EXPECT_EQ(orientationOf(path), f.orientation);
    EXPECT_EQ(iccOf(path), f.icc);
    if (!gif) {
        std::vector<std::string> groups = f.groups;
        std::sort(groups.begin(), groups.end());
        EXPECT_EQ(metadataGroups(path), groups);
    } else {
        EXPECT_NE(runProcess({"gifsicle", "--info", path}).out.find("loop forever"), std::string::npos);
    }
    EXPECT_EQ(picturesOf(path, gif), picturesOf(original, gif));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, KeepOptions, testing::ValuesIn(fixtures()),
                         [](const auto& info) { return std::string(info.param.name); });

std::int64_t nanoseconds(const timespec& t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

TEST(KeepDates, TheCleanedFileHasTheSourcesTimesToTheNanosecond)
{
    TempDir dir;
    const Bytes junky = baselineWith(exifSegment(true, 6));
    for (const bool keep : {true, false}) {
        const std::string path = dir.makeFile("a.jpg", junky);
        // Times a copy made now could not have by chance.
        const timespec times[2] = {{1'000'000'000, 123'456'789}, {1'100'000'000, 987'654'321}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        std::vector<std::string> args{"a.jpg"};
        if (keep)
            args.insert(args.begin(), "--keep-dates");
        ASSERT_EQ(cli(args, dir.path()).exitCode, 0);

        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(readFile(path), baseline());
        EXPECT_EQ(nanoseconds(st.st_mtim) == nanoseconds(times[1]), keep);
        EXPECT_EQ(nanoseconds(st.st_atim) == nanoseconds(times[0]), keep);
    }
}

// What exiftool reads of many files at once (one start of it, not one a
// file): each file's Orientation ("-" for none) and metadata groups, and
// its ICC profile, written beside it as NAME.icc.
struct ExiftoolView {
    std::map<std::string, std::string> orientation;
    std::map<std::string, std::vector<std::string>> groups;
};

ExiftoolView exiftoolView(const std::string& dir, const std::vector<std::string>& names)
{
    std::vector<std::string> args{"exiftool", "-q", "-q", "-b", "-icc_profile", "-w", "%d%f.%e.icc", "--"};
    args.insert(args.end(), names.begin(), names.end());
    runProcess(args, dir);

    ExiftoolView view;
    args = {"exiftool", "-T", "-n", "-FileName", "-Orientation", "--"};
    args.insert(args.end(), names.begin(), names.end());
    std::istringstream table(runProcess(args, dir).out);
    for (std::string line; std::getline(table, line);)
        view.orientation[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);

    args = {"exiftool", "-a", "-G1", "-s", "-FileName", "-all", "--"};
    args.insert(args.end(), names.begin(), names.end());
    std::istringstream lines(runProcess(args, dir).out);
    std::string file;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("[System]        FileName", 0) == 0) {
            file = line.substr(line.find(": ") + 2);
            continue;
        }
        if (line.empty() || line[0] != '[')
            continue;
        const std::string group = line.substr(1, line.find(']') - 1);
        auto& groups = view.groups[file];
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    return view;
}

Bytes readIfThere(const std::string& path)
{
    return fs::exists(path) ? readFile(path) : Bytes{};
}

// Every camera and orientation file of the shared folders, on copies: with
// the options a viewer turns it as before and shows the same colours, and
// exiftool finds nothing else but the JPEG's own JFIF and Adobe segments.
TEST(KeepOptionsOnRealFiles, KeepOrientationAndProfileAndNothingElse)
{
    const fs::path shared = corpusDir().parent_path();
    TempDir dir;
    std::vector<std::string> names;
    for (const char* folder : {"camera", "orientation"}) {
        if (!fs::is_directory(shared / folder))
            continue;
        for (const auto& entry : fs::directory_iterator(shared / folder)) {
            if (entry.path().extension() != ".jpg")
                continue;
            const std::string name = std::string(folder) + "-" + entry.path().filename().string();
            dir.makeFile(name, readFile(entry.path().string()));
            dir.makeFile("original-" + name, readFile(entry.path().string()));
            names.push_back(name);
        }
    }
    if (names.empty())
        GTEST_SKIP() << "no shared camera or orientation files next to the project";

    // What follows the picture goes too: some camera files carry a trailer of
    // IPTC and previews there.
    std::vector<std::string> args{"--keep-orientation", "--keep-icc", "--remove-trailer", "--"};
    args.insert(args.end(), names.begin(), names.end());
    const ProcessResult r = cli(args, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::string> all = names;
    for (const std::string& name : names)
        all.push_back("original-" + name);
    const ExiftoolView view = exiftoolView(dir.path(), all);
    ASSERT_EQ(view.orientation.size(), all.size());

    const std::vector<std::string> allowed{"System", "File", "Composite", "ExifTool", "JFIF", "Adobe", "IFD0",
                                           "ICC_Profile", "ICC-header", "ICC-view", "ICC-meas", "ICC-chrm",
                                           "ICC-clrt"};
    // Values other than 1 to 8 are no orientation: viewers show such a file
    // as stored, with the tag or without it.
    const auto shown = [](const std::string& orientation) {
        return orientation.size() == 1 && orientation[0] >= '2' && orientation[0] <= '8' ? orientation : "1";
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string original = "original-" + name;
        EXPECT_EQ(shown(view.orientation.at(name)), shown(view.orientation.at(original)));
        EXPECT_EQ(readIfThere(dir / (name + ".icc")), readIfThere(dir / (original + ".icc")));
        for (const std::string& group : view.groups.at(name))
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), group), allowed.end()) << group;
        EXPECT_EQ(picturesOf(dir / name, false), picturesOf(dir / original, false));
    }
}

}  // namespace
}  // namespace rizuvor::test
