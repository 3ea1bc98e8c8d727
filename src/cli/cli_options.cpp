/*
 * Parses rizuvor-cli's argument words into a CliOptions and holds the English usage text. Each
 * word becomes an operand, sets one bool through the member pointer in the flag table, or, as
 * "--", ends option parsing. An unknown flag fails at once with its reason. After the loop, help
 * or version stops the check for operands; any other run needs at least one operand.
 */
#include "cli_options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace rizuvor {

// The exit statuses described here are the ones cliMain returns: 0 for a completed or stopped run,
// 1 for a failed run or a skipped named path, and 2 from usageError. Changing either side means
// changing the other.
const char kCliUsage[] =
    "Usage: rizuvor-cli [--report] [--explain] [--json] [--dry-run] [--sync] [KEEP...] FILE...\n"
    "       rizuvor-cli [--report] [--explain] [--json] [--dry-run] [--sync] [KEEP...] [--all-files]\n"
    "                   [--follow-links] DIR\n"
    "\n"
    "Removes from JPEG and GIF files the bytes that are not the picture: EXIF,\n"
    "XMP, IPTC and other APPn segments, comments, application extensions, stray\n"
    "bytes, and what follows a GIF's trailer. What follows a JPEG's picture stays\n"
    "unless --remove-trailer is given. The image data is never touched; a\n"
    "file is replaced by its cleaned copy only when something was removed, and\n"
    "keeps its permissions and extended attributes (ACL included).\n"
    "\n"
    "With files, cleans them in the given order. With a single directory, walks\n"
    "it and its subdirectories (not hidden ones, not through links), cleaning\n"
    "*.jpg, *.jpeg and *.gif files, or every file with --all-files.\n"
    "\n"
    "  --report        print a line per file as it is done: \"Del: N - PATH\" for a\n"
    "                  file from which N bytes were removed, \"none - PATH\" for a\n"
    "                  file left as it was; files that are neither JPEG nor GIF get\n"
    "                  no line, except those under 14 bytes, which get \"none\"\n"
    "  --explain       as --report, and under each file's line the pieces it loses,\n"
    "                  by kind and size: \"APP1 Exif 12,034 bytes (GPS position,\n"
    "                  camera \"...\", thumbnail)\", \"COM 41 bytes\", \"stray bytes 4\",\n"
    "                  \"after the GIF trailer 120 bytes\"; a piece that stays in the\n"
    "                  file ends in \"[stays]\", one a KEEP option would keep or take\n"
    "                  says so. With --dry-run: what would go; without: what went\n"
    "  --json          instead of the report, one JSON object a line per file: path,\n"
    "                  format, replaced, would_replace, bytes_removed and the pieces\n"
    "                  (kind, code, name, offset, size, removed, detail); the summary\n"
    "                  goes to standard error then\n"
    "  --all-files     with DIR: hand every file to the cleaner, not only images\n"
    "  --follow-links  with DIR: clean the files that links in the tree lead to\n"
    "                  (they may lie outside it); by default links are skipped\n"
    "  --dry-run       report what would be removed and change nothing: files are\n"
    "                  only read, no copy is made; read-only files are reported\n"
    "                  too, their lines ending in \" (read-only)\"\n"
    "  --sync          a cleaned file is on the disk before the next one is taken:\n"
    "                  after a power failure each file is the original or the\n"
    "                  cleaned one, never empty (slower)\n"
    "\n"
    "KEEP options, all off by default:\n"
    "  --keep-orientation  a photo whose EXIF says to turn it keeps that one tag,\n"
    "                  in a new EXIF segment that holds nothing else\n"
    "  --keep-icc      keep the colour profile (ICC): without it, photos in Display\n"
    "                  P3 or Adobe RGB show dull, shifted colours\n"
    "  --keep-dates    a cleaned file keeps its modification and access times\n"
    "  --remove-trailer  also remove what follows a JPEG's picture (after its EOI):\n"
    "                  phone makers' data, IPTC or JSON blocks, a second picture\n"
    "                  with its own EXIF. It may hold what some programs want: HDR\n"
    "                  gain maps, depth maps, the second frame of an MPO\n"
    "\n"
    "  --help          show this text\n"
    "  --version       show the version\n"
    "\n"
    "Standard output carries the report and, at the end, the total size and the\n"
    "removed bytes. Standard error carries a line for each file that could not be\n"
    "cleaned (\"rizuvor-cli: skipped PATH: REASON\"), the counters and the final\n"
    "status, or the error that ended the run.\n"
    "The temporary copy \"$.tmp\" is made in the current directory.\n"
    "Ctrl-C stops after the file in hand.\n"
    "\n"
    "Exit status: 0 when the run completed or was stopped, 1 when an error ended\n"
    "it or a FILE (or DIR) given here could not be cleaned, 2 for a usage error.\n"
    "Files skipped within a directory walk do not change the status.\n";

namespace {

// Each entry pairs a word with a pointer to a bool member of CliOptions, so a single lookup and
// assignment serves every flag.
struct Flag {
    std::string_view word;
    bool CliOptions::*option;
};

// Each flag and the option it sets.
constexpr Flag kFlags[] = {
    {"--report", &CliOptions::report},
    {"--all-files", &CliOptions::allFiles},
    {"--dry-run", &CliOptions::dryRun},
    {"--follow-links", &CliOptions::followLinks},
    {"--sync", &CliOptions::synced},
    {"--explain", &CliOptions::explain},
    {"--json", &CliOptions::json},
    {"--keep-orientation", &CliOptions::keepOrientation},
    {"--keep-icc", &CliOptions::keepIcc},
    {"--keep-dates", &CliOptions::keepDates},
    {"--remove-trailer", &CliOptions::removeTrailer},
    {"--help", &CliOptions::help},
    {"-h", &CliOptions::help},
    {"--version", &CliOptions::version},
};

}  // namespace

std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& args, std::string& error)
{
    CliOptions options;
    // Once "--" is seen, every later word is an operand: "-- --dry-run" cleans a file named
    // "--dry-run".
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        // A lone "-", an empty word and any word not starting with '-' are operands. A repeated
        // flag just sets its bool again, and joined short flags such as "-hv" are not split, so
        // they count as unknown.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            options.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (const auto flag = std::find_if(std::begin(kFlags), std::end(kFlags),
                                                  [&](const Flag& f) { return arg == f.word; });
                   flag != std::end(kFlags)) {
            // The member pointer selects which field to set, e.g. "--keep-icc" sets
            // options.keepIcc.
            options.*flag->option = true;
        } else {
            // The first unknown word ends parsing; words after it are not looked at.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // "--help" or "--version" needs no operand, and cliMain checks help first, so giving both
    // prints only the help.
    if (options.help || options.version)
        return options;
    // Without operands the parse fails, and cliMain turns this reason into exit status 2.
    if (options.operands.empty()) {
        error = "no file or directory given";
        return std::nullopt;
    }
    return options;
}

}  // namespace rizuvor
