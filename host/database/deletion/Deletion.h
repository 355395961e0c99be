// The user's deletion. Code that deletes on the model's behalf calls `ADocument::deleteElements` directly.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class ADocument;

/// Answers the ids of all that went. Throws ArgumentException, and deletes nothing, for an unknown id or an element
/// that the user may not delete.
IdSet deleteSelection(ADocument& doc, const IdSet& ids);

}  // namespace brelm
