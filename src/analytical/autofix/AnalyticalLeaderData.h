// What autofix knows of one element: whom it follows and who follows it, in plan (`xy`) and in height. Whoever holds
// the record pre-touches before changing it. A file holds each list as a set of ids.
#pragma once

#include "foundation/ElementId.h"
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

    // Each list ascends and lies in one block, as a member has a handful of leaders and followers in each direction.

    const Arr<ElementId>& getFollowers(bool xy) const { return xy ? m_xyFollowers : m_zFollowers; }
    bool hasFollower(bool xy, ElementId id) const { return ascendingContains(getFollowers(xy), id); }
    void addFollower(bool xy, ElementId id) { ascendingInsert(followers(xy), id); }
    void setFollowers(bool xy, const IdSet& ids) { followers(xy).assign(ids.begin(), ids.end()); }
    void removeFollower(bool xy, ElementId id) { ascendingErase(followers(xy), id); }

    const Arr<ElementId>& getLeaders(bool xy) const { return xy ? m_xyLeaders : m_zLeaders; }
    bool hasLeader(bool xy, ElementId id) const { return ascendingContains(getLeaders(xy), id); }
    void addLeader(bool xy, ElementId id) { ascendingInsert(leaders(xy), id); }
    void addLeaders(bool xy, const IdSet& ids);
    void setLeaders(bool xy, const IdSet& ids) { leaders(xy).assign(ids.begin(), ids.end()); }
    void removeLeader(bool xy, ElementId id) { ascendingErase(leaders(xy), id); }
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
    Arr<ElementId>& followers(bool xy) { return xy ? m_xyFollowers : m_zFollowers; }
    Arr<ElementId>& leaders(bool xy) { return xy ? m_xyLeaders : m_zLeaders; }

    ElementId m_ownerId;
    Arr<ElementId> m_xyFollowers;
    Arr<ElementId> m_xyLeaders;
    Arr<ElementId> m_zFollowers;
    Arr<ElementId> m_zLeaders;
};

}  // namespace trabeon
