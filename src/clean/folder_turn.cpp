#include "folder_turn.h"

#include "io_error.h"

#include <thread>

namespace rizuvor {
namespace {

// After a turn ends, a job waiting for the folder wakes up; this pause
// before the next turn lets it take the folder first.
constexpr auto kPauseBetweenTurns = std::chrono::microseconds(200);

}  // namespace

void FolderTurn::take()
{
    if (lock_)
        return;
    if (turnEnded_) {
        std::this_thread::sleep_for(kPauseBetweenTurns);
        turnEnded_ = false;
    }
    lock_ = fs_.lockFolder(".");
    takenAt_ = Clock::now();
    copyMayExist_ = true;  // another job may have left one
}

void FolderTurn::takeBetweenFiles()
{
    if (lock_ && Clock::now() - takenAt_ >= kTurnLength)
        endTurn();
    if (lock_ || unlockable_)
        return;
    try {
        take();
    } catch (const IoError&) {
        unlockable_ = true;
    }
}

void FolderTurn::endTurn()
{
    lock_.reset();
    turnEnded_ = true;
    copyMayExist_ = true;
}

void FolderTurn::letGo()
{
    lock_.reset();
    turnEnded_ = false;
    unlockable_ = false;
    copyMayExist_ = true;
}

bool FolderTurn::lookForCopy()
{
    if (!lock_ || copyMayExist_)
        copyMayExist_ = fs_.exists(copyName_);
    return copyMayExist_;
}

NewFile FolderTurn::makeCopy()
{
    take();
    copyMayExist_ = true;
    return fs_.create(copyName_, *lock_);
}

void FolderTurn::removeCopy()
{
    take();
    fs_.remove(copyName_);
}

}  // namespace rizuvor
