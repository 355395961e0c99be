// The controls that a selected beam, brace or slanted column shows at its ends and beside it. The structural module
// makes them; what they show and when is theirs to say.

#include "database/ADocument.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/controls/ViewControl.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"

namespace brelm {

namespace {

/// How far beyond the side of the section the flip arrows stand, in feet.
constexpr double kFlipArrowsOffset = 0.5;

/// Each end of the member first, with the ends of the others that it is joined to.
void addJoinElevationControls(DLLAccess_Trabeon& module, const FamilyInstance& member, const GView& window,
                              OwnerArr<Element>& controls) {
    for (const int end : {0, 1}) {
        Arr<EndInfo> join{{member.getId(), end}};
        for (const EndInfo& joined : FamInstUtil::getLogicalEndJoins(member, end)) {
            if (joined.id != member.getId()) {
                join.push_back(joined);
            }
        }
        if (join.size() > 1) {
            controls.push_back(module.createBeamJoinElevationControl(&member.getDocument(), &window, join));
        }
    }
}

const ControlProvider kMemberControls{
    "members", [](const Element& selected, const GView& window, OwnerArr<Element>& controls) {
        const auto* member = dynamic_cast<const FamilyInstance*>(&selected);
        if (!member || member->isLocked() || !DLLAccess_Trabeon::isLoaded()) {
            return;
        }
        const bool isColumn = member->isCurveDrivenColumn();
        if (!isColumn && !member->isCurveDrivenFramer()) {
            return;
        }
        DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
        ADocument& doc = selected.getDocument();
        for (const int end : {0, 1}) {
            controls.push_back(module.createStructEndControl(doc, member->getId(), end));
            const CoreId offset = isColumn ? (end == 0 ? CoreId::EditColumnBaseOffset : CoreId::EditColumnTopOffset)
                                           : (end == 0 ? CoreId::EditStartOffset : CoreId::EditEndOffset);
            controls.push_back(module.createSlopedBeamOffsetControl(doc, &window, member->getId(), offset));
        }
        // The module keeps only the joins of ends on one level.
        addJoinElevationControls(module, *member, window, controls);
        if (!isColumn) {
            controls.push_back(module.createStructFramingFlipControl(doc, member->getId(), kFlipArrowsOffset));
        }
    }};

}  // namespace

}  // namespace brelm
