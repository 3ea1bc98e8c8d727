// Files that another program changes under the job: between the open check
// and the job, or while the job has them open. Whatever the other program
// did stays done: the file ends up as that program left it, or cleaned from
// what it left, never cleaned from what it replaced.
#include "faulty_file_system.h"
#include "file_cleaner.h"
#include "job_harness.h"
#include "posix_file_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

enum class Moment { BeforeTheJobOpensIt, WhileTheJobHasItOpen };

// Calls a change of the file just before, or just after, the job opens it.
class MeddlingFileSystem : public FaultyFileSystem {
public:
    MeddlingFileSystem(FileSystem& inner, Moment moment, std::function<void()> change)
        : FaultyFileSystem(inner), moment_(moment), change_(std::move(change))
    {
    }

    std::unique_ptr<RawFile> openReadWrite(const std::string& path) override
    {
        if (moment_ == Moment::BeforeTheJobOpensIt)
            change_();
        auto file = FaultyFileSystem::openReadWrite(path);
        if (moment_ == Moment::WhileTheJobHasItOpen)
            change_();
        return file;
    }

private:
    Moment moment_;
    std::function<void()> change_;
};

struct Change {
    const char* name;
    // Changes the file; answers what it then holds (nothing: it is gone).
    std::function<std::optional<Bytes>(const fs::path& file)> apply;
};

const Bytes& other()
{
    return referenceFor("iptc.jpg").original;
}

const Change kChanges[] = {
    {"Vanishes", [](const fs::path& file) -> std::optional<Bytes> { fs::remove(file); return std::nullopt; }},
    {"Shrinks",
     [](const fs::path& file) -> std::optional<Bytes> {
         Bytes half = readBytes(file);
         half.resize(half.size() / 2);
         fs::resize_file(file, half.size());
         return half;
     }},
    {"Grows",
     [](const fs::path& file) -> std::optional<Bytes> {
         Bytes longer = readBytes(file);
         longer.insert(longer.end(), 3000, 0x55);
         writeBytesInPlace(file, longer);
         return longer;
     }},
    {"IsRewrittenInPlace",
     [](const fs::path& file) -> std::optional<Bytes> {
         writeBytesInPlace(file, other());
         return other();
     }},
    {"IsReplacedByANewFile",
     [](const fs::path& file) -> std::optional<Bytes> {
         // As an editor saves: a new file renamed over the old one.
         const fs::path saved = file.string() + ".saving";
         placeFile(saved, other(), 0640);
         fs::rename(saved, file);
         return other();
     }},
};

struct ChangeCase {
    Change change;
    Moment moment;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.change.name;
}

class ChangingFile : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangingFile, WhatTheOtherProgramDidIsNeverUndone)
{
    ScratchDir dir;
    const fs::path file = dir.path() / "picture.jpg";
    const Reference& reference = referenceFor("exif_gps.jpg");
    placeFile(file, reference.original, 0640);

    std::optional<Bytes> left;
    PosixFileSystem posix;
    MeddlingFileSystem meddling(posix, GetParam().moment, [&] { left = GetParam().change.apply(file); });
    const JobRun run = cleanOnce(meddling, dir.path(), file.string());

    if (!left) {
        EXPECT_FALSE(fs::exists(file)) << "a file deleted under the job came back";
    } else {
        const Bytes now = readBytes(file);
        EXPECT_TRUE(now == *left || now == cleanedBytes(*left))
            << "the file is neither as the other program left it nor cleaned from that ("
            << (now == reference.cleaned ? "it is the old content, cleaned" : "something else") << ")";
    }
    std::vector<std::string> expected = {"picture.jpg"};
    EXPECT_EQ(strayNames(dir.path(), left ? expected : std::vector<std::string>{}), std::vector<std::string>{})
        << (run.raised ? run.error : "");
}

std::vector<ChangeCase> changeCases()
{
    std::vector<ChangeCase> cases;
    for (const Change& change : kChanges)
        for (const Moment moment : {Moment::BeforeTheJobOpensIt, Moment::WhileTheJobHasItOpen})
            cases.push_back({change, moment});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(File, ChangingFile, ::testing::ValuesIn(changeCases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.change.name) +
                                    (info.param.moment == Moment::BeforeTheJobOpensIt ? "BeforeTheJobOpensIt"
                                                                                      : "WhileTheJobHasItOpen");
                         });

}  // namespace
}  // namespace rizuvor::test
