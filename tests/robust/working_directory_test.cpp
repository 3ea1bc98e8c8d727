// A working directory where the temporary copy cannot be made: the job ends
// with an error, the file and everything around it stay as they were.
#include "file_cleaner.h"
#include "io_error.h"
#include "job_harness.h"
#include "posix_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// One way to spoil the working directory; its name becomes the test's name through PrintTo and the
// lambda given to INSTANTIATE_TEST_SUITE_P.
struct WorkPlaceCase {
    const char* name;
    // Spoils the working directory; answers whether the case applies here.
    std::function<bool(const fs::path& work, const fs::path& bystander)> spoil;
};

void PrintTo(const WorkPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

const WorkPlaceCase kCases[] = {
    {"Deleted", [](const fs::path& work, const fs::path&) { fs::remove(work); return true; }},
    {"ReadOnly",
     [](const fs::path& work, const fs::path&) {
         // Root writes into any folder; cli_hostile_input_test runs this case as nobody.
         fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec);
         // False for an effective user id of 0, which turns the case into a skip.
         return ::geteuid() != 0;
     }},
    {"TemporaryNameIsAFolder",
     [](const fs::path& work, const fs::path&) { fs::create_directory(work / kTempName); return true; }},
    {"TemporaryNameIsALinkToAnotherFile",
     [](const fs::path& work, const fs::path& bystander) {
         // The temporary name then points at the bystander, which the test later checks is
         // unchanged.
         fs::create_symlink(bystander, work / kTempName);
         return true;
     }},
};

class UnusableWorkingDirectory : public ::testing::TestWithParam<WorkPlaceCase> {};

TEST_P(UnusableWorkingDirectory, EndsTheJobWithAnErrorAndChangesNothing)
{
    ScratchDir scratch;
    const fs::path work = scratch.path() / "work", file = scratch.path() / "picture.jpg",
                   bystander = scratch.path() / "bystander.jpg";
    fs::create_directory(work);
    const Reference& reference = referenceFor("exif_gps.jpg");
    placeFile(file, reference.original, 0640);
    placeFile(bystander, reference.original, 0640);

    PosixFileSystem posix;
    FileCleaner cleaner(posix);
    // The current directory is switched to work before spoiling, so Deleted removes the directory
    // the process stands in; previous is restored before the skip and after the job.
    const std::string previous = fs::current_path();
    fs::current_path(work);
    if (!GetParam().spoil(work, bystander)) {
        fs::current_path(previous);
        GTEST_SKIP() << "root writes into a read-only folder";
    }
    NoProgress progress;
    OpenCheck check = cleaner.CanOpen(file.string());
    ASSERT_TRUE(check);
    // The cleaner must report the unusable directory as an IoError rather than finish or fail in
    // some other way.
    EXPECT_THROW(cleaner.CleanFile(std::move(*check.file), progress), IoError);
    fs::current_path(previous);

    // Both the content and the 0640 mode set by placeFile must survive the failed job.
    EXPECT_EQ(readBytes(file), reference.original);
    EXPECT_EQ(modeOf(file), 0640u);
    // This covers the link case: nothing may be written through the temporary name.
    EXPECT_EQ(readBytes(bystander), reference.original);
}

INSTANTIATE_TEST_SUITE_P(Job, UnusableWorkingDirectory, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WorkPlaceCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor::test
