/*
 * Each callback runs once the regeneration pass is over. MiterCallback's call operator looks its
 * beam up afresh by id and hands it, with the stored end and other end, to the derived run, which
 * can therefore change steps at once.
 */
#include "framing/miters/MiterCallbacks.h"

#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/joins/BeamPrecedence.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/BeamMiterGStep.h"

namespace trabeon {

Err MiterCallback::operator()(ADocument& doc) {
    auto* beam = doc.get<FamilyInstance>(m_end.id);
    if (!beam) {
        dbgWarn("invalid family instance");
        return Err::Failed;
    }
    run(*beam, m_end.end, m_other);
    return Err::Ok;
}

void AddBeamMiterGStepCallback::run(FamilyInstance& beam, int end, const EndInfo& other) const {
    BeamMiterGStep::addBeamMiterGStep(beam, end, other, StepChange::atOnce);
}

// Does nothing when the end has no step by the time this runs.
void RemoveMiterGStepCallback::run(FamilyInstance& beam, int end, const EndInfo&) const {
    if (const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(beam, end)) {
        suspendGStepAtomVerification(*step);
    }
}

void MiterErrorCallback::run(FamilyInstance& beam, int end, const EndInfo& other) const {
    // An end that was moved into another join may have a new miter by now, which the failure is not about.
    const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(beam, end);
    // A missing step does not return here: the choice below still runs, so the beam without
    // precedence is retracted even if it has no step.
    if (step && step->getOtherInfoAtMiter() != other) {
        return;
    }
    if (getP1Beam(beam.getDocument(), {{beam.getId(), end}, other}) == beam.getId()) {
        BeamMiterGStep::removeBeamMiterGStep(beam, end, StepChange::atOnce);
    } else {
        JoinStatusUtil::setDefaultExtensionStatus(beam, end, StepChange::atOnce);
    }
}

}  // namespace trabeon
