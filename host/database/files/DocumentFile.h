// Saving a document and opening it again. Opening brings an older document forward; otherwise it changes nothing and
// runs no regeneration step.
#pragma once

#include <filesystem>
#include <string_view>

#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;

/// A save that fails throws FileException and leaves an earlier file at that path whole. Inside a transaction or an
/// edit mode, where the document is not settled, it throws InvalidOperationException.
void saveDocument(const ADocument& doc, const std::filesystem::path& path);

/// Throws FileException, or the CorruptDataException or NewerDataException derived from it. The document's
/// `FailureLog` then holds the warnings of its upgrade. The file is read a piece at a time, and never held whole. The
/// document takes the GUID that the file names, unless it is given another.
Owner<ADocument> openDocument(const std::filesystem::path& path, const GUIDvalue& newGuid = {});

/// What the file would hold. The same state gives the same bytes. Unlike `saveDocument` it also answers inside a
/// transaction or an edit mode, with the state as it stands.
AString saveDocumentToBytes(const ADocument& doc);
/// The document takes the GUID that the file names, unless it is given another. Throws as `openDocument` does; bytes
/// that an element's neighbours refuse throw CorruptDataException.
Owner<ADocument> openDocumentFromBytes(std::string_view bytes, const GUIDvalue& newGuid = {});

/// Raised before the first object of a file is read. Whoever collects detached fields outside an upgrader starts
/// afresh.
struct DocumentOpening {
    ADocument& doc;
};

/// Raised when the document is upgraded, regenerated and ready for use.
struct DocumentOpened {
    ADocument& doc;
};

}  // namespace brelm
