#pragma once

#include <filesystem>
#include <system_error>

namespace platform {

// Holds the lock of a profile file for a read-modify-write across processes. The
// lock is taken on a lock file beside the data file (its name with ".lock"), not on
// the data file itself, since a write replaces the data file by another one and a
// lock on the old one would guard nothing. The lock file stays when the lock is
// given back: removing it would let two processes lock two different files.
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
