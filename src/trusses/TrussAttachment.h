// The attachment of a truss chord to a roof or floor: a geometry step of the truss that cuts the host's solid in the
// truss's plane, and keeps the host's outline between the truss's ends as the chord's curves.
#pragma once

#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/GeomStep.h"
#include "shared/Trabeon.h"
#include "trusses/TrussElement.h"

namespace trabeon {

class TrussAttachToGStep : public GeomStep {
public:
    static const PersistentClass<TrussAttachToGStep, GeomStep> kClass;

    TrussAttachToGStep() = default;
    TrussAttachToGStep(ElementId attachToId, TrussAttachmentType kind) : m_attachToId(attachToId), m_attachType(kind) {}

    /// -1 once the host was deleted.
    ElementId getAttachToId() const { return m_attachToId; }
    void setAttachToId(ElementId id) { m_attachToId = id; }
    TrussAttachmentType getAttachType() const { return m_attachType; }
    /// The chord as the last regeneration found it, in the upright plane of the base line; empty after a failure.
    const OwnerArr<GCurve>& getCurves() const { return m_curves; }

    /// 0, or 1 or 11 when the host cannot be followed.
    Err computeChordCurves(const TrussElement& truss);

    GStepType getGStepType() const override { return GStepType::curves; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
    void addDeletionParentsGStep(DeletionParents& parents) const override;
    bool updateForDeletionGStep(UpdateForDeletionArgs& args) override;

private:
    ElementId m_attachToId;
    TrussAttachmentType m_attachType = TrussAttachmentType::Top;
    OwnerArr<GCurve> m_curves;
};

/// Lets every member of the truss go of what it was joined to; the next pass joins each end again to what it meets.
class SilentUnjoinTrussMembersCB : public AfterExecutionCallback {
public:
    explicit SilentUnjoinTrussMembersCB(ElementId trussId) : m_trussId(trussId) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_trussId;
};

}  // namespace trabeon
