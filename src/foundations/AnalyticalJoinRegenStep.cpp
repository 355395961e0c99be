#include "foundations/AnalyticalJoinRegenStep.h"

namespace trabeon {

bool AnalyticalJoinRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    return m_geomStepId >= 0 && !hasChanged(doc, getGeomStepAtom());
}

Err AnalyticalJoinRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        // Without a geometry step there is no parent, and the step is not run for that: run now, it would judge
        // itself idle before the pass had changed anything.
        if (m_geomStepId >= 0) {
            parents->push_back(getGeomStepAtom());
        }
        return Err::Ok;
    }
    setStepDidNothing(!hasChanged(doc, getGeomStepAtom()));
    return Err::Ok;
}

}  // namespace trabeon
