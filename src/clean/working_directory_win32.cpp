#include "working_directory.h"

#include "win32_error.h"
#include "win32_path.h"

#include <windows.h>

namespace rizuvor {

// Not in the \\?\ form: the working directory of a Windows process is
// limited to 260 characters anyway.
int enterDirectory(const std::string& dir)
{
    return ::SetCurrentDirectoryW(widened(dir).c_str()) ? 0 : lastErrno();
}

}  // namespace rizuvor
