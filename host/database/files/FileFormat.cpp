#include "database/files/FileFormat.h"

#include <array>
#include <cstring>
#include <span>

#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/PersistentClass.h"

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
constexpr std::size_t kFormatVersionAt = 12;
constexpr std::size_t kLengthAt = 16;
constexpr std::size_t kArchiveAt = 24;

template <class Word>
Word wordAt(std::string_view bytes, std::size_t at) {
    Word word;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    return word;
}

template <class Word>
void putWord(AString& bytes, std::size_t at, Word word) {
    std::memcpy(bytes.data() + at, &word, sizeof word);
}

/// Row n holds the remainder of each byte followed by n zero bytes, so that eight bytes are taken in one step.
struct CrcTable {
    constexpr CrcTable() {
        for (std::uint32_t byte = 0; byte < 256; ++byte) {
            std::uint32_t remainder = byte;
            for (auto& row : rows) {
                for (int bit = 0; bit < 8; ++bit) {
                    remainder = remainder >> 1 ^ (remainder & 1 ? 0xEDB88320 : 0);
                }
                row[byte] = remainder;
            }
        }
    }

    std::uint32_t rows[8][256] = {};
};

/// Carries a checksum, before its last inversion, on over more bytes.
std::uint32_t continueCrc32(std::uint32_t crc, std::string_view bytes) {
    static constexpr CrcTable table;
    const auto& rows = table.rows;
    for (; bytes.size() >= 8; bytes.remove_prefix(8)) {
        const std::uint64_t word = wordAt<std::uint64_t>(bytes, 0) ^ crc;
        crc = rows[7][word & 0xFF] ^ rows[6][word >> 8 & 0xFF] ^ rows[5][word >> 16 & 0xFF] ^
              rows[4][word >> 24 & 0xFF] ^ rows[3][word >> 32 & 0xFF] ^ rows[2][word >> 40 & 0xFF] ^
              rows[1][word >> 48 & 0xFF] ^ rows[0][word >> 56];
    }
    for (const unsigned char byte : bytes) {
        crc = crc >> 8 ^ rows[0][(crc ^ byte) & 0xFF];
    }
    return crc;
}

std::uint32_t crc32(std::string_view bytes) {
    return ~continueCrc32(~0u, bytes);
}

/// Fills in the words before the archive, which follows them.
void stampFile(AString& bytes, std::uint32_t formatVersion) {
    putWord(bytes, kFormatVersionAt, formatVersion);
    putWord<std::uint64_t>(bytes, kLengthAt, bytes.size() - kArchiveAt);
    putWord(bytes, kChecksumAt, crc32(std::string_view(bytes).substr(kFormatVersionAt)));
}

/// The same for a file whose archive lies in pieces after the words in `head`.
void stampFile(AString& head, std::span<const std::string_view> archive, std::uint32_t formatVersion) {
    std::uint64_t length = 0;
    for (const std::string_view piece : archive) {
        length += piece.size();
    }
    putWord(head, kFormatVersionAt, formatVersion);
    putWord(head, kLengthAt, length);
    std::uint32_t crc = continueCrc32(~0u, std::string_view(head).substr(kFormatVersionAt));
    for (const std::string_view piece : archive) {
        crc = continueCrc32(crc, piece);
    }
    putWord(head, kChecksumAt, ~crc);
}

AString emptyFile() {
    AString bytes(kFileSignature);
    bytes.resize(kArchiveAt);
    return bytes;
}

}  // namespace

AString packFile(const ArchiveWriter& archive, std::uint32_t formatVersion) {
    AString bytes = emptyFile();
    archive.finish(bytes);
    stampFile(bytes, formatVersion);
    return bytes;
}

Arr<std::string_view> packFileInPieces(const ArchiveWriter& archive, AString& head, std::uint32_t formatVersion) {
    head = emptyFile();
    Arr<std::string_view> pieces = archive.pieces();
    stampFile(head, pieces, formatVersion);
    pieces.insert(pieces.begin(), head);
    return pieces;
}

AString packFile(std::string_view archive, std::uint32_t formatVersion) {
    AString bytes = emptyFile();
    bytes += archive;
    stampFile(bytes, formatVersion);
    return bytes;
}

std::string_view unpackFile(std::string_view bytes) {
    if (!kFileSignature.starts_with(bytes.substr(0, kFileSignature.size()))) {
        throw CorruptDataException("The file is not a Brelm document.");
    }
    if (bytes.size() < kArchiveAt || bytes.size() - kArchiveAt < wordAt<std::uint64_t>(bytes, kLengthAt)) {
        ArchiveReader::raiseCorruptDataException("it is cut short");
    }
    if (wordAt<std::uint32_t>(bytes, kChecksumAt) != crc32(bytes.substr(kFormatVersionAt))) {
        ArchiveReader::raiseCorruptDataException("its checksum is wrong");
    }
    if (const auto version = wordAt<std::uint32_t>(bytes, kFormatVersionAt); version > kFileFormatVersion) {
        throw NewerDataException(
            formatString("The file is from a later version: its format is %d, not %d.", version, kFileFormatVersion));
    }
    return bytes.substr(kArchiveAt);
}

}  // namespace brelm
