// The file operations on a POSIX system.
#pragma once

#include "file_system.h"

#include <sys/stat.h>

#include <memory>
#include <set>

namespace rizuvor {

// The job asks about one path several times in a row: the open check, the
// link test, the attributes, the open. The open check keeps the file it
// opened and what it learnt about it, and the job's questions on that same
// path are answered from there, its open takes over the open file. Any
// other operation forgets it.
class PosixFileSystem : public FileSystem {
public:
    // What is known of a folder while it is locked.
    struct LockedFolder {
        std::string dir;
        uid_t owner = 0;  // of every new file made there by us
        gid_t group = 0;
    };

    PosixFileSystem() = default;
    ~PosixFileSystem() override;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    OpenCheck canOpen(const std::string& path, bool listedAsFile, bool forReading) override;
    bool exists(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    std::string resolve(const std::string& path) override;
    FileAttributes attributes(const std::string& path) override;
    std::unique_ptr<RawFile> openReadWrite(const std::string& path) override;
    std::unique_ptr<RawFile> openRead(const std::string& path) override;
    std::unique_ptr<RawFile> create(const std::string& path) override;
    void replace(const std::string& from, const std::string& to, const FileAttributes& attributes,
                 bool synced) override;
    void remove(const std::string& path) override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& dir) override;
    std::unique_ptr<DirectorySearch> search(const std::string& dir) override;

private:
    // The file the last open check passed.
    struct CheckedFile {
        int fd = -1;
        std::string path;
        struct stat opened {};  // of the open file
        bool isLink = false;    // the path itself is a symbolic link
    };
    const CheckedFile* checked(const std::string& path) const;
    std::unique_ptr<RawFile> open(const std::string& path, int flags);
    void forgetChecked();
    bool sameAsOpened(const struct stat& now) const;

    CheckedFile checked_;
    // The file openReadWrite gave last, as it was then. Another program may
    // change it while the job reads it; the copy then must not replace it.
    std::string openedPath_;
    struct stat openedAs_ {};
    // The owner and group create gave its file: a replacement that is to
    // keep them need not set them again.
    std::string createdPath_;
    uid_t createdOwner_ = 0;
    gid_t createdGroup_ = 0;
    // The folder of the last lock, while that lock is held.
    std::weak_ptr<const LockedFolder> lockedFolder_;
    // Folders already cleared of copies that killed runs left beside files.
    std::set<std::string> clearedFolders_;
};

}  // namespace rizuvor
