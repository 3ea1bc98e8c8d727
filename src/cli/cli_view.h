// The runs' view on a terminal: report lines to standard output as they
// come, skipped paths to standard error, the summary at the end, and a
// one-line progress display on standard error when that is a terminal.
#pragma once

#include "run_view.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace rizuvor {

class CliView : public RunView {
public:
    CliView(FileTypeChoice fileTypes, std::FILE* out, std::FILE* err, bool showProgress);

    // Every text of the runs passes through translation before it is shown;
    // without one they are shown as the engine gives them.
    using Translation = std::string (*)(const std::string&);
    void setTranslation(Translation translation) { translation_ = translation; }

    void runStarted(RunKind) override {}
    void reportLine(const std::string& line) override;
    // "rizuvor-cli: skipped PATH: REASON" on standard error.
    void fileSkipped(const std::string& path, const Skip& skip, bool named) override;
    void countersChanged(std::int64_t found, std::int64_t cleaned) override;
    // Ctrl-C asks for it.
    bool stopRequested() override;
    FileTypeChoice fileTypeChoice() override { return fileTypes_; }
    void setProgressMax(std::int64_t max) override { progressMax_ = max; }
    void setProgressPosition(std::int64_t position) override;
    // The summary lines on standard output; on standard error the counters
    // and then the final status, or the error that ended the run in its place.
    void runEnded(RunKind kind, const RunSummary& summary) override;

    // A path given on the command line could not be cleaned.
    bool namedPathSkipped() const { return namedPathSkipped_; }

private:
    std::string shown(const std::string& text) const { return translation_ ? translation_(text) : text; }
    void drawProgress();
    void clearProgress();

    FileTypeChoice fileTypes_;
    std::FILE* out_;
    std::FILE* err_;
    bool showProgress_;
    Translation translation_ = nullptr;
    std::int64_t found_ = 0;
    std::int64_t cleaned_ = 0;
    std::int64_t progressMax_ = 0;
    std::int64_t progressPosition_ = 0;
    bool progressShown_ = false;
    bool namedPathSkipped_ = false;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace rizuvor
