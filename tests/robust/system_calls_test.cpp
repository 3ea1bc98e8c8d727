// Cleaning one more file costs the same system calls whatever the length of
// its path and however big it is: buffers live as long as the run, and
// nothing per file grows with the name or the size. Counted from outside
// by strace, as the difference between a run over 2N files and one over N.
// (Past a MiB the rest of a picture is copied a MiB at a time, so that the
// progress bar moves and a stop is heard: one call more per MiB.)
#include "job_harness.h"
#include "process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

using CallCounts = std::map<std::string, long>;

CallCounts readSummary(const fs::path& log)
{
    CallCounts counts;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name;
        long calls = 0;
        if (fields >> name >> calls && name != "total")
            counts[name] = calls;
    }
    return counts;
}

// What the second N files of a layout cost beyond the first N.
CallCounts differenceOf(const CallCounts& more, const CallCounts& fewer)
{
    CallCounts difference;
    for (const auto& [name, calls] : more) {
        const long extra = calls - (fewer.count(name) ? fewer.at(name) : 0);
        if (extra != 0)
            difference[name] = extra;
    }
    for (const auto& [name, calls] : fewer)
        if (!more.count(name) && calls != 0)
            difference[name] = -calls;
    return difference;
}

std::string describe(const CallCounts& counts)
{
    std::string text;
    for (const auto& [name, calls] : counts)
        text += name + " " + std::to_string(calls) + "\n";
    return text;
}

struct Layout {
    fs::path folder;  // under the working directory
    std::string stem;
    Bytes picture;
};

constexpr int kFiles = 6;

// Puts count pictures of a layout in a fresh folder and answers their
// paths, or the folder itself for a walk.
std::vector<std::string> place(const fs::path& work, const Layout& layout, int count, bool walk)
{
    fs::remove_all(work / layout.folder);
    fs::create_directories(work / layout.folder);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        const fs::path path = layout.folder / (layout.stem + std::to_string(i) + ".jpg");
        placeFile(work / path, layout.picture, 0644);
        paths.push_back(path.string());
    }
    if (walk)
        return {layout.folder.string()};
    return paths;
}

// The calls of a run over count fresh pictures of a layout: the least of
// each over a few runs, since a run that happened to take the working
// folder's turn once more than the others makes a few calls more.
CallCounts countCalls(const fs::path& work, const Layout& layout, int count, bool walk)
{
    const fs::path log = work / "calls.log";
    CallCounts least;
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::vector<std::string> argv{"strace", "-f", "-c", "-U", "name,calls", "-o", log.string(),
                                      "-E", "ASAN_OPTIONS=detect_leaks=0", RIZUVOR_CLI};
        for (const std::string& path : place(work, layout, count, walk))
            argv.push_back(path);
        const ProcessResult r = runProcess(argv, work.string());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const CallCounts counts = readSummary(log);
        fs::remove(log);
        if (attempt == 0) {
            least = counts;
            continue;
        }
        for (auto& [name, calls] : least)
            calls = std::min(calls, counts.count(name) ? counts.at(name) : 0);
    }
    return least;
}

CallCounts costOfMoreFiles(const fs::path& work, const Layout& layout, bool walk)
{
    return differenceOf(countCalls(work, layout, 2 * kFiles, walk), countCalls(work, layout, kFiles, walk));
}

class SystemCallsPerFile : public ::testing::TestWithParam<bool> {};

TEST_P(SystemCallsPerFile, AreTheSameForShortAndLongPathsAndSmallAndLargeFiles)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator makes system calls of its own";
#endif
    if (!haveProgram("strace"))
        GTEST_SKIP() << "strace is missing";
    const bool walk = GetParam();
    ScratchDir work;
    // One picture with its scan data grown to a size: bigger than every
    // buffer, either way.
    const auto pictureOf = [](std::size_t size) {
        const Bytes& original = referenceFor("exif_gps.jpg").original;
        Bytes picture(original.begin(), original.end() - 2);
        picture.resize(size - 2, 0x55);
        picture.insert(picture.end(), {0xFF, 0xD9});
        return picture;
    };
    const Bytes small = pictureOf(150'000);
    const Bytes large = pictureOf(1'000'000);

    const std::string longName(60, 'n');
    const Layout shortAndSmall{"s", "p", small};
    const Layout longAndLarge{fs::path(longName) / longName / longName / longName / longName / longName,
                              std::string(150, 'f'), large};
    const CallCounts shortCost = costOfMoreFiles(work.path(), shortAndSmall, walk);
    const CallCounts longCost = costOfMoreFiles(work.path(), longAndLarge, walk);

    EXPECT_EQ(shortCost, longCost) << "short paths, small files:\n"
                                   << describe(shortCost) << "long paths, large files:\n"
                                   << describe(longCost);
    EXPECT_FALSE(shortCost.count("brk") || shortCost.count("mmap")) << describe(shortCost);
}

INSTANTIATE_TEST_SUITE_P(ListAndWalk, SystemCallsPerFile, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Walk" : "List"; });

}  // namespace
}  // namespace rizuvor::test
