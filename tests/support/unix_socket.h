// Unix sockets as another program, or another user, would use them: for the
// tests of who may reach the window's single-instance socket.
#pragma once

#include <string>
#include <sys/types.h>

namespace rizuvor::test {

// A socket listening at path; -1 when it cannot be made.
int listenAt(const std::string& path);

// Starts a child process that, acting as uid and gid, connects to the
// socket at path and ends: with 0 when it connected, 1 when it could not,
// 2 when it could not become that user. Answers the child's pid.
pid_t connectAs(uid_t uid, gid_t gid, const std::string& path);

}  // namespace rizuvor::test
