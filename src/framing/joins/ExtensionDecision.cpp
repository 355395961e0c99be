/*
 * Decides what becomes of one beam end: extended, mitered with another end, or back to its
 * default. adjustBeamExtensionStatus checks the end and runs an EndDecision, whose decide settles
 * concrete, walls and joins without support first and leaves the rest to decideAmongBeams, which
 * branches on how many distinct extended ends there are. The statuses set here are those of the
 * judged end; giveUpMiter may also take the step off its partner.
 */
#include "framing/joins/ExtensionDecision.h"

#include <algorithm>

#include "analytical/geometry/CurveComparison.h"
#include "database/ADocument.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/BeamPrecedence.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/BeamMiterGStep.h"
#include "framing/miters/MiterGeometry.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

const GCurve* getBeamDriveCurve(const ADocument& doc, ElementId id) {
    const auto* beam = doc.get<FamilyInstance>(id);
    if (beam && !beam->getFamInstCurveDriver()) {
        dbgWarn("The beam has no curve driver");
        return nullptr;
    }
    return beam ? beam->getCurveDriver()->getDriveCurve() : nullptr;
}

/// Where beams overlap at a join only the first may take part in the miter, or it would be cut against itself.
void dropOverlappingBeams(const ADocument& doc, Set<EndInfo>& ends) {
    for (auto kept = ends.begin(); kept != ends.end(); ++kept) {
        // Only entries after kept are erased, so kept stays valid. With A, B and C, where C lies
        // on A, the set becomes A and B.
        for (auto later = std::next(kept); later != ends.end();) {
            const bool overlaps = AnalyticalUtil::analyticalModelCurvesEqual(getBeamDriveCurve(doc, kept->id),
                                                                             getBeamDriveCurve(doc, later->id));
            later = overlaps ? ends.erase(later) : std::next(later);
        }
    }
}

Set<EndInfo> collectMiteredEnds(const ADocument& doc, Set<EndInfo> ends) {
    // Works on a copy, as the callers still need the full set.
    std::erase_if(ends, [&](const EndInfo& entry) {
        return !isBeamMiterAtEnd(doc.require<FamilyInstance>(entry.id), entry.end);
    });
    return ends;
}

/// The beams of all pairs that are mitered unasked; two, then, when there is just one pair.
IdSet collectMiterPairs(const ADocument& doc, const Set<EndInfo>& ends) {
    IdSet ids;
    for (auto first = ends.begin(); first != ends.end(); ++first) {
        const auto& a = doc.require<FamilyInstance>(first->id);
        for (auto second = std::next(first); second != ends.end(); ++second) {
            const auto& b = doc.require<FamilyInstance>(second->id);
            if (a.getTypeId() == b.getTypeId() && !inCommonPlaneNoOffset(a, b) && inCommonVerticalPlane(a, b)) {
                // A pairing with both B and C gives three ids, and two separate pairs give four,
                // so neither is taken for a single pair.
                ids.insert({a.getId(), b.getId()});
            }
        }
    }
    return ids;
}

/// A top chord and a bottom chord of one truss, say.
bool areUnlikeMembersOfOneTruss(const ADocument& doc, const IdSet& pair) {
    std::array<ElementId, 2> trussIds;
    std::array<ElementTypeKey, 2> kinds{};
    return TrussElement::isTrussMember(doc.require(*pair.begin()), &trussIds[0], nullptr, &kinds[0]) &&
           TrussElement::isTrussMember(doc.require(*pair.rbegin()), &trussIds[1], nullptr, &kinds[1]) &&
           trussIds[0] == trussIds[1] && kinds[0] != kinds[1];
}

class EndDecision {
public:
    // Inside a pass, changes to the miter steps are deferred; after it they are made at once.
    EndDecision(FamilyInstance& beam, int end, DecisionTime time)
        : m_doc(beam.getDocument()),
          m_beam(beam),
          m_own{beam.getId(), end},
          m_time(time),
          m_when(time == DecisionTime::inPass ? StepChange::deferred : StepChange::atOnce) {}

    Err decide() {
        const ExtensionSupport support = JoinStatusUtil::isJoinSupportExtension(m_beam, m_own.end);
        // Concrete is settled before support is asked for, so a concrete beam is extended at a
        // join with concrete even where a wall is attached or the join supports no extension.
        if (support.hasConcrete && m_beam.structMaterial() == StructuralMaterialType::Concrete) {
            setStatus(kExtendedEnd);
        } else if (support && support.wallAttached) {
            // At a wall both flags are written back as they are, and no partner is named.
            setStatus({isBeamExtendedAtEnd(m_beam, m_own.end), isBeamSymbolicExtendedAtEnd(m_beam, m_own.end)});
        } else if (!support || support.hasConcrete) {
            // Reached also by a beam of another material at a join with concrete, such as steel
            // beside concrete, when no wall is attached.
            retract();
        } else {
            return decideAmongBeams();
        }
        return Err::Ok;
    }

private:
    Err decideAmongBeams() {
        m_extended = JoinStatusUtil::getExtendedBeamsAtJoin(m_beam, m_own.end);
        dropOverlappingBeams(m_doc, m_extended);
        if (m_extended.empty()) {
            dbgWarn("if the extended beam number <= 1, the step should not be executed");
            return Err::Failed;
        }
        if (m_extended.size() == 1) {
            giveUpMiter();
        } else if (m_extended.size() == 2) {
            decideBetweenTwo();
        } else {
            decideAmongMany();
        }
        return Err::Ok;
    }

