/*
 * Drives the two kinds of run, a list of paths and a directory walk, through a CleanerFixture's
 * cleaner, state and recording view, then checks the report, counters, status texts and files. The
 * view calls betweenFiles once per handled path with a 1-based round after that path's job, so
 * tests use it to stop a run, try a second one, break the temporary copy or probe the folder lock.
 * Runs hold an exclusive flock on the working directory until they end, yet yield it between files
 * to a waiting job once their turn is long enough. The summary-line formatters and walk helpers
 * are checked on their own.
 */
#include "cleaner_fixture.h"
#include "directory_walk.h"
#include "fixtures.h"
#include "io_error.h"
#include "list_run.h"
#include "posix_file_system.h"
#include "recording_view.h"
#include "summary.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const Bytes kJunkyJpeg = jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 498));  // removes 500
// A clean GIF is reported as "none" and never replaced, so it adds to the total size only while
// the report is on.
const Bytes kCleanGif = gif::minimal();

class Runs : public testing::Test, protected CleanerFixture {
protected:
    std::string make(const std::string& name, const Bytes& bytes) { return dir.makeFile(name, bytes); }
};

TEST_F(Runs, ListRunReportsInOrderUnderItsSummary)
{
    const std::string jpg = make("a.jpg", kJunkyJpeg);
    const std::string gif = make("b.gif", kCleanGif);
    const std::string txt = make("c.txt", Bytes(300, 'x'));
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {jpg, gif, txt}, true));

    const auto total = static_cast<std::int64_t>(kJunkyJpeg.size() + kCleanGif.size());
    // The summary lines and separator come before the per-file lines, which follow input order;
    // the text file has no line and adds nothing to the total, and 500 bytes truncate to 0 KB.
    EXPECT_EQ(view.reportLines(), (Lines{totalLine(total), "Удаленно: 500 байт - 0 КБ", "---------",
                                         "Del: 500 - " + jpg, "none - " + gif}));
    // Found grows with every handled path, the text file included, while processed stays at 1
    // because only the JPEG is replaced.
    EXPECT_EQ(view.counters, (Lines{"Обнаруженно файлов:1 | Обработано файлов:1",
                                    "Обнаруженно файлов:2 | Обработано файлов:1",
                                    "Обнаруженно файлов:3 | Обработано файлов:1"}));
    EXPECT_EQ(view.statuses, (Lines{"Идёт обработка файлов", "Обработка файлов завершенна"}));
    EXPECT_EQ(view.openCaptions, (Lines{"Остановить", "Открыть"}));
    EXPECT_EQ(view.buttonStates, (std::vector<bool>{false, true}));
    EXPECT_EQ(view.eventRounds, 3);
    EXPECT_EQ(view.timerArmed, 1);
    EXPECT_EQ(view.lastProgress, 0);
    EXPECT_TRUE(state.Idle);
    EXPECT_FALSE(state.Active);
}

TEST_F(Runs, ListRunWithoutReportCountsOnlyReplacedFiles)
{
    const std::string jpg = make("a.jpg", kJunkyJpeg);
    const std::string gif = make("b.gif", kCleanGif);
    // With the report off only the replaced JPEG adds to the total; the missing path and the
    // directory fail the open check, so found stays 2, yet each of the four paths still updates
    // the counters.
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {jpg, gif, dir / "missing.jpg", dir.path().string()}, false));
    EXPECT_EQ(view.reportLines(),
              (Lines{totalLine(static_cast<std::int64_t>(kJunkyJpeg.size())), removedLine(500), "---------"}));
    // Paths that fail the open check are skipped, yet the counters are shown.
    EXPECT_EQ(view.counters.size(), 4u);
    EXPECT_EQ(state.FoundCount, 2);
}

TEST_F(Runs, ListRunHandlesADuplicateTwice)
{
    const std::string jpg = make("a.jpg", kJunkyJpeg);
    // The second pass meets the already cleaned file: it counts as found again and reports "none",
    // but is not cleaned twice.
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {jpg, jpg}, true));
    EXPECT_EQ(view.reportLines().back(), "none - " + jpg);
    EXPECT_EQ(state.FoundCount, 2);
    EXPECT_EQ(state.CleanedCount, 1);
}

