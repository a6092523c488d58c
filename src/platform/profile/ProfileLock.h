#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

// Holds the lock of a profile file for a read-modify-write across processes. The
// lock is taken on the folder that holds the file, not on the file itself: a write
// replaces the file by another one, so a lock on the old one would guard nothing,
// and a lock file beside it would be one more file left in the user's folder.
// Every profile file of one folder shares the lock.
class ProfileLock {
public:
    // Waits while another process holds the lock.
    explicit ProfileLock(const std::filesystem::path& dataFile);
    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Why the lock could not be taken; empty while it is held.
    std::error_code Error() const { return m_error; }

private:
    int m_descriptor = -1;
    std::error_code m_error;
};

}  // namespace platform
