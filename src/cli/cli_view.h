// The runs' view on a terminal: report lines to standard output as they
// come, the summary at the end, and a one-line progress display on standard
// error when that is a terminal.
#pragma once

#include "run_state.h"
#include "run_view.h"

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

namespace rizuvor {

class CliView : public RunView {
public:
    CliView(RunState& state, FileTypeChoice fileTypes, std::FILE* out, std::FILE* err, bool showProgress);

    // Every text of the runs passes through translation before it is shown;
    // without one they are shown as the engine gives them.
    using Translation = std::string (*)(const std::string&);
    void setTranslation(Translation translation) { translation_ = translation; }

    void setStatusText(const std::string& text) override { status_ = shown(text); }
    // The counters are printed at the end, from the run's state.
    void setCounterCaptions(const std::string&, const std::string&) override {}
    void setOpenCaption(const std::string&) override {}
    void setRunButtonsEnabled(bool) override {}
    void clearReport() override { top_.clear(); }
    void appendReportLine(const std::string& line) override;
    void insertReportLineAtTop(const std::string& line) override { top_.push_front(shown(line)); }
    void processPendingEvents() override;
    void armStatusTimer() override {}
    void showMainPage() override {}
    FileTypeChoice fileTypeChoice() override { return fileTypes_; }
    void setProgressMax(std::int64_t max) override { progressMax_ = max; }
    void setProgressPosition(std::int64_t position) override;
    // "rizuvor-cli: skipped PATH: REASON" on standard error.
    void fileSkipped(const std::string& path, const Skip& skip, bool named) override;

    // The summary lines, then the counters and the final status.
    void finish();
    // The summary lines, then the counters and the error that ended the run
    // in place of a status.
    void finishWithError(const std::string& error);
    // A path given on the command line could not be cleaned.
    bool namedPathSkipped() const { return namedPathSkipped_; }

private:
    std::string shown(const std::string& text) const { return translation_ ? translation_(text) : text; }
    void drawProgress(bool force);
    void clearProgress();
    void printSummaryAndCounters();

    RunState& state_;
    FileTypeChoice fileTypes_;
    std::FILE* out_;
    std::FILE* err_;
    bool showProgress_;
    Translation translation_ = nullptr;
    std::string status_;
    std::deque<std::string> top_;
    std::int64_t progressMax_ = 0;
    std::int64_t progressPosition_ = 0;
    bool progressShown_ = false;
    bool namedPathSkipped_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastDraw_;
};

// Ctrl-C (and SIGTERM) ask the run to stop after the file in hand.
void installStopSignals();
bool stopSignalled();

}  // namespace rizuvor
