// The one error the stream layer and the file operations raise: a failed
// read, write, open, rename... with the path and the system's reason.
#pragma once

#include <stdexcept>
#include <string>

namespace rizuvor {

// The reason of a file that another program changed, moved or deleted
// while it was being cleaned: it is not replaced.
inline constexpr char kChangedWhileCleaned[] = "it changed while it was being cleaned";

class IoError : public std::runtime_error {
public:
    explicit IoError(const std::string& message) : std::runtime_error(message) {}

    // "<action> <path>: <strerror(errnum)>"
    IoError(const std::string& action, const std::string& path, int errnum);
    // "<action> <path>: <reason>", for a failure that is no system call's.
    IoError(const std::string& action, const std::string& path, const std::string& reason);
    // "<action> <path>"
    IoError(const std::string& action, const std::string& path);

    // Its parts, for whoever shows it in words of their own: empty, and 0,
    // when it was made from a message alone.
    const std::string& action() const { return action_; }
    const std::string& path() const { return path_; }
    int errnum() const { return errnum_; }  // 0 when the system gave no reason
    const std::string& reason() const { return reason_; }

private:
    std::string action_;
    std::string path_;
    int errnum_ = 0;
    std::string reason_;
};

}  // namespace rizuvor
