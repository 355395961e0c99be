// What an analytical cell keeps about its element's chain: the chain's id, its leader and its members, as the cell last
// saw them.
#pragma once

#include "database/regeneration/Atom.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedSet.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalAutofixTracker;
class AnalyticalCell;

class AnalyticalChainRef : public AObject {
public:
    static const PersistentClass<AnalyticalChainRef, AObject> kClass;

    /// The parts of a record, as its atoms name them. Every cell declares the last two, which nothing touches.
    enum class Item { Tag = 0, Leader = 1, Members = 2, Record = 3, Membership = 4 };
    /// The records of one chain share one set.
    using Members = SharedSet<ElementId>;

    AnalyticalChainRef() = default;
    AnalyticalChainRef(int tag, ElementId leaderId, Members members)
        : m_chainTagId(tag), m_leaderId(leaderId), m_chainMembers(std::move(members)) {}

    /// The record of the chain that the tracker holds under the id. Null for a chain without members, and, with
    /// `needsLeader`, for one without leader. A member that the tracker's map lacks is reported.
    static Owner<AnalyticalChainRef> makeFromChain(const AnalyticalAutofixTracker& tracker, int chainId,
                                                   bool needsLeader);

    static Atom getAnalyticalChainRefAtom(ElementId id, Item item) {
        return {AtomKind::chainRef, id, static_cast<int>(item)};
    }
    /// Whether the element must be aligned anew: it has a record now or no more, another leader, or a leader that has
    /// moved.
    static bool compareForChange(const AnalyticalChainRef* before, const AnalyticalChainRef* after,
                                 const IdPredicate& isUpdated);

    int getChainTag() const { return m_chainTagId; }
    ElementId getChainLeaderId() const { return m_leaderId; }
    const Members& getChainMembers() const { return m_chainMembers; }
    bool operator==(const AnalyticalChainRef& other) const;

    // Each takes the cell that owns the record, and does nothing unless that cell has an element.
    void setChainTag(const AnalyticalCell& cell, int tag);
    void setChainLeaderId(const AnalyticalCell& cell, ElementId leaderId);
    void setChainMembers(const AnalyticalCell& cell, Members members);
    void addChainMember(const AnalyticalCell& cell, ElementId id);
    void removeChainMember(const AnalyticalCell& cell, ElementId id);
    void clearChainMembers(const AnalyticalCell& cell);

    void dump(ADumpContext& dc) const override;

private:
    int m_chainTagId = -1;
    ElementId m_leaderId;
    Members m_chainMembers;
};

}  // namespace trabeon
