// A chain: analytical members that autofix treats as one body behind one leader, such as a stack of columns, a run of
// walls or a field of slabs. The chain knows each member's box and the members that it touches; the members' cells
// decide who may join and who leads.
#pragma once

#include <cstdint>
#include <optional>

#include "analytical/chains/AnalyticalChainType.h"
#include "foundation/Err.h"
#include "foundation/FunctionRef.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedMap.h"
#include "foundation/SharedSet.h"
#include "geometry/Outline.h"
#include "geometry/SpatialIndex.h"
#include "shared/AscendingArr.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalCell;
class AnalyticalSupportTracker;
struct AnalyticalChainHelper;

/// What a chain knows of one member: its box, and the other members that it touches.
struct AnalyticalChainInfo final : AObject {
    static const PersistentClass<AnalyticalChainInfo, AObject> kClass;

    /// The box, and the neighbours that are valid ids.
    Owner<AnalyticalChainInfo> clone() const;
    /// Null changes nothing.
    void setOutline(const Outline* outline) {
        if (outline) {
            m_oOutline = *outline;
        }
    }
    /// Drops the neighbours that have no model.
    void upgradePhysicalToAnalyticalIds(const ADocument& doc, Map<ElementId, ElementId>& cache);
    /// Whether the neighbours ascend without one given twice, which a damaged file or a change of ids may spoil.
    bool neighborsAreInOrder() const { return isAscending(m_neighborIds); }
    void sortNeighbors() { makeAscending(m_neighborIds); }

    std::optional<Outline> m_oOutline;
    /// Ascending, in one block, as a member touches a handful of others. A file holds it as a set of ids.
    Arr<ElementId> m_neighborIds;
};

/// What a chain keeps to choose its leader quickly: the members that can lead, in the order of the rule of one kind of
/// cell, by rank and then by id. Its containers share their structure, so that a copy of the chain takes it along.
struct AnalyticalChainLeaderOrder {
    SharedMap<ElementId, AnalyticalChainInfo> indexed;
    const ARuntimeClass* rule = nullptr;
    bool newParameters = false;
    std::uint64_t epoch = 0;
    SharedMap<ElementId, int> rankOf;
    /// The same members under their ranks, of which a rule gives a handful, each rank's ascending.
    SharedMap<int, SharedSet<ElementId>> byRank;
    /// Members whose rank is asked for when the order is next used: those that joined since, and, where the ranks read
    /// only whether a member has a cell, those that had none.
    SharedSet<ElementId> unranked;
};

class AnalyticalChain final : public AObject {
public:
    static const PersistentClass<AnalyticalChain, AObject> kClass;

    using ChainMap = SharedMap<ElementId, AnalyticalChainInfo>;

    /// For reading.
    AnalyticalChain() = default;
    /// Led by its first member, of the kind of chain that the member's cell forms.
    AnalyticalChain(AnalyticalChainHelper& helper, ElementId first, const AnalyticalChainInfo* info);

    const ChainMap& getChainMap() const { return m_chainMap; }
    ElementId getLeaderId() const { return m_leaderId; }
    AnalyticalChainType getType() const { return m_type; }
    const Outline* getOutline() const { return m_oOutline ? &*m_oOutline : nullptr; }

    // Members

    const AnalyticalChainInfo* getChainInfo(ElementId id) const { return m_chainMap.get(id); }
    /// For the member's neighbours; its box changes through `setMemberOutline`.
    AnalyticalChainInfo* getChainInfoFW(ElementId id) { return m_chainMap.getForWrite(id); }
    /// Null changes nothing.
    void setMemberOutline(ElementId id, const Outline* box);
    bool isInChain(ElementId id) const { return m_chainMap.contains(id); }
    IdSet getMemberIds() const;
    /// Adds the member's neighbours to `out`.
    void getNeighborIds(ElementId id, IdSet& out) const;
    void setNeighborIds(ElementId id, const IdSet& ids);
    /// The members that `known` lacks. A chain without leader has none.
    bool getMembersNotIn(const SharedMap<ElementId, int>& known, IdSet* out) const;
    /// The same without the list. Every member's record asks it, so the answer stands while neither changes.
    bool hasMembersNotIn(const SharedMap<ElementId, int>& known) const;
    /// The member ids as one set, which the members' records share.
    const SharedSet<ElementId>& getMemberSet() const;
    /// The members whose boxes come within the tolerance of the box, ascending. It may name a few more, which the
    /// caller's own test drops.
    Arr<ElementId> findMembersNear(const Outline& box, double tolerance) const;
    /// A chain of at most this many members, such as a stack of columns, is searched member by member and makes no
    /// index of their boxes, whose room would outweigh what it spares.
    static constexpr std::size_t kMembersSearchedOneByOne = 64;
    /// Whether a member other than `exclude` comes within the tolerance of the box.
    bool intersectsOtherMember(ElementId exclude, const Outline* box, double tolerance) const;
    /// The members that the element touches and that its cell accepts beside it.
    void getNeighborsInChain(const AnalyticalChainHelper& helper, ElementId id, IdSet& out) const;
    /// Whether the member still passes its cell's test with its stored box.
    bool testMembership(const AnalyticalChainHelper& helper, ElementId id) const;

