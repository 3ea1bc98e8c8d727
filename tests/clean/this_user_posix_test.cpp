// Who holds a socket's name and who is at the other end, told from what the
// kernel says of them. Another user is played by "nobody", which needs root.
#include "temp_dir.h"
#include "this_user.h"
#include "unix_socket.h"

#include <gtest/gtest.h>

#include <optional>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rizuvor::test {
namespace {

const passwd* otherUser()
{
    return ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
}

// Connects to path from a child running as uid, and answers whether the
// accepted connection's peer is this user; nothing when none came.
std::optional<bool> peerIsUsWhenConnectingAs(uid_t uid, gid_t gid, const std::string& path)
{
    const int server = listenAt(path);
    if (server < 0 || ::chmod(path.c_str(), 0777) != 0)
        return std::nullopt;
    const pid_t child = connectAs(uid, gid, path);
    pollfd waiting{server, POLLIN, 0};
    std::optional<bool> us;
    if (::poll(&waiting, 1, 10'000) == 1) {
        // The kernel keeps the peer's user from the moment it connected.
        const int connection = ::accept(server, nullptr, nullptr);
        us = peerIsThisUser(connection);
        ::close(connection);
    }
    ::close(server);
    ::waitpid(child, nullptr, 0);
    ::unlink(path.c_str());
    return us;
}

TEST(ThisUser, HolderOfAName)
{
    const TempDir dir;
    const std::string mine = dir.makeFile("mine", {});
    EXPECT_EQ(holderOf(dir.path().string() + "/missing"), NameHolder::Nobody);
    EXPECT_EQ(holderOf(mine), NameHolder::ThisUser);
    const passwd* other = otherUser();
    if (!other)
        GTEST_SKIP() << "another user's file needs root";
    const std::string theirs = dir.makeFile("theirs", {});
    ASSERT_EQ(::chown(theirs.c_str(), other->pw_uid, other->pw_gid), 0);
    EXPECT_EQ(holderOf(theirs), NameHolder::OtherUser);
    // A link of theirs at the name is theirs, wherever it leads.
    const std::string link = dir.path().string() + "/link";
    ASSERT_EQ(::symlink(mine.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), other->pw_uid, other->pw_gid), 0);
    EXPECT_EQ(holderOf(link), NameHolder::OtherUser);
}

TEST(ThisUser, PeerOfAConnection)
{
    const TempDir dir;
    const std::string path = dir.path().string() + "/socket";
    EXPECT_EQ(peerIsUsWhenConnectingAs(::getuid(), ::getgid(), path), true);
    EXPECT_FALSE(peerIsThisUser(-1));
    const passwd* other = otherUser();
    if (!other)
        GTEST_SKIP() << "another user's connection needs root";
    ::chmod(dir.path().c_str(), 0777);
    EXPECT_EQ(peerIsUsWhenConnectingAs(other->pw_uid, other->pw_gid, path), false);
}

}  // namespace
}  // namespace rizuvor::test
