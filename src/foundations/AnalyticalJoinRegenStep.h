// Passes a change of the geometry step that makes a foundation's analytical geometry on to its analytical atom.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class AnalyticalJoinRegenStep : public RegenStep {
public:
    /// A negative step id stands for no geometry step.
    AnalyticalJoinRegenStep(ElementId foundationId, int geomStepId)
        : RegenStep(AtomKind::analyticalGeometry, foundationId), m_geomStepId(geomStepId) {}

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

private:
    Atom getGeomStepAtom() const { return Atom::geomStep(getElementId(), m_geomStepId); }

    int m_geomStepId;
};

}  // namespace trabeon
