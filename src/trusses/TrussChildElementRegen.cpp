// The step by which a truss places one of its members.

#include "trusses/TrussChildElementRegen.h"

#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/GeomStep.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

/// The member, when it is an instance whose type is a usable family type; for anything else the step does nothing.
FamilyInstance* findMember(const ADocument& doc, ElementId memberId) {
    // The cast lets the read-only parents query and the executing branch share one lookup; the
    // query keeps the result const.
    auto* member = const_cast<ADocument&>(doc).get<FamilyInstance>(memberId);
    if (!member || !doc.get<FamilySymbol>(member->getComputedSymbol().getPrimarySymbolId())) {
        return nullptr;
    }
    return member;
}

}  // namespace

TrussChildElementRegenStep::TrussChildElementRegenStep(ElementId memberId)
    : RegenStep(AtomKind::trussMember, memberId) {}

bool TrussChildElementRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* member = doc.get<FamilyInstance>(getElementId());
    const auto* system = member ? doc.get<ElementSystemBase>(member->getHostId()) : nullptr;
    const HeldElement* record = system ? system->getHeldElemByElemId(getElementId()) : nullptr;
    if (!record) {
        return true;
    }
    // A record that is to be recreated, is inactive or was explicitly deleted gives no place to
    // move to, so the step is skipped as long as the record still names an element.
    const bool toPlace = !record->isMarkedToRecreate() && record->isActive() && !record->isExplicitlyDeleted();
    return !toPlace && record->getElemId().isValid();
}

// The parents branch needs a TrussElement as host, while execution needs only an
// ElementSystemBase, for its records and type infos. The move itself is left to the type info for
// the record's element type.
Err TrussChildElementRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const FamilyInstance* member = findMember(doc, getElementId());
        const auto* truss = member ? doc.get<TrussElement>(member->getHostId()) : nullptr;
        if (!truss) {
            return Err::Ok;
        }
        const ElementId trussId = truss->getId();
        // A truss may have no layout step, and then the member depends only on the values below.
        if (const GeomStep* layout = truss->getTrussGStep()) {
            parents->push_back(layout->getAtom());
        }
        // These values are parents as well as the layout, so a change to the bearing offset or the
        // rotation places the member again even if the layout stays the same.
        parents->emplace_back(AtomKind::trussBearingOffset, trussId);
        parents->push_back(Atom::parameter(trussId, ParamId::trussRotationAngle));
        parents->push_back(Atom::parameter(trussId, ParamId::trussRotateChords));
        return Err::Ok;
    }
    FamilyInstance* member = findMember(doc, getElementId());
    if (!member) {
        setStepDidNothing();
        return Err::Ok;
    }
    auto* system = doc.get<ElementSystemBase>(member->getHostId());
    if (!system) {
        dbgWarn("Null Element System");
        setStepDidNothing();
        return Err::Ok;
    }
    const HeldElement* found = system->getHeldElemByElemId(member->getId());
    if (!found) {
        setStepDidNothing();
        return Err::Ok;
    }
    // The member may be moved, which may change the records: work from a copy.
    const HeldElement record = *found;
    // The record decides the pin, and the member is brought into line with it before the move. The
    // result is kept because changing the pin counts as work done.
    const bool relock = member->isLockedByElement() != record.isLockedToSystem();
    if (relock) {
        member->setLocked(record.isLockedToSystem());
    }
    ElemTypeInfo* info = system->getTypeInfoFW(record.getElemType());
    if (!info) {
        dbgWarn("Truss trying to drive an element that has an unknown type info");
        return Err::Ok;
    }
    // A failed move is not passed on as an error. It counts as nothing done only if the pin was
    // also unchanged: a member that was just pinned and then could not be moved has still been
    // changed.
    if (info->updateElementPosition(doc, record) != Err::Ok && !relock) {
        setStepDidNothing();
    }
    return Err::Ok;
}

}  // namespace trabeon