TEST_F(Runs, EmptyListWritesZerosAndLeavesTheCounters)
{
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {}, true));
    // With no path handled there are no counter updates, yet the zero summary and separator are
    // still written.
    EXPECT_EQ(view.reportLines(), (Lines{"Общий размер: 0 байт - 0 КБ", "Удаленно: 0 байт - 0 КБ", "---------"}));
    EXPECT_TRUE(view.counters.empty());
    EXPECT_EQ(view.statuses.back(), "Обработка файлов завершенна");
}

struct StopCase {
    const char* name;
    // The betweenFiles round at which Idle is set; found is the FoundCount expected at the end.
    int stopAfter;  // files
    int files;
    std::int64_t found;
};

// Test names carry the case's name; the value itself would be bytes.
void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListRunStops : public Runs, public testing::WithParamInterface<StopCase> {};

TEST_P(ListRunStops, AfterTheFileInHand)
{
    const StopCase& c = GetParam();
    std::vector<std::string> list;
    for (int i = 0; i < c.files; ++i)
        list.push_back(make("f" + std::to_string(i) + ".jpg", kJunkyJpeg));
    // Setting Idle in round n lets file n finish first, e.g. AfterTheFirst ends with found 1 and
    // f1, f2 untouched; DuringTheLast stops in round 3 of 3 and still ends Stopped, not Completed.
    view.betweenFiles = [&](int round) {
        if (round == c.stopAfter)
            state.Idle = true;  // what a click on "Остановить" does
    };
    ASSERT_EQ(RunEnd::Stopped, runFileList(cleaner, state, view, list, true));
    EXPECT_EQ(state.FoundCount, c.found);
    EXPECT_EQ(view.statuses.back(), "Обработка файлов прервана");
    EXPECT_EQ(view.openCaptions.back(), "Открыть");
    EXPECT_TRUE(state.Idle);
    EXPECT_FALSE(state.Active);
    // The files after the stop are as they were.
    for (int i = c.stopAfter; i < c.files; ++i)
        EXPECT_EQ(readFile(list[static_cast<std::size_t>(i)]), kJunkyJpeg);
}

INSTANTIATE_TEST_SUITE_P(Runs, ListRunStops,
                         testing::Values(StopCase{"AfterTheFirst", 1, 3, 1}, StopCase{"DuringTheLast", 3, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Runs, NoSecondRunWhileOneIsActive)
{
    const std::string jpg = make("a.jpg", kJunkyJpeg);
    // Starts true so the test also fails if the hook never ran.
    bool secondStarted = true;
    view.betweenFiles = [&](int) {
        // Both nested calls come while the first run is active and must return NotStarted without
        // writing a status.
        secondStarted = runFileList(cleaner, state, view, {jpg}, true) != RunEnd::NotStarted ||
                        runDirectoryWalk(cleaner, files, state, view, dir.path(), true) != RunEnd::NotStarted;
    };
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {jpg}, true));
    EXPECT_FALSE(secondStarted);
    EXPECT_EQ(view.statuses, (Lines{"Идёт обработка файлов", "Обработка файлов завершенна"}));
}

TEST_F(Runs, JobErrorEndsTheRunAfterItsClosingSteps)
{
    const std::string a = make("a.jpg", kJunkyJpeg);
    const std::string b = make("b.jpg", kJunkyJpeg);
    // The directory appears after a has been cleaned, so b's copy cannot be created and its job
    // throws.
    view.betweenFiles = [&](int) { fs::create_directory(dir / kTempName); };  // "$.tmp" can no longer be made
    EXPECT_EQ(runFileList(cleaner, state, view, {a, b}, true), RunEnd::Failed);
    ASSERT_EQ(view.ended.size(), 1u);
    EXPECT_EQ(failureMessage(view.ended.front()), "Cannot create $.tmp: Is a directory");
    EXPECT_THROW(std::rethrow_exception(view.ended.front().failure), IoError);  // for a view's own words
    // The end record carries the counts up to the failure: a was found and cleaned, b was neither.
    EXPECT_EQ(view.ended.front().found, 1);
    EXPECT_EQ(view.ended.front().cleaned, 1);
    EXPECT_EQ(readFile(b), kJunkyJpeg);
    EXPECT_EQ(view.statuses.back(), "Обработка файлов прервана ошибкой");
    EXPECT_EQ(view.reportLines(), (Lines{totalLine(static_cast<std::int64_t>(kJunkyJpeg.size())), removedLine(500),
                                         "---------", "Del: 500 - " + a}));
    // Only a got a counter update, since b's job threw before it was counted.
    EXPECT_EQ(view.counters.size(), 1u);
    EXPECT_FALSE(state.Active);
    EXPECT_TRUE(state.Idle);
}

