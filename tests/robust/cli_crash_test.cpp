// rizuvor-cli killed with SIGKILL at many moments of a walk over a copy of
// the corpus: every file is as it was or cleaned, and the next run cleans
// the rest and clears the "$.tmp" the kill left behind.
#include "cli_process.h"
#include "cli_tree.h"
#include "file_cleaner.h"
#include "job_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// Where the run's working directory is, which is where its "$.tmp" copy goes: the tree's own root,
// a separate scratch folder, or a folder on another file system.
enum class WorkPlace { TreeRoot, OtherDirectory, OtherFileSystem };

class KilledRun : public ::testing::TestWithParam<WorkPlace> {
protected:
    void SetUp() override
    {
        if (GetParam() == WorkPlace::OtherFileSystem) {
            const fs::path base = otherFileSystemBase();
            // An empty base means no second file system is available, so the case is skipped
            // rather than failed.
            if (base.empty())
                GTEST_SKIP() << "no second file system to work on";
            other_ = std::make_unique<ScratchDir>(base);
        } else if (GetParam() == WorkPlace::OtherDirectory) {
            other_ = std::make_unique<ScratchDir>();
        }
        root_ = scratch_.path() / "tree";
        // With no separate folder the run works in the tree root, so its copy lands among the
        // pictures.
        workDir_ = other_ ? other_->path() : root_;
    }

    // Every run starts from a fresh corpus tree. In a separate working directory, every entry
    // there is removed too, so a copy left by one kill cannot meet the next check.
    void layFreshTree()
    {
        fs::remove_all(root_);
        if (other_)
            for (const std::string& name : strayNames(workDir_, {}))
                fs::remove_all(workDir_ / name);
        layTree(root_, corpusTree());
    }

    // A kill may leave the temporary copy; nothing else may stay.
    std::string strays() const
    {
        // Leftovers are looked for only in a separate working directory. The answer is the names
        // other than kTempName, each followed by a space, or empty when none stay.
        if (!other_)
            return {};
        std::string found;
        for (const std::string& name : strayNames(workDir_, {kTempName}))
            found += name + " ";
        return found;
    }

    ScratchDir scratch_;
    std::unique_ptr<ScratchDir> other_;
    fs::path root_;
    fs::path workDir_;
};

TEST_P(KilledRun, EveryFileIsWholeAfterAKillAndTheNextRunFinishes)
{
    const TreeFiles& files = corpusTree();
    // stressRun chooses 400 kills, otherwise 12.
    const int kills = stressRun() ? 400 : 12;
    // The seed differs per place, so each place gets its own kill moments, and reruns repeat them.
    std::mt19937 random(20261212 + static_cast<int>(GetParam()));

    // How long an unhindered run takes here, to spread the kills over it.
    layFreshTree();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runCli({"--report", root_.string()}, workDir_.string()).exitCode, 0);
    const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);

    // Stops at the first failure, so one bad moment does not flood the output.
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        layFreshTree();
        std::string moment;
        {
            CliProcess cli({"--report", root_.string()}, workDir_.string());
            // Even kills are tied to report lines; odd ones pick a random time up to runTime.
            if (kill % 2 == 0) {
                // Right after the k-th file's report line, or a little later.
                const std::size_t k = std::uniform_int_distribution<std::size_t>(0, files.size() / 2 - 1)(random) * 2 % files.size();
                const int after = std::uniform_int_distribution<int>(0, 300)(random);
                cli.waitForLines(k);
                std::this_thread::sleep_for(std::chrono::microseconds(after));
                moment = std::to_string(after) + " us after report line " + std::to_string(k);
            } else {
                const auto after = std::uniform_int_distribution<long>(0, runTime.count())(random);
                std::this_thread::sleep_for(std::chrono::microseconds(after));
                moment = std::to_string(after) + " us after the start";
            }
            // The kill, and the finish after it, both happen before the tree is examined.
            cli.kill();
            cli.finish();
        }
        // An empty answer means every file is either original or cleaned. The flags say whether
        // the run worked in the tree root and whether it worked on another file system.
        EXPECT_EQ(checkTreeWhole(root_, files, GetParam() == WorkPlace::TreeRoot, GetParam() == WorkPlace::OtherFileSystem), "") << "killed " << moment;
        EXPECT_EQ(strays(), "") << "killed " << moment;

        // The next run must succeed, clean whatever the kill left undone, and remove the leftover
        // copy.
        const CliOutcome next = runCli({"--report", root_.string()}, workDir_.string());
        EXPECT_EQ(next.exitCode, 0) << next.err;
        EXPECT_EQ(checkTreeCleaned(root_, files, GetParam() == WorkPlace::OtherFileSystem), "") << "killed " << moment << ", then run again";
        EXPECT_FALSE(fs::exists(workDir_ / kTempName)) << "killed " << moment << ", then run again";
    }
}

std::string placeName(const ::testing::TestParamInfo<WorkPlace>& info)
{
    // Indexed by the enum's value, so this order must match WorkPlace.
    static const char* names[] = {"TreeRoot", "OtherDirectory", "OtherFileSystem"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(WorkingDirectory, KilledRun,
                         ::testing::Values(WorkPlace::TreeRoot, WorkPlace::OtherDirectory, WorkPlace::OtherFileSystem),
                         placeName);

}  // namespace
}  // namespace rizuvor::test
