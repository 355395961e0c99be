// Reading a whole file, and replacing one so that a failure at any point leaves the old one whole.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "foundation/Containers.h"
#include "foundation/persistence/ByteStream.h"

namespace brelm {

/// The bytes of a whole file, in a block that is not filled in before the file is read into it.
class FileBytes {
public:
    FileBytes(Owner<char[]> bytes, std::size_t size) : m_bytes(std::move(bytes)), m_size(size) {}

    std::string_view view() const { return {m_bytes.get(), m_size}; }

private:
    Owner<char[]> m_bytes;
    std::size_t m_size;
};

/// Throws FileException.
FileBytes readFileBytes(const std::filesystem::path& path);
/// The same, as a string.
AString readFile(const std::filesystem::path& path);

/// A regular file read from its start, a piece at a time, to the size that it had when it was opened. Throws
/// FileException.
class FileReader final : public ByteStream {
public:
    explicit FileReader(const std::filesystem::path& path);
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    std::size_t read(char* into, std::size_t size) override;
    std::uint64_t left() const override { return m_left; }

private:
    const std::filesystem::path m_path;
    int m_descriptor = -1;
    std::uint64_t m_left = 0;
};

/// Writes a new file beside the old one, syncs it and renames it over the old, whose permissions it keeps. Through a
/// symbolic link it replaces the link's target. Throws FileException.
void replaceFile(const std::filesystem::path& path, std::string_view bytes);
/// The same, for bytes in pieces that follow one another.
void replaceFile(const std::filesystem::path& path, std::span<const std::string_view> pieces);

class FileSpool;

/// Replaces a file as `replaceFile` does, with the new file written as its bytes come: the old file stays whole until
/// `commit`, and a replacement that goes without committing removes the new file. Throws FileException.
class FileReplacement {
public:
    explicit FileReplacement(const std::filesystem::path& path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    /// Appends.
    void write(std::span<const std::string_view> pieces);
    void write(std::string_view bytes) { write(std::span(&bytes, 1)); }
    /// Appends all that the spool holds, which the system copies within its cache of files.
    void append(const FileSpool& spool);
    /// Syncs the new file and puts it in the old one's place.
    void commit();

private:
    friend class FileSpool;
    struct Draft;
    Owner<Draft> m_draft;
};

/// Bytes set aside in a file without a name, beside a replacement and on the same disk, to be appended to it once what
/// comes before them is written. The system lets go of them with the spool, or when the program ends. Throws
/// FileException.
class FileSpool {
public:
    explicit FileSpool(const FileReplacement& beside);
    FileSpool(const FileSpool&) = delete;
    FileSpool& operator=(const FileSpool&) = delete;
    ~FileSpool();

    void write(std::string_view bytes);
    std::uint64_t size() const { return m_size; }

private:
    friend class FileReplacement;
    const FileReplacement::Draft& m_draft;
    int m_descriptor = -1;
    std::uint64_t m_size = 0;
};

/// Holds the lock of a file, kept in a file of its own beside it with ".lock" added to the name, for as long as it
/// lives. Another holder, in this program or another, is refused until then; the system lets go of a lock whose
/// program ends.
class FileLock {
public:
    /// Throws FileException when the lock cannot be made, and InvalidOperationException with `whenHeld` when another
    /// holds it.
    FileLock(const std::filesystem::path& path, const AString& whenHeld);
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    int m_descriptor = -1;
};

}  // namespace brelm
