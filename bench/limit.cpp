// rizuvor-limit: the least work a cleaner that rewrites files through a
// temporary copy can do. Copies each file into a temporary file beside it
// with the kernel's copy (read and write where that cannot go) and renames
// the copy over the file. Directories are walked, hidden ones left out, the
// way rizuvor-cli walks them. With --sync, the flushes rizuvor-cli --sync
// makes: the copy before the rename, the folder after it.
//
//   rizuvor-limit [--sync] FILE|DIR...
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Appended to the folder prefix, so all files of a folder share one temporary name; each rename
// consumes it before the next file is copied.
constexpr char kTempName[] = ".limit.tmp";
bool synced = false;

// Reports errno of the call that just failed, so it must run before anything else can change
// errno; the first failure ends the run with status 1.
[[noreturn]] void fail(const char* what, const std::string& path)
{
    std::fprintf(stderr, "rizuvor-limit: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
    std::exit(1);
}

void copyData(int from, int to, off_t size, const std::string& path)
{
    off_t done = 0;
    while (done < size) {
        // Null offsets make the kernel copy use and advance each descriptor's own offset, so a
        // fallback read and write carry on where the copied part ended.
        const ssize_t copied = ::copy_file_range(from, nullptr, to, nullptr, static_cast<std::size_t>(size - done), 0);
        if (copied > 0) {
            done += copied;
            continue;
        }
        // Zero means the source ended before the size fstat gave, so the copy stops short instead
        // of looping.
        if (copied == 0)
            return;
        if (errno == EINTR)
            continue;
        // These errors mean the kernel copy cannot serve this pair, EXDEV across file systems for
        // one; any other is fatal.
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            fail("cannot copy", path);
        // Static keeps the megabyte buffer off the stack; the fallback then reads to end of file,
        // whatever size said.
        static char chunk[1 << 20];
        for (;;) {
            const ssize_t got = ::read(from, chunk, sizeof chunk);
            if (got < 0)
                fail("cannot read", path);
            if (got == 0)
                return;
            for (ssize_t put = 0; put < got;) {
                const ssize_t n = ::write(to, chunk + put, static_cast<std::size_t>(got - put));
                if (n < 0)
                    fail("cannot write", path);
                put += n;
            }
        }
    }
}

void rewriteFile(const std::string& dir, const std::string& path)
{
    const int from = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        fail("cannot open", path);
    struct stat st;
    if (::fstat(from, &st) != 0)
        fail("cannot stat", path);
    const std::string temp = dir + kTempName;
    // The copy gets the file's permission and special bits, still masked by the umask; O_TRUNC
    // empties any file already there by that name.
    const int to = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 07777);
    if (to < 0)
        fail("cannot create", temp);
    copyData(from, to, st.st_size, path);
    ::close(from);
    // Flushing before close and rename puts the data on disk before the name points at it.
    if (synced && ::fsync(to) != 0)
        fail("cannot flush", temp);
    if (::close(to) != 0)
        fail("cannot write", temp);
    // The copy sits in the same folder, so the rename stays on one file system.
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail("cannot rename over", path);
    if (synced) {
        // An empty prefix means a bare file name, so the current folder is flushed, making the
        // rename durable.
        const int folder = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0 || ::fsync(folder) != 0)
            fail("cannot flush the folder of", path);
        ::close(folder);
    }
}

void walk(const std::string& dir)
{
    DIR* search = ::opendir(dir.c_str());
    if (!search)
        fail("cannot read", dir);
    while (const dirent* entry = ::readdir(search)) {
        // Skips hidden names and with them . and .., which would otherwise recurse forever.
        if (entry->d_name[0] == '.')
            continue;
        const std::string path = dir + entry->d_name;
        // Only folders and regular files by d_type are handled; links and entries of unknown type
        // are passed over.
        if (entry->d_type == DT_DIR)
            walk(path + '/');
        else if (entry->d_type == DT_REG)
            rewriteFile(dir, path);
    }
    ::closedir(search);
}

std::string directoryOf(const std::string& path)
{
    // Keeps the slash: "a/b.jpg" gives "a/", "b.jpg" gives an empty prefix.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--sync") == 0) {
        synced = true;
        first = 2;
    }
    if (argc <= first) {
        std::fputs("Usage: rizuvor-limit [--sync] FILE|DIR...\n", stderr);
        return 2;
    }
    for (int i = first; i < argc; ++i) {
        const std::string path = argv[i];
        struct stat st;
        if (::stat(path.c_str(), &st) != 0)
            fail("cannot stat", path);
        if (S_ISDIR(st.st_mode))
            walk(path.back() == '/' ? path : path + '/');
        else
            rewriteFile(directoryOf(path), path);
    }
    return 0;
}
