/*
 * Draws and handles the controls that move an end of a member's location line. The record of the
 * connectivity edit mode says which member and end are active and which axes apply;
 * `findMoveFrame` turns that into an origin and three axes. Both drawing and dragging ask for this
 * frame anew instead of keeping it, so they follow the record as it changes. A drag is limited to
 * an axis, a plane or nothing, and ends as an offset on the member's driver. A separate control
 * draws the location line itself.
 */
#include "framing/connectivity/LocationCurveControls.h"

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "graphics/GBitmap.h"
#include "graphics/GFlipControl.h"
#include "graphics/GRep.h"

namespace trabeon {

const PersistentClass<StructLocationCurveMultiDirControl, ViewControl> StructLocationCurveMultiDirControl::kClass{
    "StructLocationCurveMultiDirControl", Version{1}};

// What a control moves and how it is styled is given at creation and not saved with the document.
const PersistentClass<LocationCurveMoveControl, ViewControl> LocationCurveMoveControl::kClass{
    "LocationCurveMoveControl",
    {
        unsavedField(&LocationCurveMoveControl::m_part),
        unsavedField(&LocationCurveMoveControl::m_axis),
        unsavedField(&LocationCurveMoveControl::m_otherAxis),
        unsavedField(&LocationCurveMoveControl::m_styleCategoryId),
    }};

const PersistentClass<StructLocationLineControl, ViewControl> StructLocationLineControl::kClass{
    "StructLocationLineControl",
    Version{1},
    {
        unsavedField(&StructLocationLineControl::m_styleId),
    }};

namespace {

/// The styles of the three axes; a plane takes that of the axis that it lacks.
constexpr std::array<ElementId, 3> kAxisStyles{CategoryId::xDirectionControls, CategoryId::yDirectionControls,
                                               CategoryId::zDirectionControls};
/// In pixels.
constexpr double kArrowSize = 24;

// Empty when the edit mode has no active state, another member is active, the reference element is
// gone, or the member has no location curve. Callers that draw then show nothing, while dragTo
// throws.
std::optional<MoveFrame> findMoveFrame(const ADocument& doc, ElementId memberId) {
    const StructConnectivityEditModeMgr* record = StructConnectivityEditModeMgr::get(doc);
    const std::optional<ActiveState> state = record ? record->getActiveState() : std::nullopt;
    if (!state || record->getActiveElementId() != memberId) {
        return std::nullopt;
    }
    std::array<XYZ, 3> axes{kXAxis, kYAxis, kZAxis};
    // World axes are the starting values. For the other types they are replaced by those of the
    // reference instance, which must still exist.
    if (state->type != LocationLineOffsetType::WorldAxes) {
        const auto* reference = doc.get<FamilyInstance>(state->refId);
        if (!reference) {
            return std::nullopt;
        }
        for (int i = 0; i < 3; ++i) {
            // A scaled basis is brought to length 1, as the projections in dragTo need: an axis of
            // (0, 2, 0) becomes (0, 1, 0). One that cannot be made a unit vector leaves the world
            // axis in place.
            axes[i] = vecUnit(reference->getTrf().basis[i]).value_or(axes[i]);
        }
    }
    const Element* member = doc.getElement(memberId);
    const CurveDriver* driver = member ? member->getCurveDriver() : nullptr;
    const GCurve* location = driver ? GeomPosUtil::getLocationCurve(*driver) : nullptr;
    if (!location) {
        return std::nullopt;
    }
    return MoveFrame{location->getEnd(record->getActiveEnd()), axes};
}

Owner<GRep> makeControlGraphics() {
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->setFlag(NodeFlag::OnTop);
    return graphics;
}

}  // namespace

// Both failures come before the first control is added, so `controls` is then unchanged. Without
// an active state the list gains the point control alone; with one it gains eight controls.
Err StructLocationCurveMultiDirControl::createControls(ADocument& doc, ElementId memberId,
                                                       OwnerArr<Element>& controls) {
    const StructConnectivityEditModeMgr* record = StructConnectivityEditModeMgr::get(doc);
    if (!record || record->getActiveElementId() != memberId) {
        return Err::Failed;
    }
    if (!doc.get<FamilyInstance>(memberId)) {
        dbgWarn("Null pointer");
        return Err::Failed;
    }
    controls.push_back(std::make_unique<StructLocationCurveMultiDirControl>(doc, memberId));
    const std::optional<ActiveState> state = record->getActiveState();
    if (!state) {
        return Err::Ok;
    }
    // The direction of each axis, each after the planes that it makes with those before it, and last the centre.
    const bool world = state->type == LocationLineOffsetType::WorldAxes;
    // The order of the list is direction 0, direction 1, plane 0-1, direction 2, plane 1-2, plane
    // 0-2, centre. With world axes the directions get no style category, but the planes keep
    // theirs.
    for (int axis = 0; axis < 3; ++axis) {
        controls.push_back(std::make_unique<LocationCurveMoveControl>(doc, memberId, MovePart::Direction, axis, axis,
                                                                      world ? kInvalidId : kAxisStyles[axis]));
        for (int other = axis - 1; other >= 0; --other) {
            // The three axis indices add up to 3, so the subtraction finds the missing one: plane
            // 0-1 takes style 2, plane 1-2 style 0 and plane 0-2 style 1.
            controls.push_back(std::make_unique<LocationCurveMoveControl>(doc, memberId, MovePart::Plane, other, axis,
                                                                          kAxisStyles[3 - other - axis]));
        }
    }
    controls.push_back(std::make_unique<LocationCurveMoveControl>(doc, memberId, MovePart::Center, 0, 0, kInvalidId));
    return Err::Ok;
}

std::optional<MoveFrame> StructLocationCurveMultiDirControl::makeControlInfo() const {
    return findMoveFrame(getDocument(), getTargetId());
}

Owner<GRep> StructLocationCurveMultiDirControl::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = false;
    const std::optional<MoveFrame> frame = makeControlInfo();
    if (!frame) {
        return nullptr;
    }
    Owner<GRep> graphics = makeControlGraphics();
    // This marker carries no command, unlike the bitmap of the centre control.
    graphics->add<GBitmap>(BitmapType::ControlPoint, frame->origin);
    return graphics;
}