    /// The flags stay, so the miter comes back when the two meet again.
    void giveUpMiter() {
        const BeamMiterGStep* step = BeamMiterGStep::getBeamMiterGStep(m_beam, m_own.end);
        // The partner is changed only after the pass; inside it, just this end's own step can go.
        if (step && m_time == DecisionTime::afterPass) {
            const EndInfo partner = step->getOtherInfoAtMiter();
            if (auto* other = m_doc.get<FamilyInstance>(partner.id)) {
                JoinStatusUtil::touchOtherBeamsInJoin(m_doc, partner, {m_own.id});
                BeamMiterGStep::removeBeamMiterGStep(*other, partner.end, m_when);
            }
        }
        // The one end left can belong to another beam that this one lies on; then this end's step
        // is not touched.
        if (m_extended.begin()->id == m_own.id) {
            BeamMiterGStep::removeBeamMiterGStep(m_beam, m_own.end, m_when);
        }
    }

    void decideBetweenTwo() {
        // Ends already flagged as mitered need just the step, while a pair found by its geometry
        // is also given the mitered status. Failing both, the P1 beam alone stays extended.
        if (const Set<EndInfo> mitered = collectMiteredEnds(m_doc, m_extended); mitered.size() == 2) {
            addStepAgainst(firstOtherEnd(mitered));
        } else if (const IdSet pair = collectMiterPairs(m_doc, m_extended);
                   pair.size() == 2 && !areUnlikeMembersOfOneTruss(m_doc, pair)) {
            miterWith(firstOtherEnd(pair));
        } else {
            extendIfP1Beam();
        }
    }

    void decideAmongMany() {
        const Set<EndInfo> mitered = collectMiteredEnds(m_doc, m_extended);
        if (mitered.size() == 2) {
            // Of three extended ends with two mitered, the third gives way.
            return mitered.contains(m_own) ? addStepAgainst(firstOtherEnd(mitered)) : retract();
        }
        if (const IdSet pair = collectMiterPairs(m_doc, m_extended); pair.size() == 2) {
            if (areUnlikeMembersOfOneTruss(m_doc, pair)) {
                return extendIfP1Beam();
            }
            return pair.contains(m_own.id) ? miterWith(firstOtherEnd(pair)) : retract();
        }
        if (mitered.size() > 2) {
            // More than two mitered ends mean more than two extended ones, so asking for 2 keeps
            // within the limit of getP1Beams. The leaders are drawn from all the extended ends,
            // not from the mitered ones alone.
            const IdSet leading = getP1Beams(m_doc, m_extended, 2);
            return leading.contains(m_own.id) ? addStepAgainst(firstOtherEnd(leading)) : retract();
        }
        // Left here are joins with at most one mitered end and no single pair to miter.
        extendIfP1Beam();
    }

    EndInfo firstOtherEnd(Set<EndInfo> ends) const {
        ends.erase(m_own);
        return *ends.begin();
    }

    /// The extended end of the first of these beams that is not this one.
    EndInfo firstOtherEnd(IdSet ids) const {
        ids.erase(m_own.id);
        // Relies on EndInfo being ordered by id before end: if beam 7 has only end 1 in the set,
        // the search from {7, 0} lands on {7, 1}.
        return *m_extended.lower_bound({*ids.begin(), 0});
    }

    void extendIfP1Beam() { getP1Beam(m_doc, m_extended) == m_own.id ? setStatus(kExtendedEnd) : retract(); }
    void retract() { JoinStatusUtil::setDefaultExtensionStatus(m_beam, m_own.end, m_when); }
    void setStatus(const BeamEndStatus& status) {
        JoinStatusUtil::setBeamExtensionStatus(m_beam, m_own.end, status, m_when);
    }
    void miterWith(const EndInfo& other) {
        JoinStatusUtil::setBeamExtensionStatus(m_beam, m_own.end, kMiteredEnd, m_when, other);
    }
    void addStepAgainst(const EndInfo& other) { BeamMiterGStep::addBeamMiterGStep(m_beam, m_own.end, other, m_when); }

    ADocument& m_doc;
    FamilyInstance& m_beam;
    EndInfo m_own;
    DecisionTime m_time;
    StepChange m_when;
    /// The extended beam ends of the join, without those that lie on another.
    Set<EndInfo> m_extended;
};

}  // namespace

Err adjustBeamExtensionStatus(FamilyInstance& beam, int end, DecisionTime time) {
    // An end that is not extended has nothing to decide, except on a concrete beam, which decide
    // may extend.
    if (!isBeamExtendedAtEnd(beam, end) && beam.structMaterial() != StructuralMaterialType::Concrete) {
        dbgWarn("bad argument, the regen step should not be executed");
        return Err::BadArguments;
    }
    return EndDecision(beam, end, time).decide();
}

}  // namespace trabeon
