// Dragging an element with the cursor in a view. The cursor moves in the view's projection plane; the element moves in
// the plane that it prefers for the pick, such as that of its sketch, under the cursor as the view shows it. An element
// without such a plane moves with the cursor, parallel to the view.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class ADocument;
class DBView;
class Element;
class Pick;
struct XYZ;

/// The move of the element that keeps the picked point under a cursor that goes from `from` to `to`, both points of the
/// view's projection plane. Across the view when the preferred plane is seen edge on.
XYZ getDragDelta(const Element& element, const Pick& pick, const DBView& view, const XYZ& from, const XYZ& to);
/// Drags the pick by that move, as `dragPick` does.
void dragPickInView(ADocument& doc, const Pick& pick, const DBView& view, const XYZ& from, const XYZ& to);

}  // namespace brelm
