// rizuvor-cli --dry-run changes nothing at all: every file and folder, a
// user's own "$.tmp" included, keeps its bytes, mode and times, also on
// read-only media with a read-only working directory, and read-only files
// are reported for what would come out of them.
#include "cli_process.h"
#include "file_cleaner.h"
#include "job_harness.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// What a file or folder is, as far as anyone could tell it changed.
struct Seen {
    Bytes bytes;  // of a file
    std::uint32_t mode = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;  // ctime: any change of bytes, mode, owner, attributes
    bool operator==(const Seen&) const = default;
};

std::map<std::string, Seen> look(const fs::path& root)
{
    std::map<std::string, Seen> seen;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat st {};
        EXPECT_EQ(::lstat(entry.path().c_str(), &st), 0) << entry.path();
        Seen s;
        if (S_ISREG(st.st_mode))
            s.bytes = readBytes(entry.path());
        s.mode = st.st_mode;
        s.modifiedNs = st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
        s.changedNs = st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec;
        seen[entry.path().string()] = s;
    }
    return seen;
}

enum class Place { WritableFolder, ReadOnlyMount };

class DryRun : public ::testing::TestWithParam<Place> {};

TEST_P(DryRun, ChangesNothingAndReportsReadOnlyFilesToo)
{
    ScratchDir scratch;
    const fs::path pictures = scratch.path() / "pictures";
    fs::create_directories(pictures);
    std::unique_ptr<ScratchMount> mount;
    if (GetParam() == Place::ReadOnlyMount) {
        mount = std::make_unique<ScratchMount>(pictures, "8m");
        if (!mount->mounted())
            GTEST_SKIP() << "only root may mount a file system to make read-only";
    }
    const Reference& jpeg = referenceFor("exif_gps.jpg");
    const Reference& gif = referenceFor("comment_after_only_frame.gif");
    placeFile(pictures / "a.jpg", jpeg.original, 0644);
    placeFile(pictures / "b.gif", gif.original, 0644);
    placeFile(pictures / "c.jpg", jpeg.cleaned, 0644);
    placeFile(pictures / "locked.jpg", jpeg.original, 0444);
    placeFile(pictures / kTempName, ascii("the user's own file, named like the copy"), 0644);
    if (mount) {
        ASSERT_TRUE(mount->makeReadOnly());
    }
    const auto before = look(scratch.path());

    // The working directory is the pictures' folder: on the read-only mount
    // no copy could be made there.
    const CliOutcome run = runCli({"--dry-run", "--report", pictures.string()}, pictures.string());

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(look(scratch.path()), before);
    const auto removed = [](const Reference& r) { return std::to_string(r.original.size() - r.cleaned.size()); };
    // On read-only media every file is one a real run would leave alone.
    const std::string mark = mount ? " (read-only)" : "";
    for (const std::string& line :
         {"Del: " + removed(jpeg) + " - " + (pictures / "a.jpg").string() + mark + "\n",
          "Del: " + removed(gif) + " - " + (pictures / "b.gif").string() + mark + "\n",
          "none - " + (pictures / "c.jpg").string() + mark + "\n",
          "Del: " + removed(jpeg) + " - " + (pictures / "locked.jpg").string() + " (read-only)\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "in\n" << run.out;
}

INSTANTIATE_TEST_SUITE_P(Cli, DryRun, ::testing::Values(Place::WritableFolder, Place::ReadOnlyMount),
                         [](const auto& info) {
                             return std::string(info.param == Place::WritableFolder ? "WritableFolder"
                                                                                    : "ReadOnlyMount");
                         });

}  // namespace
}  // namespace rizuvor::test
