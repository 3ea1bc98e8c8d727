/*
 * Wraps a FileSystem, and each file it hands out, so that every call first goes through
 * FaultyFileSystem::tick, which logs it, counts it and decides whether it is struck. A struck call
 * either fails in the way its kind of result allows or, under Kill, ends the process before the
 * inner call. Files from create() also draw on the byte budget set by limitCreatedBytes, through
 * takeSpace. Files from open() do not.
 */
#include "faulty_file_system.h"

#include "io_error.h"

#include <cerrno>
#include <unistd.h>

namespace rizuvor::test {
namespace {

class FaultyFile : public RawFile {
public:
    // created marks a file made by create(); only such files spend the byte budget.
    FaultyFile(FaultyFileSystem& fs, std::unique_ptr<RawFile> inner, bool created)
        : fs_(fs), inner_(std::move(inner)), created_(created)
    {
    }

    std::size_t readAt(std::int64_t offset, std::uint8_t* data, std::size_t count) override
    {
        if (fs_.tick(Operation::Read))
            throw IoError("Cannot read", path(), fs_.errnum());
        return inner_->readAt(offset, data, count);
    }

    void writeAt(std::int64_t offset, const std::uint8_t* data, std::size_t count) override
    {
        if (fs_.tick(Operation::Write))
            throw IoError("Cannot write", path(), fs_.errnum());
        // Files not made by create() get the whole count without touching the budget.
        const auto room = created_ ? fs_.takeSpace(static_cast<std::int64_t>(count)) : static_cast<std::int64_t>(count);
        // What fits is written before the failure is raised, so a full disk leaves a partly
        // written copy, as a real one would.
        inner_->writeAt(offset, data, static_cast<std::size_t>(room));
        if (room < static_cast<std::int64_t>(count))
            throw IoError("Cannot write", path(), ENOSPC);
    }

    std::int64_t size() override
    {
        if (fs_.tick(Operation::Size))
            throw IoError("Cannot get the size of", path(), fs_.errnum());
        return inner_->size();
    }

    void truncate(std::int64_t length) override
    {
        if (fs_.tick(Operation::Truncate))
            throw IoError("Cannot truncate", path(), fs_.errnum());
        inner_->truncate(length);
    }

    std::int64_t copyFrom(RawFile& src, std::int64_t srcOffset, std::int64_t offset, std::int64_t count) override
    {
        if (fs_.tick(Operation::Copy))
            throw IoError("Cannot copy into", path(), fs_.errnum());
        // Only another FaultyFile can be unwrapped to reach its inner file; any other source gets
        // a result of zero bytes copied.
        auto* faulty = dynamic_cast<FaultyFile*>(&src);
        if (!faulty)
            return 0;
        // The budget may trim count. When nothing is left the copy fails with ENOSPC; a trimmed
        // count gives a short copy instead.
        if (created_)
            count = fs_.takeSpace(count);
        if (count == 0)
            throw IoError("Cannot copy into", path(), ENOSPC);
        return inner_->copyFrom(*faulty->inner_, srcOffset, offset, count);
    }

    void close() override
    {
        if (fs_.tick(Operation::Close)) {
            inner_->close();  // the descriptor goes all the same, as with a failing close(2)
            throw IoError("Cannot close", path(), fs_.errnum());
        }
        inner_->close();
    }

