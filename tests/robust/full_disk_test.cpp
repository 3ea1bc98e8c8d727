// A copy that cannot be written for want of space is an error that names
// the picture and the cause: never "nothing to remove", never a changed file.
#include "cli_process.h"
#include "faulty_file_system.h"
#include "file_cleaner.h"
#include "job_harness.h"
#include "posix_file_system.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// One JPEG and one GIF of the corpus that need cleaning.
const char* const kPictures[] = {"exif_gps.jpg", "comment_after_only_frame.gif"};

// Runs the job in process over a FaultyFileSystem on the real disk, where only the created copy
// runs short of space.
class CopyOnAFullDisk : public ::testing::TestWithParam<const char*> {};

TEST_P(CopyOnAFullDisk, EndsTheJobWithAnErrorNamingThePicture)
{
    ScratchDir scratch;
    const fs::path file = scratch.path() / GetParam();
    const Reference& reference = referenceFor(GetParam());
    // The picture must change when cleaned; otherwise the unchanged bytes checked below would not
    // show that the failure kept it intact.
    ASSERT_NE(reference.original, reference.cleaned);
    placeFile(file, reference.original, 0640);

    PosixFileSystem posix;
    FaultyFileSystem full(posix);
    // Twenty bytes let the copy start and then fail with ENOSPC partway. Opened files are not
    // limited, so the picture itself reads normally.
    full.limitCreatedBytes(20);
    const JobRun run = cleanOnce(full, scratch.path(), file.string());

    ASSERT_TRUE(run.opened);
    EXPECT_TRUE(run.raised);
    EXPECT_EQ(run.error, "Cannot write the cleaned copy of " + file.string() + ": No space left on device");
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(readBytes(file), reference.original);
    // Only the picture may remain in the folder, so no partial copy may be left beside it.
    EXPECT_EQ(strayNames(scratch.path(), {GetParam()}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FullDisk, CopyOnAFullDisk, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return testNameOf(info.param); });

// Says which side of the run sits on the full file system.
struct FullPlace {
    const char* name;
    bool pictureOnTheFullDisk;  // else the working directory is there
};

class CommandLineOnAFullDisk : public ::testing::TestWithParam<FullPlace> {};

TEST_P(CommandLineOnAFullDisk, SaysSoAndEndsWithStatusOne)
{
    ScratchDir scratch;
    // A real file system that is full, as the user meets one.
    ScratchMount full(scratch.path() / "full");
    if (!full.mounted())
        GTEST_SKIP() << "only root may mount a small file system to fill";
    const fs::path elsewhere = scratch.path() / "elsewhere";
    fs::create_directories(elsewhere);
    // The two cases swap places: in one the pictures' folder is full, in the other the working
    // directory is.
    const fs::path pictures = GetParam().pictureOnTheFullDisk ? scratch.path() / "full" : elsewhere;
    const fs::path work = GetParam().pictureOnTheFullDisk ? elsewhere : scratch.path() / "full";
    // Pictures are written before fill, so they exist in full and only a new copy lacks room.
    for (const char* name : kPictures)
        placeFile(pictures / name, referenceFor(name).original, 0644);
    full.fill();

    for (const char* name : kPictures) {
        const CliOutcome run = runCli({"--report", (pictures / name).string()}, work.string());
        // Status 1, with a message naming the picture and the cause and ending in a period.
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find("Cannot write the cleaned copy of " + (pictures / name).string() +
                               ": No space left on device."),
                  std::string::npos)
            << run.err;
        // Standard output must hold no "none - " report line for the picture.
        EXPECT_EQ(run.out.find("none - "), std::string::npos) << run.out;
        EXPECT_EQ(readBytes(pictures / name), referenceFor(name).original);
        // No temporary copy may remain in the working directory.
        EXPECT_FALSE(fs::exists(work / kTempName));
    }
}

INSTANTIATE_TEST_SUITE_P(FullDisk, CommandLineOnAFullDisk,
                         ::testing::Values(FullPlace{"WorkingDirectory", false}, FullPlace{"PicturesFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor::test
