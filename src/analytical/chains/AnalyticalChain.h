// A chain: analytical members that autofix treats as one body behind one leader, such as a stack of columns, a run of
// walls or a field of slabs.
#pragma once

#include <optional>

#include "analytical/chains/AnalyticalChainType.h"
#include "foundation/PersistentClass.h"
#include "foundation/SharedMap.h"
#include "geometry/Outline.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalSupportTracker;

/// What a chain knows of one member: its box, and the other members that it touches.
struct AnalyticalChainInfo final : AObject {
    static const PersistentClass<AnalyticalChainInfo, AObject> kClass;

    std::optional<Outline> m_oOutline;
    IdSet m_neighborIds;
};

class AnalyticalChain final : public AObject {
public:
    static const PersistentClass<AnalyticalChain, AObject> kClass;

    using ChainMap = SharedMap<ElementId, AnalyticalChainInfo>;

    const ChainMap& getChainMap() const { return m_chainMap; }
    ElementId getLeaderId() const { return m_leaderId; }
    AnalyticalChainType getType() const { return m_type; }

    /// Empties a chain of an old document, and notes in the tracker which of the members still think they are in it.
    void clearChain(AnalyticalSupportTracker& tracker);

private:
    ChainMap m_chainMap;
    std::optional<Outline> m_oOutline;
    ElementId m_leaderId;
    AnalyticalChainType m_type = AnalyticalChainType::None;
};

}  // namespace trabeon
