#include "io_error.h"

#include <cstring>

namespace rizuvor {

IoError::IoError(const std::string& action, const std::string& path, int errnum)
    : std::runtime_error(action + " " + path + ": " + std::strerror(errnum)), action_(action), path_(path),
      errnum_(errnum), reason_(std::strerror(errnum))
{
}

IoError::IoError(const std::string& action, const std::string& path, const std::string& reason)
    : std::runtime_error(action + " " + path + ": " + reason), action_(action), path_(path), reason_(reason)
{
}

IoError::IoError(const std::string& action, const std::string& path)
    : std::runtime_error(action + " " + path), action_(action), path_(path)
{
}

}  // namespace rizuvor
