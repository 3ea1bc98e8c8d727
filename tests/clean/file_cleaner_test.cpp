#include "cleaner_fixture.h"
#include "file_cleaner.h"
#include "fixtures.h"
#include "io_error.h"
#include "posix_file_system.h"
#include "recording_view.h"
#include "run_frame.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;

std::uint32_t modeOf(const std::string& path)
{
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// A job in a temporary directory that is also the working directory, with
// the report on.
class Job : public testing::Test, protected CleanerFixture {
protected:
    Job() { state.ReportOn = true; }

    // The open check and the job on path as a run makes them, the result
    // counted and reported; false when the check refuses the path.
    bool clean(const std::string& path) { return cleanWith(cleaner, path); }
    bool cleanWith(FileCleaner& job, const std::string& path)
    {
        OpenCheck check = job.CanOpen(path);
        if (!check)
            return false;
        last = job.CleanFile(std::move(*check.file), view);
        takeResult(state, view, last, path);
        return true;
    }
    std::string make(const std::string& name, const Bytes& bytes, std::uint32_t mode = 0644)
    {
        const std::string path = dir.makeFile(name, bytes);
        fs::permissions(path, static_cast<fs::perms>(mode));
        return path;
    }
    bool tempLeft() const { return fs::exists(fs::symlink_status(dir / kTempName)); }

    JobResult last;  // of the last job
};

struct Outcome {
    const char* name;
    Bytes source;
    bool replaced;
    Bytes result;  // the file afterwards
    const char* line;  // "Del: N" or "none", "" for no line
};

// Test names carry the case's name; the value itself would be bytes.
void PrintTo(const Outcome& c, std::ostream* os)
{
    *os << c.name;
}

class JobOutcomes : public Job, public testing::WithParamInterface<Outcome> {};

TEST_P(JobOutcomes, ReplaceReportAndCount)
{
    const Outcome& c = GetParam();
    const std::string path = make("f", c.source);
    ASSERT_TRUE(clean(path));

    EXPECT_EQ(readFile(path), c.result);
    EXPECT_FALSE(tempLeft());
    EXPECT_EQ(state.FoundCount, 1);
    EXPECT_EQ(state.CleanedCount, c.replaced ? 1 : 0);
    EXPECT_EQ(state.RemovedTotal, c.replaced ? last.PassResult : 0);
    const std::string line = c.line;
    if (line.empty()) {
        EXPECT_TRUE(view.report.empty());
        EXPECT_EQ(state.TotalSize, 0);
    } else {
        ASSERT_EQ(view.report.size(), 1u);
        EXPECT_EQ(view.report.front(), line + " - " + path);
        EXPECT_EQ(state.TotalSize, static_cast<std::int64_t>(c.source.size()));
    }
}

std::vector<Outcome> outcomes()
{
    using namespace gif;
    const Bytes truncatedGif = header() + comment("abc") + image();
    return {
        {"CleanGifKept", minimal(), false, minimal(), "none"},
        {"GifResultTwoReplaced", minimal() + Bytes{1, 2}, true, minimal(), "Del: 2"},
        {"GifCommentReplaced", header() + comment("hello") + image() + trailer(), true, minimal(), "Del: 9"},
        // One byte after the trailer: result 1, not replaced, yet cut in place.
        {"GifOneTrailingByteCutInPlace", minimal() + Bytes{7}, false, minimal(), "none"},
        // A GIF that ends without a trailer is complete: its copy replaces it.
        {"GifWithoutTrailerReplaced", header() + comment("hello") + image(), true, header() + image(), "Del: 9"},
        // A GIF cut short inside its image data is never replaced by a copy
        // that ends where the data ran out, whatever was dropped before.
        {"BrokenGifNeverReplaced", Bytes(truncatedGif.begin(), truncatedGif.end() - 3), false,
         Bytes(truncatedGif.begin(), truncatedGif.end() - 3), "none"},
        {"JpegResultTwoKept", jpeg::baselineWith({0xFF, 0xFF}), false, jpeg::baselineWith({0xFF, 0xFF}), "none"},
        {"JpegResultThreeReplaced", jpeg::baselineWith({0xFF, 0xFF, 0xFF}), true, jpeg::baseline(), "Del: 3"},
        {"JpegApp1Replaced", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)), true, jpeg::baseline(),
         "Del: 30"},
        {"CleanJpegKept", jpeg::baseline(), false, jpeg::baseline(), "none"},
        // Ending right after a segment counts the whole JunkCount.
        {"JpegEndingAfterASegmentReplaced", jpeg::soi() + jpeg::segmentOfLength(0xE1, 100), true, jpeg::soi(),
         "Del: 103"},
        {"TruncatedJpegKept", jpeg::soi() + jpeg::jfif() + Bytes{0xFF, 0xE1, 0x01, 0x00, 1, 2, 3}, false,
         jpeg::soi() + jpeg::jfif() + Bytes{0xFF, 0xE1, 0x01, 0x00, 1, 2, 3}, "none"},
        {"TextNeitherFormat", ascii("just some text, no picture at all"), false,
         ascii("just some text, no picture at all"), ""},
        // Shorter than a GIF header: taken as a GIF from which nothing came out.
        {"TinyFileCountsAsGif", ascii("tiny"), false, ascii("tiny"), "none"},
        {"EmptyFileCountsAsGif", {}, false, {}, "none"},
    };
}
INSTANTIATE_TEST_SUITE_P(Files, JobOutcomes, testing::ValuesIn(outcomes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Job, WithoutReportOnlyReplacedFilesCountInTheTotal)
{
    state.ReportOn = false;
    const Bytes junky = jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28));
    ASSERT_TRUE(clean(make("a.jpg", junky)));
    ASSERT_TRUE(clean(make("b.gif", gif::minimal())));
    EXPECT_TRUE(view.report.empty());
    EXPECT_EQ(state.TotalSize, static_cast<std::int64_t>(junky.size()));
    EXPECT_EQ(state.FoundCount, 2);
    EXPECT_EQ(state.CleanedCount, 1);
    EXPECT_EQ(state.RemovedTotal, 30);
}

