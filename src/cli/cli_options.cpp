#include "cli_options.h"

namespace rizuvor {

const char kCliUsage[] =
    "Usage: rizuvor-cli [--report] [--dry-run] FILE...\n"
    "       rizuvor-cli [--report] [--dry-run] [--all-files] DIR\n"
    "\n"
    "Removes from JPEG and GIF files the bytes that are not the picture: EXIF,\n"
    "XMP, IPTC and other APPn segments, comments, application extensions, stray\n"
    "and trailing bytes. The image data is never touched; a file is replaced by\n"
    "its cleaned copy only when something was removed, and keeps its permissions.\n"
    "\n"
    "With files, cleans them in the given order. With a single directory, walks\n"
    "it and its subdirectories (not hidden ones, not through links), cleaning\n"
    "*.jpg, *.jpeg and *.gif files, or every file with --all-files.\n"
    "\n"
    "  --report      print a line per file as it is done: \"Del: N - PATH\" for a\n"
    "                file from which N bytes were removed, \"none - PATH\" for a\n"
    "                JPEG or GIF left as it was (other files get no line)\n"
    "  --all-files   with DIR: hand every file to the cleaner, not only images\n"
    "  --dry-run     report what would be removed, change nothing\n"
    "  --help        show this text\n"
    "  --version     show the version\n"
    "\n"
    "Standard output carries the report and, at the end, the total size and the\n"
    "removed bytes. Standard error carries the counters and the final status.\n"
    "The temporary copy \"$.tmp\" is made in the current directory.\n"
    "Ctrl-C stops after the file in hand.\n"
    "\n"
    "Exit status: 0 when the run completed or was stopped, 1 when an error\n"
    "ended it, 2 for a usage error.\n";

std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& args, std::string& error)
{
    CliOptions options;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--report") {
            options.report = true;
        } else if (arg == "--all-files") {
            options.allFiles = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    if (options.help || options.version)
        return options;
    if (options.operands.empty()) {
        error = "no file or directory given";
        return std::nullopt;
    }
    return options;
}

}  // namespace rizuvor
