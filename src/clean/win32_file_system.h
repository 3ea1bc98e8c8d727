// The file operations on Windows, through the Windows API with UTF-16
// paths in their \\?\ form.
#pragma once

#include "file_system.h"

#include <set>
#include <string>

namespace rizuvor {

class Win32FileSystem : public FileSystem {
public:
    Win32FileSystem() = default;
    Win32FileSystem(const Win32FileSystem&) = delete;
    Win32FileSystem& operator=(const Win32FileSystem&) = delete;

    OpenCheck open(const std::string& path, bool listedAsFile, bool forReading) override;
    bool exists(const std::string& path) override;
    bool isFile(const std::string& path, const FileIdentity& file) override;
    NewFile create(const std::string& path, const FolderLock& in) override;
    void replace(const Replacement& replacement) override;
    void remove(const std::string& path) override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& dir) override;
    std::unique_ptr<DirectorySearch> search(const std::string& dir) override;
    char separator() const override { return '\\'; }

private:
    // Folders already cleared of copies that killed runs left beside files.
    std::set<std::wstring> clearedFolders_;
};

}  // namespace rizuvor