TEST_F(Job, ReplacedFileKeepsItsPermissions)
{
    for (const std::uint32_t mode : {0600u, 0640u, 0604u, 0755u, 02700u}) {
        const std::string path = make("p.jpg", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)), mode);
        ASSERT_TRUE(clean(path));
        EXPECT_EQ(readFile(path), jpeg::baseline());
        EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
        fs::remove(path);
    }
}

// A new file gets our user, and our group or, in a folder with the set-group
// bit, the folder's: the copy must end with the file's own either way.
TEST_F(Job, ReplacedFileKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files away";
    constexpr std::uint32_t kOther = 65534;
    struct Case {
        std::uint32_t folderGroup;
        bool setGroupBit;
        std::uint32_t owner, group;
    };
    for (const Case c : {Case{0, false, 0, 0}, Case{0, false, kOther, 0}, Case{0, false, 0, kOther},
                         Case{kOther, true, 0, 0}, Case{kOther, true, 0, kOther}, Case{kOther, false, 0, 0}}) {
        ASSERT_EQ(::chown(dir.path().c_str(), 0, c.folderGroup), 0);
        fs::permissions(dir.path(), fs::perms::set_gid,
                        c.setGroupBit ? fs::perm_options::add : fs::perm_options::remove);
        const std::string path = make("o.jpg", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)));
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_TRUE(clean(path));
        cleaner.letGoOfFolder();  // as at the end of a run: the next case changes the folder
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(readFile(path), jpeg::baseline());
        EXPECT_EQ(st.st_uid, c.owner) << c.folderGroup << c.setGroupBit << c.group;
        EXPECT_EQ(st.st_gid, c.group) << c.folderGroup << c.setGroupBit << c.owner;
        fs::remove(path);
    }
}

TEST_F(Job, OwnerWriteOnlyFileIsOpenedAndGetsItsBitsBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can open a file its owner may not read";
    for (const bool junk : {true, false}) {
        const Bytes source = junk ? jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)) : jpeg::baseline();
        const std::string path = make("w.jpg", source, 0200);
        ASSERT_TRUE(clean(path));
        EXPECT_EQ(modeOf(path), 0200u);
        EXPECT_EQ(readFile(path), jpeg::baseline());
        fs::remove(path);
    }
}