    const std::string& path() const override { return inner_->path(); }

private:
    FaultyFileSystem& fs_;
    std::unique_ptr<RawFile> inner_;
    bool created_;
};

// Stands in for a search that failed at once: it yields no entries and reports the struck errno as
// its error.
class FailedSearch : public DirectorySearch {
public:
    explicit FailedSearch(int errnum) : errnum_(errnum) {}
    bool next(DirectoryEntry&) override { return false; }
    int error() const override { return errnum_; }

private:
    int errnum_;
};

}  // namespace

std::string toString(Operation operation)
{
    switch (operation) {
    case Operation::Open: return "open";
    case Operation::Exists: return "exists";
    case Operation::IsFile: return "isFile";
    case Operation::Create: return "create";
    case Operation::Replace: return "replace";
    case Operation::Remove: return "remove";
    case Operation::LockFolder: return "lockFolder";
    case Operation::Search: return "search";
    case Operation::Read: return "read";
    case Operation::Write: return "write";
    case Operation::Size: return "size";
    case Operation::Truncate: return "truncate";
    case Operation::Copy: return "copy";
    case Operation::Close: return "close";
    }
    // Reached only with a value outside the listed enumerators.
    return "?";
}

void FaultyFileSystem::strikeAt(std::int64_t n, Strike strike, int errnum)
{
    // count_ is not reset here, so n is matched against the running total, including operations
    // made before this call.
    strikeAt_ = n;
    strike_ = strike;
    errnum_ = errnum;
}

bool FaultyFileSystem::tick(Operation operation)
{
    // Every operation is logged before the check, so the n-th one is log_[n-1], which is what
    // struckOperation reads.
    log_.push_back(operation);
    // count_ starts at 0 and is raised first, so the first operation is number 1 and a strikeAt_
    // of 0 never matches.
    if (++count_ != strikeAt_)
        return false;
    if (strike_ == Strike::Kill)
        ::_exit(0);
    struck_ = true;
    return true;
}

std::int64_t FaultyFileSystem::takeSpace(std::int64_t count)
{
    // A negative budget means no limit. Example: with 20 left, a 4096-byte write gets 20 and
    // leaves 0, and every later write gets 0.
    if (spaceLeft_ < 0)
        return count;
    const std::int64_t granted = std::min(count, spaceLeft_);
    spaceLeft_ -= granted;
    return granted;
}

void FaultyFileSystem::failLoud(const std::string& action, const std::string& path)
{
    throw IoError(action, path, errnum_);
}

OpenCheck FaultyFileSystem::open(const std::string& path, bool listedAsFile, bool forReading)
{
    if (tick(Operation::Open))
        return {std::nullopt, skipForError(errnum_)};
    OpenCheck check = inner_.open(path, listedAsFile, forReading);
    // The opened file is wrapped too, so its reads, writes and close are counted as well.
    if (check)
        check.file->file = std::make_unique<FaultyFile>(*this, std::move(check.file->file), false);
    return check;
}

bool FaultyFileSystem::exists(const std::string& path)
{
    // A failing look cannot tell: it must not pass for "not there".
    return tick(Operation::Exists) || inner_.exists(path);
}

bool FaultyFileSystem::isFile(const std::string& path, const FileIdentity& file)
{
    // A failing comparison cannot tell: it must not pass for "different".
    return tick(Operation::IsFile) || inner_.isFile(path, file);
}

NewFile FaultyFileSystem::create(const std::string& path, const FolderLock& in)
{
    if (tick(Operation::Create))
        failLoud("Cannot create", path);
    NewFile made = inner_.create(path, in);
    // Created files are wrapped with created set, so writes to them spend the byte budget.
    made.file = std::make_unique<FaultyFile>(*this, std::move(made.file), true);
    return made;
}

void FaultyFileSystem::replace(const Replacement& replacement)
{
    if (tick(Operation::Replace))
        failLoud("Cannot replace", replacement.target);
    inner_.replace(replacement);
}

void FaultyFileSystem::remove(const std::string& path)
{
    // A struck remove is quiet: it neither removes nor raises.
    if (!tick(Operation::Remove))
        inner_.remove(path);
}

std::unique_ptr<FolderLock> FaultyFileSystem::lockFolder(const std::string& dir)
{
    if (tick(Operation::LockFolder))
        failLoud("Cannot lock the folder", dir);
    return inner_.lockFolder(dir);
}

std::unique_ptr<DirectorySearch> FaultyFileSystem::search(const std::string& dir)
{
    // A struck search does not raise; the failure shows only when the caller asks the search for
    // its error.
    if (tick(Operation::Search))
        return std::make_unique<FailedSearch>(errnum_);
    return inner_.search(dir);
}

}  // namespace rizuvor::test
