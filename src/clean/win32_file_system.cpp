#include "win32_file_system.h"

#include "io_error.h"
#include "win32_error.h"
#include "win32_path.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>
#include <windows.h>

namespace rizuvor {
namespace {

// The attribute bits a cleaned file keeps: those anyone may set. Read-only
// is not among them: a read-only file is never replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle()
    {
        if (*this)
            ::CloseHandle(handle_);
    }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept
    {
        std::swap(handle_, other.handle_);
        return *this;
    }

    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

Handle openHandle(const std::wstring& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0)
{
    return Handle(::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr));
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Win32File : public RawFile {
public:
    Win32File(Handle handle, std::string path, std::int64_t sizeAtOpen = -1)
        : handle_(std::move(handle)), path_(std::move(path)), sizeAtOpen_(sizeAtOpen)
    {
    }

    std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override
    {
        std::size_t done = 0;
        while (done < count) {
            const DWORD step = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            OVERLAPPED at = positioned(offset + static_cast<std::int64_t>(done));
            DWORD got = 0;
            if (!::ReadFile(handle_.get(), data + done, step, &got, &at)) {
                if (::GetLastError() == ERROR_HANDLE_EOF)
                    break;
                throw IoError("Cannot read", path_, lastErrno());
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override
    {
        std::size_t done = 0;
        while (done < count) {
            const DWORD step = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
            OVERLAPPED at = positioned(offset + static_cast<std::int64_t>(done));
            DWORD put = 0;
            if (!::WriteFile(handle_.get(), data + done, step, &put, &at))
                throw IoError("Cannot write", path_, lastErrno());
            done += put;
        }
    }

    std::int64_t size() override
    {
        if (sizeAtOpen_ >= 0)
            return std::exchange(sizeAtOpen_, -1);
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(handle_.get(), &size))
            throw IoError("Cannot get the size of", path_, lastErrno());
        return size.QuadPart;
    }

    void truncate(std::int64_t length) override
    {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = length;
        if (!::SetFileInformationByHandle(handle_.get(), FileEndOfFileInfo, &end, sizeof end))
            throw IoError("Cannot truncate", path_, lastErrno());
    }

    void close() override
    {
        if (!::CloseHandle(handle_.release()))
            throw IoError("Cannot close", path_, lastErrno());
    }

    const std::string& path() const override { return path_; }

private:
    static OVERLAPPED positioned(std::int64_t offset)
    {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
        return at;
    }

    Handle handle_;
    std::string path_;
    std::int64_t sizeAtOpen_;
};

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    const auto wide = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    // Windows counts time in 100 ns steps.
    return {info.dwVolumeSerialNumber, wide(info.nFileIndexHigh, info.nFileIndexLow),
            static_cast<std::int64_t>(wide(info.nFileSizeHigh, info.nFileSizeLow)),
            static_cast<std::int64_t>(wide(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) *
                100};
}

bool isLinkTag(DWORD tag)
{
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT;
}

// A reparse point that is a link or a junction; others (files in the cloud,
// deduplicated or compressed ones) are the files themselves.
bool isLink(HANDLE opened)
{
    FILE_ATTRIBUTE_TAG_INFO tag{};
    return ::GetFileInformationByHandleEx(opened, FileAttributeTagInfo, &tag, sizeof tag) &&
           (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && isLinkTag(tag.ReparseTag);
}

std::wstring folderOf(const std::wstring& path)
{
    const auto slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

// Copies across volumes are made beside the file as ".rizuvor-<pid>-<n>",
// after the process that made them; a kill before the last rename leaves one.
constexpr std::wstring_view kBesidePrefix = L".rizuvor-";

std::wstring besideName(const std::wstring& dir, int attempt)
{
    return dir + L"\\" + std::wstring(kBesidePrefix) + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
}

bool processIsGone(DWORD pid)
{
    Handle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    if (!process)
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    return ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
}

// Removes the copies that killed runs left beside files in dir: only names
// of our own making, of processes that are gone, on plain files.
void removeLeftoverCopies(const std::wstring& dir)
{
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((dir + L"\\" + std::wstring(kBesidePrefix) + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        const std::size_t digits = name.find_first_not_of(L"0123456789", kBesidePrefix.size());
        if (digits == kBesidePrefix.size() || digits == std::wstring::npos || name[digits] != L'-' ||
            digits - kBesidePrefix.size() > 9)
            continue;
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_READONLY))
            continue;
        const auto pid = static_cast<DWORD>(std::stoul(name.substr(kBesidePrefix.size(), digits)));
        if (pid != ::GetCurrentProcessId() && processIsGone(pid))
            ::DeleteFileW((dir + L"\\" + name).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// Who may do what with a file: its DACL. A file moved within a volume keeps
// its own, so the copy, made elsewhere, is given the file's. None where the
// file system keeps none.
std::vector<std::uint8_t> accessOf(const std::wstring& path, const std::string& picture)
{
    DWORD size = 0;
    ::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    if (size == 0) {
        if (::GetLastError() == ERROR_NOT_SUPPORTED)
            return {};
        throw IoError("Cannot read the permissions of", picture, lastErrno());
    }
    std::vector<std::uint8_t> descriptor(size);
    if (!::GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), size, &size))
        throw IoError("Cannot read the permissions of", picture, lastErrno());
    return descriptor;
}

// Windows counts time in 100 ns steps from 1601; the engine in nanoseconds
// from 1970.
constexpr std::int64_t kEpochIn100ns = 116444736000000000;

std::int64_t nanosecondsOf(const FILETIME& time)
{
    const auto steps = static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) |
                                                 time.dwLowDateTime);
    return (steps - kEpochIn100ns) * 100;
}

FILETIME fileTimeOf(std::int64_t ns)
{
    const auto steps = static_cast<std::uint64_t>(ns / 100 + kEpochIn100ns);
    return {static_cast<DWORD>(steps), static_cast<DWORD>(steps >> 32)};
}

// What the copy is given of the file before it takes the file's place.
struct Kept {
    std::uint32_t attributes = 0;
    std::vector<std::uint8_t> access;  // its DACL, when the file system keeps one
    // When it was made: a cleaned file is the same file, as ReplaceFileW
    // would have it.
    FILETIME created{};
    std::optional<FileTimes> times;  // modified and last read, when asked to
};

// Set before the replacement, they are the file's at every moment, whenever
// a kill comes.
void giveCopy(const std::wstring& copy, Kept& kept, const std::string& picture)
{
    if (!kept.access.empty() && !::SetFileSecurityW(copy.c_str(), DACL_SECURITY_INFORMATION, kept.access.data()))
        throw IoError("Cannot replace", picture, lastErrno());
    const DWORD bits = kept.attributes & kKeptAttributes;
    if (!::SetFileAttributesW(copy.c_str(), bits ? bits : FILE_ATTRIBUTE_NORMAL))
        throw IoError("Cannot replace", picture, lastErrno());
    // The time of making alone first: Wine, which cannot keep one on a
    // Linux file system, sets the last read in its place.
    Handle file = openHandle(copy, FILE_WRITE_ATTRIBUTES, kShareAll, OPEN_EXISTING);
    if (!file || !::SetFileTime(file.get(), &kept.created, nullptr, nullptr))
        throw IoError("Cannot replace", picture, lastErrno());
    if (kept.times) {
        const FILETIME accessed = fileTimeOf(kept.times->accessedNs);
        const FILETIME modified = fileTimeOf(kept.times->modifiedNs);
        if (!::SetFileTime(file.get(), nullptr, &accessed, &modified))
            throw IoError("Cannot replace", picture, lastErrno());
    }
}

void flushToDisk(const std::wstring& path, const std::string& picture)
{
    Handle file = openHandle(path, GENERIC_WRITE, kShareAll, OPEN_EXISTING);
    if (!file || !::FlushFileBuffers(file.get()))
        throw IoError("Cannot write the cleaned copy of", picture, lastErrno());
}

DWORD moveFlags(bool synced)
{
    return MOVEFILE_REPLACE_EXISTING | (synced ? MOVEFILE_WRITE_THROUGH : 0);
}

// Across volumes a rename cannot go: the copy is copied beside the file
// first, and that renamed over it.
void replaceAcrossVolumes(const std::wstring& copy, const std::wstring& to, Kept& kept, bool synced,
                          const std::string& picture)
{
    const std::wstring dir = folderOf(to);
    std::wstring beside;
    for (int attempt = 0;; ++attempt) {
        beside = besideName(dir, attempt);
        if (::CopyFileW(copy.c_str(), beside.c_str(), TRUE))
            break;
        if (::GetLastError() != ERROR_FILE_EXISTS && ::GetLastError() != ERROR_ALREADY_EXISTS)
            throw IoError("Cannot write the cleaned copy of", picture, lastErrno());
    }
    try {
        giveCopy(beside, kept, picture);
        if (synced)
            flushToDisk(beside, picture);
        if (!::MoveFileExW(beside.c_str(), to.c_str(), moveFlags(synced)))
            throw IoError("Cannot replace", picture, lastErrno());
    } catch (...) {
        ::SetFileAttributesW(beside.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(beside.c_str());
        throw;
    }
}

class Win32Search : public DirectorySearch {
public:
    explicit Win32Search(const std::string& dir)
    {
        std::wstring pattern = systemPath(dir);
        if (pattern.empty() || pattern.back() != L'\\')
            pattern += L'\\';
        pattern += L'*';
        search_ = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found_, FindExSearchNameMatch, nullptr,
                                     FIND_FIRST_EX_LARGE_FETCH);
        if (search_ == INVALID_HANDLE_VALUE) {
            // A drive's root with nothing in it lists nothing, not even "." and "..".
            error_ = ::GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : lastErrno();
            if (error_ == 0 && ::GetFileAttributesW(systemPath(dir).c_str()) == INVALID_FILE_ATTRIBUTES)
                error_ = lastErrno();
        }
        pending_ = search_ != INVALID_HANDLE_VALUE;
    }
    ~Win32Search() override
    {
        if (search_ != INVALID_HANDLE_VALUE)
            ::FindClose(search_);
    }

    bool next(DirectoryEntry& entry) override
    {
        if (!pending_)
            return false;
        entry = entryOf(found_);
        pending_ = ::FindNextFileW(search_, &found_) != 0;
        return true;
    }

    int error() const override { return error_; }

private:
    // Volume labels, which a FAT volume keeps among the root's entries,
    // never come from a search.
    static DirectoryEntry entryOf(const WIN32_FIND_DATAW& found)
    {
        using Kind = DirectoryEntry::Kind;
        const DWORD attributes = found.dwFileAttributes;
        const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) && isLinkTag(found.dwReserved0);
        DirectoryEntry entry;
        entry.name = narrowed(found.cFileName);
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            entry.kind = link ? Kind::LinkToDirectory : Kind::Directory;
        else
            entry.kind = link ? Kind::Link : Kind::File;
        entry.regularFile = entry.kind == Kind::File && !(attributes & FILE_ATTRIBUTE_DEVICE);
        entry.hidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        return entry;
    }

    HANDLE search_ = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAW found_{};
    bool pending_ = false;
    int error_ = 0;
};

// A named mutex for the folder, named after the folder itself (volume and
// file index), so that every spelling of its path shares it. The system
// gives it up when the process ends, however it ends, so a killed job never
// blocks the next one. LockFileEx needs a file: a folder's handle takes no
// byte-range lock, and a lock file would be one more file in the user's
// folder.
class Win32FolderLock : public FolderLock {
public:
    explicit Win32FolderLock(Handle mutex) : mutex_(std::move(mutex)) {}
    ~Win32FolderLock() override { ::ReleaseMutex(mutex_.get()); }

private:
    Handle mutex_;
};

OpenCheck skipped(Skip skip)
{
    return {std::nullopt, skip};
}

}  // namespace

OpenCheck Win32FileSystem::open(const std::string& path, bool listedAsFile, bool forReading)
{
    const std::wstring name = systemPath(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return skipped(skipForError(lastErrno()));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return skipped({SkipReason::Directory});
    if (attributes & FILE_ATTRIBUTE_DEVICE)
        return skipped({SkipReason::NotRegularFile});
    const bool reparse = attributes & FILE_ATTRIBUTE_REPARSE_POINT;
    if (!reparse && !forReading && (attributes & FILE_ATTRIBUTE_READONLY))
        return skipped({SkipReason::ReadOnly});

    // Others may read the file while it is cleaned, but not change it.
    const DWORD access = forReading ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const DWORD share = forReading ? kShareAll : FILE_SHARE_READ;
    // A listed file that became a link since is left alone.
    Handle file = openHandle(name, access, share, OPEN_EXISTING, listedAsFile ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    if (!file) {
        const DWORD error = ::GetLastError();
        const DWORD now = ::GetFileAttributesW(name.c_str());
        if (error == ERROR_ACCESS_DENIED && !forReading && now != INVALID_FILE_ATTRIBUTES &&
            (now & FILE_ATTRIBUTE_READONLY))
            return skipped({SkipReason::ReadOnly});
        return skipped(skipForError(errnoFor(error)));
    }
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return skipped({SkipReason::NotRegularFile});
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file.get(), &info))
        return skipped(skipForError(lastErrno()));
    if (listedAsFile && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (isLink(file.get()))
            return skipped({SkipReason::Link});
        // Not a link: the file itself is opened, not its reparse point.
        file = openHandle(name, access, share, OPEN_EXISTING);
        if (!file || !::GetFileInformationByHandle(file.get(), &info))
            return skipped(skipForError(lastErrno()));
    }
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return skipped({SkipReason::Directory});
    if (!forReading && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return skipped({SkipReason::ReadOnly});

    CandidateFile candidate;
    candidate.path = path;
    candidate.target = path;
    // A link given by name is replaced where it leads, not the link itself.
    if (reparse && !listedAsFile) {
        wchar_t resolved[32768];
        const DWORD length = ::GetFinalPathNameByHandleW(file.get(), resolved, 32768, FILE_NAME_NORMALIZED);
        if (length == 0 || length >= 32768)
            return skipped(skipForError(lastErrno()));
        candidate.target = narrowed(std::wstring(resolved, length));
    }
    candidate.identity = identityOf(info);
    candidate.times = {nanosecondsOf(info.ftLastWriteTime), nanosecondsOf(info.ftLastAccessTime)};
    candidate.attributes = {info.dwFileAttributes, 0, 0};
    candidate.readOnly = forReading && (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY);
    candidate.file = std::make_unique<Win32File>(std::move(file), candidate.target, candidate.identity.size);
    return {std::move(candidate), {}};
}

bool Win32FileSystem::exists(const std::string& path)
{
    if (::GetFileAttributesW(systemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool Win32FileSystem::isFile(const std::string& path, const FileIdentity& file)
{
    Handle opened = openHandle(systemPath(path), FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS);
    if (!opened) {
        const DWORD error = ::GetLastError();
        return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
    }
    BY_HANDLE_FILE_INFORMATION info;
    return !::GetFileInformationByHandle(opened.get(), &info) || identityOf(info).sameFileAs(file);
}

NewFile Win32FileSystem::create(const std::string& path, const FolderLock&)
{
    const std::wstring name = systemPath(path);
    constexpr DWORD access = GENERIC_READ | GENERIC_WRITE | DELETE;
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_DELETE;
    Handle file = openHandle(name, access, share, CREATE_NEW);
    if (!file && ::GetLastError() == ERROR_FILE_EXISTS) {
        // Left by a job that ended early, most often; but it may be a link,
        // or another name of some file, which emptying would empty: then the
        // name goes, the file stays, and the copy is made anew.
        file = openHandle(name, access, share, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
        BY_HANDLE_FILE_INFORMATION info;
        if (file && (!::GetFileInformationByHandle(file.get(), &info) ||
                     (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || info.nNumberOfLinks > 1)) {
            file = Handle();
            ::DeleteFileW(name.c_str());
            file = openHandle(name, access, share, CREATE_NEW);
        } else if (file) {
            FILE_END_OF_FILE_INFO end{};
            if (!::SetFileInformationByHandle(file.get(), FileEndOfFileInfo, &end, sizeof end))
                throw IoError("Cannot create", path, lastErrno());
        }
    }
    if (!file)
        throw IoError("Cannot create", path, lastErrno());
    return {std::make_unique<Win32File>(std::move(file), path, 0), {}};
}

void Win32FileSystem::replace(const Replacement& r)
{
    const std::wstring to = systemPath(r.target);
    const std::wstring copy = systemPath(r.copy);
    Kept kept;
    {
        Handle target = openHandle(to, FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING);
        BY_HANDLE_FILE_INFORMATION info;
        if (!target || !::GetFileInformationByHandle(target.get(), &info) || identityOf(info) != r.checkedAs)
            throw IoError("Cannot replace", r.target, std::string(kChangedWhileCleaned));
        kept.created = info.ftCreationTime;
    }
    kept.attributes = r.attributes.mode;
    kept.access = accessOf(to, r.target);
    kept.times = r.keptTimes;
    const std::wstring dir = folderOf(to);
    if (clearedFolders_.insert(dir).second)
        removeLeftoverCopies(dir);

    giveCopy(copy, kept, r.target);
    if (r.synced)
        flushToDisk(copy, r.target);
    if (::MoveFileExW(copy.c_str(), to.c_str(), moveFlags(r.synced)))
        return;
    if (::GetLastError() != ERROR_NOT_SAME_DEVICE)
        throw IoError("Cannot replace", r.target, lastErrno());
    replaceAcrossVolumes(copy, to, kept, r.synced, r.target);
    ::DeleteFileW(copy.c_str());
}

void Win32FileSystem::remove(const std::string& path)
{
    ::DeleteFileW(systemPath(path).c_str());
}

std::unique_ptr<FolderLock> Win32FileSystem::lockFolder(const std::string& dir)
{
    BY_HANDLE_FILE_INFORMATION info;
    {
        Handle folder = openHandle(systemPath(dir), FILE_READ_ATTRIBUTES, kShareAll, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS);
        if (!folder || !::GetFileInformationByHandle(folder.get(), &info))
            throw IoError("Cannot lock the folder", dir, lastErrno());
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Local\\rizuvor-folder-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
                  info.nFileIndexHigh, info.nFileIndexLow);
    Handle mutex(::CreateMutexW(nullptr, FALSE, name));
    if (!mutex)
        throw IoError("Cannot lock the folder", dir, lastErrno());
    const DWORD waited = ::WaitForSingleObject(mutex.get(), INFINITE);
    // Abandoned: its last holder ended without giving it up; it is ours now.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        throw IoError("Cannot lock the folder", dir, lastErrno());
    return std::make_unique<Win32FolderLock>(std::move(mutex));
}

std::unique_ptr<DirectorySearch> Win32FileSystem::search(const std::string& dir)
{
    return std::make_unique<Win32Search>(dir);
}

}  // namespace rizuvor
