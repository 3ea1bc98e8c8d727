#include "posix_file_system.h"

#include "extended_attributes.h"
#include "io_error.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace rizuvor {
namespace {

constexpr mode_t kPermissionBits = 07777;

class PosixFile : public RawFile {
public:
    // sizeAtOpen, when known (not -1), answers the first size question.
    PosixFile(int fd, std::string path, std::int64_t sizeAtOpen = -1)
        : fd_(fd), path_(std::move(path)), sizeAtOpen_(sizeAtOpen)
    {
    }
    ~PosixFile() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override
    {
        for (;;) {
            const ssize_t got = ::pread(fd_, data, count, offset);
            if (got >= 0)
                return static_cast<std::size_t>(got);
            if (errno != EINTR)
                throw IoError("Cannot read", path_, errno);
        }
    }

    void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override
    {
        writeGatheredAt(offset, {data, count}, {});
    }

    // One system call where two writes would take two.
    void writeGatheredAt(std::int64_t offset, std::span<const std::uint8_t> first,
                         std::span<const std::uint8_t> second) override
    {
        iovec parts[2] = {{const_cast<std::uint8_t*>(first.data()), first.size()},
                          {const_cast<std::uint8_t*>(second.data()), second.size()}};
        iovec* part = parts;
        int left = 2;
        std::size_t written = 0;  // of the parts still left
        for (;;) {
            while (left > 0 && written >= part->iov_len) {
                written -= part->iov_len;
                ++part;
                --left;
            }
            if (left == 0)
                return;
            part->iov_base = static_cast<std::uint8_t*>(part->iov_base) + written;
            part->iov_len -= written;
            written = 0;
            const ssize_t put = ::pwritev(fd_, part, left, offset);
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                throw IoError("Cannot write", path_, errno);
            }
            offset += put;
            written = static_cast<std::size_t>(put);
        }
    }

    std::int64_t size() override
    {
        if (sizeAtOpen_ >= 0)
            return std::exchange(sizeAtOpen_, -1);
        struct stat st;
        if (::fstat(fd_, &st) != 0)
            throw IoError("Cannot get the size of", path_, errno);
        return st.st_size;
    }

    void truncate(std::int64_t length) override
    {
        if (::ftruncate(fd_, length) != 0)
            throw IoError("Cannot truncate", path_, errno);
    }

    std::int64_t copyFrom(RawFile& src, std::int64_t srcOffset, std::int64_t offset, std::int64_t count) override
    {
        auto* source = dynamic_cast<PosixFile*>(&src);
        if (!source || copyUnsupported_)
            return 0;
        loff_t in = srcOffset, out = offset;
        for (;;) {
            const ssize_t copied = ::copy_file_range(source->fd_, &in, fd_, &out, static_cast<std::size_t>(count), 0);
            if (copied > 0)
                return copied;
            if (copied == 0)
                return 0;
            if (errno == EINTR)
                continue;
            if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF) {
                copyUnsupported_ = true;
                return 0;
            }
            throw IoError("Cannot copy into", path_, errno);
        }
    }

    void close() override
    {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw IoError("Cannot close", path_, errno);
    }

    const std::string& path() const override { return path_; }
    int fd() const { return fd_; }

private:
    int fd_;
    std::string path_;
    std::int64_t sizeAtOpen_;
    bool copyUnsupported_ = false;
};

