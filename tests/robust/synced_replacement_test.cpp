// With --sync the copy reaches the disk before it is renamed over the
// picture, and the rename before the next file: a power failure leaves the
// original or the cleaned file. Seen from outside, in the order of the
// system calls that strace logs.
#include "job_harness.h"
#include "process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// The fsync and rename calls, in order: "fsync" or "rename".
std::vector<std::string> syncsAndRenames(const fs::path& log)
{
    std::vector<std::string> calls;
    std::ifstream in(log);
    const std::regex call(R"(^\d*\s*(fsync|fdatasync|rename|renameat|renameat2)\()");
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, call) && line.find("= 0") != std::string::npos)
            calls.push_back(match[1].str().rfind("rename", 0) == 0 ? "rename" : "fsync");
    }
    return calls;
}

struct SyncCase {
    const char* name;
    bool otherFileSystem;
    bool synced;
    std::vector<std::string> calls;
};

void PrintTo(const SyncCase& c, std::ostream* os)
{
    *os << c.name;
}

class SyncedReplacement : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncedReplacement, FlushesTheCopyBeforeAndTheFolderAfterTheRename)
{
    const SyncCase& c = GetParam();
    if (!haveProgram("strace"))
        GTEST_SKIP() << "strace is missing";
    ScratchDir pictures;
    std::unique_ptr<ScratchDir> other;
    if (c.otherFileSystem) {
        if (otherFileSystemBase().empty())
            GTEST_SKIP() << "no second writable file system";
        other = std::make_unique<ScratchDir>(otherFileSystemBase());
    }
    const fs::path work = other ? other->path() : pictures.path();
    const Reference& reference = referenceFor("exif_gps.jpg");
    placeFile(pictures.path() / "a.jpg", reference.original, 0644);
    const fs::path log = pictures.path() / "calls.log";

    // The leak checker of a sanitized build cannot work under a tracer.
    std::vector<std::string> argv{"strace", "-f", "-o", log.string(), "-E", "ASAN_OPTIONS=detect_leaks=0",
                                  "-e", "trace=fsync,fdatasync,rename,renameat,renameat2", RIZUVOR_CLI};
    if (c.synced)
        argv.push_back("--sync");
    argv.push_back((pictures.path() / "a.jpg").string());
    const ProcessResult r = runProcess(argv, work.string());

    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes(pictures.path() / "a.jpg"), reference.cleaned);
    EXPECT_EQ(syncsAndRenames(log), c.calls);
}

const SyncCase kCases[] = {
    {"Plain", false, false, {"rename"}},
    {"Synced", false, true, {"fsync", "rename", "fsync"}},
    {"SyncedAcrossFileSystems", true, true, {"fsync", "rename", "fsync"}},
};

INSTANTIATE_TEST_SUITE_P(Sync, SyncedReplacement, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor::test
