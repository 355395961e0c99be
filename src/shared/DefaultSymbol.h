// The type that a new member of a system takes when nobody chose one.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

/// The document's default type of the category if it is a curve-driven family's, else the first primary type of a
/// curve-driven family of the category; -1 for none.
ElementId getDefaultSymbolIdForCategory(const ADocument& doc, ElementId categoryId);

}  // namespace trabeon
