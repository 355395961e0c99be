// Makes joins follow from geometry. Before each regeneration pass it examines the ends at and around whatever has
// moved, through the document's spatial index. It never moves a curve. A new element is examined once its atom
// `curve` is touched, which `CurveDriver::setCurve` does for an element that is in its document.
#pragma once

#include "essentials/drivers/EndInfo.h"

namespace brelm {

class ADocument;
class Element;

class DocumentJoinHandler {
public:
    /// Examines now what the next regeneration would: the ends of the elements, and those that meet them or did.
    static void forceAutojoin(ADocument& doc, const IdSet& ids);
    /// Examines one end and no other.
    static void joinEnd(ADocument& doc, const EndInfo& end);
    /// False for previews, stand-ins and patterns, for a member and its own host, and between design options that
    /// exclude each other.
    static bool mayJoin(const Element& element, const Element& other);
};

inline void autoJoin(ADocument& doc, const IdSet& ids) {
    DocumentJoinHandler::forceAutojoin(doc, ids);
}

/// Takes the end out of its join and off its supports. The next regeneration joins it again to what it still meets,
/// unless its no-join flag is set.
void detachEntEnd(Element& element, int end);
/// Takes both ends off their supports, and leaves the joins. With `findSupportsAgain` the next regeneration gives the
/// ends the supports that they still meet, as it would after a move; without, they stay free until they move.
void detachAll(Element& element, bool findSupportsAgain);

}  // namespace brelm