TEST_F(Runs, JobErrorEndsTheWalkWithItsOwnStatus)
{
    const std::string a = make("tree/a.jpg", kJunkyJpeg);
    fs::create_directory(dir / kTempName);  // "$.tmp" cannot be made
    // A walk's failure uses its own directory wording for both statuses.
    EXPECT_EQ(runDirectoryWalk(cleaner, files, state, view, (dir.path() / "tree").string(), true), RunEnd::Failed);
    EXPECT_EQ(readFile(a), kJunkyJpeg);
    EXPECT_EQ(view.statuses, (Lines{"Идёт обработка каталогов", "Обработка каталогов прервана ошибкой"}));
    EXPECT_FALSE(state.Active);
}

// Whether another job could take the folder now.
bool folderIsTaken(const std::string& folder)
{
    // Opens its own descriptor: flock locks belong to an open file description, so this probe
    // conflicts with a run's lock even inside the same process.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << folder;
    // Only EWOULDBLOCK means someone holds the lock; any other failure counts as not taken.
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    // Closing the descriptor drops any lock the probe itself got, so probing leaves the folder
    // free.
    return taken;
}

TEST_F(Runs, HoldTheFolderUntilTheirEnd)
{
    make("a.jpg", jpeg::baseline());
    make("b.jpg", kJunkyJpeg);
    std::vector<bool> taken;
    // The probe runs in each round, showing the lock is held while files are handled, and
    // afterwards that each run released it at its end.
    view.betweenFiles = [&](int) { taken.push_back(folderIsTaken(".")); };

    ASSERT_EQ(RunEnd::Completed, runDirectoryWalk(cleaner, files, state, view, dir.path(), true));
    EXPECT_EQ(taken, (std::vector<bool>{true, true}));
    EXPECT_FALSE(folderIsTaken("."));

    taken.clear();
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {dir / "a.jpg", dir / "b.jpg"}, true));
    EXPECT_EQ(taken, (std::vector<bool>{true, true}));
    EXPECT_FALSE(folderIsTaken("."));
}

// Another job waiting for the folder gets it between two files once the
// run's turn has lasted long enough, and the run goes on after it.
TEST_F(Runs, LetAnotherJobHaveTheFolderBetweenTwoFiles)
{
    std::vector<std::string> list;
    for (int i = 0; i < 6; ++i)
        list.push_back(make("f" + std::to_string(i) + ".jpg", kJunkyJpeg));
    // Atomics because the other thread reads filesDone and writes its result while the run goes
    // on.
    std::atomic<int> filesDone = 0;
    std::atomic<int> doneWhenOtherHadIt = -1;
    std::thread other;
    view.betweenFiles = [&](int round) {
        filesDone = round;
        if (round == 1)
            other = std::thread([&] {
                const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                if (::flock(fd, LOCK_EX) == 0)
                    doneWhenOtherHadIt = filesDone.load();
                ::close(fd);
            });
        // Each round sleeps past FolderTurn::kTurnLength, so from round 1 on the run's turn is
        // always long enough to yield the folder.
        std::this_thread::sleep_for(FolderTurn::kTurnLength + std::chrono::milliseconds(5));
    };
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, list, true));
    other.join();
    EXPECT_GE(doneWhenOtherHadIt, 1);
    // A value of 6 would mean the lock came only after the last file, that is at the end of the
    // run.
    EXPECT_LT(doneWhenOtherHadIt, 6) << "the other job had to wait for the end of the run";
    EXPECT_EQ(state.CleanedCount, 6);
}

TEST_F(Runs, LetGoOfTheFolderWhenTheWorkingDirectoryChanges)
{
    TempDir other;
    const std::string first = make("a.jpg", kJunkyJpeg);
    const std::string second = make("b.jpg", kJunkyJpeg);
    view.betweenFiles = [&](int round) {
        if (round != 1)
            return;
        // Changing directory in round 1 and then letting go of the old folder; the second file's
        // copy must come from the new working directory, and neither directory keeps a temp file.
        ASSERT_EQ(::chdir(other.path().c_str()), 0);
        cleaner.letGoOfFolder();
        EXPECT_FALSE(folderIsTaken(dir.path()));
    };
    ASSERT_EQ(RunEnd::Completed, runFileList(cleaner, state, view, {first, second}, true));
    EXPECT_EQ(state.CleanedCount, 2);
    EXPECT_EQ(readFile(second), jpeg::baseline());
    EXPECT_FALSE(fs::exists(dir / kTempName));
    EXPECT_FALSE(fs::exists(other / kTempName));
}

