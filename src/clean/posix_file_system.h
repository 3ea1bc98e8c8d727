// The file operations on a POSIX system.
#pragma once

#include "file_system.h"

namespace rizuvor {

class PosixFileSystem : public FileSystem {
public:
    bool canOpen(const std::string& path) override;
    bool sameFile(const std::string& a, const std::string& b) override;
    std::string resolve(const std::string& path) override;
    FileAttributes attributes(const std::string& path) override;
    void setAttributes(const std::string& path, const FileAttributes& attributes) override;
    std::unique_ptr<RawFile> openReadWrite(const std::string& path) override;
    std::unique_ptr<RawFile> create(const std::string& path) override;
    void replace(const std::string& from, const std::string& to, const FileAttributes& attributes) override;
    void remove(const std::string& path) override;
    std::unique_ptr<DirectorySearch> search(const std::string& dir) override;
};

}  // namespace rizuvor
