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
#include <optional>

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
bool writeAll(int file, std::span<const std::string_view> pieces) {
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
        const ssize_t written = ::writev(file, vectors.data(), static_cast<int>(count));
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

/// Appends `size` bytes of `from`, from its start, to `to`: within the system where the file system lets it, otherwise
/// through a block at a time.
bool copyAll(int from, int to, std::uint64_t size) {
    loff_t at = 0;
    bool within = true;
    Owner<char[]> block;
    constexpr std::size_t kBlockBytes = std::size_t{256} << 10;
    while (static_cast<std::uint64_t>(at) < size) {
        if (failsByInjection()) {
            return false;
        }
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - at, kBlockBytes * 64));
        if (within) {
            const ssize_t copied = ::copy_file_range(from, &at, to, nullptr, wanted, 0);
            if (copied > 0) {
                continue;
            }
            if (copied == 0) {
                errno = EIO;
                return false;
            }
            if (errno == EINTR) {
                continue;
            }
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
                return false;
            }
            within = false;
            block = std::make_unique_for_overwrite<char[]>(kBlockBytes);
        }
        const ssize_t count = ::pread(from, block.get(), std::min(wanted, kBlockBytes), at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            errno = count == 0 ? EIO : errno;
            return false;
        }
        const std::string_view piece(block.get(), static_cast<std::size_t>(count));
        if (!writeAll(to, std::span(&piece, 1))) {
            return false;
        }
        at += count;
    }
    return true;
}

/// Makes a rename last through a loss of power. Not every file system can, and the file is in place either way.
/// Allocates nothing, so that nothing can fail once a new file is in place.
void syncDirectory(const std::filesystem::path& directory) noexcept {
    const int handle = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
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
    FileReplacement file(path);
    file.write(pieces);
    file.commit();
}

struct FileReplacement::Draft {
    explicit Draft(const std::filesystem::path& path) : path(path) {}
    Draft(const Draft&) = delete;
    Draft& operator=(const Draft&) = delete;
    ~Draft() {
        if (!name.empty()) {
            ::unlink(name.c_str());
        }
    }

    FileAccess writing() const { return {"write", path}; }

    /// The user's, for messages.
    const std::filesystem::path path;
    /// Where a link leads.
    std::filesystem::path target;
    /// Of the new file until it is in place.
    std::filesystem::path name;
    std::optional<FileDescriptor> file;
};

FileReplacement::FileReplacement(const std::filesystem::path& path) : m_draft(std::make_unique<Draft>(path)) {
    Draft& draft = *m_draft;
    const FileAccess writing = draft.writing();
    std::error_code unresolved;
    draft.target = std::filesystem::weakly_canonical(path, unresolved);
    if (unresolved) {
        writing.fail(unresolved.message().c_str());
    }
    struct stat old {};
    const bool replaces = ::stat(draft.target.c_str(), &old) == 0;
    if (replaces) {
        writing.checkIsRegular(old);
        // A rename would succeed even over a file that its owner has protected.
        writing.check(::access(draft.target.c_str(), W_OK) == 0);
    }

    const std::filesystem::path name = draft.target.parent_path() / ("." + GUIDvalue::generate().asAString() + ".tmp");
    writing.check(!failsByInjection());
    draft.file.emplace(name, O_WRONLY | O_CREAT | O_EXCL);
    writing.check(draft.file->isOpen());
    draft.name = name;
    writing.check(!replaces || (!failsByInjection() && ::fchmod(draft.file->number(), old.st_mode & 0777) == 0));
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::write(std::span<const std::string_view> pieces) {
    m_draft->writing().check(writeAll(m_draft->file->number(), pieces));
}

void FileReplacement::append(const FileSpool& spool) {
    m_draft->writing().check(copyAll(spool.m_descriptor, m_draft->file->number(), spool.m_size));
}

void FileReplacement::commit() {
    Draft& draft = *m_draft;
    const FileAccess writing = draft.writing();
    writing.check(!failsByInjection() && ::fsync(draft.file->number()) == 0);
    writing.check(!failsByInjection() && draft.file->close());
    // Once the new file is in place the save has gone through: nothing after the rename may fail, not even for want of
    // memory.
    const std::filesystem::path folder = draft.target.parent_path();
    writing.check(!failsByInjection() && ::rename(draft.name.c_str(), draft.target.c_str()) == 0);
    draft.name.clear();
    if (!failsByInjection()) {
        syncDirectory(folder);
    }
}

FileSpool::FileSpool(const FileReplacement& beside) : m_draft(*beside.m_draft) {
    const FileAccess writing = m_draft.writing();
    const std::filesystem::path folder = m_draft.target.parent_path();
    writing.check(!failsByInjection());
    m_descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (m_descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without files that have no name: one that loses its name at once, which a program killed in
        // between leaves hidden, as it leaves a draft.
        const std::filesystem::path name = folder / ("." + GUIDvalue::generate().asAString() + ".tmp");
        m_descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (m_descriptor >= 0 && ::unlink(name.c_str()) != 0) {
            const int reason = errno;
            ::close(std::exchange(m_descriptor, -1));
            errno = reason;
        }
    }
    writing.check(m_descriptor >= 0);
}

FileSpool::~FileSpool() {
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

void FileSpool::write(std::string_view bytes) {
    m_draft.writing().check(writeAll(m_descriptor, std::span(&bytes, 1)));
    m_size += bytes.size();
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
