// The harness's side on Windows: attribute bits, and a killed job run by
// this same program started again.
#include "faulty_file_system.h"
#include "job_harness.h"
#include "native_file_system.h"
#include "temp_dir.h"
#include "win32_path.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <windows.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

constexpr DWORD kShownAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Names the job a child process runs: "<n>\n<working directory>\n<file>".
constexpr wchar_t kKilledJob[] = L"RIZUVOR_KILLED_JOB";

// The child's side: started with kKilledJob set, the program runs that job
// and ends before any test.
const bool childRan = [] {
    wchar_t job[4 * MAX_PATH * 4];
    const DWORD length = ::GetEnvironmentVariableW(kKilledJob, job, sizeof job / sizeof *job);
    if (length == 0 || length >= sizeof job / sizeof *job)
        return false;
    const std::wstring text(job, length);
    const auto first = text.find(L'\n'), second = text.find(L'\n', first + 1);
    NativeFileSystem native;
    FaultyFileSystem faulty(native);
    faulty.strikeAt(std::stoll(text.substr(0, first)), FaultyFileSystem::Strike::Kill);
    cleanOnce(faulty, fs::path(text.substr(first + 1, second - first - 1)),
              narrowed(text.substr(second + 1)));
    ::ExitProcess(0);
}();

}  // namespace

const std::uint32_t kPlainFile = FILE_ATTRIBUTE_ARCHIVE;

std::vector<std::uint32_t> keptPropertyCases()
{
    constexpr DWORD archive = FILE_ATTRIBUTE_ARCHIVE;
    return {0,
            archive,
            archive | FILE_ATTRIBUTE_HIDDEN,
            archive | FILE_ATTRIBUTE_SYSTEM,
            archive | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
            archive | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED};
}

bool systemKeeps(std::uint32_t mode)
{
    const TempDir dir;
    const fs::path probe = dir.path() / "probe";
    placeFile(probe, {}, mode);
    return modeOf(probe) == mode;
}

// Set by tests/windows/run.sh: a folder on another volume, where Wine has one.
fs::path otherFileSystemBase()
{
    const char* other = std::getenv("RIZUVOR_OTHER_VOLUME");
    return other && *other ? fs::path(other) : fs::path();
}

// Windows mounts no scratch volume for an ordinary program.
ScratchMount::ScratchMount(const fs::path& dir, const char*) : dir_(dir)
{
    fs::create_directories(dir);
}

ScratchMount::~ScratchMount() = default;

bool ScratchMount::makeReadOnly() const
{
    return false;
}

void placeFile(const fs::path& path, const Bytes& bytes, std::uint32_t mode)
{
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    writeFile(path, bytes);
    if (!::SetFileAttributesW(path.c_str(), mode ? mode : FILE_ATTRIBUTE_NORMAL))
        throw std::runtime_error("cannot set the attributes of " + path.string());
}

std::uint32_t modeOf(const fs::path& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes == INVALID_FILE_ATTRIBUTES ? 0 : attributes & kShownAttributes;
}

// A process start under Wine takes a tenth of a second.
const bool kKillsAreCheap = false;

void cleanOnceKilledAt(const fs::path& workDir, const fs::path& file, std::int64_t n)
{
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring job = std::to_wstring(n) + L"\n" + workDir.wstring() + L"\n" + file.wstring();
    ::SetEnvironmentVariableW(kKilledJob, job.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\"";
    // Under load Wine now and then fails to start a process; such a start
    // never ran the job, and is tried again.
    constexpr int kStarts = 5;
    BOOL started = FALSE;
    DWORD error = 0;
    for (int attempt = 0; attempt < kStarts && !started; ++attempt) {
        started = ::CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                   &process);
        error = started ? 0 : ::GetLastError();
    }
    ::SetEnvironmentVariableW(kKilledJob, nullptr);
    if (!started)
        throw std::runtime_error("cannot start the killed job: error " + std::to_string(error));
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
}

}  // namespace rizuvor::test
