// The step that builds a floor's solid from the loops that the structural module makes of its sketch.
#pragma once

#include "database/regeneration/GeomStep.h"

namespace brelm {

class FloorGStep : public GeomStep {
public:
    static const PersistentClass<FloorGStep, GeomStep> kClass;

    GStepType getGStepType() const override { return GStepType::form; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
};

}  // namespace brelm
