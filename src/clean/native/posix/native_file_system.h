// The file operations of the system the program is built for.
#pragma once

#include "posix_file_system.h"

namespace rizuvor {
using NativeFileSystem = PosixFileSystem;
}
