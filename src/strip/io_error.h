// The one error the stream layer and the file operations raise: a failed
// read, write, open, rename... with the path and the system's reason.
#pragma once

#include <stdexcept>
#include <string>

namespace rizuvor {

class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& message) : std::runtime_error(message) {}

    // "<action> <path>: <strerror(errnum)>"
    IoError(const std::string& action, const std::string& path, int errnum);
};

}  // namespace rizuvor
