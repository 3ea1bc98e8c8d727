/*
 * Judges ownership by the process's uid: written in decimal as the tag, compared with the path's
 * own owner (lstat does not follow a link), and with a socket peer's credentials.
 */
#include "this_user.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rizuvor {

std::string userTag()
{
    return std::to_string(::getuid());
}

NameHolder holderOf(const std::string& serverName)
{
    struct stat st;
    // Any lstat failure, not only a missing name, counts as Nobody.
    if (::lstat(serverName.c_str(), &st) != 0)
        return NameHolder::Nobody;
    return st.st_uid == ::getuid() ? NameHolder::ThisUser : NameHolder::OtherUser;
}

bool peerIsThisUser(std::intptr_t connection)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(connection), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace rizuvor
