// The runs' view on a terminal: report lines to standard output as they
// come, skipped paths to standard error, the summary at the end, and a
// one-line progress display on standard error when that is a terminal.
#pragma once

#include "run_view.h"
#include "ui_language.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace rizuvor {

// How the report reaches standard output.
enum class CliReport {
    Lines,      // a report line per file
    Explained,  // a report line per file, each piece the file loses under it
    Json,       // one JSON object a line per file, and nothing else
};

class CliView : public RunView {
public:
    CliView(FileTypeChoice fileTypes, std::FILE* out, std::FILE* err, bool showProgress,
            CliReport report = CliReport::Lines);

    // Every text of the runs passes through translation before it is shown;
    // without one they are shown as the engine gives them.
    using Translation = std::string (*)(const std::string&);
    void setTranslation(Translation translation) { translation_ = translation; }
    // The language of the pieces' lines.
    void setLanguage(UiLanguage language) { language_ = language; }
    // The report says what a run would do.
    void setDryRun(bool dryRun) { dryRun_ = dryRun; }

    void runStarted(RunKind) override {}
    // Not shown in JSON: its object says it all.
    void reportLine(const std::string& line) override;
    // The file's pieces under its line, or its JSON object.
    void fileExplained(const std::string& path, const JobResult& result) override;
    // "rizuvor-cli: skipped PATH: REASON" on standard error.
    void fileSkipped(const std::string& path, const Skip& skip, bool named) override;
    void countersChanged(std::int64_t found, std::int64_t cleaned) override;
    // Ctrl-C asks for it.
    bool stopRequested() override;
    FileTypeChoice fileTypeChoice() override { return fileTypes_; }
    void setProgressMax(std::int64_t max) override { progressMax_ = max; }
    void setProgressPosition(std::int64_t position) override;
    // The summary lines on standard output (on standard error after JSON);
    // on standard error the counters and then the final status, or the error
    // that ended the run in its place.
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
    CliReport report_;
    Translation translation_ = nullptr;
    UiLanguage language_ = UiLanguage::Russian;
    bool dryRun_ = false;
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
