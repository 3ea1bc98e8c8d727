/*
 * POSIX side of console.h. A SIGINT or SIGTERM handler only sets a sig_atomic_t flag, which
 * stopSignalled reads.
 */
#include "console.h"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace rizuvor {
namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int)
{
    stopRequested = 1;
}

}  // namespace

void installStopSignals()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopSignalled()
{
    return stopRequested != 0;
}

bool isDirectory(const std::string& path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as a directory and starts a
    // walk.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool errorsOnTerminal()
{
    return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace rizuvor
