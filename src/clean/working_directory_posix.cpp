/*
 * Changes the working directory with chdir, answering 0 or chdir's errno.
 */
#include "working_directory.h"

#include <cerrno>
#include <unistd.h>

namespace rizuvor {

int enterDirectory(const std::string& dir)
{
    return ::chdir(dir.c_str()) == 0 ? 0 : errno;
}

}  // namespace rizuvor
