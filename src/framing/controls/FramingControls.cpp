// The controls that a selected beam or brace shows, and what their clicks do.

#include "database/ADocument.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/instances/FamilyInstance.h"
#include "framing/controls/BeamExtensionArrowControl.h"
#include "framing/controls/BeamMiterLockControl.h"
#include "framing/controls/FlipEnds.h"
#include "framing/controls/StructFramingFlipControl.h"

namespace trabeon {

namespace {

/// How far beyond the side of the section the flip arrows stand.
constexpr double kFlipArrowsOffset = 0.5;

const ControlProvider kFramingControls{
    "framing", [](const Element& selected, const GView& window, OwnerArr<Element>& controls) {
        const auto* member = dynamic_cast<const FamilyInstance*>(&selected);
        if (!member || !member->isCurveDrivenFramer() || member->isLocked()) {
            return;
        }
        ADocument& doc = selected.getDocument();
        const ElementId viewId = window.getDBViewId();
        if (member->getStructType() == StructType::Beam && member->getFamInstCurveDriver()) {
            for (const int end : {0, 1}) {
                controls.push_back(
                    std::make_unique<BeamExtensionArrowControl>(doc, viewId, member->getId(), end, true));
                controls.push_back(
                    std::make_unique<BeamMiterLockControl>(doc, viewId, member->getId(), end, true, true));
            }
        }
        if (canFlipStructFramingEnds(*member)) {
            controls.push_back(std::make_unique<StructFramingFlipControl>(doc, member->getId(), kFlipArrowsOffset));
        }
    }};

const ControlCommand kToggleEndExtension{
    BeamExtensionArrowControl::getCommandId(), "Extend or retract end",
    [](Element& control, const ControlInput&) { static_cast<BeamExtensionArrowControl&>(control).toggle(); },
    [](const Element& control) { return control.isKindOf(BeamExtensionArrowControl::kClass); }};

const ControlCommand kToggleMiterLock{
    BeamMiterLockControl::getCommandId(), "Lock or unlock miter",
    [](Element& control, const ControlInput&) { static_cast<BeamMiterLockControl&>(control).toggle(); },
    [](const Element& control) { return control.isKindOf(BeamMiterLockControl::kClass); }};

const ControlCommand kFlipFraming{
    StructFramingFlipControl::getCommandId(), "Flip ends",
    [](Element& control, const ControlInput&) {
        const ElementId memberId = static_cast<StructFramingFlipControl&>(control).getElemId();
        flipStructFramingEnds(control.getDocument().require(memberId));
    },
    [](const Element& control) { return control.isKindOf(StructFramingFlipControl::kClass); }};

}  // namespace

}  // namespace trabeon
