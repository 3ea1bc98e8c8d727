/*
 * Walks a directory tree for one cleaning run. runDirectoryWalk opens the run with beginRun, lets
 * a Walk recurse from the root, and closes it with endRun, passing the totals and any IoError
 * caught. Walk::ScanDir lists a folder twice. The first listing cleans the files and links whose
 * names pass isWalkedFile; the second recurses into visible subdirectories. Each found file is
 * checked by FileCleaner::CanOpen, cleaned, and recorded through takeResult. A stop request or an
 * idle state is checked after each file or link and ends the whole walk.
 */
#include "directory_walk.h"

#include "io_error.h"
#include "run_frame.h"
#include "summary.h"
#include "texts.h"

namespace rizuvor {
namespace {

using Kind = DirectoryEntry::Kind;

// Only A–Z are lowered, byte by byte; bytes of UTF-8 letters pass unchanged.
std::string lowerAscii(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string extensionOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a folder name, so "/a.b/c" has no extension, while
    // "/a/.jpg" gives ".jpg".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    // The dot is kept: "photo.JPG" gives ".JPG".
    return path.substr(dot);
}

class Walk {
public:
    Walk(FileCleaner& cleaner, FileSystem& fs, RunState& state, RunView& view, bool followLinks)
        : cleaner_(cleaner), fs_(fs), state_(state), view_(view), followLinks_(followLinks)
    {
    }

    // Answers false once a stop was requested.
    bool ScanDir(const std::string& dir, bool root = false)
    {
        const std::string d = AddSlash(dir, fs_.separator());

        auto files = fs_.search(d);
        // An unreadable folder is reported and left, yet the walk goes on with its siblings; root
        // tells the view it was the starting folder.
        if (files->error() != 0) {
            view_.fileSkipped(dir, {SkipReason::UnreadableFolder, files->error()}, root);
            return true;
        }
        DirectoryEntry entry;
        while (files->next(entry)) {
            // Directories wait for the second listing; any other kind of entry is passed over.
            if (entry.kind != Kind::File && entry.kind != Kind::Link)
                continue;
            const std::string path = d + entry.name;
            if (isWalkedFile(path, view_.fileTypeChoice()))
                cleanFound(path, entry);
            // Progress is reset after each file or link, whether it was cleaned or not.
            view_.setProgressPosition(0);
            // A stop lands between files and returns false up through every level of recursion.
            if (view_.stopRequested() || state_.Idle)
                return false;
        }

        // A fresh listing, so all of the folder's files come before any of its subfolders.
        auto subdirectories = fs_.search(d);
        while (subdirectories->next(entry)) {
            // Hidden either by a leading dot or by the entry's own flag: neither kind is entered.
            if (entry.kind != Kind::Directory || IsDotDir(entry.name) || entry.name.front() == '.' || entry.hidden)
                continue;
            // A false from any depth unwinds at once, scanning no remaining folders.
            if (!ScanDir(d + entry.name))
                return false;
        }
        return true;
    }

private:
    void cleanFound(const std::string& path, const DirectoryEntry& entry)
    {
        // A link could lead the walk out of the tree, to any file the user
        // may write.
        OpenCheck check = entry.kind == Kind::Link && !followLinks_ ? OpenCheck{std::nullopt, {SkipReason::Link}}
                                                                    : cleaner_.CanOpen(path, entry.regularFile);
        // check is true only when CanOpen gave a file, which is then moved into CleanFile.
        if (check)
            takeResult(state_, view_, cleaner_.CleanFile(std::move(*check.file), view_), path);
        else if (check.skip.reason != SkipReason::TemporaryCopy)  // a killed run's copy is the run's own business
            view_.fileSkipped(path, check.skip, false);
    }

    FileCleaner& cleaner_;
    FileSystem& fs_;
    RunState& state_;
    RunView& view_;
    bool followLinks_;
};

}  // namespace

std::string AddSlash(const std::string& path, char separator)
{
    // An empty path becomes the separator alone: AddSlash("") gives "/".
    return !path.empty() && (path.back() == '/' || path.back() == separator) ? path : path + separator;
}

bool IsDotDir(const std::string& name)
{
    return name == "." || name == "..";
}

bool isWalkedFile(const std::string& path, FileTypeChoice choice)
{
    switch (choice) {
    case FileTypeChoice::AllFiles:
        return true;
    case FileTypeChoice::ImageTypes: {
        const std::string extension = lowerAscii(extensionOf(path));
        // Example: "a/B.JpEg" gives ".jpeg" and is walked; "a/b.jpe" is not.
        return extension == ".gif" || extension == ".jpg" || extension == ".jpeg";
    }
    // None walks no file, though folders are still listed and entered.
    case FileTypeChoice::None:
        break;
    }
    return false;
}

RunEnd runDirectoryWalk(FileCleaner& cleaner, FileSystem& fs, RunState& state, RunView& view, const std::string& root,
                        bool report, bool followLinks)
{
    // A refused start returns NotStarted and touches neither the walk nor endRun.
    if (!beginRun(state, view, RunKind::DirectoryWalk, report))
        return RunEnd::NotStarted;

    RunEnd end = RunEnd::Completed;
    std::exception_ptr failure;
    try {
        if (!Walk(cleaner, fs, state, view, followLinks).ScanDir(root, true))
            end = RunEnd::Stopped;
    } catch (const IoError&) {
        end = RunEnd::Failed;
        failure = std::current_exception();
    }
    // Counters are pushed once more after the walk, whatever its end, before endRun closes the
    // run.
    view.countersChanged(state.FoundCount, state.CleanedCount);
    endRun(cleaner, state, view, RunKind::DirectoryWalk, end, {totalLine(state.TotalSize), removedLine(state.RemovedTotal)},
           failure);
    return end;
}

}  // namespace rizuvor
