// The user this program runs as, as the window's single-instance rule needs
// it: a name for the local server that only this user's instances share,
// who holds that name, and who is at the other end of a connection.
#pragma once

#include <cstdint>
#include <string>

namespace rizuvor {

// The user as text fit for a file or pipe name: the user id on POSIX, the
// SID on Windows.
std::string userTag();

enum class NameHolder { Nobody, ThisUser, OtherUser };

// Who holds a local server's name: on POSIX the owner of the socket file
// (an absolute path); on Windows a pipe's own access list keeps other
// users out, so the name counts as this user's.
NameHolder holderOf(const std::string& serverName);

// Whether the peer of a connected local socket (POSIX) or the client of a
// named pipe (Windows: its server end's handle) runs as this user.
bool peerIsThisUser(std::intptr_t connection);

}  // namespace rizuvor
