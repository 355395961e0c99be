// Makes the documents that a user starts from.
#pragma once

#include "database/ADocument.h"
#include "database/units/UnitTypes.h"

namespace brelm {

/// A document with the default content of the host and of the structural module, and nothing to undo.
Owner<ADocument> createDocument(DocumentKind kind, UnitSystem units);

}  // namespace brelm
