// What autofix knows of one element: whom it follows and who follows it, in plan (`xy`) and in height. Whoever holds
// the record pre-touches before changing it. A file holds each list as a set of ids.
#pragma once

#include <span>

#include "foundation/ElementId.h"
#include "foundation/InlineArr.h"
#include "foundation/PersistentClass.h"
#include "shared/AscendingArr.h"

namespace trabeon {

class AnalyticalPretouchHelper;

class AnalyticalLeaderData final : public AObject {
public:
    static const PersistentClass<AnalyticalLeaderData, AObject> kClass;

    AnalyticalLeaderData() = default;
    explicit AnalyticalLeaderData(ElementId ownerId) : m_ownerId(ownerId) {}

    ElementId getOwnerId() const { return m_ownerId; }

    // Each list ascends.

    std::span<const ElementId> getFollowers(bool xy) const {
        return xy ? std::span<const ElementId>(m_xyFollowers) : std::span<const ElementId>(m_zFollowers);
    }
    bool hasFollower(bool xy, ElementId id) const { return ascendingContains(getFollowers(xy), id); }
    void addFollower(bool xy, ElementId id) {
        withFollowers(xy, [&](auto& ids) { ascendingInsert(ids, id); });
    }
    /// From any ids that ascend, each once.
    template <class Ids>
    void setFollowers(bool xy, const Ids& ids) {
        withFollowers(xy, [&](auto& list) { list.assign(ids.begin(), ids.end()); });
    }
    void removeFollower(bool xy, ElementId id) {
        withFollowers(xy, [&](auto& ids) { ascendingErase(ids, id); });
    }

    std::span<const ElementId> getLeaders(bool xy) const {
        return xy ? std::span<const ElementId>(m_xyLeaders) : std::span<const ElementId>(m_zLeaders);
    }
    bool hasLeader(bool xy, ElementId id) const { return ascendingContains(getLeaders(xy), id); }
    void addLeader(bool xy, ElementId id) {
        withLeaders(xy, [&](auto& ids) { ascendingInsert(ids, id); });
    }
    void addLeaders(bool xy, const IdSet& ids);
    /// From any ids that ascend, each once.
    template <class Ids>
    void setLeaders(bool xy, const Ids& ids) {
        withLeaders(xy, [&](auto& list) { list.assign(ids.begin(), ids.end()); });
    }
    void removeLeader(bool xy, ElementId id) {
        withLeaders(xy, [&](auto& ids) { ascendingErase(ids, id); });
    }
    void removeLeaders(bool xy, const IdSet& ids);

    /// Whether each list ascends without an id given twice, which a damaged file or a change of ids may spoil.
    bool listsAreInOrder() const;
    void sortLists();

    /// Whether any of the four lists holds the id, or one that the test accepts.
    bool mentions(ElementId id) const;
    bool mentionsAny(const IdPredicate& test) const;
    /// Adds all four lists.
    void appendRelated(IdSet& ids) const;
    void removeEverywhere(ElementId id);
    /// The helper announces the tracker before the first id goes.
    void removeFollowersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch);
    void removeLeadersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch);
    /// From the ids of physical members to those of their models; the owner whatever it becomes, the others only
    /// when they have one.
    void convertPhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& cache);

private:
    /// What a member's ends rest on or hang from: a few, which lie in the record itself.
    using FewIds = InlineArr<ElementId, 4>;

    template <class Change>
    void withFollowers(bool xy, Change change) {
        xy ? change(m_xyFollowers) : change(m_zFollowers);
    }
    template <class Change>
    void withLeaders(bool xy, Change change) {
        xy ? change(m_xyLeaders) : change(m_zLeaders);
    }
    /// Runs for each of the four lists.
    template <class Self, class Visit>
    static void forEachList(Self& self, Visit visit) {
        visit(self.m_xyFollowers);
        visit(self.m_xyLeaders);
        visit(self.m_zFollowers);
        visit(self.m_zLeaders);
    }

    ElementId m_ownerId;
    // What frames into a member and leads it in height, or follows it in plan, may be many, in a block of their own;
    // the supports of its ends in plan, and what they carry in height, are the few.
    Arr<ElementId> m_xyFollowers;
    FewIds m_xyLeaders;
    FewIds m_zFollowers;
    Arr<ElementId> m_zLeaders;
};

}  // namespace trabeon
