/*
 * Implements the terminal RunView that the engine calls back during a run. Report lines, pieces or
 * JSON objects go to out, while skips, the progress line and the end status go to err. Every
 * writer first calls clearProgress, so the unterminated progress line on err is erased before any
 * other text appears. The engine's counter and position callbacks store their values and call
 * drawProgress, which throttles itself by time.
 */
#include "cli_view.h"

#include "console.h"
#include "json_line.h"
#include "piece_texts.h"
#include "summary.h"

namespace rizuvor {
namespace {

// A piece's line stands under its file's.
constexpr char kPieceIndent[] = "  ";

// No progress appears in the first 500 ms, so short runs print none; after that it redraws at most
// every 100 ms.
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

}  // namespace

CliView::CliView(FileTypeChoice fileTypes, std::FILE* out, std::FILE* err, bool showProgress, CliReport report)
    : fileTypes_(fileTypes), out_(out), err_(err), showProgress_(showProgress), report_(report),
      started_(std::chrono::steady_clock::now()), lastDraw_(started_)
{
}

void CliView::reportLine(const std::string& line)
{
    // In JSON mode the plain report line is dropped; fileExplained writes the file's object
    // instead.
    if (report_ == CliReport::Json)
        return;
    clearProgress();
    std::fputs(shown(line).c_str(), out_);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void CliView::fileExplained(const std::string& path, const JobResult& result)
{
    clearProgress();
    if (report_ == CliReport::Json) {
        std::fputs(jsonLine(path, result, dryRun_).c_str(), out_);
        std::fputc('\n', out_);
    } else if (report_ == CliReport::Explained) {
        // This loop reads result.explanation without a check, whereas jsonLine falls back to an
        // empty explanation.
        for (const ExplainedPiece& piece : result.explanation->pieces) {
            std::fputs(kPieceIndent, out_);
            std::fputs(pieceLine(piece, language_).c_str(), out_);
            std::fputc('\n', out_);
        }
    }
    std::fflush(out_);
}

void CliView::fileSkipped(const std::string& path, const Skip& skip, bool named)
{
    clearProgress();
    std::fprintf(err_, "rizuvor-cli: skipped %s: %s\n", path.c_str(), skipText(skip).c_str());
    std::fflush(err_);
    // The flag is sticky: once a named path is skipped, cliMain returns 1 whatever follows.
    namedPathSkipped_ = namedPathSkipped_ || named;
}

void CliView::countersChanged(std::int64_t found, std::int64_t cleaned)
{
    found_ = found;
    cleaned_ = cleaned;
    drawProgress();
}

bool CliView::stopRequested()
{
    // The engine's polling for stop also keeps the progress line fresh during a long file.
    drawProgress();
    return stopSignalled();
}

void CliView::setProgressPosition(std::int64_t position)
{
    progressPosition_ = position;
    drawProgress();
}

void CliView::drawProgress()
{
    if (!showProgress_)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - started_ < kQuietStart || now - lastDraw_ < kRedrawEvery)
        return;
    lastDraw_ = now;
    // Integer percent, e.g. position 250 of max 1000 gives 25; before a max is set (0) it shows 0.
    const long long percent = progressMax_ > 0 ? progressPosition_ * 100 / progressMax_ : 0;
    // "\r" returns to the line's start and "\033[K" erases to its end, with no newline, so each
    // draw overwrites the last.
    std::fprintf(err_, "\r\033[K%s  %s  %lld%%", shown(foundCaption(found_)).c_str(),
                 shown(cleanedCaption(cleaned_)).c_str(), percent);
    std::fflush(err_);
    progressShown_ = true;
}

void CliView::clearProgress()
{
    if (!progressShown_)
        return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    progressShown_ = false;
}

void CliView::runEnded(RunKind kind, const RunSummary& summary)
{
    clearProgress();
    // Standard output of a JSON report holds nothing but its objects.
    std::FILE* summaryTo = report_ == CliReport::Json ? err_ : out_;
    for (const std::string& line : summary.lines) {
        std::fputs(shown(line).c_str(), summaryTo);
        std::fputc('\n', summaryTo);
    }
    std::fflush(summaryTo);
    std::fprintf(err_, "%s\n%s\n", shown(foundCaption(summary.found)).c_str(),
                 shown(cleanedCaption(summary.cleaned)).c_str());
    if (summary.end == RunEnd::Failed) {
        std::string error = failureMessage(summary);
        // The failure message always ends with a period; an empty one prints as ".".
        if (error.empty() || error.back() != '.')
            error += '.';
        std::fprintf(err_, "%s\n", error.c_str());
    } else {
        std::fprintf(err_, "%s\n", shown(endedText(kind, summary.end)).c_str());
    }
    std::fflush(err_);
}

}  // namespace rizuvor
