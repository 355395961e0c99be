/*
 * Frames a serialized archive as a document file and checks that frame on the way back. Saving
 * reserves a 24-byte head, puts the archive behind it and stamps format version, length and
 * checksum, either in memory or straight into a replacement file, where blocks that were spilled
 * come back from their spools. Opening runs the same checks over bytes held whole or over a
 * stream. Both ways in refuse a wrong signature or a short file first, then a wrong checksum, and
 * a later format last.
 */
#include "database/files/FileFormat.h"

#include <array>
#include <cstring>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/PersistentClass.h"
#include "foundation/persistence/Checksum.h"

namespace brelm {
namespace {

const PersistentClass<AppliedUpgrades> kAppliedUpgradesClass{
    "AppliedUpgrades", {field("number", &AppliedUpgrades::number), field("guids", &AppliedUpgrades::guids)}};

const PersistentClass<DocumentHeader> kDocumentHeaderClass{"DocumentHeader",
                                                           Version{1},
                                                           {
                                                               field("guid", &DocumentHeader::guid),
                                                               field("kind", &DocumentHeader::kind),
                                                               field("nextElementId", &DocumentHeader::nextElementId),
                                                               field("upgrades", &DocumentHeader::upgrades),
                                                           }};

constexpr std::string_view kFileSignature = "BrelmDoc";
constexpr std::size_t kChecksumAt = 8;
// The checksum covers the file from here to its end, so neither the signature nor the checksum
// word itself enters it.
constexpr std::size_t kFormatVersionAt = 12;
constexpr std::size_t kLengthAt = 16;
constexpr std::size_t kArchiveAt = 24;

template <class Word>
Word wordAt(std::string_view bytes, std::size_t at) {
    // Copied out because a word in a byte buffer need not be aligned. Nothing checks the range:
    // the caller makes sure that the bytes reach past the word.
    Word word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

template <class Word>
void putWord(AString& bytes, std::size_t at, Word word) {
    std::memcpy(bytes.data() + at, &word, sizeof word);
}

/// Fills in the words before the archive, which follows them.
void stampFile(AString& bytes, std::uint32_t formatVersion) {
    putWord(bytes, kFormatVersionAt, formatVersion);
    // The type is spelled out so that the word fills its 8 bytes whatever the width of `size_t`.
    putWord<std::uint64_t>(bytes, kLengthAt, bytes.size() - kArchiveAt);
    // Comes last, since it covers the two words just written.
    putWord(bytes, kChecksumAt, crc32(std::string_view(bytes).substr(kFormatVersionAt)));
}

/// The same for a file whose archive the writer holds, which worked out most of its checksum as it wrote: `head` holds
/// the words before the archive, and may be followed by it.
void stampFile(AString& head, const ArchiveWriter& archive, std::uint64_t archiveSize, std::uint32_t formatVersion) {
    putWord(head, kFormatVersionAt, formatVersion);
    putWord(head, kLengthAt, archiveSize);
    // `continueCrc32` works on the running value, which starts as all ones and is inverted only at
    // the end. The 12 bytes from 12 to 24 go in first, then the archive carries that value on over
    // its own bytes.
    const std::uint32_t words =
        continueCrc32(~0u, std::string_view(head).substr(kFormatVersionAt, kArchiveAt - kFormatVersionAt));
    putWord(head, kChecksumAt, ~archive.continueChecksum(words));
}

AString emptyFile() {
    AString bytes(kFileSignature);
    // Bytes 8 to 23 are zero until `stampFile` fills them in.
    bytes.resize(kArchiveAt);
    return bytes;
}

}  // namespace

AString packFile(const ArchiveWriter& archive, std::uint32_t formatVersion) {
    AString bytes = emptyFile();
    archive.finish(bytes);
    stampFile(bytes, archive, bytes.size() - kArchiveAt, formatVersion);
    return bytes;
}

void ArchiveSpools::spill(Section section, std::string_view block) {
    std::optional<FileSpool>& spool = section == Section::shared ? m_shared : m_values;
    if (!spool) {
        spool.emplace(m_file);
    }
    spool->write(block);
}

const FileSpool& ArchiveSpools::of(Section section) const {
    const std::optional<FileSpool>& spool = section == Section::shared ? m_shared : m_values;
    if (!spool) {
        throw InternalException("An archive names a section that it did not spill.");
    }
    return *spool;
}

void writeFile(FileReplacement& file, const ArchiveWriter& archive, const ArchiveSpools& spools,
               std::uint32_t formatVersion) {
    // The head goes out first and is not returned to, so length and checksum must be known before
    // any of the archive is written.
    AString head = emptyFile();
    stampFile(head, archive, archive.size(), formatVersion);
    Arr<std::string_view> pieces{head};
    archive.forEachPiece([&](std::string_view piece) { pieces.push_back(piece); },
                         [&](ArchiveSpill::Section section) {
                             // What precedes the section must be in the file before the spool is
                             // appended, and clearing the list keeps it from being written twice.
                             file.write(pieces);
                             pieces.clear();
                             file.append(spools.of(section));
                         });
    // The pieces after the last spilled section, or the whole file if nothing was spilled.
    file.write(pieces);
}

AString packFile(std::string_view archive, std::uint32_t formatVersion) {
    AString bytes = emptyFile();
    bytes += archive;
    stampFile(bytes, formatVersion);
    return bytes;
}

namespace {

/// Checks the words before the archive, which `bytes` starts with, followed by `archiveSize` bytes.
void checkHead(std::string_view bytes, std::uint64_t archiveSize) {
    // The test runs this way round so that a file that ends within the signature, such as "Brel"
    // or an empty one, is reported as cut short and not as foreign.
    if (!kFileSignature.starts_with(bytes.substr(0, kFileSignature.size()))) {
        throw CorruptDataException("The file is not a Brelm document.");
    }
    // The size test guards the read of the length word. A 30-byte file has 6 bytes of archive, so
    // a stored length of 10 is refused.
    if (bytes.size() < kArchiveAt || archiveSize < wordAt<std::uint64_t>(bytes, kLengthAt)) {
        ArchiveReader::raiseCorruptDataException("it is cut short");
    }
}

[[noreturn]] void refuseChecksum() {
    ArchiveReader::raiseCorruptDataException("its checksum is wrong");
}

void checkFormatVersion(std::string_view bytes) {
    if (const auto version = wordAt<std::uint32_t>(bytes, kFormatVersionAt); version > kFileFormatVersion) {
        throw NewerDataException(
            formatString("The file is from a later version: its format is %d, not %d.", version, kFileFormatVersion));
    }
}

}  // namespace

std::string_view unpackFile(std::string_view bytes) {
    // Without the test, the subtraction would wrap round to a huge size for a file shorter than
    // its head.
    checkHead(bytes, bytes.size() < kArchiveAt ? 0 : bytes.size() - kArchiveAt);
    if (wordAt<std::uint32_t>(bytes, kChecksumAt) != crc32(bytes.substr(kFormatVersionAt))) {
        refuseChecksum();
    }
    // Follows the checksum, so that a damaged version word is not taken for a later format. The
    // view returned points into the caller's bytes and lives no longer than they do.
    checkFormatVersion(bytes);
    return bytes.substr(kArchiveAt);
}

CheckedArchive::CheckedArchive(ByteStream& file) : m_file(file) {
    std::array<char, kArchiveAt> head;
    const std::string_view bytes(head.data(), m_file.read(head.data(), head.size()));
    // The head has been read by now, so what is left is the archive. A short head throws here,
    // before the words below are read from it.
    checkHead(bytes, m_file.left());
    m_stored = wordAt<std::uint32_t>(bytes, kChecksumAt);
    m_checksum = continueCrc32(~0u, bytes.substr(kFormatVersionAt));
    if (wordAt<std::uint32_t>(bytes, kFormatVersionAt) > kFileFormatVersion) {
        // A later format is refused only once the file is known not to be damaged.
        checkWhole();
        checkFormatVersion(bytes);
    }
}

std::size_t CheckedArchive::read(char* into, std::size_t size) {
    const std::size_t count = m_file.read(into, size);
    // Takes in only the bytes that came, which may be fewer than were asked for.
    m_checksum = continueCrc32(m_checksum, std::string_view(into, count));
    return count;
}

void CheckedArchive::checkWhole() {
    std::array<char, 16384> rest;
    // Going through `read` brings the remaining bytes into the checksum. A read of nothing also
    // ends the loop, as a file that shrank while open would otherwise hold it here.
    while (left() > 0 && read(rest.data(), rest.size()) > 0) {
    }
    if (~m_checksum != m_stored) {
        refuseChecksum();
    }
}

}  // namespace brelm
