// A FileSystem that passes every call to another one and can make a chosen
// operation go wrong: fail with an errno, or end the process on the spot as
// a kill would. Operations are counted in the order the job makes them, the
// operations on the files it opens included, so a test can strike each one
// in turn.
#pragma once

#include "file_system.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rizuvor::test {

enum class Operation {
    Open, Exists, IsFile, Create, Replace, Remove, LockFolder, Search,
    Read, Write, Size, Truncate, Copy, Close,
};

std::string toString(Operation operation);

class FaultyFileSystem : public FileSystem {
public:
    enum class Strike {
        Fail,  // the operation does nothing and fails: quiet ones quietly, the others raise IoError
        Kill,  // the process ends before the operation, without unwinding
    };

    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // Strikes the n-th counted operation (1-based); 0 strikes none.
    void strikeAt(std::int64_t n, Strike strike = Strike::Fail, int errnum = 5 /* EIO */);
    // Every write to a file made by create() stops with ENOSPC once this many
    // bytes went into such files, after writing what still fits.
    void limitCreatedBytes(std::int64_t bytes) { spaceLeft_ = bytes; }

    std::int64_t count() const { return count_; }
    const std::vector<Operation>& log() const { return log_; }
    // The operation that was struck, when one was.
    bool struck() const { return struck_; }
    Operation struckOperation() const { return log_.at(static_cast<std::size_t>(strikeAt_ - 1)); }

    // Counts one operation; true when it is to fail (after a Kill it never returns).
    bool tick(Operation operation);
    int errnum() const { return errnum_; }
    // How many of count bytes may still go to created files; the rest fails.
    std::int64_t takeSpace(std::int64_t count);

    OpenCheck open(const std::string& path, bool listedAsFile, bool forReading) override;
    bool exists(const std::string& path) override;
    bool isFile(const std::string& path, const FileIdentity& file) override;
    NewFile create(const std::string& path, const FolderLock& in) override;
    void replace(const Replacement& replacement) override;
    void remove(const std::string& path) override;
    std::unique_ptr<FolderLock> lockFolder(const std::string& dir) override;
    std::unique_ptr<DirectorySearch> search(const std::string& dir) override;
    char separator() const override { return inner_.separator(); }

private:
    void failLoud(const std::string& action, const std::string& path);

    FileSystem& inner_;
    std::int64_t count_ = 0;
    std::int64_t strikeAt_ = 0;
    Strike strike_ = Strike::Fail;
    int errnum_ = 5;
    bool struck_ = false;
    std::int64_t spaceLeft_ = -1;  // unlimited
    std::vector<Operation> log_;
};

}  // namespace rizuvor::test
