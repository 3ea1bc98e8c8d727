// Runs a program with arguments (no shell) and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace rizuvor::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDirectory = {});

// Whether a program is on the PATH.
bool haveProgram(const std::string& name);

}  // namespace rizuvor::test
