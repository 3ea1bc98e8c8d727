// The working folder as the jobs of one run use it. Jobs in one folder, in
// this process or another, share the name of its temporary copy and take
// turns with the folder. A turn lasts over many files, since taking it for
// every file costs as much as cleaning a small one, and ends between two
// files once it has lasted kTurnLength, so that the others get theirs.
#pragma once

#include "file_system.h"

#include <chrono>
#include <memory>
#include <string>

namespace rizuvor {

class FolderTurn {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kTurnLength = std::chrono::milliseconds(50);

    FolderTurn(FileSystem& fs, std::string copyName) : fs_(fs), copyName_(std::move(copyName)) {}

    // Waits for the turn unless it is ours; raises IoError when the folder
    // cannot be locked.
    void take();
    // The same between two files, quiet: a folder that cannot be locked is
    // left alone until letGo().
    void takeBetweenFiles();
    // Ends the turn, and forgets a folder that could not be locked: at the
    // end of a run, and when the working directory changes.
    void letGo();

    // Whether the copy may be in the folder, looked up unless known: while
    // the turn is ours no other job makes one, so once known to be gone it
    // stays gone until ours is made.
    bool lookForCopy();
    // The last answer.
    bool copyMayExist() const { return copyMayExist_; }
    void copyGone() { copyMayExist_ = false; }
    // Both take the turn first, waiting for it; they raise IoError when the
    // folder cannot be locked. Making the copy also raises when it fails;
    // removing it is quiet otherwise.
    NewFile makeCopy();
    void removeCopy();

    const std::string& copyName() const { return copyName_; }

private:
    void endTurn();

    FileSystem& fs_;
    std::string copyName_;
    std::unique_ptr<FolderLock> lock_;
    Clock::time_point takenAt_;
    bool turnEnded_ = false;   // let go for the others, not for the run's end
    bool unlockable_ = false;  // the last quiet attempt failed
    bool copyMayExist_ = true;
};

}  // namespace rizuvor
