// What a run needs of the window that started it (or of whatever stands in
// for the window: the command line, a test).
#pragma once

#include "job_output.h"
#include "skip.h"

#include <string>

namespace rizuvor {

// Which files the directory walk hands to the job.
enum class FileTypeChoice {
    None,        // text typed into the filter box: no file
    ImageTypes,  // .jpg, .jpeg, .gif in any letter case
    AllFiles,
};

class RunView : public JobOutput {
public:
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setCounterCaptions(const std::string& found, const std::string& cleaned) = 0;
    virtual void setOpenCaption(const std::string& caption) = 0;
    // The start and exit buttons.
    virtual void setRunButtonsEnabled(bool enabled) = 0;
    virtual void clearReport() = 0;
    virtual void insertReportLineAtTop(const std::string& line) = 0;
    // Lets the user act between two files: a stop request sets Idle.
    virtual void processPendingEvents() = 0;
    // Puts the idle text back into the status line a while later.
    virtual void armStatusTimer() = 0;
    // The walk brings the processing page to the front.
    virtual void showMainPage() = 0;
    // Read anew for every file of the walk.
    virtual FileTypeChoice fileTypeChoice() = 0;
    // A path the run could not clean, and why: with named, one the user gave
    // (an entry of the list, the walk's folder); otherwise one the walk found.
    virtual void fileSkipped(const std::string& path, const Skip& skip, bool named) = 0;
};

}  // namespace rizuvor
