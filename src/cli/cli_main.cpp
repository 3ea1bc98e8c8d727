// rizuvor-cli: the cleaner for scripts and servers, on the window's engine
// and with its texts.
#include "cli_main.h"

#include "cli_options.h"
#include "cli_texts.h"
#include "cli_view.h"
#include "console.h"
#include "directory_walk.h"
#include "english_texts.h"
#include "file_cleaner.h"
#include "list_run.h"
#include "native_file_system.h"
#include "program_info.h"
#include "ui_language.h"

#include <cstdio>

namespace rizuvor {
namespace {

// Prints the reason and then the help in the environment's language on standard error, and returns
// 2, the status for a usage error.
int usageError(const std::string& reason)
{
    std::fprintf(stderr, "rizuvor-cli: %s\n\n%s", reason.c_str(), cliUsage(uiLanguageFromEnvironment()));
    return 2;
}

}  // namespace

int cliMain(const std::vector<std::string>& arguments)
{
    std::string error;
    const auto options = parseCliOptions(arguments, error);
    if (!options)
        return usageError(error);
    // Help is checked before version, so a line holding both prints only the help.
    if (options->help) {
        std::fputs(cliUsage(uiLanguageFromEnvironment()), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("rizuvor-cli %s\n", kProgramVersion);
        return 0;
    }

    // A walk happens only for exactly one operand that is a directory. With several operands,
    // every one of them goes to runFileList.
    const bool walk = options->operands.size() == 1 && isDirectory(options->operands.front());
    // "a.jpg --all-files" or two directories with --follow-links stop here with status 2, before
    // anything is read.
    if (options->allFiles && !walk)
        return usageError("--all-files goes with a single directory");
    if (options->followLinks && !walk)
        return usageError("--follow-links goes with a single directory");

    // Signals are installed before the run, so Ctrl-C sets the flag that CliView::stopRequested
    // polls instead of ending the process.
    installStopSignals();
    NativeFileSystem fs;
    RunState state;
    // JSON carries the pieces too; either is a report.
    const bool explained = options->explain || options->json;
    const bool report = options->report || explained;
    // JSON wins over explain: "--explain --json" gives Json. Either one also sets explained and
    // report.
    const CliReport reportForm =
        options->json ? CliReport::Json : options->explain ? CliReport::Explained : CliReport::Lines;
    FileCleaner cleaner(fs, {.dryRun = options->dryRun,
                             .synced = options->synced,
                             .keepDates = options->keepDates,
                             .strip = {.keepOrientation = options->keepOrientation,
                                       .keepIcc = options->keepIcc,
                                       .removeTrailer = options->removeTrailer},
                             .explained = explained});
    CliView view(options->allFiles ? FileTypeChoice::AllFiles : FileTypeChoice::ImageTypes, stdout, stderr,
                 errorsOnTerminal(), reportForm);
    view.setDryRun(options->dryRun);
    const UiLanguage language = uiLanguageFromEnvironment();
    view.setLanguage(language);
    // Only English gets a translation; otherwise the engine's texts are shown as they come.
    if (language == UiLanguage::English)
        view.setTranslation(englishText);
    const RunEnd end = walk ? runDirectoryWalk(cleaner, fs, state, view, options->operands.front(), report,
                                               options->followLinks)
                            : runFileList(cleaner, state, view, options->operands, report);
    // Exit status 1 comes from a failed run or from any skip the run reported as named; otherwise
    // 0, stopped runs included.
    return end == RunEnd::Failed || view.namedPathSkipped() ? 1 : 0;
}

}  // namespace rizuvor
