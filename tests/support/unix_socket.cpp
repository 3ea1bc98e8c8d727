/*
 * Makes a listening Unix stream socket at a path, and forks a child that takes a given group and
 * user before connecting to one, reporting the result as its exit status; both build the address
 * with one helper.
 */
#include "unix_socket.h"

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace rizuvor::test {
namespace {

sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed struct keeps a final null, since at most one byte less than sun_path is copied;
    // longer paths are cut short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

}  // namespace

int listenAt(const std::string& path)
{
    const sockaddr_un address = addressOf(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

pid_t connectAs(uid_t uid, gid_t gid, const std::string& path)
{
    const sockaddr_un address = addressOf(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is set first, because after giving up the user the process may no longer
        // change its group.
        if (::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ::_exit(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : 1);
    }
    return child;
}

}  // namespace rizuvor::test
