#include "platform/profile/ProfileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

ProfileLock::ProfileLock(const std::filesystem::path& dataFile)
{
    std::filesystem::path folder = dataFile.parent_path();
    if (folder.empty())
        folder = ".";
    // A lock needs no write access, only an open folder, so a read-only folder
    // locks as well (the write that follows fails on its own).
    m_descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
