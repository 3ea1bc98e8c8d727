// rizuvor-cli from its arguments, in UTF-8, to its exit code; each system's
// entry point hands them over in its own way.
#pragma once

#include <string>
#include <vector>

namespace rizuvor {

int cliMain(const std::vector<std::string>& arguments);

}  // namespace rizuvor
