/*
 * Runs the rizuvor-cli binary as a forked child, with its standard output on a pipe and its
 * standard error in a temporary file, and can switch to another user first. The constructor sets
 * up both streams and forks. waitForLines reads the pipe into out_ as far as a test needs. finish
 * reads the rest, reaps the child and gathers both streams. The destructor kills and reaps a child
 * that finish did not reap, and removes the error file.
 */
#include "cli_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace rizuvor::test {

CliProcess::CliProcess(const std::vector<std::string>& args, const std::string& workDir, uid_t uid, gid_t gid)
{
    // mkstemp overwrites the trailing XXXXXX in place, so errPattern holds the real file name
    // afterwards.
    char errPattern[] = "/tmp/rizuvor-cli-err-XXXXXX";
    const int errFd = ::mkstemp(errPattern);
    int outPipe[2];
    if (errFd < 0 || ::pipe2(outPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot set up the child's output");
    errPath_ = errPattern;

    std::vector<std::string> argv = {RIZUVOR_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // The char pointers point into argv's strings, so argv must stay alive until execv.
    for (std::string& arg : argv)
        cargs.push_back(arg.data());
    cargs.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        ::dup2(outPipe[1], STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        // Supplementary groups are dropped and the group is set before the user, because after
        // setuid the process may no longer change them. Exit 126 tells a setup failure apart from
        // 127, a failed exec.
        const bool switchUser = uid != static_cast<uid_t>(-1);
        if (switchUser && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
            ::_exit(126);
        if (::chdir(workDir.c_str()) != 0)
            ::_exit(126);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errFd);
    outFd_ = outPipe[0];
}

CliProcess::~CliProcess()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0)
        ::close(outFd_);
    if (!errPath_.empty())
        ::unlink(errPath_.c_str());
}

bool CliProcess::waitForLines(std::size_t n)
{
    char buffer[4096];
    while (lines_ < n) {
        const ssize_t got = ::read(outFd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        out_.append(buffer, static_cast<std::size_t>(got));
        // Only this chunk's newlines are counted, and a chunk can hold several lines, so lines_
        // may end above n.
        lines_ += static_cast<std::size_t>(std::count(buffer, buffer + got, '\n'));
    }
    return true;
}

void CliProcess::kill()
{
    ::kill(pid_, SIGKILL);
}

CliOutcome CliProcess::finish()
{
    // Asking for the largest size_t lines reads until end of file, so out_ holds the whole of
    // standard output.
    waitForLines(static_cast<std::size_t>(-1));
    CliOutcome outcome;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Marks the child as reaped, so the destructor neither kills nor waits on it again.
    pid_ = -1;
    if (WIFEXITED(status))
        outcome.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
    outcome.out = out_;
    std::ifstream err(errPath_);
    outcome.err.assign(std::istreambuf_iterator<char>(err), {});
    return outcome;
}

CliOutcome runCli(const std::vector<std::string>& args, const std::string& workDir, uid_t uid, gid_t gid)
{
    return CliProcess(args, workDir, uid, gid).finish();
}

}  // namespace rizuvor::test
