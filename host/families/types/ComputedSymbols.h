// Finds the secondary symbol that instances share, makes one when there is none, and deletes those no longer used.
#pragma once

#include "database/parameters/ParamSet.h"

namespace brelm {

class ADocument;
class FamilySymbol;

/// What tells one secondary symbol from another.
struct ComputedSymbolKey {
    ElementId primaryId;
    /// In feet.
    double length = 0;
    ParamSet instanceValues;

    bool matches(const FamilySymbol& symbol) const;
};

namespace ComputedSymbols {

/// The invalid id when the symbol has to be made first.
ElementId find(const ADocument& doc, const ComputedSymbolKey& key);
/// Not inside a regeneration pass, where adding the symbol throws InvalidOperationException.
ElementId findOrCreate(ADocument& doc, const ComputedSymbolKey& key);
/// After the next pass, deletes the symbol if it is a secondary one and nothing names it any more.
void release(const ADocument& doc, ElementId symbolId);

}  // namespace ComputedSymbols

}  // namespace brelm
