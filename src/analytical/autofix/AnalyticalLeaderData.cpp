#include "analytical/autofix/AnalyticalLeaderData.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/tracking/AnalyticalPretouchHelper.h"

namespace trabeon {

const PersistentClass<AnalyticalLeaderData, AObject> AnalyticalLeaderData::kClass{
    "AnalyticalLeaderData",
    Version{1},
    {
        field("m_ownerId", &AnalyticalLeaderData::m_ownerId),
        field("m_xyFollowers", &AnalyticalLeaderData::m_xyFollowers),
        field("m_xyLeaders", &AnalyticalLeaderData::m_xyLeaders),
        field("m_zFollowers", &AnalyticalLeaderData::m_zFollowers),
        field("m_zLeaders", &AnalyticalLeaderData::m_zLeaders),
    }};

namespace {

void eraseIf(IdSet& ids, const IdPredicate& test, AnalyticalPretouchHelper& pretouch) {
    for (auto it = ids.begin(); it != ids.end();) {
        if (test(*it)) {
            pretouch.pretouch();
            it = ids.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

bool AnalyticalLeaderData::mentions(ElementId id) const {
    return mentionsAny([id](ElementId other) { return other == id; });
}

bool AnalyticalLeaderData::mentionsAny(const IdPredicate& test) const {
    return std::ranges::any_of(m_xyFollowers, test) || std::ranges::any_of(m_xyLeaders, test) ||
           std::ranges::any_of(m_zFollowers, test) || std::ranges::any_of(m_zLeaders, test);
}

void AnalyticalLeaderData::appendRelated(IdSet& ids) const {
    for (const IdSet* set : {&m_xyFollowers, &m_xyLeaders, &m_zFollowers, &m_zLeaders}) {
        ids.insert(set->begin(), set->end());
    }
}

void AnalyticalLeaderData::removeEverywhere(ElementId id) {
    for (IdSet* set : {&m_xyFollowers, &m_xyLeaders, &m_zFollowers, &m_zLeaders}) {
        set->erase(id);
    }
}

void AnalyticalLeaderData::removeFollowersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch) {
    eraseIf(m_xyFollowers, test, pretouch);
    eraseIf(m_zFollowers, test, pretouch);
}

void AnalyticalLeaderData::removeLeadersIf(const IdPredicate& test, AnalyticalPretouchHelper& pretouch) {
    eraseIf(m_xyLeaders, test, pretouch);
    eraseIf(m_zLeaders, test, pretouch);
}

void AnalyticalLeaderData::convertPhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& cache) {
    m_ownerId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, m_ownerId, &cache);
    for (IdSet* set : {&m_xyFollowers, &m_xyLeaders, &m_zFollowers, &m_zLeaders}) {
        *set = AnalyticalModel::determineAnalyticalIdsFromPhysical(doc, *set, &cache);
    }
}

}  // namespace trabeon
