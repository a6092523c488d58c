/*
 * Reads a profile file into a document and puts a changed one back by renaming a finished
 * temporary file over it. Read, Write and Update report failures as error codes taken from errno.
 * Write goes through a fixed order: resolve the link, check the old file, fill and sync the
 * temporary one, rename it, sync the folder. Update wraps Read and Write in the folder's lock.
 * Write takes no lock by itself, so a change based on what was read belongs in Update.
 */
#include "platform/profile/ProfileFile.h"

#include "platform/profile/ProfileLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>
#include <utility>

namespace platform {

namespace {

constexpr int TemporaryNameAttempts = 100;
constexpr mode_t PermissionBits = 07777;

// Has to be called before another system call can overwrite errno.
std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::error_code NotARegularFile(mode_t mode)
{
    return std::make_error_code(S_ISDIR(mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool IsOpen() const { return m_descriptor >= 0; }
    std::error_code Close()
    {
        // The member is cleared first so that the destructor does not close the same number again,
        // which by then could belong to another file. Needs an open descriptor.
        const int descriptor = std::exchange(m_descriptor, -1);
        return ::close(descriptor) == 0 ? std::error_code() : LastError();
    }

private:
    int m_descriptor;
};

std::error_code WriteAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        // write may take fewer bytes than offered: if it takes 4 of 10, the next round offers the
        // other 6.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Where a write has to go: through a symbolic link to the file it points at, since
// renaming over the link would replace the link itself.
std::filesystem::path WriteTarget(const std::filesystem::path& path, std::error_code& error)
{
    // A path that does not exist is no link and is returned as it is, so a new file can be
    // created. A link to a missing file makes canonical set error instead.
    std::error_code ignored;
    if (!std::filesystem::is_symlink(path, ignored))
        return path;
    return std::filesystem::canonical(path, error);
}

// Staying in the target's folder keeps the rename within one directory. The process id separates
// processes and the counter separates calls within one: process 42 first makes "a.ini.tmp-42-1"
// for "a.ini".
std::filesystem::path TemporaryName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> counter = 0;
    std::filesystem::path name = target;
    name += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    return name;
}

// Creates a new file beside target for the text to go to, and names it in temporary.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary)
{
    for (int attempt = 1;; ++attempt) {
        temporary = TemporaryName(target);
        // O_EXCL refuses a name that is already taken, so a file left by an earlier run is not
        // overwritten; the loop then tries the next number. After the last attempt the caller gets
        // -1 with errno still set.
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST || attempt == TemporaryNameAttempts)
            return descriptor;
    }
}

// The rename is on the disk only once the directory is; a file system that cannot
// sync a directory has still written the file, so a failure here is no failed write.
void SyncDirectory(const std::filesystem::path& target)
{
    const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
    Descriptor descriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.IsOpen())
        ::fsync(descriptor.Get());
}

}  // namespace

ProfileFile::ProfileFile(std::string_view name)
{
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    m_path = text;
}

ProfileRead ProfileFile::Read() const
{
    // Without O_NONBLOCK a named pipe put in the file's place would hold the read up
    // until something writes into it.
    Descriptor descriptor(::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!descriptor.IsOpen()) {
        // A missing file counts as an empty document without an error, which lets Update create
        // it.
        if (errno == ENOENT)
            return {};
        return {ProfileDocument(), LastError()};
    }
    struct stat status {};
    // Asks the open descriptor and not the path, so the file checked is the very one that is read.
    if (::fstat(descriptor.Get(), &status) != 0)
        return {ProfileDocument(), LastError()};
    if (!S_ISREG(status.st_mode))
        return {ProfileDocument(), NotARegularFile(status.st_mode)};

    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor.Get(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // The part read so far is dropped, because writing back a shortened document would
            // lose the rest.
            return {ProfileDocument(), LastError()};
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return {ProfileDocument::Parse(text), {}};
}

std::error_code ProfileFile::Write(const ProfileDocument& document) const
{
    std::error_code error;
    const std::filesystem::path target = WriteTarget(m_path, error);
    if (error)
        return error;

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Only ENOENT means that there is no file; after any other failure its state is unknown, so
    // nothing is written.
    if (!exists && errno != ENOENT)
        return LastError();
    if (exists) {
        if (!S_ISREG(existing.st_mode))
            return NotARegularFile(existing.st_mode);
        // The rename needs write permission on the folder only, so it would replace a read-only
        // file without this check. AT_EACCESS tests the effective user, as opening the file would.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
            return LastError();
    }

    std::filesystem::path temporary;
    Descriptor descriptor(CreateTemporary(target, temporary));
    if (!descriptor.IsOpen())
        return LastError();

    // Done before the text goes in, so the contents of a file with mode 0600 are not exposed under
    // the wider default mode.
    if (exists && ::fchmod(descriptor.Get(), existing.st_mode & PermissionBits) != 0)
        error = LastError();
    if (!error)
        error = WriteAll(descriptor.Get(), document.Text());
    // Must come before the rename; otherwise a crash could leave the name pointing at a file whose
    // contents never reached the disk.
    if (!error && ::fsync(descriptor.Get()) != 0)
        error = LastError();
    // Closes in every case, but an earlier error is kept since it tells the cause.
    if (const std::error_code closed = descriptor.Close(); !error)
        error = closed;
    if (!error && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    SyncDirectory(target);
    return {};
}

std::error_code ProfileFile::Update(const std::function<bool(ProfileDocument&)>& change) const
{
    std::error_code error;
    const std::filesystem::path target = WriteTarget(m_path, error);
    if (error)
        return error;
    // Locks the folder of the resolved file, so that processes coming through a link and directly
    // meet at the same lock. It is held until Write has returned.
    const ProfileLock lock(target);
    if (lock.Error())
        return lock.Error();
    ProfileRead read = Read();
    if (read.error)
        return read.error;
    if (!change(read.document))
        return std::make_error_code(std::errc::invalid_argument);
    return Write(read.document);
}

}  // namespace platform
