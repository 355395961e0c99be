// The controls that a selected beam or brace shows, and what their clicks do.

#include "database/ADocument.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "framing/connectivity/LocationCurveControls.h"
#include "framing/connectivity/StructElemBBox.h"
#include "framing/controls/BeamExtensionArrowControl.h"
#include "framing/controls/BeamMiterLockControl.h"
#include "framing/controls/FlipEnds.h"
#include "framing/controls/FramingEndControls.h"
#include "framing/controls/StructFramingFlipControl.h"

namespace trabeon {

namespace {

// The host makes the end handles, offset texts, join elevations and flip arrows through the module's interface. No
// operation of the interface makes these, so the module makes them for the host.
const ControlProvider kFramingControls{
    "framing", [](const Element& selected, const GView& window, OwnerArr<Element>& controls) {
        // Anything but an unlocked, curve driven framing member adds no controls.
        const auto* member = dynamic_cast<const FamilyInstance*>(&selected);
        if (!member || member->isLocked() || !member->isCurveDrivenFramer()) {
            return;
        }
        ADocument& doc = selected.getDocument();
        const ElementId viewId = window.getDBViewId();
        // Beams get an arrow and a lock at both ends whether or not there is a miter; the lock
        // stays hidden until its regeneration finds one.
        if (member->getStructType() == StructType::Beam && member->getFamInstCurveDriver()) {
            for (const int end : {0, 1}) {
                controls.push_back(
                    std::make_unique<BeamExtensionArrowControl>(doc, viewId, member->getId(), end, true));
                // The last two arguments keep the icon at its screen size inside the window and
                // let the material filter hide the lock.
                controls.push_back(
                    std::make_unique<BeamMiterLockControl>(doc, viewId, member->getId(), end, true, true));
            }
        }
        // Outside the test for beams, so a brace whose end can take a reference gets this control
        // too.
        for (const int end : {0, 1}) {
            if (FamInstCurveDriver::canSetEndRef(*member, end)) {
                controls.push_back(std::make_unique<BeamEndReferenceControl>(doc, member->getId(), end));
                // The element that the end refers to is outlined.
                const Pick* ref = member->getFamInstCurveDriver()->getEndRef(end);
                // An empty reference, or one to an element that no longer exists, gets no outline.
                if (ref && !ref->isEmpty() && doc.getElement(ref->getElementId())) {
                    controls.push_back(std::make_unique<StructElemBBox>(doc, ref->getElementId()));
                }
            }
        }
    }};

// A command joins an id and a label to a handler and a test of the control's kind. The handler
// casts without checking, so it may run only on a control that passes the test; the same holds for
// the commands below.
const ControlCommand kToggleEndExtension{
    BeamExtensionArrowControl::getCommandId(), "Extend or retract end",
    [](Element& control, const ControlInput&) { static_cast<BeamExtensionArrowControl&>(control).toggle(); },
    [](const Element& control) { return control.isKindOf(BeamExtensionArrowControl::kClass); }};

// Shares its id with the icon that the lock control draws, so the two must come from the same
// getCommandId.
const ControlCommand kToggleMiterLock{
    BeamMiterLockControl::getCommandId(), "Lock or unlock miter",
    [](Element& control, const ControlInput&) { static_cast<BeamMiterLockControl&>(control).toggle(); },
    [](const Element& control) { return control.isKindOf(BeamMiterLockControl::kClass); }};

// The control knows its member by id, so the member is looked up at the click. The returned Err
// can be dropped, because the flip returns Ok on each path.
const ControlCommand kFlipFraming{
    StructFramingFlipControl::getCommandId(), "Flip ends",
    [](Element& control, const ControlInput&) {
        const ElementId memberId = static_cast<StructFramingFlipControl&>(control).getElemId();
        flipStructFramingEnds(control.getDocument().require(memberId));
    },
    [](const Element& control) { return control.isKindOf(StructFramingFlipControl::kClass); }};

// Both commands run the same toggle, so the id changes the label but not the action; the direction
// is left to the control.
const ControlCommand kJoinPermission[]{
    {CoreId::AllowJoin, "Allow join",
     [](Element& control, const ControlInput&) { static_cast<StructFramJoinControl&>(control).toggle(); },
     [](const Element& control) { return control.isKindOf(StructFramJoinControl::kClass); }},
    {CoreId::DisallowJoin, "Disallow join",
     [](Element& control, const ControlInput&) { static_cast<StructFramJoinControl&>(control).toggle(); },
     [](const Element& control) { return control.isKindOf(StructFramJoinControl::kClass); }},
};

// As with the join permission, both ids lead to one call, here invert, and the handler does not
// tell them apart.
const ControlCommand kEndReference[]{
    {CoreId::RemoveEndReference, "Remove end reference",
     [](Element& control, const ControlInput&) { static_cast<BeamEndReferenceControl&>(control).invert(); },
     [](const Element& control) { return control.isKindOf(BeamEndReferenceControl::kClass); }},
    {CoreId::SetEndReference, "Restore end reference",
     [](Element& control, const ControlInput&) { static_cast<BeamEndReferenceControl&>(control).invert(); },
     [](const Element& control) { return control.isKindOf(BeamEndReferenceControl::kClass); }},
};

// Serves all four offset commands. The control is given its command when it is made, so the
// handler passes on just the text, which must be present.
void editOffset(Element& control, const ControlInput& input) {
    static_cast<SlopedBeamOffsetControl&>(control).setOffset(input.requireText());
}

// One test for the four commands, which therefore cannot be told apart by the kind of control.
bool isOffsetControl(const Element& control) {
    return control.isKindOf(SlopedBeamOffsetControl::kClass);
}

const ControlCommand kEditOffset[]{
    {CoreId::EditStartOffset, "Set start offset", editOffset, isOffsetControl},
    {CoreId::EditEndOffset, "Set end offset", editOffset, isOffsetControl},
    {CoreId::EditColumnTopOffset, "Set top offset", editOffset, isOffsetControl},
    {CoreId::EditColumnBaseOffset, "Set base offset", editOffset, isOffsetControl},
};

// A drag needs a point in the input, while the toggles above ignore their input.
const ControlCommand kDragActiveEnd{
    LocationCurveMoveControl::getCommandId(), "Move end",
    [](Element& control, const ControlInput& input) {
        static_cast<LocationCurveMoveControl&>(control).dragTo(input.requirePoint());
    },
    [](const Element& control) { return control.isKindOf(LocationCurveMoveControl::kClass); }};

// Follows the same pattern as the move of the end, but for a separate kind of control with its own
// id.
const ControlCommand kDragShapeHandle{
    ShapeHandleDragControl::getCommandId(), "Drag end",
    [](Element& control, const ControlInput& input) {
        static_cast<ShapeHandleDragControl&>(control).dragTo(input.requirePoint());
    },
    [](const Element& control) { return control.isKindOf(ShapeHandleDragControl::kClass); }};

// The one drag here whose result is tested. A refused position becomes an exception that names the
// point argument, so the user's drag does not fail without a word.
void dragMemberEnd(Element& control, const ControlInput& input) {
    if (failed(static_cast<StructEndControl&>(control).dragTo(input.requirePoint()))) {
        throw ArgumentException("point", "The end cannot be dragged there.");
    }
}

bool isEndControl(const Element& control) {
    return control.isKindOf(StructEndControl::kClass);
}

// The three ids differ in their labels for beams and columns; the end to move is known to the
// control, which was made for one end of one member.
const ControlCommand kDragMemberEnd[]{
    {CoreId::DragEnd, "Drag end", dragMemberEnd, isEndControl},
    {CoreId::DragColumnBase, "Drag base", dragMemberEnd, isEndControl},
    {CoreId::DragColumnTop, "Drag top", dragMemberEnd, isEndControl},
};

// The elevation is passed on as the text that was typed, so reading it as a number is left to the
// control.
const ControlCommand kEditJoinElevation{
    BeamJoinElevationControl::getCommandId(), "Set join elevation",
    [](Element& control, const ControlInput& input) {
        static_cast<BeamJoinElevationControl&>(control).setElevation(input.requireText());
    },
    [](const Element& control) { return control.isKindOf(BeamJoinElevationControl::kClass); }};

}  // namespace

}  // namespace trabeon