    // Changes. The two that add and remove answer whether the leader changed.

    bool addElementToChain(AnalyticalChainHelper& helper, ElementId id, const AnalyticalChainInfo* info);
    /// Grows the chain from one member through its neighbours in the octree that are in no chain yet. `touched` gains
    /// the seed and those admitted, and every member when one admitted leads the chain.
    Err addNeighborsToChain(AnalyticalChainHelper& helper, ElementId seed, IdSet& touched);
    /// `removed` gets the member's box, without its neighbours. The others keep the id among theirs.
    bool removeElementFromChain(AnalyticalChainHelper& helper, ElementId id, Owner<AnalyticalChainInfo>* removed);
    /// The cell of the lowest member chooses among all members.
    bool updateLeader(const AnalyticalChainHelper& helper);
    /// The leader that the cell would choose if the present one were gone.
    ElementId determineNextLeaderId(const AnalyticalCell& cell) const;
    void updateOutline();
    /// Releases every member and empties the chain, which keeps its type. A helper without tracker keeps the members
    /// and only forgets the box and the leader.
    void clearChain(AnalyticalChainHelper& helper);
    /// The same for a chain that an old document keeps in the support tracker.
    void clearChain(AnalyticalSupportTracker& tracker);
    /// Drops the members that are deleted, and the deleted ones from the neighbours of the others. No new leader is
    /// chosen.
    void removeDeletedElements(const IdPredicate& isDeleted);
    void upgradePhysicalToAnalyticalIds(const ADocument& doc, Map<ElementId, ElementId>& cache);
    /// Puts in order the neighbours that a damaged file, or a copy that gave new ids, left out of order.
    void rebind(Rebind cause) override;

    void dumpChain(ADumpContext& dc, int detail) const;

    // The cell and box of an element, as the chains see them.

    static const AnalyticalCell* getMemberCell(const AnalyticalChainHelper& helper, ElementId id);
    static std::optional<Outline> getElementOutline(const AnalyticalChainHelper& helper, ElementId id);
    static bool isValidChainElement(const AnalyticalChainHelper& helper, AnalyticalChainType type, ElementId id);

private:
    /// Sets the member's status in the tracker, by whether its cell has a record.
    static void noteJoined(const AnalyticalChainHelper& helper, const AnalyticalCell& cell, ElementId id);

    const SpatialIndex& getMemberBoxes() const;
    /// Hands each member whose box comes within the tolerance of the box to `visit`, ascending, as `findMembersNear`
    /// names them, until it answers true; answers whether it did.
    bool visitMembersNear(const Outline& box, double tolerance,
                          FunctionRef<bool(ElementId, const AnalyticalChainInfo&)> visit) const;

    using LeaderOrder = AnalyticalChainLeaderOrder;
    /// In step with the map and made by the rule of the cell's kind as the cells now stand.
    const LeaderOrder& getLeaderOrder(const AnalyticalCell& rule) const;
    /// What the cell's `determineChainLeaderId` answers for the members without `without`.
    ElementId chooseLeader(const AnalyticalCell& rule, ElementId without) const;

    /// Whether the indexes of the members are in step with the map. Each change that the chain makes itself asks
    /// first, and keeps in step those that were.
    struct InStep {
        bool boxes = false;
        bool order = false;
    };
    InStep indexesInStep() const {
        return {m_memberBoxes && m_memberBoxes->indexed.isSameAs(m_chainMap),
                m_leaderOrder && m_leaderOrder->indexed.isSameAs(m_chainMap)};
    }
    /// After the chain's own change of the member.
    void refileMember(ElementId id, InStep was);
    /// After a change of the map that leaves the members and their boxes as they were.
    void keepIndexesInStep(InStep was);

    ChainMap m_chainMap;
    std::optional<Outline> m_oOutline;
    ElementId m_leaderId;
    AnalyticalChainType m_type = AnalyticalChainType::None;

    /// The members' boxes, for the searches among many members, with the map that they are in step with. Not a field:
    /// a copy, an undone chain or a change of a box from outside makes it anew, when it is next asked.
    struct MemberBoxes {
        ChainMap indexed;
        SpatialIndex boxes;
    };
    mutable std::optional<MemberBoxes> m_memberBoxes;
    mutable std::optional<LeaderOrder> m_leaderOrder;

    // Each with the map that it was made from: any change of the map, or of what is known, makes it anew.
    mutable std::optional<std::pair<ChainMap, SharedSet<ElementId>>> m_memberSet;
    mutable std::optional<std::tuple<ChainMap, SharedMap<ElementId, int>, bool>> m_missingMembers;
};

}  // namespace trabeon

namespace brelm {
/// Copied as a whole: the containers share their structure.
template <>
inline constexpr bool kCopiedByAssignment<trabeon::AnalyticalChainLeaderOrder> = true;
}  // namespace brelm
