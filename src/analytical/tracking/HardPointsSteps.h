// Keeps the hard points of approximated curved beams up to date. It takes two passes, because finding them needs the
// octree, which comes after all analytical geometry, and storing them changes that geometry.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Whether it is the analytical model of a beam, brace or column: of one that can have or cause a hard point.
bool concernsHardPoints(const ADocument& doc, ElementId id);

/// On the set tracker: finds the beams whose hard points are no longer the stored ones, and asks for the second pass.
class AnalyticalHardPointsRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool isAboutToDoNothing(const ADocument& doc) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// On the model of such a beam: stores its hard points.
class AnalyticalFindHardPointsRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
