// The step that rebuilds a schedule's content. It depends on all that the schedule shows: the columns with their
// types, levels, offsets, materials and end connections, the levels and grids, the grid tracker, the shared
// coordinates, the view's own settings, its table and the length units.
#pragma once

#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class RegenGCSTrfStep : public RegenStep {
public:
    explicit RegenGCSTrfStep(ElementId viewId);

    /// After the grid tracker's updates, without depending on them.
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override;
    /// Levels, grids and structural columns count; other family instances never rebuild the schedule.
    bool wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const override;
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

}  // namespace trabeon
