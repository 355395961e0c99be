// The first solid step of an instance that has solids of its own: it builds the family's solids where the instance
// stands, bent along its arc if it has one. Miters and plane cuts then work on those.
#pragma once

#include "database/regeneration/GeomStep.h"

namespace brelm {

class FamilyInstance;

class CopyGeomToInstGStep : public GeomStep {
public:
    static const PersistentClass<CopyGeomToInstGStep, GeomStep> kClass;

    /// Null for an element that shows its symbol's solids.
    static const CopyGeomToInstGStep* getCopyStep(const Element& element);

    /// Older steps copy only what shows at fine detail.
    bool copiesAllDetailLevels() const { return m_allDetailLevels; }
    void setCopiesAllDetailLevels(bool all);

    GStepType getGStepType() const override { return GStepType::form; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;

private:
    bool m_allDetailLevels = true;
};

/// Whether the instance shows solids of its own, copied from its type or sketched in place, rather than its type's.
bool instanceHasOwnGeometry(const Element& element);

/// Call before adding a step that cuts the instance. The copy step goes again by itself with the last such step.
void addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(FamilyInstance& instance);

/// Whether the instance lacks a copy step that it needs, or has one that it does not.
bool isCopyStepOutOfDate(const FamilyInstance& instance);
/// Mends that: at once, or inside a pass after it.
void updateCopyStep(FamilyInstance& instance);

}  // namespace brelm
