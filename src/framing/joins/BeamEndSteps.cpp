/*
 * Keeps the extension of beam ends up to date when their joins change. The first step judges its
 * end inside the pass, or, where miter steps may have to change, posts a callback that judges the
 * join's extended ends afterwards. The second step copies the extended flag to the symbolic one
 * unless the miter is locked. Both steps serve two kinds of call: given a list of parents they
 * only name what they depend on, and without one they do the work.
 */
#include "framing/joins/BeamEndSteps.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/ExtensionDecision.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/BeamMiterGStep.h"

namespace trabeon {

namespace {

/// Whether the end meets another beam as on its side, at the very point where that one ends.
bool isEndJoinLikeSideJoin(const FamilyInstance& beam, int end) {
    const CurveDriver& driver = *beam.getCurveDriver();
    return std::ranges::any_of(driver.getElemsAtControlJoin(end), [&](const EndInfo& entry) {
        const auto* other =
            entry.id != beam.getId() && entry.end >= 1 ? beam.getDocument().get<FamilyInstance>(entry.id) : nullptr;
        // The order counts: other may be null here and is dereferenced only once the first test
        // has passed.
        return JoinStatusUtil::canBeamSupportExtension(other) &&
               FamInstUtil::isSideJoinReallyEndJoin(*other, driver.getControlPnt(end));
    });
}

/// Judges all the extended ends of a join once the pass is over, when their miter steps can change at once.
class EndJoinLikeSideJoinDetectedCallback : public AfterExecutionCallback {
public:
    // Holds the end by id, since the beam may be gone by the time the callback runs; the call
    // looks it up again.
    explicit EndJoinLikeSideJoinDetectedCallback(const EndInfo& end) : m_end(end) {}

    Err operator()(ADocument& doc) override {
        const auto* beam = doc.get<FamilyInstance>(m_end.id);
        if (!beam) {
            dbgWarn("invalid family instance");
            return Err::Failed;
        }
        const Set<EndInfo> extended = JoinStatusUtil::getExtendedBeamsAtJoin(*beam, m_end.end);
        // A partner that is no longer extended at this join is not visited by the loop below, so
        // its step is taken off here.
        if (const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(*beam, m_end.end)) {
            const EndInfo partner = step->getOtherInfoAtMiter();
            if (auto* other = doc.get<FamilyInstance>(partner.id); other && !extended.contains(partner)) {
                BeamMiterGStep::removeBeamMiterGStep(*other, partner.end, StepChange::atOnce);
            }
        }
        for (const EndInfo& entry : extended) {
            auto* member = doc.get<FamilyInstance>(entry.id);
            if (member && failed(adjustBeamExtensionStatus(*member, entry.end, DecisionTime::afterPass))) {
                return Err::Failed;
            }
        }
        return Err::Ok;
    }

private:
    EndInfo m_end;
};

}  // namespace

bool BeamExtensionAdjustRegenStep::isAboutToDoNothing(const ADocument& doc) const {
    const auto* beam = doc.get<FamilyInstance>(getElementId());
    if (!beam) {
        dbgWarn("invalid family instance");
        return true;
    }
    // The same test guards adjustBeamExtensionStatus, which answers Err::BadArguments for such an
    // end, so the two have to change together. Concrete ends go on even when retracted, because
    // the decision may extend them.
    return !isBeamExtendedAtEnd(*beam, getAtom().getOtherData()) &&
           beam->structMaterial() != StructuralMaterialType::Concrete;
}

Err BeamExtensionAdjustRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        const auto* beam = doc.get<FamilyInstance>(getElementId());
        if (!beam) {
            return Err::Failed;
        }
        const int end = getAtom().getOtherData();
        // The parents are the end's own join and the definition of each beam in it, so a change to
        // one of them concerns this step.
        parents->emplace_back(AtomKind::endJoin, getElementId(), end);
        for (const ElementId id : JoinStatusUtil::getAllBeamsAtJoin(*beam, end)) {
            parents->emplace_back(AtomKind::definition, id);
        }
        return Err::Ok;
    }
    auto* found = doc.get<FamilyInstance>(getElementId());
    if (!found) {
        return Err::Failed;
    }
    FamilyInstance& beam = *found;
    const int end = getAtom().getOtherData();
    if (!BeamMiterGStep::getBeamMiterGStep(beam, end) && !isEndJoinLikeSideJoin(beam, end)) {
        return adjustBeamExtensionStatus(beam, end, DecisionTime::inPass);
    }
    doc.postAfterExecutionCallback(std::make_unique<EndJoinLikeSideJoinDetectedCallback>(EndInfo{beam.getId(), end}));
    return Err::Ok;
}

Err BeamMiterLockRegenStep::executeOrGetParents(ADocument& doc, Arr<Atom>* parents) {
    if (parents) {
        if (!doc.get<FamilyInstance>(getElementId())) {
            return Err::Failed;
        }
        // Naming endExtensionStep puts this step after the one that judges the extension, so the
        // flag copied below is read once that has run.
        for (const AtomKind kind : {AtomKind::endMiterLocked, AtomKind::endExtended, AtomKind::endExtensionStep}) {
            parents->emplace_back(kind, getElementId(), getAtom().getOtherData());
        }
        return Err::Ok;
    }
    auto* found = doc.get<FamilyInstance>(getElementId());
    if (!found) {
        return Err::Failed;
    }
    FamilyInstance& beam = *found;
    const int end = getAtom().getOtherData();
    // A locked miter keeps the symbolic flag it had, whatever the extension does.
    if (!isBeamMiterLockedAtEnd(beam, end)) {
        setBeamSymbolicExtendedAtEnd(beam, end, isBeamExtendedAtEnd(beam, end));
    }
    return Err::Ok;
}

}  // namespace trabeon
