// Exploding a truss: its members stay as ordinary framing, and the truss with its hidden instance goes.

#include "database/ADocument.h"
#include "database/regeneration/AtomKind.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/drivers/StructAttachments.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Any one of the three kinds of support counts. Only the beam branch of freeMember uses this; the
// brace branch looks at supports on beams alone.
bool isAttachedAtEnd(const StructCurveDriverBase& driver, int end) {
    return driver.isAttachedToBeam(end) || driver.isAttachedToColumn(end) || driver.isAttachedToWall(end);
}

// A freed beam keeps its own height at an end that rests on something, as it did in the truss.
void freeMember(FamilyInstance& member, ElementId designOptionId) {
    // Clearing the host ends the membership, since a truss member is a family instance that a
    // truss hosts. The host, design option and pin are changed before the driver check, so a
    // member without the needed drivers is still released.
    member.setHostId(kInvalidId);
    member.setDesignOptionId(designOptionId);
    member.setLocked(false);
    const FamInstCurveDriver* curveDriver = member.getFamInstCurveDriver();
    const StructCurveDriverBase* driver = member.getStructCurveDriverBase();
    if (!curveDriver || !driver) {
        return;
    }
    if (member.getStructType() == StructType::Brace) {
        for (const int end : {0, 1}) {
            // A brace keeps its attachment type; only the place of its attachment is marked
            // touched, so that what depends on it is worked out again.
            if (driver->isAttachedToBeam(end)) {
                member.markAtomTouched(AtomKind::endAttachmentPlace, end);
            }
        }
    } else if (member.getStructType() == StructType::Beam) {
        for (const int end : {0, 1}) {
            // Only an end still on the Default type is switched, so a type chosen earlier stays.
            // Curved beams and the primary beam of a column join are left as they are.
            if (isAttachedAtEnd(*driver, end) && !driver->isCurvedBeam() &&
                !curveDriver->isPrimaryBeamInColumnJoin(end) &&
                driver->attachmentData().getAttachmentType(end) == StructAttachmentType::Default) {
                member.getStructCurveDriverBaseForWrite()->attachmentData().setAttachmentType(
                    end, StructAttachmentType::EndElevation);
            }
        }
    }
}

}  // namespace

bool TrussElement::dropTruss(ADocument* doc, ElementId trussId) {
    if (!doc) {
        dbgWarn("Invalid ADocument Pointer");
        return false;
    }
    const auto* truss = doc->get<TrussElement>(trussId);
    if (!truss) {
        dbgWarn("Cannot explode the invalid truss");
        return false;
    }
    // The ids are copied out first, so the loop that changes the members does not walk the truss's
    // own records.
    Arr<ElementId> members;
    for (const HeldElement& record : truss->getHeldElems()) {
        if (record.getElemId().isValid()) {
            members.push_back(record.getElemId());
        }
    }
    const ElementId designOptionId = truss->getDesignOptionId();
    for (const ElementId memberId : members) {
        // An id that no longer leads to a family instance is passed over, and the rest are still
        // freed.
        if (auto* member = doc->get<FamilyInstance>(memberId)) {
            freeMember(*member, designOptionId);
        }
    }
    // This comes last because it removes the truss together with its children: the members must be
    // released by then, and the truss pointer must not be used afterwards.
    doc->deleteElementAndChildren(trussId);
    return true;
}

}  // namespace trabeon
