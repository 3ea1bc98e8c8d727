#include "win32_path.h"

#include <windows.h>

namespace rizuvor {

std::wstring widened(const std::string& utf8)
{
    // An empty string is answered at once, because the system call refuses a length of zero.
    if (utf8.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring utf16(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), utf16.data(), size);
    return utf16;
}

std::string narrowed(const std::wstring& utf16)
{
    if (utf16.empty())
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

std::wstring systemPath(const std::string& path)
{
    const std::wstring given = widened(path);
    if (given.rfind(L"\\\\?\\", 0) == 0)
        return given;
    // Makes it absolute, turns / into \ and takes out . and .. as the
    // system would; the \\?\ form is taken as it is, with none of that.
    const DWORD size = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    // If the path cannot be resolved, it comes back as given, without the prefix.
    if (size == 0)
        return given;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size)
        return given;
    full.resize(length);
    // For example, \\server\share\a becomes \\?\UNC\server\share\a: the two leading backslashes
    // give way to UNC.
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace rizuvor
