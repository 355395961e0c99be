// The layout of a document file.
//
//     "BrelmDoc" | CRC-32 of the rest | format version | length of the archive | archive
//        8 bytes         4 bytes           4 bytes            8 bytes
//
// The archive holds three values: a `DocumentHeader`, the list of application records by ascending type, and the list
// of elements by ascending id.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/ADocument.h"
#include "database/upgrades/Upgrading.h"
#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ArchiveWriter;

inline constexpr std::uint32_t kFileFormatVersion = 1;

struct DocumentHeader {
    GUIDvalue guid;
    DocumentKind kind = DocumentKind::project;
    ElementId nextElementId;
    AppliedUpgrades upgrades;
};

AString packFile(const ArchiveWriter& archive, std::uint32_t formatVersion = kFileFormatVersion);
/// The same file in pieces to be written one after the other: `head`, which it fills, and then the archive's own, which
/// stay valid until the writer writes again or goes.
Arr<std::string_view> packFileInPieces(const ArchiveWriter& archive, AString& head,
                                       std::uint32_t formatVersion = kFileFormatVersion);
/// The file of an archive that has been written already.
AString packFile(std::string_view archive, std::uint32_t formatVersion = kFileFormatVersion);

/// The archive in a file's bytes. Throws CorruptDataException or NewerDataException.
std::string_view unpackFile(std::string_view bytes);

}  // namespace brelm
