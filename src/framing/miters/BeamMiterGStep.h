// Cuts one end of a beam's solids along the plane that it shares with another beam. Each of the two carries a step.
//
// A miter that cannot be made fails nothing and tells nobody: after the pass one beam stays extended, uncut, and the
// other is retracted.
#pragma once

#include "database/regeneration/GeomStep.h"
#include "essentials/drivers/EndInfo.h"
#include "families/drivers/JoinSetback.h"
#include "framing/miters/StepChange.h"
#include "geometry/surfaces/Plane.h"
#include "shared/Trabeon.h"

namespace trabeon {

class BeamMiterGStep : public GeomStep, public EndFittingStep {
public:
    static const PersistentClass<BeamMiterGStep, GeomStep> kClass;

    // Null when the end has none.
    static const BeamMiterGStep* getBeamMiterGStep(const Element& element, int end);
    /// Pre-touches the element, if it has the step.
    static BeamMiterGStep* getBeamMiterGStepForWrite(Element& element, int end);

    /// Replaces a step against another end, and touches nothing when the end has this one already. A member that a
    /// fabrication model draws gets none.
    static Err addBeamMiterGStep(FamilyInstance& beam, int end, const EndInfo& other, StepChange when);
    static void removeBeamMiterGStep(Element& beam, int end, StepChange when);

    BeamMiterGStep() = default;
    BeamMiterGStep(int end, const EndInfo& other) : m_otherInfoAtMiter(other), m_end(end) {}

    int getEnd() const override { return m_end; }
    const EndInfo& getOtherInfoAtMiter() const { return m_otherInfoAtMiter; }
    // For flipping and splitting either beam. Both have the step run again.
    void setEnd(int end);
    void setOtherInfoAtMiter(const EndInfo& other);
    /// That of the last cut; null before the first.
    const Plane* getMiterPlane() const { return m_bMiterPlaneIsSet ? &m_miterPlane : nullptr; }

    GStepType getGStepType() const override { return GStepType::adjustment; }
    void getParents(Arr<Atom>& parents) const override;
    void getOrderOnlyParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
    /// Trims the group's curves to the plane, and lengthens to it those that stop square at the beam's end.
    void adjustGRepCurves(GGroup& group) const override;
    void addDeletionParentsGStep(DeletionParents& parents) const override;
    void dump(ADumpContext& dc) const override;

private:
    /// Null when no other beam can be found.
    const FamilyInstance* findOtherBeam(const FamilyInstance& beam);
    Err cutEndAtMiter(FamilyInstance& beam, const FamilyInstance& other);

    Plane m_miterPlane;
    EndInfo m_otherInfoAtMiter;
    int m_end = -1;
    bool m_bMiterPlaneIsSet = false;
};

/// Announces that the step's atom may be touched, or vanish, before the next regeneration.
void suspendGStepAtomVerification(const GeomStep& step);

}  // namespace trabeon