TEST_F(Job, OpenCheckRefusesWhatCannotBeCleanedAndSaysWhy)
{
    const std::string readOnly = make("ro.jpg", jpeg::baseline(), 0444);
    const std::string noOwnerWrite = make("gw.jpg", jpeg::baseline(), 0464);
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo.jpg").c_str(), 0644), 0);
    make(kTempName, jpeg::baseline());
    fs::create_symlink(dir / kTempName, dir / "link-to-temp.jpg");
    fs::create_symlink(dir / "gone.jpg", dir / "dangling.jpg");

    const std::pair<std::string, std::string> cases[] = {
        {readOnly, "read-only"},
        {noOwnerWrite, "read-only"},
        {dir / "missing.jpg", "no such file"},
        {dir / "dangling.jpg", "no such file"},
        {dir / "folder", "a directory"},
        {dir / "fifo.jpg", "not a regular file"},
        {"/dev/null", "not a regular file"},
        {kTempName, "the temporary copy $.tmp itself"},
        {dir / kTempName, "the temporary copy $.tmp itself"},
        {dir / "link-to-temp.jpg", "the temporary copy $.tmp itself"},
        {"", "empty name"},
    };
    for (const auto& [path, reason] : cases) {
        const OpenCheck check = cleaner.CanOpen(path);
        EXPECT_FALSE(check) << path;
        EXPECT_EQ(skipText(check.skip), reason) << path;
    }
    EXPECT_EQ(modeOf(readOnly), 0444u);
}

// A walk passes on what its listing said of an entry; between the listing
// and the check the entry may have become something else.
TEST_F(Job, OpenCheckOfAListedFileStillLooksAtWhatItOpens)
{
    const std::string plain = make("plain.jpg", jpeg::baseline());
    const std::string readOnly = make("ro.jpg", jpeg::baseline(), 0444);
    fs::create_symlink("plain.jpg", dir / "link.jpg");
    ASSERT_EQ(::mkfifo((dir / "fifo.jpg").c_str(), 0644), 0);

    EXPECT_TRUE(cleaner.CanOpen(plain, true));
    for (const std::string& path : {readOnly, dir / "link.jpg", dir / "fifo.jpg", dir / "missing.jpg"})
        EXPECT_FALSE(cleaner.CanOpen(path, true)) << path;
}

TEST_F(Job, LinkToAFileCleansTheTargetAndStaysALink)
{
    const std::string target = make("target.jpg", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)), 0640);
    const std::string link = dir / "link.jpg";
    fs::create_symlink("target.jpg", link);
    ASSERT_TRUE(clean(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(target), jpeg::baseline());
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(view.report.front(), "Del: 30 - " + link);
}

TEST_F(Job, TempCopyLiesInTheWorkingDirectory)
{
    TempDir other;
    const std::string path = other / "far.jpg";
    writeFile(path, jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)));
    // A directory named like the copy makes creating the copy fail here.
    fs::create_directory(dir / kTempName);
    EXPECT_THROW(clean(path), IoError);
    EXPECT_EQ(readFile(path), jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)));
    EXPECT_EQ(state.FoundCount, 0);
    EXPECT_TRUE(view.report.empty());
}

TEST_F(Job, ExistingTempFileIsTakenOverAndRemoved)
{
    make(kTempName, ascii("stale copy from an earlier crash"));
    ASSERT_TRUE(clean(make("a.jpg", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)))));
    EXPECT_EQ(readFile(dir / "a.jpg"), jpeg::baseline());
    EXPECT_FALSE(tempLeft());
}

TEST_F(Job, StaleTempFileGoesEvenWhenNoCopyIsNeeded)
{
    make(kTempName, ascii("stale copy from an earlier crash"));
    const std::string path = make("a.jpg", jpeg::baseline());
    ASSERT_TRUE(clean(path));
    EXPECT_EQ(readFile(path), jpeg::baseline());
    EXPECT_EQ(view.report.front(), "none - " + path);
    EXPECT_FALSE(tempLeft());
}

