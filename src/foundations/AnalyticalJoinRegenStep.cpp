#include "foundations/AnalyticalJoinRegenStep.h"

namespace trabeon {

void AnalyticalJoinRegenStep::getParents(const ADocument&, Arr<Atom>& parents) const {
    if (m_geomStepId >= 0) {
        parents.push_back(getGeomStepAtom());
    }
}

bool AnalyticalJoinRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    return m_geomStepId >= 0 && !hasChanged(doc, getGeomStepAtom());
}

Err AnalyticalJoinRegenStep::execute(ADocument& doc) {
    setStepDidNothing(!hasChanged(doc, getGeomStepAtom()));
    return Err::Ok;
}

}  // namespace trabeon
