#include "console.h"

#include "win32_path.h"

#include <atomic>
#include <windows.h>

namespace rizuvor {
namespace {

// The system calls the handler on a thread of its own.
std::atomic<bool> stopRequested{false};

BOOL WINAPI onConsoleEvent(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;  // closing the console or logging off: the system ends the process
    stopRequested = true;
    return TRUE;
}

}  // namespace

void installStopSignals()
{
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

bool stopSignalled()
{
    return stopRequested;
}

bool isDirectory(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(systemPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool errorsOnTerminal()
{
    // The progress display moves the cursor with escape sequences, which a
    // console takes only when asked to.
    const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    return ::GetConsoleMode(err, &mode) &&
           ::SetConsoleMode(err, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace rizuvor
