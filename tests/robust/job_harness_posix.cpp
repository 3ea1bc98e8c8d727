// The harness's side on POSIX: permission bits, a tmpfs of its own, fork.
#include "faulty_file_system.h"
#include "job_harness.h"
#include "native_file_system.h"

#include <stdexcept>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {

// Owner read and write, group read.
const std::uint32_t kPlainFile = 0640;

std::vector<std::uint32_t> keptPropertyCases()
{
    // Includes write-only 0200 and setuid, setgid and sticky cases, so the job must carry special
    // bits across too.
    return {0600u, 0644u, 0666u, 0755u, 0200u, 0604u, 04755u, 02750u, 01644u};
}

bool systemKeeps(std::uint32_t)
{
    // No mode is skipped here.
    return true;
}

fs::path otherFileSystemBase()
{
    struct stat tmp, shm;
    // /dev/shm counts only if it exists, is writable and is on a different device from the temp
    // directory; otherwise the path is empty.
    if (::stat(fs::temp_directory_path().c_str(), &tmp) != 0 || ::stat("/dev/shm", &shm) != 0 ||
        tmp.st_dev == shm.st_dev || ::access("/dev/shm", W_OK) != 0)
        return {};
    return "/dev/shm";
}

ScratchMount::ScratchMount(const fs::path& dir, const char* size) : dir_(dir)
{
    fs::create_directories(dir);
    // Without the right to mount, mounted_ stays false, but the directory is still made.
    mounted_ = ::mount("rizuvor-test", dir.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
}

ScratchMount::~ScratchMount()
{
    if (mounted_)
        ::umount2(dir_.c_str(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly() const
{
    return mounted_ && ::mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

void placeFile(const fs::path& path, const Bytes& bytes, std::uint32_t mode)
{
    std::error_code ec;
    // Owner write is added first so writeFile can overwrite a file that an earlier case left
    // unwritable. The error is ignored because the file may not exist yet.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
    writeFile(path.string(), bytes);
    if (::chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("chmod failed on " + path.string());
}

std::uint32_t modeOf(const fs::path& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return 0;
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type. A failed
    // lstat gives 0.
    return st.st_mode & 07777;
}

const bool kKillsAreCheap = true;

void cleanOnceKilledAt(const fs::path& workDir, const fs::path& file, std::int64_t n)
{
    const pid_t child = ::fork();
    if (child == -1)
        throw std::runtime_error("fork failed");
    // The child runs the faulty job. If n is past the job's last operation, it reaches _exit(0),
    // which skips the test framework's exit work.
    if (child == 0) {
        NativeFileSystem native;
        FaultyFileSystem faulty(native);
        faulty.strikeAt(n, FaultyFileSystem::Strike::Kill);
        cleanOnce(faulty, workDir, file.string());
        ::_exit(0);
    }
    int status = 0;
    // The parent needs the child to end with a normal exit. Ending by a signal, or a failed wait,
    // throws.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        throw std::runtime_error("the killed job did not end as a kill ends it");
}

}  // namespace rizuvor::test
