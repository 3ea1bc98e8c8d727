// A file's extended attributes, its POSIX ACL among them
// (system.posix_acl_access), carried from a file over to its cleaned copy.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace rizuvor {

// Name and value, in the order the system lists them.
using ExtendedAttributes = std::vector<std::pair<std::string, std::string>>;

// Of the file at path itself, not through a link. None where the file
// system keeps none. Raises IoError.
ExtendedAttributes readExtendedAttributes(const std::string& path);

// Gives the file at path (through a link: /proc/self/fd/N names a file
// without a name) exactly these, dropping any it has of its own (an
// ACL it took from its folder's default ACL, say); a bare file has none of
// its own to drop. security.* attributes the system gives or refuses as it
// sees fit are left to it; any other that cannot be set or dropped raises
// IoError "Cannot replace <picture>: ...".
void carryExtendedAttributes(const std::string& path, const ExtendedAttributes& wanted,
                             const std::string& picture, bool bare = false);

}  // namespace rizuvor
