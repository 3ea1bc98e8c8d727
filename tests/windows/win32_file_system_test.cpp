// Win32FileSystem where Windows differs from POSIX: attribute bits in the
// open check and kept across the job, paths in the \\?\ form (long ones,
// UTF-16 names, UNC), the walk past hidden and system folders, and the
// folder lock between threads. Links and junctions are not made here: Wine
// makes neither (see cli_test.sh).
#include "directory_walk.h"
#include "file_cleaner.h"
#include "fixtures.h"
#include "recording_view.h"
#include "run_state.h"
#include "temp_dir.h"
#include "win32_file_system.h"
#include "win32_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <windows.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

constexpr DWORD kShown = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

// A JPEG with an APP1 segment to remove.
Bytes dirtyJpeg()
{
    return jpeg::baselineWith(jpeg::segment(0xE1, Bytes(40, 0x41)));
}

void setAttributes(const fs::path& path, DWORD attributes)
{
    ASSERT_TRUE(::SetFileAttributesW(path.c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL)) << path;
}

DWORD shownAttributes(const fs::path& path)
{
    return ::GetFileAttributesW(path.c_str()) & kShown;
}

struct OpenCase {
    const char* name;
    DWORD attributes;  // of a file; none: no file
    bool folder;
    bool passes;
    SkipReason reason;
};

