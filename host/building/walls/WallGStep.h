// The step that builds a wall's solid: its profile taken across its width, or else its shape in plan, fitted to the
// walls that it is joined to, taken from base to top.
#pragma once

#include "database/regeneration/GeomStep.h"

namespace brelm {

class VWall;

class WallGStep : public GeomStep {
public:
    static const PersistentClass<WallGStep, GeomStep> kClass;

    GStepType getGStepType() const override { return GStepType::form; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
};

/// The other walls in the join at one end of the wall.
Arr<const VWall*> getJoinedWalls(const VWall& wall, int end);

}  // namespace brelm
