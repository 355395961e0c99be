#include "database/files/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "foundation/Exceptions.h"
#include "foundation/FaultInjection.h"
#include "foundation/Format.h"
#include "foundation/GUIDvalue.h"
#include "foundation/ScopeGuard.h"

namespace brelm {
namespace {

class FileDescriptor {
public:
    FileDescriptor(const std::filesystem::path& path, int flags)
        : m_number(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(); }

    bool isOpen() const { return m_number >= 0; }
    int number() const { return m_number; }
    bool close() { return isOpen() && ::close(std::exchange(m_number, -1)) == 0; }

private:
    int m_number;
};

/// Turns the failure of a system call into an exception that names the user's file.
struct FileAccess {
    void check(bool succeeded) const {
        if (!succeeded) {
            fail(std::strerror(errno));
        }
    }
    void checkIsRegular(const struct stat& status) const {
        if (!S_ISREG(status.st_mode)) {
            fail("It is not a regular file");
        }
    }
    [[noreturn]] void fail(const char* reason) const {
        throw FileException(formatString("Cannot %s \"%s\": %s.", verb, path.string(), reason));
    }

    const char* verb;
    const std::filesystem::path& path;
};

/// Whether a test has the next system call of a save fail. It then fails as on a full disk.
bool failsByInjection() {
    if (injectedFault(FaultSite::fileSystemCall)) {
        errno = ENOSPC;
        return true;
    }
    return false;
}

/// As many pieces at a time as the system takes in one call.
bool writeAll(const FileDescriptor& file, std::span<const std::string_view> pieces) {
    constexpr std::size_t kMostPieces = IOV_MAX;
    std::size_t first = 0;
    std::size_t skipped = 0;
    while (first < pieces.size() && pieces[first].size() == skipped) {
        ++first;
        skipped = 0;
    }
    while (first < pieces.size()) {
        if (failsByInjection()) {
            return false;
        }
        std::array<iovec, kMostPieces> vectors;
        std::size_t count = 0;
        for (std::size_t at = first; at < pieces.size() && count < kMostPieces; ++at) {
            const std::string_view piece = pieces[at].substr(at == first ? skipped : 0);
            vectors[count++] = {const_cast<char*>(piece.data()), piece.size()};
        }
        const ssize_t written = ::writev(file.number(), vectors.data(), static_cast<int>(count));
        if (written < 0 && errno != EINTR) {
            return false;
        }
        // Past what was written, and past empty pieces.
        skipped += static_cast<std::size_t>(std::max<ssize_t>(written, 0));
        while (first < pieces.size() && pieces[first].size() <= skipped) {
            skipped -= pieces[first].size();
            ++first;
        }
    }
    return true;
}

/// Makes a rename last through a loss of power. Not every file system can, and the file is in place either way.
void syncDirectory(const std::filesystem::path& directory) {
    if (const FileDescriptor handle(directory.empty() ? "." : directory, O_RDONLY | O_DIRECTORY); handle.isOpen()) {
        ::fsync(handle.number());
    }
}

}  // namespace

FileReader::FileReader(const std::filesystem::path& path) : m_path(path) {
    const FileAccess reading{"read", m_path};
    // Opening a pipe would otherwise wait for a writer.
    m_descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ScopeGuard closeOnFailure([&] {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    });
    struct stat status {};
    reading.check(m_descriptor >= 0 && ::fstat(m_descriptor, &status) == 0);
    reading.checkIsRegular(status);
    m_left = static_cast<std::uint64_t>(status.st_size);
    closeOnFailure.dismiss();
}

FileReader::~FileReader() {
    ::close(m_descriptor);
}

std::size_t FileReader::read(char* into, std::size_t size) {
    const FileAccess reading{"read", m_path};
    size = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_left));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(m_descriptor, into + done, size - done);
        reading.check(count >= 0 || errno == EINTR);
        if (count == 0) {
            // The file has become shorter since it was opened.
            m_left = 0;
            return done;
        }
        done += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
    }
    m_left -= done;
    return done;
}

FileBytes readFileBytes(const std::filesystem::path& path) {
    FileReader file(path);
    const auto capacity = static_cast<std::size_t>(file.left());
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    const std::size_t size = file.read(bytes.get(), capacity);
    return {std::move(bytes), size};
}

AString readFile(const std::filesystem::path& path) {
    return AString(readFileBytes(path).view());
}

void replaceFile(const std::filesystem::path& path, std::string_view bytes) {
    replaceFile(path, std::span(&bytes, 1));
}

void replaceFile(const std::filesystem::path& path, std::span<const std::string_view> pieces) {
    const FileAccess writing{"write", path};
    std::error_code unresolved;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, unresolved);
    if (unresolved) {
        writing.fail(unresolved.message().c_str());
    }
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;
    if (replaces) {
        writing.checkIsRegular(old);
        // A rename would succeed even over a file that its owner has protected.
        writing.check(::access(target.c_str(), W_OK) == 0);
    }

    const std::filesystem::path draft = target.parent_path() / ("." + GUIDvalue::generate().asAString() + ".tmp");
    writing.check(!failsByInjection());
    FileDescriptor file(draft, O_WRONLY | O_CREAT | O_EXCL);
    writing.check(file.isOpen());
    ScopeGuard removeDraft([&] { ::unlink(draft.c_str()); });
    writing.check(!replaces || (!failsByInjection() && ::fchmod(file.number(), old.st_mode & 0777) == 0));
    writing.check(writeAll(file, pieces));
    writing.check(!failsByInjection() && ::fsync(file.number()) == 0);
    writing.check(!failsByInjection() && file.close());
    writing.check(!failsByInjection() && ::rename(draft.c_str(), target.c_str()) == 0);
    removeDraft.dismiss();
    if (!failsByInjection()) {
        syncDirectory(target.parent_path());
    }
}

FileLock::FileLock(const std::filesystem::path& path, const AString& whenHeld) {
    std::filesystem::path lockPath = path;
    lockPath += ".lock";
    const FileAccess locking{"lock", path};
    m_descriptor = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    locking.check(m_descriptor >= 0);
    int locked = 0;
    do {
        locked = ::flock(m_descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int reason = errno;
        ::close(std::exchange(m_descriptor, -1));
        if (reason == EWOULDBLOCK) {
            throw InvalidOperationException(whenHeld);
        }
        errno = reason;
        locking.check(false);
    }
}

FileLock::~FileLock() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

}  // namespace brelm
