// The job on real files with one file operation struck at a time: made to
// fail, or ending the process on the spot as a kill would, for every
// operation the job makes. After each, the file is as it was or correctly
// cleaned, keeps its permission bits (attribute bits on Windows), and nothing is left behind but, after
// a kill or a failed remove, one "$.tmp" that the next job clears.
#include "faulty_file_system.h"
#include "file_cleaner.h"
#include "job_harness.h"
#include "native_file_system.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// A few files that take each road: cleaned JPEG, GIF cut at a stray byte,
// file left as it was.
bool takesARoad(const std::string& sample)
{
    static const std::vector<std::string> roads = {"exif_gps.jpg", "test_extents_transparency.gif", "hopper.gif",
                                                   "multiple_comments.gif"};
    return std::find(roads.begin(), roads.end(), sample) != roads.end();
}

enum class Place {
    FileDirectory,   // working directory = the file's folder
    OtherDirectory,  // elsewhere on the same file system
    OtherFileSystem, // the copy must cross file systems to replace the file
};

struct FaultCase {
    std::string sample;
    Place place;
    std::uint32_t mode;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.sample << " mode " << std::oct << c.mode << std::dec;
}

std::string nameOf(const ::testing::TestParamInfo<FaultCase>& info)
{
    static const char* places[] = {"InFileDirectory", "InOtherDirectory", "OnOtherFileSystem"};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", info.param.mode);
    return testNameOf(info.param.sample) + "_" + places[static_cast<int>(info.param.place)] + "_" + mode;
}

class InjectedFault : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        if (!systemKeeps(GetParam().mode))
            GTEST_SKIP() << "the file system cannot give a file these bits (Wine shows every file as archived "
                            "and keeps no not-content-indexed mark)";
        if (GetParam().place == Place::OtherFileSystem) {
            const fs::path base = otherFileSystemBase();
            if (base.empty())
                GTEST_SKIP() << "no second file system to work on";
            other_ = std::make_unique<ScratchDir>(base);
        } else if (GetParam().place == Place::OtherDirectory) {
            other_ = std::make_unique<ScratchDir>();
        }
        workDir_ = other_ ? other_->path() : files_.path();
        file_ = files_.path() / "picture";
        reference_ = &referenceFor(GetParam().sample);
    }

    void placeOriginal()
    {
        for (const std::string& name : strayNames(workDir_, {}))
            fs::remove(workDir_ / name);
        for (const std::string& name : strayNames(files_.path(), {}))
            fs::remove(files_.path() / name);
        placeFile(file_, reference_->original, GetParam().mode);
    }

    // Operations of one complete job.
    std::int64_t operationsOfAJob()
    {
        placeOriginal();
        NativeFileSystem native;
        FaultyFileSystem counting(native);
        const JobRun run = cleanOnce(counting, workDir_, file_.string());
        EXPECT_FALSE(run.raised) << run.error;
        EXPECT_EQ(readBytes(file_), reference_->cleaned);
        return counting.count();
    }

    std::vector<std::string> expectedIn(const fs::path& dir, bool tempCopyMayStay) const
    {
        std::vector<std::string> expected;
        if (dir == files_.path())
            expected.push_back("picture");
        if (tempCopyMayStay && dir == workDir_)
            expected.push_back(kTempName);
        return expected;
    }

    // The file is whole, keeps its mode, and the folders hold nothing else.
    void expectWhole(const std::string& context, bool tempCopyMayStay, const JobRun* run = nullptr)
    {
        const Bytes now = readBytes(file_);
        const bool original = now == reference_->original;
        const bool cleaned = now == reference_->cleaned;
        EXPECT_TRUE(original || cleaned) << context << ": the file is neither as it was nor cleaned ("
                                         << now.size() << " bytes)";
        EXPECT_EQ(modeOf(file_), GetParam().mode) << context;
        EXPECT_EQ(strayNames(files_.path(), expectedIn(files_.path(), tempCopyMayStay)), std::vector<std::string>{})
            << context;
        EXPECT_EQ(strayNames(workDir_, expectedIn(workDir_, tempCopyMayStay)), std::vector<std::string>{}) << context;
        if (run && run->reportedCleaned()) {
            EXPECT_TRUE(cleaned && !original) << context << ": reported as cleaned, yet it is not";
        }
    }

    // The next, unhindered job finishes the work and clears what was left.
    void expectNextJobFinishes(const std::string& context)
    {
        NativeFileSystem native;
        const JobRun run = cleanOnce(native, workDir_, file_.string());
        EXPECT_FALSE(run.raised) << context << ": " << run.error;
        expectWhole(context + ", then a whole job", false);
        EXPECT_EQ(readBytes(file_), reference_->cleaned) << context << ", then a whole job";
    }

    ScratchDir files_;
    std::unique_ptr<ScratchDir> other_;
    fs::path workDir_;
    fs::path file_;
    const Reference* reference_ = nullptr;
};

