/*
 * Gives a selected curve element a drag handle at each of its two ends. The provider makes the
 * handles, and each stores the element's id and an end index rather than the curve itself. Drawing
 * and dragging both look the curve up afresh through `getCurve`, so a handle follows its element
 * as it changes. The graphics carry `CoreId::DragEnd`, the id under which the command here is
 * registered, and that leads from a drawn handle to `dragTo`.
 */
#include "essentials/controls/CurveElemEndControl.h"

#include "database/ADocument.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/sketches/CurveElem.h"
#include "foundation/Exceptions.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"

namespace brelm {

const PersistentClass<CurveElemEndControl, ViewControl> CurveElemEndControl::kClass{
    "CurveElemEndControl",
    {
        field("m_end", &CurveElemEndControl::m_end),
    }};

namespace {

const ControlProvider kCurveEndControls{
    "CurveElemEnds", [](const Element& selected, const GView&, OwnerArr<Element>& controls) {
        if (selected.isKindOf(CurveElem::kClass)) {
            for (const int end : {0, 1}) {
                controls.push_back(
                    std::make_unique<CurveElemEndControl>(selected.getDocument(), selected.getId(), end));
            }
        }
    }};

// Other control classes register commands under `DragEnd` too. The class test in the last argument
// picks this one for its own handles, and the `static_cast` depends on it.
const ControlCommand kDragCurveEnd{
    CoreId::DragEnd, "Drag end",
    [](Element& control, const ControlInput& input) {
        // A command function returns nothing, so a failed move has to be thrown to be refused.
        if (failed(static_cast<CurveElemEndControl&>(control).dragTo(input.requirePoint()))) {
            throw ArgumentException("point", "The end cannot be dragged there.");
        }
    },
    [](const Element& control) { return control.isKindOf(CurveElemEndControl::kClass); }};

}  // namespace

const GCurve* CurveElemEndControl::getCurve() const {
    // The lookup may come back null, which callers take to mean that there is no end to draw or
    // drag.
    const Element* element = getDocument().getElement(getCurveId());
    return element ? getLocationCurve(*element) : nullptr;
}

// The null test on the curve comes first: it also covers a missing element, so the `require` calls
// after it find one. A locked element is refused before anything moves.
Err CurveElemEndControl::dragTo(const XYZ& point) {
    const GCurve* curve = getCurve();
    if (!curve || getDocument().require(getCurveId()).isLocked()) {
        return Err::BadArguments;
    }
    // The pick narrows from the element to its curve by tag, then to one end by index, 0 or 1.
    Pick pick(getCurveId());
    pick.pushTag(curve->getTag());
    pick.setLinear(m_end);
    // `movePick` is handed an offset, not a target: with the end at (10, 0, 0) and the point at
    // (12, 3, 0), it gets (2, 3, 0).
    return getDocument().require(getCurveId()).movePick(point - curve->getEnd(m_end), pick);
}

Owner<GRep> CurveElemEndControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const GCurve* curve = getCurve();
    return curve && isVisible(view) ? generateControlGRep(BitmapType::DragPoint, curve->getEnd(m_end), CoreId::DragEnd)
                                    : nullptr;
}

}  // namespace brelm