void LocationCurveMoveControl::dragTo(const XYZ& point) {
    const std::optional<MoveFrame> frame = findMoveFrame(getDocument(), getTargetId());
    // The frame is looked up again at the drag, since the active member or its reference may have
    // changed after the control was drawn.
    if (!frame) {
        throw InvalidOperationException("The end is no longer active.");
    }
    // Measured from where the end of the location line is now. The centre control uses this whole
    // vector.
    const XYZ delta = point - frame->origin;
    XYZ move = delta;
    if (m_part == MovePart::Direction) {
        // Keeps the part along the axis: a drag of (3, 4, 0) on the X axis moves the end by (3, 0,
        // 0).
        move = frame->axes[m_axis] * delta.dot(frame->axes[m_axis]);
    } else if (m_part == MovePart::Plane) {
        // Removes the part across the plane: for axes X and Y the normal is Z, and (3, 4, 5)
        // becomes (3, 4, 0). The normal has length 1 only if the two axes are perpendicular unit
        // vectors.
        const XYZ normal = frame->axes[m_axis].cross(frame->axes[m_otherAxis]);
        move = delta - normal * delta.dot(normal);
    }
    // The end of the location line moves off the drive curve, which stays joined where it ends.
    const int end = StructConnectivityEditModeMgr::get(getDocument())->getActiveEnd();
    auto& member = getDocument().require<FamilyInstance>(getTargetId());
    StructCurveDriverBase& driver = *member.getStructCurveDriverBaseForWrite();
    // The offset runs from the control point, not from the last position, so it replaces the
    // earlier offset instead of adding to it. With the control point at 0, the end at (1, 0, 0)
    // and a move of (2, 0, 0), the new offset is (3, 0, 0).
    if (!driver.setLocationLineOffset(end, frame->origin + move - driver.getControlPnt(end))) {
        throw ArgumentException("point", "The end cannot be moved there.");
    }
}

Owner<GRep> LocationCurveMoveControl::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = false;
    const std::optional<MoveFrame> frame = findMoveFrame(getDocument(), getTargetId());
    if (!frame) {
        return nullptr;
    }
    const ElementId style = getDocument().getCategoryTable().getGStyleId(m_styleCategoryId);
    Owner<GRep> graphics = makeControlGraphics();
    switch (m_part) {
        case MovePart::Direction:
            graphics->add<GFlipControl>(frame->origin, frame->axes[m_axis], style, getCommandId(),
                                        GFlipControl::Shape{ArrowStyle::Long, kArrowSize, 0});
            break;
        case MovePart::Plane:
            // The sum of both axes points along the diagonal between them, (1, 1, 0) for X and Y,
            // which sets the plane's arrow apart from the direction arrows. It is drawn at half
            // their size, 12 pixels.
            graphics->add<GFlipControl>(frame->origin, frame->axes[m_axis] + frame->axes[m_otherAxis], style,
                                        getCommandId(), GFlipControl::Shape{ArrowStyle::Single, kArrowSize / 2, 0});
            break;
        case MovePart::Center: graphics->add<GBitmap>(BitmapType::DragPoint, frame->origin, getCommandId()); break;
    }
    return graphics;
}

Owner<GRep> StructLocationLineControl::generateGRep(const DBView&, bool& useModelGRep) const {
    useModelGRep = false;
    const auto* member = getDocument().get<FamilyInstance>(getTargetId());
    // Members without a structural curve driver show no line, even if they have another kind of
    // curve driver.
    const CurveDriver* driver = member && member->getStructCurveDriverBase() ? member->getCurveDriver() : nullptr;
    const GCurve* location = driver ? GeomPosUtil::getLocationCurve(*driver) : nullptr;
    if (!location) {
        return nullptr;
    }
    Owner<GRep> graphics = makeControlGraphics();
    // The style goes onto a copy, as the driver's own curve must not change when it is drawn.
    Owner<GCurve> line = location->copy();
    line->setGStyleId(m_styleId);
    graphics->attachSubNode(std::move(line));
    if (DebugModes::EnableLocationLineOffsetting.isEnabled()) {
        // Where the location line is offset from the curve that drives the member.
        for (const int end : {0, 1}) {
            // An end that lies on the drive curve, within tolerance, gets no marker.
            if (!vecAlmostEqual(driver->getDriveCurve()->getEnd(end), location->getEnd(end))) {
                graphics->add<GBitmap>(BitmapType::ControlPoint, location->getEnd(end));
            }
        }
    }
    return graphics;
}

}  // namespace trabeon
