#include "analytical/chains/AnalyticalChain.h"

#include "analytical/cells/AnalyticalCell.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"

namespace trabeon {

const PersistentClass<AnalyticalChainInfo, AObject> AnalyticalChainInfo::kClass{
    "AnalyticalChainInfo",
    Version{2},
    {
        field("m_oOutline", &AnalyticalChainInfo::m_oOutline),
        field("m_neighborIds", &AnalyticalChainInfo::m_neighborIds),
    }};

const PersistentClass<AnalyticalChain, AObject> AnalyticalChain::kClass{
    "AnalyticalChain",
    Version{1},
    {
        field("m_chainMap", &AnalyticalChain::m_chainMap),
        field("m_oOutline", &AnalyticalChain::m_oOutline),
        field("m_leaderId", &AnalyticalChain::m_leaderId),
        field("m_type", &AnalyticalChain::m_type),
    }};

void AnalyticalChain::clearChain(AnalyticalSupportTracker& tracker) {
    for (const auto& [id, info] : m_chainMap) {
        const AnalyticalCell* cell = AnalyticalTrackUtil::getAnalyticalCell(tracker.getDocument(), id);
        if (cell && (cell->getChainIndex() >= 0 || cell->getChainRef())) {
            tracker.setAnalyticalChainStatus(id, ElementAnalyticalChainStatus::Left);
        } else if (cell) {
            tracker.removeAnalyticalChainStatusElement(id);
        }
    }
    m_chainMap.clear();
    m_oOutline = Outline{};
    m_leaderId = kInvalidId;
}

}  // namespace trabeon
