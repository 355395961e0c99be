/*
 * Carries out a request to extend or retract one beam end and brings the rest of the join into
 * line. adjustExtensionAtJoin stops requests that change nothing or cannot be met, then hands over
 * to extendIntoJoin or retractFromJoin with the set of extended ends read beforehand. Statuses are
 * changed at once, not deferred. The geometry steps of a slanted column are updated last, when the
 * statuses are settled.
 */
#include "framing/joins/ExtensionAtJoin.h"

#include <algorithm>

#include "database/ADocument.h"
#include "families/columns/SlantedColumnUtil.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/joins/JoinStatusUtil.h"
#include "framing/miters/MiterGeometry.h"

namespace trabeon {

namespace {

/// An end cannot both run across a beam and be cut back from one of its faces.
void dropEndReferenceToJoinedBeam(FamilyInstance& beam, int end) {
    const FamInstCurveDriver* driver = beam.getFamInstCurveDriver();
    if (!driver) {
        dbgWarn("No curve driver.");
        return;
    }
    const ElementId referencedId = driver->getEndRef(end) ? driver->getEndRef(end)->getElementId() : kInvalidId;
    // A reference to anything but another beam of this join stays; one that is removed is reported
    // through postEndReferenceError.
    if (std::ranges::count(JoinStatusUtil::getOtherBeamsAtJoin(beam, end), referencedId) > 0) {
        beam.getFamInstCurveDriverForWrite()->removeEndRef(end);
        postEndReferenceError(beam, referencedId);
    }
}

void extendBeside(FamilyInstance& beam, int end, const EndInfo& otherEnd) {
    auto& other = beam.getDocument().require<FamilyInstance>(otherEnd.id);
    // A slanted column at the join rules out the miter even where the two beams would allow it.
    if (canMiterBeams(beam, other) && !JoinStatusUtil::hasSlantedColumnAtJoin(beam, end)) {
        dropEndReferenceToJoinedBeam(beam, end);
        // Each end is given the other as its partner, so both sides of the miter agree.
        JoinStatusUtil::setBeamExtensionStatus(beam, end, kMiteredEnd, StepChange::atOnce, otherEnd);
        JoinStatusUtil::setBeamExtensionStatus(other, otherEnd.end, kMiteredEnd, StepChange::atOnce,
                                               EndInfo{beam.getId(), end});
    } else {
        // The miter flag is set although no step cuts the end.
        JoinStatusUtil::setBeamExtensionStatus(beam, end, kMiteredEnd, StepChange::atOnce);
        JoinStatusUtil::setDefaultExtensionStatus(other, otherEnd.end, StepChange::atOnce);
    }
}

void extendIntoJoin(FamilyInstance& beam, int end, const Set<EndInfo>& extended) {
    if (extended.empty()) {
        dropEndReferenceToJoinedBeam(beam, end);
        JoinStatusUtil::setBeamExtensionStatus(beam, end, kExtendedEnd, StepChange::atOnce);
    } else {
        extendBeside(beam, end, *extended.begin());
    }
    for (const EndInfo& column : JoinStatusUtil::getExtendedColumnsAtJoin(beam, end)) {
        JoinStatusUtil::setDefaultExtensionStatus(beam.getDocument().require<FamilyInstance>(column.id), column.end,
                                                  StepChange::atOnce);
    }
}

void retractFromJoin(FamilyInstance& beam, int end, Set<EndInfo> extended) {
    // With A and B extended, taking A back leaves B alone, so B goes to the plain extended status,
    // without a partner. With three or more extended ends the others are left as they are.
    if (extended.size() == 2) {
        extended.erase({beam.getId(), end});
        const EndInfo& otherEnd = *extended.begin();
        JoinStatusUtil::setBeamExtensionStatus(beam.getDocument().require<FamilyInstance>(otherEnd.id), otherEnd.end,
                                               kExtendedEnd, StepChange::atOnce);
    }
    JoinStatusUtil::setDefaultExtensionStatus(beam, end, StepChange::atOnce);
}

}  // namespace

void adjustExtensionAtJoin(FamilyInstance& beam, int end, bool extend) {
    if (!isEndIndex(end)) {
        dbgWarn("Bad arguments");
        return;
    }
    const ExtensionSupport support = JoinStatusUtil::isJoinSupportExtension(beam, end);
    // A request for the state that the end already has stops here, so further down an end to be
    // extended is not yet one of the extended ends.
    if (extend == isBeamExtendedAtEnd(beam, end) || !support || support.wallAttached) {
        return;
    }
    const Set<EndInfo> extended = JoinStatusUtil::getExtendedBeamsAtJoin(beam, end);
    if (!extend) {
        retractFromJoin(beam, end, extended);
    } else if (extended.size() < 2) {
        // At most one other end is extended here, which is why extendBeside can be given the first
        // entry of the set.
        extendIntoJoin(beam, end, extended);
    } else {
        return;
    }
    if (JoinStatusUtil::hasSlantedColumnAtJoin(beam, end)) {
        StructColumnJoinOrderUtils::updateGeomStepsForSlantedColumnJoin(beam.getDocument(),
                                                                        beam.getCurveDriver()->getControlJoinInfo(end));
    }
}

}  // namespace trabeon
