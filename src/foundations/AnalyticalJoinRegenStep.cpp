#include "foundations/AnalyticalJoinRegenStep.h"

namespace trabeon {

bool AnalyticalJoinRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    return m_geomStepId >= 0 && !hasChanged(doc, getGeomStepAtom());
}

Err AnalyticalJoinRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (m_geomStepId >= 0) {
            parents->push_back(getGeomStepAtom());
        }
        return Err::Ok;
    }
    setStepDidNothing(!hasChanged(doc, getGeomStepAtom()));
    return Err::Ok;
}

}  // namespace trabeon