TEST_F(Job, CopyIsMadeOnlyWhenSomethingIsRemoved)
{
    // A directory named like the copy: no copy can be made here.
    fs::create_directory(dir / kTempName);
    const std::string clean = make("clean.jpg", jpeg::baseline());
    EXPECT_TRUE(this->clean(clean));
    EXPECT_EQ(view.report.front(), "none - " + clean);
    EXPECT_EQ(state.FoundCount, 1);

    const Bytes junky = jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28));
    const std::string dirty = make("dirty.jpg", junky);
    EXPECT_THROW(this->clean(dirty), IoError);
    EXPECT_EQ(readFile(dirty), junky);
    EXPECT_EQ(state.FoundCount, 1);
    EXPECT_TRUE(fs::is_directory(dir / kTempName));
}

TEST_F(Job, TempNameThatIsALinkIsNeverFollowed)
{
    const std::string victim = make("victim", ascii("must stay"));
    fs::create_symlink(victim, dir / kTempName);
    const std::string path = make("a.jpg", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)));
    EXPECT_THROW(clean(path), IoError);
    EXPECT_EQ(readFile(victim), ascii("must stay"));
    EXPECT_EQ(readFile(path), jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)));
}

// A platform whose replacement fails, as when the disk is pulled away.
class FailingReplace : public PosixFileSystem {
public:
    void replace(const Replacement& r) override
    {
        throw IoError("Cannot replace " + r.target + ": Input/output error");
    }
};

TEST_F(Job, FailedReplacementLeavesTheFileAndRaises)
{
    FailingReplace failing;
    FileCleaner job(failing);
    const Bytes source = jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28));
    const std::string path = make("a.jpg", source, 0640);
    try {
        ASSERT_TRUE(cleanWith(job, path));
        FAIL() << "no error raised";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_EQ(readFile(path), source);
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_FALSE(tempLeft());
    EXPECT_EQ(state.FoundCount, 0);
    EXPECT_EQ(state.CleanedCount, 0);
    EXPECT_TRUE(view.report.empty());
}

// A dry run only reads: the files, the folder and a file of the user's
// that is named like the copy stay exactly as they were, and read-only files
// are reported for what a real run would take out of them if it could.
TEST_F(Job, DryRunReportsAndChangesNothing)
{
    FileCleaner dry(files, {.dryRun = true});
    const Bytes jpegSource = jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28));
    const Bytes gifSource = gif::minimal() + ascii("trailing");
    const Bytes usersTemp = ascii("the user's own file, named like our copy");
    const std::string a = make("a.jpg", jpegSource);
    const std::string b = make("b.gif", gifSource);
    const std::string c = make("c.jpg", jpegSource, 0444);
    const std::string d = make("d.jpg", jpeg::baseline(), 0444);
    make(kTempName, usersTemp);
    for (const std::string& path : {a, b, c, d}) {
        ASSERT_TRUE(cleanWith(dry, path)) << path;
    }
    EXPECT_EQ(readFile(a), jpegSource);
    EXPECT_EQ(readFile(b), gifSource);
    EXPECT_EQ(readFile(c), jpegSource);
    EXPECT_EQ(readFile(dir / kTempName), usersTemp);
    EXPECT_EQ(modeOf(c), 0444u);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path()))
        ++entries;
    EXPECT_EQ(entries, 5u);
    EXPECT_EQ(view.reportLines(), (std::vector<std::string>{"Del: 30 - " + a, "Del: 8 - " + b,
                                                            "Del: 30 - " + c + " (read-only)",
                                                            "none - " + d + " (read-only)"}));
    EXPECT_EQ(state.CleanedCount, 3);
}

TEST_F(Job, ReplacesAcrossFileSystems)
{
    // The working directory on another file system than the file.
    struct stat shm, tmp;
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    char pattern[] = "/dev/shm/rizuvor-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string far = pattern;
    const std::string path = make("a.jpg", jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 28)), 0604);
    {
        WorkingDirectory there(far);
        ASSERT_TRUE(clean(path));
    }
    EXPECT_EQ(readFile(path), jpeg::baseline());
    EXPECT_EQ(modeOf(path), 0604u);
    EXPECT_TRUE(fs::is_empty(far));
    fs::remove_all(far);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "a.jpg") << "left behind: " << entry.path();
}

}  // namespace
}  // namespace rizuvor::test
