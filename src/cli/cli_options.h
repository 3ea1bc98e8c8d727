// The command line of rizuvor-cli.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rizuvor {

struct CliOptions {
    bool report = false;
    bool allFiles = false;
    bool dryRun = false;
    bool followLinks = false;
    bool synced = false;
    bool explain = false;
    bool json = false;
    bool keepOrientation = false;
    bool keepIcc = false;
    bool keepDates = false;
    bool removeTrailer = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> operands;
};

// nullopt and a reason in error when the words are off.
std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& args, std::string& error);

extern const char kCliUsage[];

}  // namespace rizuvor
