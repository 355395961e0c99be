// What a truss tells of its members, pinning and unpinning one, and letting new members go of what they were joined
// to when they were made.

#include "database/ADocument.h"
#include "database/transactions/UndoMgr.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussElement.h"
#include "trusses/graphics/TrussGraphics.h"

namespace trabeon {

Err TrussElement::apiGetMembers(Arr<ElementId>* out) const {
    if (!out) {
        dbgWarn("Need input array!");
        return Err::Failed;
    }
    for (const HeldElement& record : getHeldElems()) {
        if (record.getElemId().isValid()) {
            out->push_back(record.getElemId());
        }
    }
    return Err::Ok;
}

Err TrussElement::apiGetTrussCurves(OwnerArr<GCurve>* out) const {
    if (!out) {
        dbgWarn("Need input array!");
        return Err::Failed;
    }
    for (Owner<GCurve>& curve : copyTrussCurves(*this)) {
        out->push_back(std::move(curve));
    }
    return Err::Ok;
}

Err TrussElement::apiTogglePinMember(ADocument* doc, ElementId memberId) {
    if (!doc) {
        dbgWarn("Null pointer detected!");
        return Err::Failed;
    }
    auto* member = doc->get<FamilyInstance>(memberId);
    if (!member || !doc->get<TrussElement>(member->getHostId())) {
        return Err::Failed;
    }
    const bool locked = !member->isLockedByElement();
    member->notifyElementOnLock(locked);
    member->setLocked(locked);
    return member->makeConsistent();
}

Err apiGetTrussMemberInfo(const ADocument* doc, ElementId memberId, ElementId* trussId, bool* locked,
                          ElementTypeKey* kind) {
    const auto* member = doc ? doc->get<FamilyInstance>(memberId) : nullptr;
    const auto* truss = member ? doc->get<TrussElement>(member->getHostId()) : nullptr;
    if (!truss) {
        if (locked) {
            *locked = false;
        }
        if (kind) {
            *kind = ElementTypeKey::None;
        }
        return Err::Ok;
    }
    if (trussId) {
        *trussId = truss->getId();
    }
    if (!locked && !kind) {
        return Err::Ok;
    }
    const HeldElement* record = truss->getHeldElemByElemId(memberId);
    if (locked) {
        *locked = record && record->isLockedToSystem();
    }
    if (kind) {
        *kind = record ? record->getElemType() : ElementTypeKey::None;
    }
    return Err::Ok;
}

// Members are joined to what they meet when they are made, also to members of their own truss that were laid out
// elsewhere a moment before. Letting every member go has the next pass join each to what it meets now.
Err SilentUnjoinTrussMembersCB::operator()(ADocument& doc) {
    const auto* truss = doc.get<TrussElement>(m_trussId);
    if (!truss) {
        return Err::Ok;
    }
    Arr<ElementId> active;
    for (const HeldElement& record : truss->getHeldElems()) {
        if (record.isActive()) {
            active.push_back(record.getElemId());
        }
    }
    for (const ElementId id : active) {
        auto* member = doc.get<FamilyInstance>(id);
        StructCurveDriverBase* driver = member ? member->getStructCurveDriverBaseForWrite() : nullptr;
        if (!driver) {
            continue;
        }
        driver->detachFromJoinedElems(0);
        driver->detachFromJoinedElems(1);
        member->markAtomTouched(AtomKind::trussMember);
    }
    doc.getUndoMgr().requireUndoStep();
    return Err::Ok;
}

}  // namespace trabeon
