// Tells the host's plane cut how to cut one end of a slanted column. The cutter of such a step is no element, but one
// of two reserved ids.
#pragma once

#include "families/solids/CutStructureWithPlaneGStep.h"
#include "shared/Trabeon.h"

namespace trabeon {

class CutSlantedColumnEndHpr : public CutStructureWithPlaneHpr {
public:
    static const PersistentClass<CutSlantedColumnEndHpr, CutStructureWithPlaneHpr> kClass;

    static ElementId cutterOf(int end);

    void addStepParents(Arr<Atom>& parents, const Element& column, ElementId cutterId) const override;
    std::optional<Plane> getCutPlane(const Element& column, ElementId cutterId) const override;
    bool isValidCutter(const Element& column, ElementId cutterId) const override;
    bool isEndUncut(const Element& column, ElementId cutterId) const override;
    void updateCantCutWarning(bool wasCut, const Element& column, ElementId cutterId) const override;
    void reportUnorientedCutPlane(Element& column) const override;
};

}  // namespace trabeon
