// rizuvor-cli as a child process that a test can watch line by line, kill
// at a chosen moment, or run as another user.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace rizuvor::test {

struct CliOutcome {
    int exitCode = -1;    // -1 when it did not exit by itself
    int signal = 0;       // what ended it, when something did
    std::string out;      // what it printed on standard output until then
    std::string err;
};

class CliProcess {
public:
    // Starts rizuvor-cli with args in workDir; as user uid (with gid) when
    // uid is not -1 (root only).
    CliProcess(const std::vector<std::string>& args, const std::string& workDir, uid_t uid = -1, gid_t gid = -1);
    ~CliProcess();
    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    // Reads standard output until it holds n lines or ends; false when it ended first.
    bool waitForLines(std::size_t n);
    void kill();
    CliOutcome finish();

private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    std::string errPath_;
    std::string out_;
    std::size_t lines_ = 0;
};

CliOutcome runCli(const std::vector<std::string>& args, const std::string& workDir, uid_t uid = -1, gid_t gid = -1);

}  // namespace rizuvor::test
