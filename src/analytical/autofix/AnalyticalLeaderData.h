// What autofix knows of one element: whom it follows and who follows it, in plan (`xy`) and in height. Whoever holds
// the record pre-touches before changing it.
#pragma once

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalPretouchHelper;

class AnalyticalLeaderData final : public AObject {
public:
    static const PersistentClass<AnalyticalLeaderData, AObject> kClass;

    AnalyticalLeaderData() = default;
    explicit AnalyticalLeaderData(ElementId ownerId) : m_ownerId(ownerId) {}

    ElementId getOwnerId() const { return m_ownerId; }

    const IdSet& getFollowers(bool xy) const { return xy ? m_xyFollowers : m_zFollowers; }
    void addFollower(bool xy, ElementId id) { followers(xy).insert(id); }
    void addFollowers(bool xy, const IdSet& ids) { followers(xy).insert(ids.begin(), ids.end()); }
    void removeFollower(bool xy, ElementId id) { followers(xy).erase(id); }
    void clearFollowers(bool xy) { followers(xy).clear(); }

    const IdSet& getLeaders(bool xy) const { return xy ? m_xyLeaders : m_zLeaders; }
    void addLeader(bool xy, ElementId id) { leaders(xy).insert(id); }
    void addLeaders(bool xy, const IdSet& ids) { leaders(xy).insert(ids.begin(), ids.end()); }
    void removeLeader(bool xy, ElementId id) { leaders(xy).erase(id); }
    void clearLeaders(bool xy) { leaders(xy).clear(); }
    void removeLeaders(bool xy, const IdSet& ids) {
        for (const ElementId id : ids) {
            leaders(xy).erase(id);
        }
    }

    /// Whether any of the four sets holds the id, or one that the test accepts.
    bool mentions(ElementId id) const;
    bool mentionsAny(const IdPredicate& test) const;
    /// Adds all four sets.
    void appendRelated(IdSet& ids) const;
    void removeEverywhere(ElementId id);
    /// The helper announces the tracker before the first id goes.
    void removeFollowersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch);
    void removeLeadersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch);
    /// From the ids of physical members to those of their models; the owner whatever it becomes, the others only
    /// when they have one.
    void convertPhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& cache);

private:
    IdSet& followers(bool xy) { return xy ? m_xyFollowers : m_zFollowers; }
    IdSet& leaders(bool xy) { return xy ? m_xyLeaders : m_zLeaders; }

    ElementId m_ownerId;
    IdSet m_xyFollowers;
    IdSet m_xyLeaders;
    IdSet m_zFollowers;
    IdSet m_zLeaders;
};

}  // namespace trabeon
