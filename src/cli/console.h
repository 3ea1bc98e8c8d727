// What the command line asks of the system it runs on.
#pragma once

#include <string>

namespace rizuvor {

// Ctrl-C (and SIGTERM, or a Ctrl-Break in a Windows console) ask the run to
// stop after the file in hand.
void installStopSignals();
bool stopSignalled();

bool isDirectory(const std::string& path);
// Standard error is a terminal that can take the one-line progress display.
bool errorsOnTerminal();

}  // namespace rizuvor
