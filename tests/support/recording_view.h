// A RunView that records everything a run tells it the way the window shows
// it (status texts, button captions and states, the report with the summary
// at the top), and can act between two files the way a user would.
#pragma once

#include "run_view.h"
#include "summary.h"
#include "texts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace rizuvor::test {

class RecordingView : public RunView {
public:
    void runStarted(RunKind kind) override
    {
        if (kind == RunKind::DirectoryWalk)
            ++mainPageShown;
        statuses.push_back(runningText(kind));
        buttonStates.push_back(false);
        openCaptions.push_back(texts::kStop);
        report.clear();
    }
    void reportLine(const std::string& line) override { report.push_back(line); }
    void fileExplained(const std::string& path, const JobResult& result) override
    {
        explained.push_back({path, result});
    }
    void fileSkipped(const std::string& path, const Skip& skip, bool named) override
    {
        skipped.push_back((named ? "named " : "found ") + path + ": " + skipText(skip));
    }
    void countersChanged(std::int64_t found, std::int64_t cleaned) override
    {
        counters.push_back(foundCaption(found) + " | " + cleanedCaption(cleaned));
    }
    bool stopRequested() override
    {
        ++eventRounds;
        if (betweenFiles)
            betweenFiles(eventRounds);
        return stop;
    }
    FileTypeChoice fileTypeChoice() override { return fileTypes; }
    void setProgressMax(std::int64_t) override {}
    void setProgressPosition(std::int64_t position) override { lastProgress = position; }
    void runEnded(RunKind kind, const RunSummary& summary) override
    {
        statuses.push_back(endedText(kind, summary.end));
        openCaptions.push_back(texts::kOpen);
        report.insert(report.begin(), summary.lines.begin(), summary.lines.end());
        buttonStates.push_back(true);
        ++timerArmed;
        ended.push_back(summary);
    }

    std::vector<std::string> reportLines() const { return {report.begin(), report.end()}; }

    FileTypeChoice fileTypes = FileTypeChoice::ImageTypes;
    // Called with the round number (1 after the first file) every time the
    // run asks whether to stop; it may set stop.
    std::function<void(int)> betweenFiles;
    bool stop = false;

    std::vector<std::string> statuses;
    std::vector<std::string> counters;  // "found caption | cleaned caption"
    std::vector<std::string> openCaptions;
    std::vector<bool> buttonStates;
    std::deque<std::string> report;
    std::vector<std::string> skipped;  // "named PATH: reason" or "found PATH: reason"
    std::vector<RunSummary> ended;
    std::vector<std::pair<std::string, JobResult>> explained;
    int eventRounds = 0;
    int timerArmed = 0;
    int mainPageShown = 0;
    std::int64_t lastProgress = -1;
};

}  // namespace rizuvor::test
