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
#include <utility>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

enum class Moment { AfterTheOpenCheck, WhileTheJobReadsIt };

// A file that calls a change before its first read.
class ChangedWhileRead : public RawFile {
public:
    ChangedWhileRead(std::unique_ptr<RawFile> inner, std::function<void()> change)
        : inner_(std::move(inner)), change_(std::move(change))
    {
    }
    std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override
    {
        if (change_)
            std::exchange(change_, nullptr)();
        return inner_->readAt(offset, data, count);
    }
    void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override
    {
        inner_->writeAt(offset, data, count);
    }
    std::int64_t size() override { return inner_->size(); }
    void truncate(std::int64_t length) override { inner_->truncate(length); }
    void close() override { inner_->close(); }
    const std::string& path() const override { return inner_->path(); }

private:
    std::unique_ptr<RawFile> inner_;
    std::function<void()> change_;
};

// Calls a change of the file right after the open check has opened it, or
// while the job reads it.
class MeddlingFileSystem : public FaultyFileSystem {
public:
    MeddlingFileSystem(FileSystem& inner, Moment moment, std::function<void()> change)
        : FaultyFileSystem(inner), moment_(moment), change_(std::move(change))
    {
    }

    OpenCheck open(const std::string& path, bool listedAsFile, bool forReading) override
    {
        OpenCheck check = FaultyFileSystem::open(path, listedAsFile, forReading);
        if (check && moment_ == Moment::AfterTheOpenCheck)
            change_();
        else if (check)
            check.file->file = std::make_unique<ChangedWhileRead>(std::move(check.file->file), change_);
        return check;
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
        for (const Moment moment : {Moment::AfterTheOpenCheck, Moment::WhileTheJobReadsIt})
            cases.push_back({change, moment});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(File, ChangingFile, ::testing::ValuesIn(changeCases()),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.change.name) +
                                    (info.param.moment == Moment::AfterTheOpenCheck ? "AfterTheOpenCheck"
                                                                                      : "WhileTheJobReadsIt");
                         });

}  // namespace
}  // namespace rizuvor::test
