// A RunView that records everything a run tells it, and can act between
// two files the way a user would.
#pragma once

#include "run_view.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace rizuvor::test {

class RecordingView : public RunView {
public:
    void setStatusText(const std::string& text) override { statuses.push_back(text); }
    void setCounterCaptions(const std::string& found, const std::string& cleaned) override
    {
        counters.push_back(found + " | " + cleaned);
    }
    void setOpenCaption(const std::string& caption) override { openCaptions.push_back(caption); }
    void setRunButtonsEnabled(bool enabled) override { buttonStates.push_back(enabled); }
    void clearReport() override { report.clear(); }
    void appendReportLine(const std::string& line) override { report.push_back(line); }
    void insertReportLineAtTop(const std::string& line) override { report.push_front(line); }
    void processPendingEvents() override
    {
        ++eventRounds;
        if (betweenFiles)
            betweenFiles(eventRounds);
    }
    void armStatusTimer() override { ++timerArmed; }
    void showMainPage() override { ++mainPageShown; }
    FileTypeChoice fileTypeChoice() override { return fileTypes; }
    void setProgressMax(std::int64_t) override {}
    void setProgressPosition(std::int64_t position) override { lastProgress = position; }
    void fileSkipped(const std::string& path, const Skip& skip, bool named) override
    {
        skipped.push_back((named ? "named " : "found ") + path + ": " + skipText(skip));
    }

    std::vector<std::string> reportLines() const { return {report.begin(), report.end()}; }

    FileTypeChoice fileTypes = FileTypeChoice::ImageTypes;
    // Called with the round number (1 after the first file) on every
    // processing of pending events.
    std::function<void(int)> betweenFiles;

    std::vector<std::string> statuses;
    std::vector<std::string> counters;
    std::vector<std::string> openCaptions;
    std::vector<bool> buttonStates;
    std::deque<std::string> report;
    std::vector<std::string> skipped;  // "named PATH: reason" or "found PATH: reason"
    int eventRounds = 0;
    int timerArmed = 0;
    int mainPageShown = 0;
    std::int64_t lastProgress = -1;
};

}  // namespace rizuvor::test
