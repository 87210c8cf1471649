/*
 * Turns the errno of a failed host call into a DOS error code. The two public functions settle
 * ENOENT themselves, as a missing file and a missing directory have different codes, and pass
 * every other value to one shared switch.
 */
#include "platform/dos/hosterrors.h"

#include <cerrno>

namespace fileopen {

namespace {

// Failures whose meaning does not depend on what was named.
int commonCode(int hostErrno) {
    // Call this only after a failure: 0 is not taken as success and would come out as
    // deviceIoError, as does any errno not listed here.
    switch (hostErrno) {
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY:
        case EEXIST:
        case EBUSY:
        case ETXTBSY:
        case EXDEV:  // a link that leads out of the drive's tree
            return dosError::accessDenied;
        case EROFS:
            return dosError::permissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return dosError::diskFull;
        case EMFILE:
        case ENFILE:
            return dosError::tooManyFiles;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return dosError::badFileName;
        case ENOTDIR:
        case ELOOP:
            return dosError::pathNotFound;
        case ENODEV:
        case ENXIO:
        case ENOMEDIUM:
            return dosError::diskNotReady;
        default:
            return dosError::deviceIoError;
    }
}

}  // namespace

int dosCodeForFile(int hostErrno) {
    return hostErrno == ENOENT ? dosError::fileNotFound : commonCode(hostErrno);
}

int dosCodeForDirectory(int hostErrno) {
    return hostErrno == ENOENT ? dosError::pathNotFound : commonCode(hostErrno);
}

}  // namespace fileopen
