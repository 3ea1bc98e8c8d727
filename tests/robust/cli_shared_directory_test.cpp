// Two rizuvor-cli processes with the same working directory share its
// "$.tmp". They must take turns with it: neither may put the other's copy
// in place of one of its files.
#include "cli_process.h"
#include "cli_tree.h"
#include "job_harness.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

TEST(SharedWorkingDirectory, TwoRunsNeverCleanAFileWithTheOthersCopy)
{
    const TreeFiles& files = corpusTree();
    ScratchDir scratch;
    const fs::path shared = scratch.path() / "shared";
    fs::create_directory(shared);
    const int rounds = stressRun() ? 40 : 4;
    for (int round = 0; round < rounds && !HasFailure(); ++round) {
        const fs::path first = scratch.path() / "first", second = scratch.path() / "second";
        fs::remove_all(first);
        fs::remove_all(second);
        layTree(first, files);
        layTree(second, files);
        CliProcess one({first.string()}, shared.string());
        CliProcess other({second.string()}, shared.string());
        const CliOutcome oneDone = one.finish();
        const CliOutcome otherDone = other.finish();
        EXPECT_EQ(oneDone.exitCode, 0) << oneDone.err;
        EXPECT_EQ(otherDone.exitCode, 0) << otherDone.err;
        EXPECT_EQ(checkTreeCleaned(first, files, false), "") << "round " << round;
        EXPECT_EQ(checkTreeCleaned(second, files, false), "") << "round " << round;
        EXPECT_EQ(strayNames(shared, {}), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace rizuvor::test
