// Numbering gives elements and their parts numbers, equal for those that are made alike: two identical plates, or
// two connections with the same parts, share one number wherever they lie and however they are turned. An element's
// helper of this kind says what is compared of it and of each of its parts.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "database/helpers/MatchingGeometry.h"

namespace brelm {

class NumberingHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// What numbering compares of the part, or of the whole element for key -1; null when there is nothing to compare.
    /// The base asks the element's steel cell, and otherwise answers the element's own graphics for the whole and
    /// nothing for a part.
    virtual MatchingGeometry getGeometryForMatching(int subelementKey) const;
};

/// One numbered element or part of one; key -1 is the whole element.
struct NumberedPart {
    ElementId elementId;
    int key = -1;
    int number = 0;

    bool operator==(const NumberedPart&) const = default;
};

/// Numbers the elements and each of their parts, from 1 up in the order of the ids and then of the keys. Those whose
/// geometry for matching is alike, up to where it lies and how it is turned, get the same number; what has nothing
/// to compare is left out.
Arr<NumberedPart> numberElementsAndParts(const ADocument& doc, const IdSet& ids);

/// Whether the two are alike up to a rigid motion: the same solids, curves and points, compared by their measures.
bool isGeometryAlike(const GNode& first, const GNode& second);

}  // namespace brelm