int openFile(const std::string& path, int flags, mode_t mode = 0)
{
    for (;;) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

class PosixSearch : public DirectorySearch {
public:
    explicit PosixSearch(const std::string& dir) : dir_(::opendir(dir.c_str())), error_(dir_ ? 0 : errno) {}
    ~PosixSearch() override
    {
        if (dir_)
            ::closedir(dir_);
    }

    bool next(DirectoryEntry& entry) override
    {
        if (!dir_)
            return false;
        const dirent* found = ::readdir(dir_);
        if (!found)
            return false;
        entry.name = found->d_name;
        entry.kind = kindOf(*found);
        entry.regularFile = found->d_type == DT_REG;
        return true;
    }

    int error() const override { return error_; }

private:
    DirectoryEntry::Kind kindOf(const dirent& found) const
    {
        using Kind = DirectoryEntry::Kind;
        if (found.d_type == DT_DIR)
            return Kind::Directory;
        if (found.d_type != DT_LNK && found.d_type != DT_UNKNOWN)
            return Kind::File;
        struct stat st;
        const int fd = ::dirfd(dir_);
        if (found.d_type == DT_UNKNOWN) {
            if (::fstatat(fd, found.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return Kind::File;
            if (S_ISDIR(st.st_mode))
                return Kind::Directory;
            if (!S_ISLNK(st.st_mode))
                return Kind::File;
        }
        if (::fstatat(fd, found.d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
            return Kind::LinkToDirectory;
        return Kind::Link;
    }

    DIR* dir_;
    int error_;
};

std::string directoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Hidden copies beside a picture are named ".rizuvor-<pid>-..." after the
// process that made them; a kill between naming and renaming one leaves it.
const std::string kBesidePrefix = ".rizuvor-";

std::string besidePrefix(const std::string& dir)
{
    return dir + "/" + kBesidePrefix + std::to_string(::getpid()) + "-";
}

// Gives the unnamed file fd a free hidden name in dir and answers it.
std::string nameBeside(int fd, const std::string& dir, const std::string& to)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0;; ++attempt) {
        const std::string name = besidePrefix(dir) + std::to_string(attempt);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return name;
        if (errno != EEXIST)
            throw IoError("Cannot replace", to, errno);
    }
}

// Removes the hidden copies that runs killed in the middle of a replacement
// left in dir: only names of our own making, of processes that are gone,
// on plain files of ours with no other name.
void removeLeftoverCopies(const std::string& dir)
{
    DIR* search = ::opendir(dir.c_str());
    if (!search)
        return;
    while (const dirent* entry = ::readdir(search)) {
        const std::string name = entry->d_name;
        if (name.rfind(kBesidePrefix, 0) != 0)
            continue;
        const std::size_t digits = name.find_first_not_of("0123456789", kBesidePrefix.size());
        if (digits == kBesidePrefix.size() || digits == std::string::npos || name[digits] != '-' ||
            digits - kBesidePrefix.size() > 9)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(name.substr(kBesidePrefix.size(), digits)));
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (::fstatat(::dirfd(search), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_nlink == 1 && st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(search), entry->d_name, 0);
    }
    ::closedir(search);
}

// Writes what the file has reached the disk; raises naming the picture.
void syncFile(int fd, const std::string& picture)
{
    if (::fsync(fd) != 0)
        throw IoError("Cannot write the cleaned copy of", picture, errno);
}

// The renames in dir have reached the disk.
void syncFolder(const std::string& dir, const std::string& picture)
{
    const int fd = openFile(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        throw IoError("Cannot write the folder of", picture, error);
    }
    ::close(fd);
}

// A time in nanoseconds as the system takes it; before 1970 too.
timespec timespecOf(std::int64_t ns)
{
    constexpr std::int64_t kPerSecond = 1'000'000'000;
    std::int64_t seconds = ns / kPerSecond;
    std::int64_t rest = ns % kPerSecond;
    if (rest < 0) {
        --seconds;
        rest += kPerSecond;
    }
    return {static_cast<time_t>(seconds), static_cast<long>(rest)};
}

// The access and modification times as utimensat and futimens take them.
struct KeptTimes {
    explicit KeptTimes(const FileTimes& times) : spec{timespecOf(times.accessedNs), timespecOf(times.modifiedNs)} {}
    timespec spec[2];
};

// Copies from into a new file beside to and renames that over to: the way
// across file systems, where rename cannot go. The new file has no name
// while it is written, so a kill then leaves nothing behind; it is named
// only for the moment before the rename. Where the file system cannot make
// a file without a name, a hidden named one is used all along.
void replaceAcrossFileSystems(const std::string& from, const std::string& to, const FileAttributes& attributes,
                              const ExtendedAttributes& extended, bool synced, const std::optional<FileTimes>& times)
{
    const std::string dir = directoryOf(to);
    std::string beside = besidePrefix(dir) + "XXXXXX";
    int fd = openFile(dir, O_TMPFILE | O_RDWR, 0600);
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = ::mkostemp(beside.data(), O_CLOEXEC);
    if (fd < 0)
        throw IoError("Cannot replace", to, errno);
    PosixFile copy(fd, beside);
    bool named = !unnamed;
    try {
        const int sourceFd = openFile(from, O_RDONLY);
        if (sourceFd < 0)
            throw IoError("Cannot read", from, errno);
        PosixFile source(sourceFd, from);
        const std::int64_t size = source.size();
        std::int64_t done = 0;
        try {
            while (done < size) {
                std::int64_t step = copy.copyFrom(source, done, done, size - done);
                if (step == 0) {
                    std::uint8_t chunk[64 * 1024];
                    const std::size_t got = source.readAt(done, chunk, sizeof chunk);
                    if (got == 0)
                        throw IoError("Unexpected end of file", from);
                    copy.writeAt(done, chunk, got);
                    step = static_cast<std::int64_t>(got);
                }
                done += step;
            }
        } catch (const IoError& e) {
            // The hidden name means nothing to the user; the picture does.
            if (e.errnum() == 0)
                throw;
            throw IoError("Cannot write the cleaned copy of", to, e.errnum());
        }
        source.close();
        if (::fchown(copy.fd(), attributes.owner, attributes.group) != 0) {
            // Only a privileged process may give a file away; keep ours.
        }
        carryExtendedAttributes("/proc/self/fd/" + std::to_string(copy.fd()), extended, to);
        if (::fchmod(copy.fd(), attributes.mode & kPermissionBits) != 0)
            throw IoError("Cannot replace", to, errno);
        if (times && ::futimens(copy.fd(), KeptTimes(*times).spec) != 0)
            throw IoError("Cannot replace", to, errno);
        if (synced)
            syncFile(copy.fd(), to);
        if (unnamed) {
            beside = nameBeside(copy.fd(), dir, to);
            named = true;
        }
        copy.close();
        if (::rename(beside.c_str(), to.c_str()) != 0)
            throw IoError("Cannot replace", to, errno);
    } catch (...) {
        if (named)
            ::unlink(beside.c_str());
        throw;
    }
    if (synced)
        syncFolder(dir, to);
}

FileIdentity identityOf(const struct stat& st)
{
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), st.st_size,
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

FileTimes timesOf(const struct stat& st)
{
    const auto ns = [](const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {ns(st.st_mtim), ns(st.st_atim)};
}

FileAttributes attributesOf(const struct stat& st)
{
    return {static_cast<std::uint32_t>(st.st_mode & kPermissionBits), st.st_uid, st.st_gid};
}

// An exclusive flock on the folder itself: released by the kernel when the
// process ends, however it ends, so a killed job never blocks the next one.
// Knows what every new file made there by us is like: its file system,
// whether the folder hands it extended attributes (a default ACL, say),
// and, when the folder's group is ours, its owner and group.
class PosixFolderLock : public FolderLock {
public:
    PosixFolderLock(int fd, std::string dir, CopyFacts newFile) : fd_(fd), dir_(std::move(dir)), newFile_(newFile) {}
    ~PosixFolderLock() override { ::close(fd_); }

    const std::string& dir() const { return dir_; }
    const CopyFacts& newFile() const { return newFile_; }

private:
    int fd_;
    std::string dir_;
    CopyFacts newFile_;
};

}  // namespace

OpenCheck PosixFileSystem::open(const std::string& path, bool listedAsFile, bool forReading)
{
    const auto skipped = [](Skip skip) { return OpenCheck{std::nullopt, skip}; };
    bool isLink = false;
    if (!listedAsFile) {
        // Looked at before it is opened: opening a device can do things.
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0)
            return skipped(skipForError(errno));
        isLink = S_ISLNK(st.st_mode);
        if (isLink && ::stat(path.c_str(), &st) != 0)
            return skipped(errno == ENOENT ? Skip{SkipReason::Missing, errno} : Skip{SkipReason::OtherError, errno});
        if (S_ISDIR(st.st_mode))
            return skipped({SkipReason::Directory});
        if (!S_ISREG(st.st_mode))
            return skipped({SkipReason::NotRegularFile});
        if (!forReading && !(st.st_mode & S_IWUSR))
            return skipped({SkipReason::ReadOnly});
    }
    // Not to block should a pipe have taken the file's place; a listed file
    // that became a link since is left alone. O_NONBLOCK stays: a regular
    // file ignores it.
    const int fd = openFile(path, (forReading ? O_RDONLY : O_RDWR) | O_NOCTTY | O_NONBLOCK |
                                      (listedAsFile ? O_NOFOLLOW : 0));
    if (fd < 0)
        return skipped(listedAsFile && errno == ELOOP ? Skip{SkipReason::Link, errno} : skipForError(errno));
    struct stat opened;
    Skip skip;
    if (::fstat(fd, &opened) != 0) {
        skip = skipForError(errno);
    } else if (!S_ISREG(opened.st_mode)) {
        skip = {S_ISDIR(opened.st_mode) ? SkipReason::Directory : SkipReason::NotRegularFile};
    } else if (!forReading && !(opened.st_mode & S_IWUSR)) {
        skip = {SkipReason::ReadOnly};
    } else {
        CandidateFile candidate;
        candidate.path = path;
        // Only a link in the last place matters: a replacement by rename
        // would put the file in place of the link. Links in the folders on
        // the way are followed alike by every operation.
        candidate.target = path;
        if (isLink) {
            char* resolved = ::realpath(path.c_str(), nullptr);
            if (!resolved) {
                skip = skipForError(errno);
                ::close(fd);
                return skipped(skip);
            }
            candidate.target = resolved;
            std::free(resolved);
        }
        candidate.file = std::make_unique<PosixFile>(fd, candidate.target, opened.st_size);
        candidate.attributes = attributesOf(opened);
        candidate.identity = identityOf(opened);
        candidate.times = timesOf(opened);
        // A dry run tells which files a real run would leave alone.
        candidate.readOnly = forReading && (!(opened.st_mode & S_IWUSR) ||
                                            ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0);
        return {std::move(candidate), {}};
    }
    ::close(fd);
    return skipped(skip);
}

bool PosixFileSystem::exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool PosixFileSystem::isFile(const std::string& path, const FileIdentity& file)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return errno != ENOENT && errno != ENOTDIR;
    return identityOf(st).sameFileAs(file);
}

NewFile PosixFileSystem::create(const std::string& path, const FolderLock& in)
{
    const auto* held = dynamic_cast<const PosixFolderLock*>(&in);
    const bool inHeldFolder = held && directoryOf(path) == held->dir();
    if (inHeldFolder) {
        // Most often nothing has the name: a new file is empty, has no other
        // name, and is what the folder makes of every new file.
        const int fd = openFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd >= 0)
            return {std::make_unique<PosixFile>(fd, path, 0), held->newFile()};
        if (errno != EEXIST)
            throw IoError("Cannot create", path, errno);
    }
    CopyFacts reused;
    if (inHeldFolder)
        reused.device = held->newFile().device;
    int fd = openFile(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0)
        throw IoError("Cannot create", path, errno);
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (known && st.st_nlink > 1) {
        // Another name of some file: emptying it would empty that file. The
        // name goes, the file stays, and the copy is made anew.
        ::close(fd);
        ::unlink(path.c_str());
        fd = openFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0600);
        if (fd < 0)
            throw IoError("Cannot create", path, errno);
        return {std::make_unique<PosixFile>(fd, path, 0), reused};
    }
    if (!(known && st.st_size == 0) && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        throw IoError("Cannot create", path, error);
    }
    if (known) {
        reused.owner = attributesOf(st);
        reused.device = static_cast<std::uint64_t>(st.st_dev);
    }
    return {std::make_unique<PosixFile>(fd, path, 0), reused};
}

