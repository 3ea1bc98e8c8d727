// Why a path was not cleaned: the open check's answer when it says no, and
// a folder the walk could not read.
#pragma once

#include <string>

namespace rizuvor {

enum class SkipReason {
    EmptyPath,
    Missing,
    Directory,
    NotRegularFile,  // a pipe, a device, a socket
    Link,            // a link to a file, found by a walk that does not follow links
    ReadOnly,        // no write permission for the owner
    ReadOnlyFileSystem,
    AccessDenied,
    NotPermitted,  // the system forbids writing: an immutable or append-only file
    TemporaryCopy,  // the path names the temporary copy of the working directory
    UnreadableFolder,
    OtherError,  // the system's error number says why
};

struct Skip {
    SkipReason reason = SkipReason::OtherError;
    int errnum = 0;  // the system's reason, where there was one
};

// In English, as the command line says it: "read-only", "no such file"...
std::string skipText(const Skip& skip);

// The reason an open or a look at a path failed with errnum.
Skip skipForError(int errnum);

}  // namespace rizuvor
