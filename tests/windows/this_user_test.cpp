// This user on Windows: the SID names the user, and the client of a named
// pipe is known by its process's token. Wine runs every process as one
// user, so the client of another user is not played here.
#include "temp_dir.h"
#include "this_user.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <windows.h>

namespace rizuvor::test {
namespace {

std::intptr_t asConnection(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

TEST(ThisUser, IsNamedByItsSid)
{
    EXPECT_EQ(userTag().rfind("S-1-", 0), 0u) << userTag();
}

TEST(ThisUser, ClientOfAPipeFromThisProcessIsThisUser)
{
    const std::wstring name = L"\\\\.\\pipe\\rizuvor-test-" + std::to_wstring(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 64, 64, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const HANDLE client =
        ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(::ConnectNamedPipe(server, nullptr) || ::GetLastError() == ERROR_PIPE_CONNECTED);
    EXPECT_TRUE(peerIsThisUser(asConnection(server)));
    ::CloseHandle(client);
    ::CloseHandle(server);
}

TEST(ThisUser, WhatIsNoPipeHasNoClient)
{
    const TempDir dir;
    const std::string path = dir.makeFile("file", {});
    const HANDLE file = ::CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(peerIsThisUser(asConnection(file)));
    ::CloseHandle(file);
    EXPECT_FALSE(peerIsThisUser(asConnection(INVALID_HANDLE_VALUE)));
}

}  // namespace
}  // namespace rizuvor::test
