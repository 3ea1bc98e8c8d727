/*
 * Judges ownership by the user SID in process tokens: the tag is this process's SID as text, and a
 * pipe client counts as this user only when its process's SID equals, byte for byte, a non-empty
 * SID of our own. Names are not checked here; every one is taken as this user's.
 */
#include "this_user.h"

#include "win32_path.h"

#include <vector>
#include <windows.h>
#include <sddl.h>

namespace rizuvor {
namespace {

// The user SID of a process's token; empty when it cannot be read.
std::vector<std::uint8_t> userOf(HANDLE process)
{
    HANDLE token;
    if (!::OpenProcessToken(process, TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<std::uint8_t> info(size);
    // A size of 0 means the sizing call failed outright; the check keeps an empty buffer from
    // being read as a TOKEN_USER.
    const bool read = size > 0 && ::GetTokenInformation(token, TokenUser, info.data(), size, &size);
    ::CloseHandle(token);
    if (!read)
        return {};
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(info.data())->User.Sid;
    const auto* bytes = static_cast<const std::uint8_t*>(sid);
    // The SID lies inside info's buffer, so it is copied out before info is freed.
    return {bytes, bytes + ::GetLengthSid(sid)};
}

}  // namespace

std::string userTag()
{
    std::vector<std::uint8_t> sid = userOf(::GetCurrentProcess());
    wchar_t* text = nullptr;
    if (sid.empty() || !::ConvertSidToStringSidW(sid.data(), &text))
        return "unknown";
    std::string tag = narrowed(text);
    ::LocalFree(text);
    return tag;
}

NameHolder holderOf(const std::string&)
{
    return NameHolder::ThisUser;
}

bool peerIsThisUser(std::intptr_t connection)
{
    ULONG pid = 0;
    if (!::GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(connection), &pid))
        return false;
    const HANDLE peer = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!peer)
        return false;
    const std::vector<std::uint8_t> peerUser = userOf(peer);
    ::CloseHandle(peer);
    const std::vector<std::uint8_t> us = userOf(::GetCurrentProcess());
    // Two unreadable SIDs are both empty and so equal; the check on us keeps that from passing.
    return !us.empty() && peerUser == us;
}

}  // namespace rizuvor
