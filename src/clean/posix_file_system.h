// The file operations on a POSIX system.
#pragma once

#include "file_system.h"

#include <set>
#include <string>

namespace rizuvor {

class PosixFileSystem : public FileSystem {
public:
    PosixFileSystem() = default;
    PosixFileSystem(const PosixFileSystem&) = delete;
    PosixFileSystem& operator=(const PosixFileSystem&) = delete;

    OpenCheck open(const std::string& path, bool listedAsFile, bool forReading) override;
    bool exists(const std::string& path) override;
    bool isFile(const std::string& path, const FileIdentity& file) override;
    NewFile create(const std::string& path, const FolderLock& in) override;
    void replace(const Replacement& replacement) override;
    void remove(const std::string& path) override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& dir) override;
    std::unique_ptr<DirectorySearch> search(const std::string& dir) override;

private:
    // Folders already cleared of copies that killed runs left beside files.
    std::set<std::string> clearedFolders_;
};

}  // namespace rizuvor
