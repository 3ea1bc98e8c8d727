// The platform's file operations, as the job and the directory walk need
// them. One implementation talks to the operating system; tests wrap it to
// make chosen operations fail.
#pragma once

#include "raw_file.h"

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
    enum class Kind { File, Directory, LinkToDirectory };
    std::string name;
    Kind kind = Kind::File;  // File: anything that is no directory
    bool regularFile = false;  // known from the listing to be a regular file
};

class DirectorySearch {
public:
    virtual ~DirectorySearch() = default;
    // The next entry in the file system's order, "." and ".." included;
    // false when there is none.
    virtual bool next(DirectoryEntry& entry) = 0;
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
    // may write and that opens for reading and writing. listedAsFile: a
    // directory listing has just shown path as a regular file, not a link.
    virtual bool canOpen(const std::string& path, bool listedAsFile) = 0;
    // Quiet: path names something, a link itself included. True when it
    // cannot tell.
    virtual bool exists(const std::string& path) = 0;
    // Both paths name the same file (through links).
    virtual bool sameFile(const std::string& a, const std::string& b) = 0;
    // The file a path names, with every link resolved.
    virtual std::string resolve(const std::string& path) = 0;

    virtual FileAttributes attributes(const std::string& path) = 0;

    virtual std::unique_ptr<RawFile> openReadWrite(const std::string& path) = 0;
    // Creates the file or empties an existing one; never through a link,
    // and never emptying a file that has other names.
    virtual std::unique_ptr<RawFile> create(const std::string& path) = 0;
    // Puts the file at from, given the attributes, in place of the file at
    // to in one step. When it fails, the file at to is as it was.
    virtual void replace(const std::string& from, const std::string& to, const FileAttributes& attributes) = 0;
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
