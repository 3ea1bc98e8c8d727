// The platform's file operations, as the job and the directory walk need
// them. One implementation talks to the operating system; tests wrap it to
// make chosen operations fail. Nothing here remembers a path between two
// calls: what one call learns travels to the next as a value.
#pragma once

#include "raw_file.h"
#include "skip.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rizuvor {

// What a file keeps across its cleaning: permission bits, owner and group;
// on Windows its attribute bits (read-only, hidden, system, archive...) in
// mode, and no owner or group.
struct FileAttributes {
    std::uint32_t mode = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    bool operator==(const FileAttributes&) const = default;
};

// Which file a path names, and the size and modification time it had: a
// file seen again with other ones is not the file that was cleaned.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool sameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator==(const FileIdentity&) const = default;
};

// When a file was last modified and last read, in nanoseconds since the
// epoch.
struct FileTimes {
    std::int64_t modifiedNs = 0;
    std::int64_t accessedNs = 0;
    bool operator==(const FileTimes&) const = default;
};

// The file in hand, from the open check to its replacement: the open file
// and what it was like when it was checked.
struct CandidateFile {
    std::string path;    // as given: report lines name it
    std::string target;  // the file itself: path, or where a link in its last place leads
    std::unique_ptr<RawFile> file;  // open for reading and writing, or for reading only in a dry run
    FileAttributes attributes;
    FileIdentity identity;
    FileTimes times;  // as the open check found them, before the file was read
    bool readOnly = false;  // passed for reading only, and a real run would skip it
};

// The open check's answer: the file, or why not.
struct OpenCheck {
    std::optional<CandidateFile> file;
    Skip skip;

    explicit operator bool() const { return file.has_value(); }
};

struct DirectoryEntry {
    // File: anything that is neither a directory nor a link. Link: a link to
    // anything but a directory, a dangling one included.
    enum class Kind { File, Directory, LinkToDirectory, Link };
    std::string name;
    Kind kind = Kind::File;
    bool regularFile = false;  // known from the listing to be a regular file
    bool hidden = false;       // hidden or system by the system's own mark, not by a name with a "."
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

// Held while a job uses the temporary copy of a folder; see lockFolder.
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

// What is known of a copy create() made, so that replace() need not look.
struct CopyFacts {
    std::optional<FileAttributes> owner;  // owner and group; mode left out
    std::optional<std::uint64_t> device;  // the file system it is on
    // Made anew in a folder that hands nothing down: it has no extended
    // attributes but those the system gives every new file (security.*).
    bool bare = false;
};

// A file create() made, and what is known of it.
struct NewFile {
    std::unique_ptr<RawFile> file;
    CopyFacts facts;
};

// Everything replace() needs to put a finished copy in place of a file.
struct Replacement {
    std::string copy;
    std::string target;         // the file replaced
    FileAttributes attributes;  // the target's, given to the copy
    // The target as the open check saw it: another one now means another
    // program changed, moved or deleted it while it was being cleaned.
    FileIdentity checkedAs;
    // What create() knew of the copy: owner and group are set only when
    // they differ, and what is known is not looked up again.
    CopyFacts copyFacts;
    // The copy's data and its new name reach the disk before the answer.
    bool synced = false;
    // Given to the copy before it takes the target's place, when set.
    std::optional<FileTimes> keptTimes;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The open check, quiet: path names (through links) a regular file that
    // its owner may write and that opens for reading and writing; with
    // forReading, one that opens for reading. listedAsFile: a directory
    // listing has just shown path as a regular file, not a link.
    virtual OpenCheck open(const std::string& path, bool listedAsFile, bool forReading) = 0;
    // Quiet: path names something, a link itself included. True when it
    // cannot tell.
    virtual bool exists(const std::string& path) = 0;
    // Quiet: path names (through links) the file identified as file. True
    // when it cannot tell.
    virtual bool isFile(const std::string& path, const FileIdentity& file) = 0;

    // Creates the file or empties an existing one; never through a link,
    // and never emptying a file that has other names. in: the lock held on
    // the file's folder.
    virtual NewFile create(const std::string& path, const FolderLock& in) = 0;
    // Puts the copy, given the target's attributes and extended attributes
    // (ACL included) and no others, in place of the target in one step;
    // raises when the target is no longer the file that was checked or
    // when anything fails, and the target is then as it was.
    virtual void replace(const Replacement& replacement) = 0;
    // Quiet.
    virtual void remove(const std::string& path) = 0;

    // Waits until no other job, in this process or another, holds dir, and
    // holds it until the answer is destroyed: jobs working in one folder
    // share its temporary copy's name and must take turns with it.
    virtual std::unique_ptr<FolderLock> lockFolder(const std::string& dir) = 0;

    // A search whose error() says why when dir cannot be read.
    virtual std::unique_ptr<DirectorySearch> search(const std::string& dir) = 0;

    // What goes between a folder and a name in a path the walk makes.
    virtual char separator() const { return '/'; }
};

}  // namespace rizuvor
