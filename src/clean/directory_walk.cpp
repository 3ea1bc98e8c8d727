#include "directory_walk.h"

#include "run_frame.h"
#include "summary.h"
#include "texts.h"

namespace rizuvor {
namespace {

using Kind = DirectoryEntry::Kind;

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
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

class Walk {
public:
    Walk(FileCleaner& cleaner, FileSystem& fs, RunView& view, bool followLinks)
        : cleaner_(cleaner), fs_(fs), view_(view), followLinks_(followLinks)
    {
    }

    // Answers false once a stop was requested.
    bool ScanDir(const std::string& dir, bool root = false)
    {
        const std::string d = AddSlash(dir);
        RunState& state = cleaner_.state();

        auto files = fs_.search(d);
        if (files->error() != 0) {
            view_.fileSkipped(dir, {SkipReason::UnreadableFolder, files->error()}, root);
            return true;
        }
        DirectoryEntry entry;
        while (files->next(entry)) {
            if (entry.kind != Kind::File && entry.kind != Kind::Link)
                continue;
            const std::string path = d + entry.name;
            if (!isWalkedFile(path, view_.fileTypeChoice()))
                continue;
            // A link could lead the walk out of the tree, to any file the
            // user may write.
            const OpenCheck check = entry.kind == Kind::Link && !followLinks_
                                        ? OpenCheck{false, false, {SkipReason::Link}}
                                        : cleaner_.CanOpen(path, entry.regularFile);
            if (check) {
                state.IsJpeg = false;
                cleaner_.CleanFile(path, view_);
            } else if (check.skip.reason != SkipReason::TemporaryCopy) {
                // The copy a killed run left is the run's own business.
                view_.fileSkipped(path, check.skip, false);
            }
            view_.setProgressPosition(0);
            view_.processPendingEvents();
            if (state.Idle)
                return false;
        }

        auto subdirectories = fs_.search(d);
        while (subdirectories->next(entry)) {
            if (entry.kind != Kind::Directory || IsDotDir(entry.name) || entry.name.front() == '.')
                continue;
            if (!ScanDir(d + entry.name))
                return false;
        }
        return true;
    }

private:
    FileCleaner& cleaner_;
    FileSystem& fs_;
    RunView& view_;
    bool followLinks_;
};

void closeWalk(FileCleaner& cleaner, RunView& view)
{
    const RunState& state = cleaner.state();
    view.setCounterCaptions(foundCaption(state.FoundCount), cleanedCaption(state.CleanedCount));
    view.insertReportLineAtTop(removedLine(state.RemovedTotal));
    view.insertReportLineAtTop(totalLine(state.TotalSize));
    endRun(cleaner, view, texts::kDirsStopped, texts::kDirsDone);
}

}  // namespace

std::string AddSlash(const std::string& path)
{
    return !path.empty() && path.back() == '/' ? path : path + '/';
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
        return extension == ".gif" || extension == ".jpg" || extension == ".jpeg";
    }
    case FileTypeChoice::None:
        break;
    }
    return false;
}

bool runDirectoryWalk(FileCleaner& cleaner, FileSystem& fs, RunView& view, const std::string& root, bool report,
                      bool followLinks)
{
    RunState& state = cleaner.state();
    if (state.Active)
        return false;
    view.showMainPage();
    beginRun(state, view, texts::kDirsRunning, report);

    try {
        Walk(cleaner, fs, view, followLinks).ScanDir(root, true);
    } catch (...) {
        closeWalk(cleaner, view);
        throw;
    }
    closeWalk(cleaner, view);
    return true;
}

}  // namespace rizuvor
