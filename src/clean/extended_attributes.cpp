/*
 * Carries a file's extended attributes over to its cleaned replacement through the Linux xattr
 * calls. readExtendedAttributes lists and reads each attribute of a path without following a link,
 * keeping name–value pairs. carryExtendedAttributes then makes another file hold those. It removes
 * the file's own unwanted attributes and sets each wanted one, throwing IoError on failures other
 * than those it tolerates. A file system without attribute support counts as having none.
 */
#include "extended_attributes.h"

#include "io_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/xattr.h>

namespace rizuvor {
namespace {

bool unsupported(int errnum)
{
    // Either errno means no attribute support, which counts as an empty list rather than an error.
    return errnum == ENOTSUP || errnum == ENOSYS;
}

// The names of the attributes of path; empty where the file system has none.
std::vector<std::string> listNames(const std::string& path, bool followLink)
{
    // listxattr reads the link's target, llistxattr the link itself.
    const auto listAttributes = followLink ? ::listxattr : ::llistxattr;
    std::vector<char> list;
    for (;;) {
        // A null buffer with size 0 asks only for the list's length.
        const ssize_t size = listAttributes(path.c_str(), nullptr, 0);
        if (size < 0) {
            if (unsupported(errno))
                return {};
            throw IoError("Cannot read the extended attributes of", path, errno);
        }
        // With no attributes, no second call is made.
        if (size == 0)
            return {};
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = listAttributes(path.c_str(), list.data(), list.size());
        if (got >= 0) {
            // got may be below size when the list shrank in between.
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)  // grew in between: ask again
            throw IoError("Cannot read the extended attributes of", path, errno);
    }
    std::vector<std::string> names;
    // The list is names each ending in NUL, so strlen finds each end and at steps past that NUL.
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t length = std::strlen(list.data() + at);
        names.emplace_back(list.data() + at, length);
        at += length + 1;
    }
    return names;
}

bool isSecurity(const std::string& name)
{
    // rfind from position 0 tests only a prefix: "security.selinux" matches, "user.security.x"
    // does not.
    return name.rfind("security.", 0) == 0;
}

[[noreturn]] void cannotKeep(const std::string& picture, const std::string& name, int errnum)
{
    throw IoError("Cannot replace " + picture + ": cannot keep its extended attribute " + name + ": " +
                  std::strerror(errnum));
}

}  // namespace

ExtendedAttributes readExtendedAttributes(const std::string& path)
{
    ExtendedAttributes attributes;
    // Read with the no-follow calls, matching listNames(path, false).
    for (const std::string& name : listNames(path, false)) {
        std::string value;
        for (;;) {
            const ssize_t size = ::lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
            if (size < 0) {
                // An attribute removed between listing and reading is left out rather than
                // failing.
                if (errno == ENODATA)
                    break;  // gone in between
                throw IoError("Cannot read the extended attribute " + name + " of", path, errno);
            }
            value.resize(static_cast<std::size_t>(size));
            const ssize_t got = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
            if (got >= 0) {
                value.resize(static_cast<std::size_t>(got));
                attributes.emplace_back(name, std::move(value));
                break;
            }
            // ERANGE means the value grew after its size was asked, so the loop asks again.
            if (errno != ERANGE)
                throw IoError("Cannot read the extended attribute " + name + " of", path, errno);
        }
    }
    return attributes;
}

void carryExtendedAttributes(const std::string& path, const ExtendedAttributes& wanted,
                             const std::string& picture, bool bare)
{
    std::vector<std::string> own;
    try {
        // With bare the copy's own attributes are not listed, so only the wanted ones are set.
        if (!bare)
            own = listNames(path, true);
    } catch (const IoError& e) {
        // A listing failure is reworded for the picture being replaced, keeping only its errnum.
        throw IoError("Cannot replace " + picture + ": cannot read the extended attributes of its copy: " +
                      std::strerror(e.errnum()));
    }
    for (const std::string& name : own) {
        const bool isWanted =
            std::any_of(wanted.begin(), wanted.end(), [&](const auto& attribute) { return attribute.first == name; });
        // A name already gone (ENODATA) or a security.* attribute that cannot be removed is passed
        // over; any other failure ends the replace.
        if (!isWanted && ::removexattr(path.c_str(), name.c_str()) != 0 && errno != ENODATA && !isSecurity(name))
            cannotKeep(picture, name, errno);
    }
    for (const auto& [name, value] : wanted) {
        // Flags 0 create or replace the attribute; a security.* one that cannot be set is passed
        // over, and any other failure throws.
        if (::setxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0) != 0 && !isSecurity(name))
            cannotKeep(picture, name, errno);
    }
}

}  // namespace rizuvor