void PosixFileSystem::replace(const Replacement& r)
{
    const std::string& to = r.target;
    struct stat target;
    if (::stat(to.c_str(), &target) != 0 || identityOf(target) != r.checkedAs)
        throw IoError("Cannot replace", to, std::string(kChangedWhileCleaned));
    const ExtendedAttributes extended = readExtendedAttributes(to);
    const std::string dir = directoryOf(to);
    if (clearedFolders_.insert(dir).second)
        removeLeftoverCopies(dir);

    std::optional<std::uint64_t> copyDevice = r.copyFacts.device;
    if (!copyDevice) {
        struct stat copy;
        if (::stat(r.copy.c_str(), &copy) != 0)
            throw IoError("Cannot replace", to, errno);
        copyDevice = static_cast<std::uint64_t>(copy.st_dev);
    }
    if (*copyDevice != static_cast<std::uint64_t>(target.st_dev)) {
        replaceAcrossFileSystems(r.copy, to, r.attributes, extended, r.synced, r.keptTimes);
        ::unlink(r.copy.c_str());
        return;
    }

    const std::optional<FileAttributes>& copyOwner = r.copyFacts.owner;
    const bool ownedAlready =
        copyOwner && copyOwner->owner == r.attributes.owner && copyOwner->group == r.attributes.group;
    if (!ownedAlready && ::chown(r.copy.c_str(), r.attributes.owner, r.attributes.group) != 0) {
        // Only a privileged process may give a file away; keep ours.
    }
    carryExtendedAttributes(r.copy, extended, to, r.copyFacts.bare);
    if (::chmod(r.copy.c_str(), r.attributes.mode & kPermissionBits) != 0)
        throw IoError("Cannot replace", to, errno);
    if (r.keptTimes && ::utimensat(AT_FDCWD, r.copy.c_str(), KeptTimes(*r.keptTimes).spec, AT_SYMLINK_NOFOLLOW) != 0)
        throw IoError("Cannot replace", to, errno);
    if (r.synced) {
        const int fd = openFile(r.copy, O_RDONLY);
        if (fd < 0)
            throw IoError("Cannot replace", to, errno);
        try {
            syncFile(fd, to);
        } catch (...) {
            ::close(fd);
            throw;
        }
        ::close(fd);
    }
    if (::rename(r.copy.c_str(), to.c_str()) == 0) {
        if (r.synced)
            syncFolder(dir, to);
        return;
    }
    // One file system seen through two mounts.
    if (errno != EXDEV)
        throw IoError("Cannot replace", to, errno);
    replaceAcrossFileSystems(r.copy, to, r.attributes, extended, r.synced, r.keptTimes);
    ::unlink(r.copy.c_str());
}

