#include "essentials/views/ViewDragging.h"

#include <cmath>

#include "database/ADocument.h"
#include "database/moving/Moving.h"
#include "essentials/views/DBView.h"
#include "graphics/Pick.h"

namespace brelm {

namespace {

/// Below this the preferred plane is seen so nearly edge on that the cursor cannot tell a place in it.
constexpr double kEdgeOn = 1e-6;

}  // namespace

XYZ getDragDelta(const Element& element, const Pick& pick, const DBView& view, const XYZ& from, const XYZ& to) {
    const XYZ cursor = to - from;
    const std::optional<XYZ> normal = element.getPreferredMoveNormVector(pick);
    const XYZ viewDir = view.getViewDirection().unit();
    if (!normal || normal->length() < kEdgeOn) {
        return cursor;
    }
    const XYZ n = normal->unit();
    const double across = viewDir.dot(n);
    if (std::abs(across) < kEdgeOn) {
        return cursor;
    }
    // Both cursor points look along the view onto the plane; the element moves from where the first lands to where
    // the second does, which does not depend on where the plane lies.
    return cursor - viewDir * (cursor.dot(n) / across);
}

void dragPickInView(ADocument& doc, const Pick& pick, const DBView& view, const XYZ& from, const XYZ& to) {
    const Element& element = doc.require(pick.getElementId());
    dragPick(doc, pick, getDragDelta(element, pick, view, from, to), &view);
}

}  // namespace brelm
