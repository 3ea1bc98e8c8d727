// A run killed between naming its hidden copy beside a picture and renaming
// it over the picture leaves ".rizuvor-<pid>-..." there. The next run that
// replaces a file in that folder removes such copies of runs that are gone,
// and nothing else.
#include "cli_process.h"
#include "job_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// A process number that no process has any more.
pid_t goneProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(LeftoverCopies, AreRemovedByTheNextRunThatReplacesAFileThere)
{
    const fs::path base = otherFileSystemBase();
    if (base.empty())
        GTEST_SKIP() << "no second writable file system for the working directory";
    ScratchDir pictures;
    ScratchDir work(base);
    const Reference& reference = referenceFor("exif_gps.jpg");
    placeFile(pictures.path() / "a.jpg", reference.original, 0644);

    const std::string gone = std::to_string(goneProcess());
    const std::string alive = std::to_string(::getpid());
    const Bytes half(reference.cleaned.begin(), reference.cleaned.begin() + 100);
    for (const std::string& name : {".rizuvor-" + gone + "-0", ".rizuvor-" + gone + "-x7Qp2a", ".rizuvor-" + alive + "-0",
                                    ".rizuvor-" + gone + "-linked", std::string(".rizuvor-notes"),
                                    "rizuvor-" + gone + "-0"})
        placeFile(pictures.path() / name, half, 0600);
    fs::create_hard_link(pictures.path() / (".rizuvor-" + gone + "-linked"), pictures.path() / "elsewhere");

    const CliOutcome run = runCli({(pictures.path() / "a.jpg").string()}, work.path().string());

    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readBytes(pictures.path() / "a.jpg"), reference.cleaned);
    // Of a running process, another file's name, or not of our making: kept.
    std::vector<std::string> left = strayNames(pictures.path(), {"a.jpg"});
    std::sort(left.begin(), left.end());
    std::vector<std::string> kept{".rizuvor-" + alive + "-0", ".rizuvor-" + gone + "-linked", ".rizuvor-notes",
                                  "elsewhere", "rizuvor-" + gone + "-0"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

}  // namespace
}  // namespace rizuvor::test
