// The platform's file operations, as the job and the directory walk need
// them. One implementation talks to the operating system; tests wrap it to
// make chosen operations fail.
#pragma once

#include "raw_file.h"
#include "skip.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rizuvor {

// What a file keeps across its cleaning: permission bits, owner and group.
struct FileAttributes {
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    bool operator==(const FileAttributes&) const = default;
};

struct DirectoryEntry {
    // File: anything that is neither a directory nor a link. Link: a link to
    // anything but a directory, a dangling one included.
    enum class Kind { File, Directory, LinkToDirectory, Link };
    std::string name;
    Kind kind = Kind::File;
    bool regularFile = false;  // known from the listing to be a regular file
};

class DirectorySearch {
public:
    virtual ~DirectorySearch() = default;
    // The next entry in the file system's order, "." and ".." included;
    // false when there is none.
    virtual bool next(DirectoryEntry& entry) = 0;
    // Why the folder could not be read (an errno), 0 when it could.
    virtual int error() const = 0;
};

// The open check's answer.
struct OpenCheck {
    bool ok = false;
    // A file passed for reading only (a dry run) that a real run would skip.
    bool readOnly = false;
    Skip skip;  // why not, when not ok

    explicit operator bool() const { return ok; }
};

// Held while a job uses the temporary copy of a folder; see lockFolder.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Quiet test: path names (through links) a regular file that its owner
    // may write and that opens for reading and writing; with forReading, one
    // that opens for reading. listedAsFile: a directory listing has just
    // shown path as a regular file, not a link.
    virtual OpenCheck canOpen(const std::string& path, bool listedAsFile, bool forReading) = 0;
    // Quiet: path names something, a link itself included. True when it
    // cannot tell.
    virtual bool exists(const std::string& path) = 0;
    // Both paths name the same file (through links).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;
    // The file a path names, with every link resolved.
    virtual std::string resolve(const std::string& path) = 0;

    virtual FileAttributes attributes(const std::string& path) = 0;

    virtual std::unique_ptr<RawFile> openReadWrite(const std::string& path) = 0;
    // For a dry run: never opens for writing.
    virtual std::unique_ptr<RawFile> openRead(const std::string& path) = 0;
    // Creates the file or empties an existing one; never through a link,
    // and never emptying a file that has other names.
    virtual std::unique_ptr<RawFile> create(const std::string& path) = 0;
    // Puts the file at from, given the attributes and the extended
    // attributes (ACL included) of the file at to and no others, in place of
    // the file at to in one step. When it fails, the file at to is as it
    // was. synced: the new file's data reaches the disk before the rename,
    // and the rename before the answer.
    virtual void replace(const std::string& from, const std::string& to, const FileAttributes& attributes,
                         bool synced) = 0;
    // Quiet.
    virtual void remove(const std::string& path) = 0;

    // Waits until no other job, in this process or another, holds dir, and
    // holds it until the answer is destroyed: jobs working in one folder
    // share its temporary copy's name and must take turns with it.
    virtual std::unique_ptr<FolderLock> lockFolder(const std::string& dir) = 0;

    // A search that finds nothing when dir cannot be read.
    virtual std::unique_ptr<DirectorySearch> search(const std::string& dir) = 0;
};

}  // namespace rizuvor