void PosixFileSystem::remove(const std::string& path)
{
    ::unlink(path.c_str());
}

std::unique_ptr<FolderLock> PosixFileSystem::lockFolder(const std::string& dir)
{
    const int fd = openFile(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        throw IoError("Cannot lock the folder", dir, errno);
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            const int error = errno;
            ::close(fd);
            throw IoError("Cannot lock the folder", dir, error);
        }
    }
    CopyFacts newFile;
    struct stat st;
    if (::fstat(fd, &st) == 0) {
        newFile.device = static_cast<std::uint64_t>(st.st_dev);
        // A new file gets our user and, from the folder or from us, a group:
        // when the folder's group is ours, by every rule a file system may
        // follow.
        if (st.st_gid == ::getegid())
            newFile.owner = FileAttributes{0, ::geteuid(), st.st_gid};
    }
    // What a folder hands down to new files (a default ACL, a file system's
    // own properties) is among its extended attributes.
    const ssize_t listed = ::flistxattr(fd, nullptr, 0);
    newFile.bare = listed == 0 || (listed < 0 && (errno == ENOTSUP || errno == ENOSYS));
    return std::make_unique<PosixFolderLock>(fd, dir, newFile);
}

std::unique_ptr<DirectorySearch> PosixFileSystem::search(const std::string& dir)
{
    return std::make_unique<PosixSearch>(dir);
}

}  // namespace rizuvor