TEST(Summary, KilobytesAreTruncated)
{
    // Kilobytes are bytes / 1024 truncated: 1023 gives 0, 1024 gives 1, and 5000000000 / 1024 =
    // 4882812.5 gives 4882812, which needs 64-bit counts.
    EXPECT_EQ(removedLine(1023), "Удаленно: 1023 байт - 0 КБ");
    EXPECT_EQ(removedLine(1024), "Удаленно: 1024 байт - 1 КБ");
    EXPECT_EQ(totalLine(5'000'000'000), "Общий размер: 5000000000 байт - 4882812 КБ");
    EXPECT_EQ(foundCaption(0), "Обнаруженно файлов:0");
    EXPECT_EQ(cleanedCaption(12), "Обработано файлов:12");
}

// ---- directory walk ----

class Walk : public Runs {
protected:
    // Sets the file type choice on the view before the walk and expects the walk to start.
    Lines walk(const std::string& root, FileTypeChoice choice = FileTypeChoice::ImageTypes)
    {
        view.fileTypes = choice;
        EXPECT_NE(RunEnd::NotStarted, runDirectoryWalk(cleaner, files, state, view, root, true));
        return view.reportLines();
    }
    // The per-file lines, without the two summary lines.
    Lines fileLines() const
    {
        const Lines all = view.reportLines();
        // Walks write no separator, so the per-file lines start right after the two summary lines.
        return all.size() < 2 ? Lines{} : Lines(all.begin() + 2, all.end());
    }
};

TEST_F(Walk, FiltersByExtensionInAnyCase)
{
    for (const char* name : {"a.JPG", "b.jpeg", "c.Gif", "d.jpe", "e.png", "f"})
        make(std::string("tree/") + name, kJunkyJpeg);
    // ImageTypes takes only the .jpg, .jpeg and .gif endings in any case; .jpe, .png and a name
    // with no extension are left alone.
    walk(dir / "tree");
    EXPECT_EQ(state.FoundCount, 3);
    EXPECT_EQ(state.CleanedCount, 3);
    EXPECT_EQ(readFile(dir / "tree/d.jpe"), kJunkyJpeg);

    view = RecordingView();
    // Counts start again with each run; all six files are found, and only d, e and f still have
    // something to remove.
    walk(dir / "tree", FileTypeChoice::AllFiles);
    EXPECT_EQ(state.FoundCount, 6);
    EXPECT_EQ(state.CleanedCount, 3);  // the other three were cleaned before

    view = RecordingView();
    // None picks no file at all.
    walk(dir / "tree", FileTypeChoice::None);
    EXPECT_EQ(state.FoundCount, 0);
}

TEST_F(Walk, GoesDepthFirstFilesBeforeSubdirectories)
{
    make("root/x/y/deep.jpg", kJunkyJpeg);
    make("root/x/mid.jpg", kJunkyJpeg);
    make("root/top.jpg", kJunkyJpeg);
    make("root/z/last.jpg", kJunkyJpeg);
    walk(dir / "root");
    const Lines lines = fileLines();
    ASSERT_EQ(lines.size(), 4u);
    const auto at = [&](const std::string& name) {
        return std::find(lines.begin(), lines.end(), "Del: 500 - " + (dir / "root/") + name) - lines.begin();
    };
    // The root's own file comes first because files are handled before subdirectories.
    EXPECT_EQ(at("top.jpg"), 0);
    EXPECT_LT(at("x/mid.jpg"), at("x/y/deep.jpg"));
    // x and z come in the file system's order, each walked whole.
    EXPECT_EQ(std::abs(at("x/y/deep.jpg") - at("x/mid.jpg")), 1);
    EXPECT_EQ(view.mainPageShown, 1);
    EXPECT_EQ(view.statuses, (Lines{"Идёт обработка каталогов", "Обработка каталогов завершенна"}));
    // A walk updates the counters only once, at its end, unlike a list run's update per path.
    EXPECT_EQ(view.counters, (Lines{"Обнаруженно файлов:4 | Обработано файлов:4"}));
}

TEST_F(Walk, SkipsHiddenDirectoriesAndLinksToDirectoriesButNotHiddenFiles)
{
    make("root/.hidden/in-hidden.jpg", kJunkyJpeg);
    make("root/.dotfile.jpg", kJunkyJpeg);
    make("outside/out.jpg", kJunkyJpeg);
    fs::create_directory_symlink(dir / "outside", dir / "root/link");
    make("root/file-link-target.jpg", kJunkyJpeg);
    walk(dir / "root");
    EXPECT_EQ(readFile(dir / "root/.hidden/in-hidden.jpg"), kJunkyJpeg);
    EXPECT_EQ(readFile(dir / "outside/out.jpg"), kJunkyJpeg);
    EXPECT_EQ(readFile(dir / "root/.dotfile.jpg"), jpeg::baseline());
    // Only .dotfile.jpg and file-link-target.jpg are found: the hidden directory and the directory
    // link are not entered, but a hidden file is cleaned.
    EXPECT_EQ(state.FoundCount, 2);
}

TEST_F(Walk, StopDuringTheFirstFileEndsEverything)
{
    make("root/a.jpg", kJunkyJpeg);
    make("root/b.jpg", kJunkyJpeg);
    make("root/sub/c.jpg", kJunkyJpeg);
    view.betweenFiles = [&](int round) {
        if (round == 1)
            state.Idle = true;
    };
    walk(dir / "root");
    // Stopping in round 1 also ends the walk of the subdirectories, so sub/c.jpg stays as it was.
    EXPECT_EQ(state.FoundCount, 1);
    EXPECT_EQ(view.statuses.back(), "Обработка каталогов прервана");
    EXPECT_EQ(readFile(dir / "root/sub/c.jpg"), kJunkyJpeg);
    EXPECT_FALSE(state.Active);
}

TEST_F(Walk, EmptyOrMissingRootEndsWithZeros)
{
    fs::create_directory(dir / "empty");
    for (const std::string& root : {dir / "empty", dir / "missing"}) {
        view = RecordingView();
        // A missing root is treated like an empty one: a zero summary without a separator and one
        // zero counter line.
        EXPECT_EQ(walk(root), (Lines{"Общий размер: 0 байт - 0 КБ", "Удаленно: 0 байт - 0 КБ"}));
        EXPECT_EQ(view.counters, (Lines{"Обнаруженно файлов:0 | Обработано файлов:0"}));
        EXPECT_EQ(view.statuses.back(), "Обработка каталогов завершенна");
    }
}

TEST_F(Walk, ReportHasNoSeparatorAndPathsUnderTheRoot)
{
    make("root/a.gif", gif::minimal() + Bytes{1, 2});
    // A root given with a trailing slash still gives paths with a single slash between root and
    // name.
    EXPECT_EQ(walk(dir / "root/"), (Lines{totalLine(static_cast<std::int64_t>(gif::minimal().size() + 2)),
                                           removedLine(2), "Del: 2 - " + (dir / "root/a.gif")}));
}

TEST(WalkHelpers, AddSlashAndExtensions)
{
    // AddSlash appends a slash only when one is missing.
    EXPECT_EQ(AddSlash("/"), "/");
    EXPECT_EQ(AddSlash("/photos"), "/photos/");
    EXPECT_EQ(AddSlash("/photos/"), "/photos/");
    EXPECT_TRUE(IsDotDir("."));
    EXPECT_TRUE(IsDotDir(".."));
    EXPECT_FALSE(IsDotDir("..."));
    // Only the last path component's final extension decides, in any case; a name that is just
    // ".gif" still counts.
    EXPECT_TRUE(isWalkedFile("/a/b.JpEg", FileTypeChoice::ImageTypes));
    EXPECT_FALSE(isWalkedFile("/a.jpg/b", FileTypeChoice::ImageTypes));
    EXPECT_FALSE(isWalkedFile("/a/b.jpg.bak", FileTypeChoice::ImageTypes));
    EXPECT_TRUE(isWalkedFile("/a/.gif", FileTypeChoice::ImageTypes));
    EXPECT_TRUE(isWalkedFile("/a/b", FileTypeChoice::AllFiles));
    EXPECT_FALSE(isWalkedFile("/a/b.gif", FileTypeChoice::None));
}

}  // namespace
}  // namespace rizuvor::test
