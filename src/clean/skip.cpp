/*
 * Turns each skip reason into the English text the command line shows, and maps an errno from a
 * failed open or lookup onto a SkipReason. skipForError keeps the errno beside the reason.
 * skipText then uses the system's message as the whole text for OtherError and appends it for an
 * unreadable folder.
 */
#include "skip.h"

#include <cerrno>
#include <cstring>

namespace rizuvor {

std::string skipText(const Skip& skip)
{
    // The texts for EmptyPath, ReadOnly and TemporaryCopy ignore errnum, and skipForError never
    // yields those three or UnreadableFolder.
    switch (skip.reason) {
    case SkipReason::EmptyPath:
        return "empty name";
    case SkipReason::Missing:
        return "no such file";
    case SkipReason::Directory:
        return "a directory";
    case SkipReason::NotRegularFile:
        return "not a regular file";
    case SkipReason::Link:
        return "a symbolic link, not followed in a directory walk";
    case SkipReason::ReadOnly:
        return "read-only";
    case SkipReason::ReadOnlyFileSystem:
        return "read-only file system";
    case SkipReason::AccessDenied:
        return "permission denied";
    case SkipReason::NotPermitted:
        return "not permitted (immutable or append-only)";
    case SkipReason::TemporaryCopy:
        return "the temporary copy $.tmp itself";
    case SkipReason::UnreadableFolder:
        return std::string("cannot read the directory: ") + std::strerror(skip.errnum);
    // This case breaks out of the switch so the system message below becomes its text; for
    // example, {OtherError, ENOSPC} reads as strerror(ENOSPC).
    case SkipReason::OtherError:
        break;
    }
    return std::strerror(skip.errnum);
}

Skip skipForError(int errnum)
{
    switch (errnum) {
    // ENOTDIR means some part of the path is not a folder, so the file cannot exist there either.
    case ENOENT:
    case ENOTDIR:
        return {SkipReason::Missing, errnum};
    case EISDIR:
        return {SkipReason::Directory, errnum};
    // ELOOP, which POSIX gives for too many links or a link where none may be followed, is counted
    // as a link.
    case ELOOP:
        return {SkipReason::Link, errnum};
    // ENXIO and ENODEV come from opening special files, such as a FIFO with no reader or a device
    // with no driver.
    case ENXIO:
    case ENODEV:
        return {SkipReason::NotRegularFile, errnum};
    case EROFS:
        return {SkipReason::ReadOnlyFileSystem, errnum};
    case EACCES:
        return {SkipReason::AccessDenied, errnum};
    case EPERM:
        return {SkipReason::NotPermitted, errnum};
    default:
        return {SkipReason::OtherError, errnum};
    }
}

}  // namespace rizuvor
