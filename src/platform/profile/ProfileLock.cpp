#include "platform/profile/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ProfileLock::ProfileLock(const std::filesystem::path& dataFile)
{
    std::filesystem::path lockFile = dataFile;
    lockFile += ".lock";
    m_descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A lock file that another user made may be read-only for us; a lock needs no
    // write access, only an open file.
    if (m_descriptor < 0 && errno == EACCES)
        m_descriptor = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_descriptor < 0) {
        m_error = std::error_code(errno, std::generic_category());
        return;
    }
    int result = 0;
    do {
        result = ::flock(m_descriptor, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        m_error = std::error_code(errno, std::generic_category());
        ::close(m_descriptor);
        m_descriptor = -1;
    }
}

ProfileLock::~ProfileLock()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

}  // namespace platform