const OpenCase kOpenCases[] = {
    {"Missing", 0, false, false, SkipReason::Missing},
    {"Folder", FILE_ATTRIBUTE_DIRECTORY, true, false, SkipReason::Directory},
    {"ReadOnly", FILE_ATTRIBUTE_READONLY, false, false, SkipReason::ReadOnly},
    {"Plain", FILE_ATTRIBUTE_NORMAL, false, true, {}},
    {"Hidden", FILE_ATTRIBUTE_HIDDEN, false, true, {}},
    {"System", FILE_ATTRIBUTE_SYSTEM, false, true, {}},
    {"HiddenAndSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, false, true, {}},
};

void PrintTo(const OpenCase& c, std::ostream* os)
{
    *os << c.name;
}

class OpenCheckOnWindows : public ::testing::TestWithParam<OpenCase> {};

// The file passes or not as the case says, and a passed hidden or system
// file is cleaned and is hidden or system still.
TEST_P(OpenCheckOnWindows, PassesOrSkipsByTheAttributesAndKeepsThem)
{
    const OpenCase& c = GetParam();
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    const fs::path path = dir.path() / "picture.jpg";
    if (c.folder)
        fs::create_directory(path);
    else if (c.attributes)
        writeFile(path, dirtyJpeg());
    if (c.attributes && !c.folder)
        setAttributes(path, c.attributes);

    Win32FileSystem files;
    FileCleaner cleaner(files);
    OpenCheck check = cleaner.CanOpen(path.string());
    ASSERT_EQ(static_cast<bool>(check), c.passes) << skipText(check.skip);
    if (!c.passes) {
        EXPECT_EQ(check.skip.reason, c.reason) << skipText(check.skip);
        if (c.reason == SkipReason::ReadOnly) {
            EXPECT_EQ(readFile(path), dirtyJpeg());
            setAttributes(path, 0);
        }
        return;
    }
    NoProgress progress;
    const JobResult result = cleaner.CleanFile(std::move(*check.file), progress);
    EXPECT_TRUE(result.replaced);
    EXPECT_EQ(readFile(path), jpeg::baseline());
    EXPECT_EQ(shownAttributes(path), c.attributes & kShown);
    EXPECT_FALSE(fs::exists(dir.path() / kTempName));
}

INSTANTIATE_TEST_SUITE_P(File, OpenCheckOnWindows, ::testing::ValuesIn(kOpenCases),
                         [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// A dry run reads a read-only file and says a real run would leave it.
TEST(OpenCheckOnWindows, ADryRunReadsAReadOnlyFile)
{
    TempDir dir;
    const fs::path path = dir.path() / "picture.jpg";
    writeFile(path, dirtyJpeg());
    setAttributes(path, FILE_ATTRIBUTE_READONLY);
    Win32FileSystem files;
    OpenCheck check = files.open(path.string(), false, true);
    ASSERT_TRUE(check) << skipText(check.skip);
    EXPECT_TRUE(check.file->readOnly);
    check.file.reset();
    setAttributes(path, 0);
}

// Paths as users give them, and the \\?\ form the system gets.
TEST(SystemPath, TakesEveryFormToTheLongOne)
{
    EXPECT_EQ(systemPath("C:\\Pictures\\a.jpg"), L"\\\\?\\C:\\Pictures\\a.jpg");
    EXPECT_EQ(systemPath("C:/Pictures/./old/../a.jpg"), L"\\\\?\\C:\\Pictures\\a.jpg");
    EXPECT_EQ(systemPath("\\\\server\\share\\a.jpg"), L"\\\\?\\UNC\\server\\share\\a.jpg");
    EXPECT_EQ(systemPath("\\\\?\\D:\\a.jpg"), L"\\\\?\\D:\\a.jpg");
    EXPECT_EQ(systemPath("Фото\\снимок.jpg"),
              L"\\\\?\\" + fs::current_path().wstring() + L"\\\u0424\u043e\u0442\u043e\\\u0441\u043d\u0438\u043c\u043e\u043a.jpg");
}

// More than 260 characters, and a name that is not ASCII, cleaned in place
// by a walk that reports them as given.
TEST(LongPaths, AreCleanedAndReportedAsGiven)
{
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    const std::string deep = std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(100, 'c');
    const std::string root = dir.path().string() + "\\" + deep;
    ASSERT_GT(root.size(), 300u);
    ASSERT_TRUE(::CreateDirectoryW(systemPath(dir.path().string() + "\\" + std::string(100, 'a')).c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryW(
        systemPath(dir.path().string() + "\\" + std::string(100, 'a') + "\\" + std::string(100, 'b')).c_str(),
        nullptr));
    ASSERT_TRUE(::CreateDirectoryW(systemPath(root).c_str(), nullptr));
    const std::string name = root + "\\снимок.jpg";
    {
        HANDLE file = ::CreateFileW(systemPath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const Bytes bytes = dirtyJpeg();
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }

    Win32FileSystem files;
    FileCleaner cleaner(files);
    RunState state;
    RecordingView view;
    EXPECT_EQ(runDirectoryWalk(cleaner, files, state, view, root, true), RunEnd::Completed);
    const std::string line = "Del: " + std::to_string(dirtyJpeg().size() - jpeg::baseline().size()) + " - " + name;
    EXPECT_NE(std::find(view.report.begin(), view.report.end(), line), view.report.end())
        << "no line " << line << " in the report";
    OpenCheck check = files.open(name, false, true);
    ASSERT_TRUE(check) << skipText(check.skip);
    Bytes now(static_cast<std::size_t>(check.file->file->size()));
    check.file->file->readAt(0, now.data(), now.size());
    EXPECT_EQ(now, jpeg::baseline());
}

// Hidden and system folders are not entered; hidden and system files are
// cleaned.
TEST(Walk, PassesHiddenAndSystemFoldersBy)
{
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    const std::string root = dir.path().string();
    for (const char* folder : {"shown", "hidden", "system"})
        dir.makeFile(std::string(folder) + "/a.jpg", dirtyJpeg());
    writeFile(dir.path() / "hidden.jpg", dirtyJpeg());
    setAttributes(dir.path() / "hidden", FILE_ATTRIBUTE_HIDDEN);
    setAttributes(dir.path() / "system", FILE_ATTRIBUTE_SYSTEM);
    setAttributes(dir.path() / "hidden.jpg", FILE_ATTRIBUTE_HIDDEN);

    Win32FileSystem files;
    FileCleaner cleaner(files);
    RunState state;
    RecordingView view;
    runDirectoryWalk(cleaner, files, state, view, root, true);
    EXPECT_EQ(readFile(dir.path() / "shown" / "a.jpg"), jpeg::baseline());
    EXPECT_EQ(readFile(dir.path() / "hidden.jpg"), jpeg::baseline());
    EXPECT_EQ(readFile(dir.path() / "hidden" / "a.jpg"), dirtyJpeg());
    EXPECT_EQ(readFile(dir.path() / "system" / "a.jpg"), dirtyJpeg());
    EXPECT_EQ(shownAttributes(dir.path() / "hidden.jpg"), FILE_ATTRIBUTE_HIDDEN);
}

FILETIME fileTime(int year)
{
    SYSTEMTIME day{};
    day.wYear = static_cast<WORD>(year);
    day.wMonth = 6;
    day.wDay = 15;
    day.wHour = 12;
    FILETIME time{};
    ::SystemTimeToFileTime(&day, &time);
    return time;
}

struct Times {
    FILETIME created, accessed, modified;
};

Times timesOf(const fs::path& path)
{
    Times times{};
    HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ::GetFileTime(file, &times.created, &times.accessed, &times.modified);
    ::CloseHandle(file);
    return times;
}

bool underWine()
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version");
}

bool operator==(const FILETIME& a, const FILETIME& b)
{
    return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// A cleaned file was made when the file was: it is the same file. Its
// modification and last read are kept when asked for, and are new
// otherwise.
TEST(Times, CreationAlwaysTheOthersWhenAsked)
{
    for (const bool keepDates : {false, true}) {
        SCOPED_TRACE(keepDates ? "keeping dates" : "not keeping dates");
        TempDir dir;
        WorkingDirectory cwd(dir.path());
        const fs::path path = dir.path() / "picture.jpg";
        writeFile(path, dirtyJpeg());
        const Times old{fileTime(2001), fileTime(2003), fileTime(2002)};
        {
            HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_TRUE(::SetFileTime(file, &old.created, &old.accessed, &old.modified));
            ::CloseHandle(file);
        }
        // Wine on a Linux file system keeps no time of making: that part is
        // not shown there.
        const bool keepsCreation = timesOf(path).created == old.created;

        Win32FileSystem files;
        FileCleaner cleaner(files, {.keepDates = keepDates});
        OpenCheck check = cleaner.CanOpen(path.string());
        ASSERT_TRUE(check) << skipText(check.skip);
        NoProgress progress;
        ASSERT_TRUE(cleaner.CleanFile(std::move(*check.file), progress).replaced);
        const Times now = timesOf(path);
        if (keepsCreation) {
            EXPECT_TRUE(now.created == old.created);
        }
        EXPECT_EQ(now.modified == old.modified, keepDates);
        // Under Wine the last read comes back as the time of the job even
        // when kept (the copy is given it with SetFileTime before the
        // rename, as the modification, which is kept); not shown there.
        if (!underWine()) {
            EXPECT_EQ(now.accessed == old.accessed, keepDates);
        }
    }
}

// A second lock on a folder, by another spelling of its path, waits for the
// first to go.
TEST(FolderLock, IsTakenInTurns)
{
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    Win32FileSystem files;
    auto first = files.lockFolder(".");
    std::atomic<bool> second{false};
    std::thread other([&] {
        Win32FileSystem own;
        auto lock = own.lockFolder(dir.path().string() + "\\");
        second = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(second) << "the second lock did not wait";
    first.reset();
    other.join();
    EXPECT_TRUE(second);
}

}  // namespace
}  // namespace rizuvor::test
