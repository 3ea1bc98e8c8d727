/*
 * Builds an IoError's message from action, path and the system's text for errnum.
 */
#include "io_error.h"

#include <cstring>

namespace rizuvor {

IoError::IoError(const std::string& action, const std::string& path, int errnum)
    : std::runtime_error(action + " " + path + ": " + std::strerror(errnum)), errnum_(errnum)
{
}

}  // namespace rizuvor