TEST_P(InjectedFault, EveryFailingOperationLeavesTheFileWholeAndNothingBehind)
{
    const std::int64_t operations = operationsOfAJob();
    for (std::int64_t n = 1; n <= operations && !HasFailure(); ++n) {
        placeOriginal();
        NativeFileSystem native;
        FaultyFileSystem faulty(native);
        faulty.strikeAt(n);
        const JobRun run = cleanOnce(faulty, workDir_, file_.string());
        const std::string context =
            "operation " + std::to_string(n) + " (" + toString(faulty.struckOperation()) + ") failed";
        // A failed remove of the copy is the one way a copy stays behind.
        expectWhole(context, faulty.struckOperation() == Operation::Remove, &run);
        expectNextJobFinishes(context);
    }
}

TEST_P(InjectedFault, AKillAtEveryOperationLeavesTheFileWholeAndTheNextJobFinishes)
{
    if (!kKillsAreCheap && !takesARoad(GetParam().sample) && !stressRun())
        GTEST_SKIP() << "a killed job is a process started anew, slow here: the long run takes every file";
    const std::int64_t operations = operationsOfAJob();
    for (std::int64_t n = 1; n <= operations + 1 && !HasFailure(); ++n) {
        placeOriginal();
        cleanOnceKilledAt(workDir_, file_, n);
        const std::string context = "killed before operation " + std::to_string(n);
        expectWhole(context, true);
        expectNextJobFinishes(context);
    }
}

// A full disk: the copy can take only so many bytes. A copy cut short never
// replaces the file.
TEST_P(InjectedFault, AFullDiskLeavesTheFileAsItWas)
{
    const std::int64_t cleanedSize = static_cast<std::int64_t>(reference_->cleaned.size());
    for (const std::int64_t room : {std::int64_t{0}, std::int64_t{1}, std::int64_t{14}, cleanedSize / 2,
                                    cleanedSize - 1}) {
        if (room < 0 || HasFailure())
            continue;
        placeOriginal();
        NativeFileSystem native;
        FaultyFileSystem faulty(native);
        faulty.limitCreatedBytes(room);
        const JobRun run = cleanOnce(faulty, workDir_, file_.string());
        const std::string context = "room for " + std::to_string(room) + " bytes";
        expectWhole(context, false, &run);
        if (reference_->cleaned != reference_->original) {
            EXPECT_FALSE(run.reportedCleaned()) << context;
        }
        expectNextJobFinishes(context);
    }
}

// Every corpus file where the job is usually run; the other places with the
// files that take each road. The long run takes every file everywhere.
std::vector<FaultCase> corpusCases()
{
    constexpr std::uintmax_t kQuickSizeLimit = 128 * 1024;
    std::vector<FaultCase> cases;
    for (const std::string& sample : corpusNames()) {
        const bool road = takesARoad(sample);
        if (stressRun() || fs::file_size(corpusDir() / sample) <= kQuickSizeLimit)
            cases.push_back({sample, Place::FileDirectory, kPlainFile});
        if (stressRun() || road)
            for (const Place place : {Place::OtherDirectory, Place::OtherFileSystem})
                cases.push_back({sample, place, kPlainFile});
    }
    return cases;
}

// Permission or attribute bits of every kind, on a JPEG and a GIF that
// both get cleaned.
std::vector<FaultCase> modeCases()
{
    std::vector<FaultCase> cases;
    for (const char* sample : {"exif_gps.jpg", "multiple_comments.gif"})
        for (const std::uint32_t mode : keptPropertyCases())
            cases.push_back({sample, Place::FileDirectory, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Corpus, InjectedFault, ::testing::ValuesIn(corpusCases()), nameOf);
INSTANTIATE_TEST_SUITE_P(Modes, InjectedFault, ::testing::ValuesIn(modeCases()), nameOf);

}  // namespace
}  // namespace rizuvor::test
