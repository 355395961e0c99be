#include "analytical/autofix/AnalyticalLeaderData.h"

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

}  // namespace trabeon
