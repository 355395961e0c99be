/*
 * Answers questions about a member's end from the logical join found there, and writes the end's
 * flags together with its miter step. Queries that must also answer for a free end go through
 * forEachMemberAtEnd, which turns join entries into instances and leaves the filtering to a
 * callback. Writing a beam end goes through setBeamExtensionStatus, which sets the flags first and
 * touches the list of geometry steps last. Nothing is cached here, so an answer holds only until
 * the join or the flags change.
 */
#include "framing/joins/JoinStatusUtil.h"

#include <algorithm>

#include "columns/ColumnExtension.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "framing/StructFramUserData.h"
#include "framing/miters/BeamMiterGStep.h"

namespace trabeon::JoinStatusUtil {

namespace {

/// Calls `visit` with each instance at the end and its share in the join. A free end stands for itself.
template <class Visit>
void forEachMemberAtEnd(const FamilyInstance& instance, int end, const Visit& visit) {
    const EndJoin& join = FamInstUtil::getLogicalEndJoins(instance, end);
    if (join.empty()) {
        visit(instance, EndInfo{instance.getId(), end});
    }
    for (const EndInfo& entry : join) {
        if (const auto* member = instance.getDocument().get<FamilyInstance>(entry.id)) {
            visit(*member, entry);
        }
    }
}

// The test is asked of the member's own end number, not of `end`: where end 1 of this beam meets
// end 0 of another, the other is asked about its end 0.
Set<EndInfo> getExtendedEndsAtJoin(const FamilyInstance& instance, int end, StructType memberType,
                                   bool (*isExtended)(const FamilyInstance&, int)) {
    Set<EndInfo> ends;
    if (instance.getCurveDriver()) {
        forEachMemberAtEnd(instance, end, [&](const FamilyInstance& member, const EndInfo& entry) {
            if (member.getStructType() == memberType && isExtended(member, entry.end)) {
                ends.insert(entry);
            }
        });
    }
    return ends;
}

/// Appends the other beams at the end that can support an extension, in the order of the join, with room made for all
/// of them at once.
void addOtherBeamsAtJoin(const FamilyInstance& instance, int end, Arr<ElementId>& ids) {
    // The ids already held are counted in because getAllBeamsAtJoin puts the instance in first.
    // With one id held and a join of three entries, room is made for four.
    ids.reserve(ids.size() + FamInstUtil::getLogicalEndJoins(instance, end).size());
    forEachMemberAtEnd(instance, end, [&](const FamilyInstance& member, const EndInfo& entry) {
        if (entry.id != instance.getId() && canBeamSupportExtension(&member)) {
            ids.push_back(entry.id);
        }
    });
}

}  // namespace

bool canBeamSupportExtension(const FamilyInstance* instance) {
    // Null is tested first, so the result of a document lookup can be passed in unchecked, as
    // findMiterPartner does.
    return instance && instance->getFamInstCurveDriver() && !instance->isInPlaceStructuralFraming() &&
           instance->getStructType() == StructType::Beam;
}

Arr<ElementId> getOtherBeamsAtJoin(const FamilyInstance& instance, int end) {
    Arr<ElementId> ids;
    addOtherBeamsAtJoin(instance, end, ids);
    return ids;
}

Arr<ElementId> getAllBeamsAtJoin(const FamilyInstance& instance, int end) {
    Arr<ElementId> ids;
    if (canBeamSupportExtension(&instance)) {
        // The same amount that addOtherBeamsAtJoin asks for once the instance is in, so the array
        // need not grow a second time.
        ids.reserve(1 + FamInstUtil::getLogicalEndJoins(instance, end).size());
        ids.push_back(instance.getId());
    }
    addOtherBeamsAtJoin(instance, end, ids);
    return ids;
}

Set<EndInfo> getExtendedBeamsAtJoin(const FamilyInstance& instance, int end) {
    // The miter step counts on the own end being in this set: findOtherMiterEnd takes a set of two
    // and removes its own end to get the other.
    return getExtendedEndsAtJoin(instance, end, StructType::Beam, isBeamExtendedAtEnd);
}

Set<EndInfo> getExtendedColumnsAtJoin(const FamilyInstance& instance, int end) {
    return getExtendedEndsAtJoin(instance, end, StructType::Column, isColumnExtendedAtEnd);
}

bool hasSlantedColumnAtJoin(const FamilyInstance& instance, int end) {
    if (!instance.getStructCurveDriverBase()) {
        dbgWarn("bad arguments");
        return false;
    }
    // Reads the join itself instead of going through forEachMemberAtEnd, so a column at a free end
    // does not count itself.
    return std::ranges::any_of(FamInstUtil::getLogicalEndJoins(instance, end), [&](const EndInfo& entry) {
        const auto* member = instance.getDocument().get<FamilyInstance>(entry.id);
        return member && member->isCurveDrivenColumn();
    });
}

// Gathers what is at the end in one pass and decides afterwards, because a later entry can still
// bring the beam or the side join that settles the answer. Without a curve driver the result is
// the default, which is unsupported.
ExtensionSupport isJoinSupportExtension(const FamilyInstance& instance, int end) {
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    if (!driver) {
        return {};
    }
    ExtensionSupport support{.wallAttached = driver->isAttachedToWall(end)};
    bool hasBeam = false;
    bool hasSideJoin = false;
    forEachMemberAtEnd(instance, end, [&](const FamilyInstance& member, const EndInfo& entry) {
        const bool isBeam = canBeamSupportExtension(&member);
        hasSideJoin = hasSideJoin || entry.isAtSide();
        hasBeam = hasBeam || isBeam;
        // Set whether or not the join turns out to support extension, so callers can read it apart
        // from the answer. A vertical concrete column does not set it.
        if ((isBeam || member.isCurveDrivenColumnSlanted()) &&
            member.structMaterial() == StructuralMaterialType::Concrete) {
            support.hasConcrete = true;
        }
    });
    // Two beams that meet end to end with no wall give a beam and no side join, so only the driver
    // can still refuse. If one entry lies at a side, the same join is supported only when this end
    // is attached to a wall.
    support.supported = hasBeam && !driver->blocksEndExtension(end) && (support.wallAttached || !hasSideJoin);
    return support;
}

bool isOnlyOneBeamAtEnd(const FamilyInstance& instance, int end) {
    // Without the driver test, an instance that has no curve and no join entries would pass for a
    // free end.
    return instance.getCurveDriver() && FamInstUtil::getLogicalEndJoins(instance, end).empty();
}

// The crop region is tested first and can settle the answer alone; only an end inside it has its
// members looked at. Bad arguments count as not hidden.
bool isJoinHiddenInSpecificView(const FamilyInstance& instance, int end, const DBView& view) {
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    if (!driver || !isEndIndex(end)) {
        dbgWarn("bad arguments");
        return false;
    }
    if (!view.isInCropRegion(driver->getControlPnt(end))) {
        return true;
    }
    bool isDrawn = false;
    forEachMemberAtEnd(instance, end, [&](const FamilyInstance& member, const EndInfo& entry) {
        // Only the structural type is asked of a beam here, so one modelled in place counts too,
        // though canBeamSupportExtension turns it down. Once one member is found drawn, the others
        // are not checked for visibility.
        const bool counts = member.getStructType() == StructType::Beam || member.isCurveDrivenColumnSlanted();
        isDrawn = isDrawn || (counts && view.isElementVisible(entry.id));
    });
    return !isDrawn;
}

BeamEndStatus getBeamExtensionStatus(const FamilyInstance& instance, int end) {
    // The values are matched to the fields of BeamEndStatus by position. All four are bools, so a
    // change in the order of the fields would swap flags without an error from the compiler.
    return {isBeamExtendedAtEnd(instance, end), isBeamSymbolicExtendedAtEnd(instance, end),
            isBeamMiterAtEnd(instance, end), isBeamMiterLockedAtEnd(instance, end)};
}

void setBeamExtensionStatus(FamilyInstance& instance, int end, const BeamEndStatus& status, StepChange when,
                            const std::optional<EndInfo>& otherMiterEnd) {
    // In this order, since a miter needs an extended end and a lock needs a miter.
    setBeamExtendAtEnd(instance, end, status.extended);
    setBeamSymbolicExtendedAtEnd(instance, end, status.symbolicExtended);
    setBeamMiterAtEnd(instance, end, status.miter);
    setBeamMiterLockedAtEnd(instance, end, status.miterLocked);
    // The step goes by `otherMiterEnd` alone, whatever `status.miter` says.
    if (otherMiterEnd) {
        BeamMiterGStep::addBeamMiterGStep(instance, end, *otherMiterEnd, when);
    } else {
        BeamMiterGStep::removeBeamMiterGStep(instance, end, when);
    }
}

void setColumnExtensionStatus(FamilyInstance& instance, int end, bool extended) {
    setColumnExtendAtEnd(instance, end, extended);
}

void setDefaultExtensionStatus(FamilyInstance& instance, int end, StepChange when) {
    if (instance.getStructType() == StructType::Beam) {
        // The empty status clears all four flags, and with no other end given the miter step goes
        // too. `when` matters only here, as a column's status has no step.
        setBeamExtensionStatus(instance, end, {}, when);
    } else if (instance.getStructType() == StructType::Column) {
        setColumnExtensionStatus(instance, end, false);
    } else {
        dbgWarn("Calling setDefaultExtensionStatus on an unexpected element type");
    }
}

void touchOtherBeamsInJoin(ADocument& doc, const EndInfo& endInfo, const IdSet& excluded) {
    const auto* instance = doc.get<FamilyInstance>(endInfo.id);
    if (!instance) {
        return;
    }
    // Exclusion is by id, so an excluded member is skipped whichever of its ends is in the join. A
    // free end has no entries and touches nothing.
    for (const EndInfo& entry : FamInstUtil::getLogicalEndJoins(*instance, endInfo.end)) {
        if (!excluded.contains(entry.id)) {
            // The parameter follows the member's own end in the join: end 0 touches its start
            // reference, the other end its end reference.
            doc.markAtomTouched(
                Atom::parameter(entry.id, entry.end == 0 ? ParamId::startReference : ParamId::endReference));
        }
    }
}

}  // namespace trabeon::JoinStatusUtil
