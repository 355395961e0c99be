/*
 * Lets the line of a selected linear dimension be dragged within the view that owns the dimension.
 * The provider makes one handle, tied to the dimension and its view by id. `getHandlePoint` serves
 * both drawing and dragging, so a drag is measured from the very point where the handle is drawn.
 * The command reaches `dragTo`, which moves the dimension element by the resulting offset.
 */
#include "essentials/controls/DimControl.h"

#include "database/ADocument.h"
#include "database/moving/Moving.h"
#include "essentials/annotation/Dimension.h"
#include "essentials/views/DBView.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"

namespace brelm {

const PersistentClass<DimControl, ViewControl> DimControl::kClass{"DimControl"};

namespace {

const ControlProvider kDimControls{"DimensionLine",
                                   [](const Element& selected, const GView&, OwnerArr<Element>& controls) {
                                       // A dimension without an owner view gets no handle, since
                                       // there would be no plane to draw it in and no view
                                       // direction to drag across.
                                       if (const auto* dimension = dynamic_cast<const LinearDim*>(&selected);
                                           dimension && getOwnerDBView(*dimension)) {
                                           controls.push_back(std::make_unique<DimControl>(*dimension));
                                       }
                                   }};

// The id is shared with the handles of other classes, so the class test decides whether this
// command applies and makes the cast valid.
const ControlCommand kDragDimensionLine{
    CoreId::DragEnd, "Drag dimension line",
    [](Element& control, const ControlInput& input) { static_cast<DimControl&>(control).dragTo(input.requirePoint()); },
    [](const Element& control) { return control.isKindOf(DimControl::kClass); }};

}  // namespace

// The view is recorded twice: the base keeps it as a deletion parent beside the dimension, and
// `setOwnerDBView` makes the control itself belong to that view.
DimControl::DimControl(const LinearDim& dimension)
    : ViewControl(dimension.getDocument(), dimension.getId(), dimension.getOwnerDBViewId()) {
    setOwnerDBView(dimension.getOwnerDBViewId());
}

const LinearDim& DimControl::getDimension() const {
    return getDocument().require<LinearDim>(getTargetId());
}

XYZ DimControl::getHandlePoint() const {
    const LinearDim& dimension = getDimension();
    const DBView* view = getOwnerDBView(dimension);
    // The line point may lie off the view's plane, so it is projected for display. Without a view
    // it is used as it stands.
    return view ? view->getProjectionPlane().projectPntToPlane(dimension.getLinePoint()) : dimension.getLinePoint();
}

void DimControl::dragTo(const XYZ& point) {
    const DBView* view = getOwnerDBView(getDimension());
    if (!view) {
        return;
    }
    // The part of the drag along the view direction is dropped, so the line keeps its depth.
    // Looking along (0, 0, 1), a drag by (3, 4, 5) moves it by (3, 4, 0).
    const XYZ delta = vecDecompose(point - getHandlePoint(), view->getViewDirection()).across;
    moveElements(getDocument(), {getTargetId()}, delta);
}

Owner<GRep> DimControl::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = false;
    // Only the dimension's own view shows it: the control belongs to that view.
    return generateControlGRep(BitmapType::DragPoint, getHandlePoint(), CoreId::DragEnd);
}

}  // namespace brelm
