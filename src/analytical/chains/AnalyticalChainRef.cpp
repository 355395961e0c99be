/*
 * Builds, compares, edits and persists the record of a chain that a cell holds. A record is copied
 * from the tracker's chain in one go, then changed through setters that compare first where they
 * can and pass the actual write to one shared helper. That helper announces the change to the
 * cell's element and marks the matching atom, so a write that bypassed it would go unnoticed by
 * whatever depends on that atom.
 */
#include "analytical/chains/AnalyticalChainRef.h"

#include <algorithm>

#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "foundation/Diagnostics.h"

namespace trabeon {
namespace {

// The element is pre-touched before the change runs and the atom is marked after it, so this order
// must stay.
void changeChainRef(const AnalyticalCell& cell, AnalyticalChainRef::Item item, auto change) {
    if (Element* element = cell.getElement()) {
        element->preTouchElement();
        change();
        element->markAtomTouched(AtomKind::chainRef, static_cast<int>(item));
    }
}

}  // namespace

const PersistentClass<AnalyticalChainRef, AObject> AnalyticalChainRef::kClass{
    "AnalyticalChainRef",
    Version{2},
    {
        field("m_chainTagId", &AnalyticalChainRef::m_chainTagId),
        field("m_leaderId", &AnalyticalChainRef::m_leaderId),
        field("m_chainMembers", &AnalyticalChainRef::m_chainMembers),
        detachedField<ElementId>(
            "m_chainTag",
            [](AnalyticalChainRef& self, ElementId tag) { self.m_chainTagId = static_cast<int>(tag.value()); }),
    }};

bool AnalyticalChainRef::compareForChange(const AnalyticalChainRef* before, const AnalyticalChainRef* after,
                                          const IdPredicate& isUpdated) {
    // Two nulls give false, one null gives true.
    if (!before || !after) {
        return before != after;
    }
    // Tag and members are left out on purpose of the result: a chain with a new id or one more
    // member, but the same unmoved leader, gives false.
    return before->m_leaderId != after->m_leaderId || isUpdated(after->m_leaderId);
}

Owner<AnalyticalChainRef> AnalyticalChainRef::makeFromChain(const AnalyticalAutofixTracker& tracker, int chainId,
                                                            bool needsLeader) {
    const AnalyticalChain* chain = tracker.getChain(chainId);
    if (!chain) {
        return nullptr;
    }
    // Only warns: the record is still made, with the unknown member in it.
    if (chain->hasMembersNotIn(tracker.getChainIdMap())) {
        dbgWarn("Invalid element in chain");
    }
    const Members& members = chain->getMemberSet();
    if (members.empty() || (needsLeader && !chain->getLeaderId().isValid())) {
        return nullptr;
    }
    return std::make_unique<AnalyticalChainRef>(chainId, chain->getLeaderId(), members);
}

bool AnalyticalChainRef::operator==(const AnalyticalChainRef& other) const {
    return m_chainTagId == other.m_chainTagId && m_leaderId == other.m_leaderId &&
           m_chainMembers == other.m_chainMembers;
}

void AnalyticalChainRef::setChainTag(const AnalyticalCell& cell, int tag) {
    if (tag != m_chainTagId) {
        changeChainRef(cell, Item::Tag, [&] { m_chainTagId = tag; });
    }
}

void AnalyticalChainRef::setChainLeaderId(const AnalyticalCell& cell, ElementId leaderId) {
    if (leaderId != m_leaderId) {
        changeChainRef(cell, Item::Leader, [&] { m_leaderId = leaderId; });
    }
}

// Has no equality test, so an equal set still marks the atom.
void AnalyticalChainRef::setChainMembers(const AnalyticalCell& cell, Members members) {
    changeChainRef(cell, Item::Members, [&] { m_chainMembers = std::move(members); });
}

void AnalyticalChainRef::addChainMember(const AnalyticalCell& cell, ElementId id) {
    if (!m_chainMembers.contains(id)) {
        changeChainRef(cell, Item::Members, [&] { m_chainMembers.insert(id); });
    }
}

void AnalyticalChainRef::removeChainMember(const AnalyticalCell& cell, ElementId id) {
    if (m_chainMembers.contains(id)) {
        changeChainRef(cell, Item::Members, [&] { m_chainMembers.erase(id); });
    }
}

void AnalyticalChainRef::clearChainMembers(const AnalyticalCell& cell) {
    if (!m_chainMembers.empty()) {
        setChainMembers(cell, {});
    }
}

void AnalyticalChainRef::dump(ADumpContext& dc) const {
    dc.printf("AnalyticalChainRef:  chainTag == %d\n", m_chainTagId);
    dc.print("Chain Members: ");
    for (const ElementId id : m_chainMembers) {
        // With members 4 and 7 and leader 7, prints 4 plain and 7 as *7*; a leader outside the set
        // is not shown.
        dc.printf(id == m_leaderId ? "*%I64d* " : "%I64d ", id.value());
    }
    dc.print("\n");
}

}  // namespace trabeon
