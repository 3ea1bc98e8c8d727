// The engine's reasons are errno values, as on every other system: a Windows
// error is told in the nearest one, so that a skip and an error read the
// same on Windows as elsewhere.
#pragma once

namespace rizuvor {

int errnoFor(unsigned long windowsError);
// GetLastError() told as an errno value.
int lastErrno();

}  // namespace rizuvor
