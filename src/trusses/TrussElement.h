// A truss: chords and webs that are laid out from a family along a curve.
#pragma once

#include "shared/Trabeon.h"

namespace brelm {
class Element;
}

namespace trabeon {

/// The kinds of member of a truss.
enum class ElementTypeKey { None = 0, TopChord = 1, BottomChord = 2, VerticalWeb = 3, DiagonalWeb = 4 };

class TrussElement {
public:
    /// For a member, also tells its truss, whether that holds it in place, and its kind.
    // Not yet available: trusses
    static bool isTrussMember(const Element&, ElementId* /*trussId*/ = nullptr, bool* /*lockedToSystem*/ = nullptr,
                              ElementTypeKey* /*kind*/ = nullptr) {
        return false;
    }
};

}  // namespace trabeon
