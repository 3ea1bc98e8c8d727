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

    // The system's error number behind it; 0 when the system gave none.
    int errnum() const { return errnum_; }

private:
    int errnum_ = 0;
};

}  // namespace rizuvor
