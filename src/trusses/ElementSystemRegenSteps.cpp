// The step by which an element system finds which members are to be made or deleted, and the callbacks that do the
// work after the pass.

#include "trusses/ElementSystemRegenSteps.h"

#include "database/ADocument.h"
#include "database/regeneration/SuspendAtomVerification.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "foundation/Diagnostics.h"
#include "trusses/ElementSystemBase.h"

namespace trabeon {

ElementSystemAddDeleteMembersRegenStep::ElementSystemAddDeleteMembersRegenStep(ElementId systemId)
    : RegenStep(AtomKind::systemMembers, systemId) {}

Err ElementSystemAddDeleteMembersRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    const auto* system = doc.get<ElementSystemBase>(getElementId());
    if (parents) {
        // Only a system makes this step, so a step without one is reported, whether it is asked or run.
        if (dbgAssert(system != nullptr)) {
            system->getAddDeleteMembersParentAtoms(*parents);
        }
        return Err::Ok;
    }
    if (!dbgAssert(system != nullptr) || system->isMemberRegenSuppressed()) {
        return Err::Ok;
    }
    for (const HeldElement& record : system->getHeldElems()) {
        if ((record.shouldCreateElement() && !system->doNotCreateElemsOfThisType(record.getElemType())) ||
            record.shouldDeleteElement()) {
            doc.postAfterExecutionCallback(std::make_unique<AddDeleteTrussElementsCallback>(getElementId()));
            return Err::Ok;
        }
    }
    return Err::Ok;
}

namespace {

// The deletion reaches the system through its `updateForDeletion`, which lets the record go of the member.
void deleteUnwantedMembers(ADocument& doc, ElementId systemId) {
    // Deleting a member changes the records, so each is looked up afresh.
    for (int i = 0;; ++i) {
        auto* system = doc.get<ElementSystemBase>(systemId);
        if (!system || i >= system->numHeldElems()) {
            return;
        }
        const HeldElement& record = *system->getHeldElem(i);
        const ElementId memberId = record.getElemId();
        if (!memberId.isValid()) {
            continue;
        }
        if (!doc.isElementValid(memberId)) {
            dbgWarn("Invalid ElementSystem element.");
            continue;
        }
        if (record.shouldDeleteElement()) {
            doc.deleteElementAndChildren(memberId);
        }
    }
}

IdSet createMissingMembers(ADocument& doc, ElementId systemId) {
    IdSet created;
    for (int i = 0;; ++i) {
        auto* system = doc.get<ElementSystemBase>(systemId);
        if (!system || i >= system->numHeldElems()) {
            break;
        }
        HeldElement& record = *system->getHeldElemFW(i);
        if (!record.isActive() || record.isExplicitlyDeleted() || record.getElemId().value() >= 0) {
            continue;
        }
        ElementId memberId;
        const ElementTypeKey kind = record.getElemType();
        if (!system->doNotCreateElemsOfThisType(kind)) {
            if (const ElemTypeInfo* info = system->getTypeInfo(kind)) {
                // The creation may add elements: the record is found again by position afterwards.
                HeldElement copy = record;
                memberId = info->createElement(doc, copy, *system);
                system = doc.get<ElementSystemBase>(systemId);
                if (!system) {
                    break;
                }
            }
        }
        HeldElement& stored = *system->getHeldElemFW(i);
        system->preTouchElement();
        if (memberId.isValid()) {
            stored.setElemId(memberId);
            stored.setLockedToSystem(true);
            created.insert(memberId);
        } else {
            stored.setElemId(kInvalidId);
            stored.setExplicitlyDeleted(true);
        }
    }
    return created;
}

}  // namespace

Err AddDeleteTrussElementsCallback::operator()(ADocument& doc) {
    if (!doc.get<ElementSystemBase>(m_systemId)) {
        return Err::Ok;
    }
    deleteUnwantedMembers(doc, m_systemId);
    const IdSet created = createMissingMembers(doc, m_systemId);
    const auto* system = doc.get<ElementSystemBase>(m_systemId);
    if (system && !created.empty() && system->heldElemsRequireAutoJoin()) {
        autoJoin(doc, created);
    }
    return Err::Ok;
}

Err ChangeTrussElemPropsCallback::operator()(ADocument& doc) {
    auto* system = doc.get<ElementSystemBase>(m_systemId);
    if (!system) {
        return Err::Ok;
    }
    // In a group, the members' changes are the system's own and not the user's edit of a group member.
    std::optional<CollectedAtoms> collected;
    if (system->isGatherixMember()) {
        collected.emplace(doc);
    }
    if (ElemTypeInfo* info = system->getTypeInfoFW(m_kind)) {
        for (int i = 0; i < system->numHeldElems(); ++i) {
            const HeldElement record = *system->getHeldElem(i);
            if (record.getElemType() == m_kind) {
                info->updateElementProperties(doc, record);
            }
            system = doc.get<ElementSystemBase>(m_systemId);
            if (!system) {
                break;
            }
            info = system->getTypeInfoFW(m_kind);
            if (!info) {
                break;
            }
        }
    }
    if (collected) {
        SuspendAtomVerification::untilNextRegeneration(doc, collected->markedAtoms());
    }
    return Err::Ok;
}

}  // namespace trabeon
