// The file operations of the system the program is built for.
#pragma once

#include "win32_file_system.h"

namespace rizuvor {
using NativeFileSystem = Win32FileSystem;
}
