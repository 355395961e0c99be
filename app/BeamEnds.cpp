/*
 * Changes how framing members end at their joins: members and end numbers are checked, then the
 * framing module or the join helpers do the work inside a `project.edit`. Extending and matching
 * regenerate the document first, because what they do depends on up-to-date joins. The last two
 * functions take no project and set state that is shared by the whole process.
 */
#include "app/BeamEnds.h"

#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/drivers/EndInfo.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "framing/StructuralFramingUtils.h"
#include "framing/joins/BeamFilterData.h"
#include "framing/joins/ExtensionAtJoin.h"
#include "framing/joins/FadedElementsController.h"
#include "framing/joins/JoinStatusUtil.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// What counts as a beam is whether the member can take an extension, not its structural type. The
// argument name is passed in so that the exception names the caller's own parameter.
const FamilyInstance& requireBeam(const Project& project, ElementId id, const char* argumentName) {
    const auto& beam = project.get<FamilyInstance>(id);
    if (!JoinStatusUtil::canBeamSupportExtension(&beam)) {
        throw ArgumentException(argumentName, "This is no beam.");
    }
    return beam;
}

}  // namespace

void setEndExtended(Project& project, ElementId memberId, int end, bool extended) {
    requireEndIndex(end);
    auto& member = project.document().require<FamilyInstance>(memberId);
    // Columns have ends to extend as well but would not pass for beams, so they skip that check
    // and take a separate route below.
    const bool isColumn = member.getStructType() == StructType::Column;
    if (!isColumn) {
        requireBeam(project, memberId, "memberId");
    }
    project.edit(extended ? "Extend end" : "Retract end", [&] {
        // Inside a larger edit the joins may not have followed the latest moves yet.
        project.document().regenerate();
        if (isColumn) {
            DLLAccess_Trabeon::getInstance().setExtendAtEnd(member, end, extended);
        } else {
            adjustExtensionAtJoin(member, end, extended);
        }
    });
}

void matchBeamEnds(Project& project, ElementId sourceId, ElementId targetId) {
    const FamilyInstance& source = requireBeam(project, sourceId, "sourceId");
    // Compared by type id, so two types with equal dimensions still count as different.
    if (requireBeam(project, targetId, "targetId").getTypeId() != source.getTypeId()) {
        throw ArgumentException("targetId", "The two beams must be of one type.");
    }
    project.edit("Match beam ends", [&] {
        project.document().regenerate();
        auto& target = project.document().require<FamilyInstance>(targetId);
        DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
        // Must come before the loop, which asks for the extensions as they stand after the copy.
        module.copyBeamExtensionStatus(source, target);
        for (const int end : {0, 1}) {
            // Changing the target can affect the other beams that are extended at the same join,
            // so they are gone through as well. The target's own end is added; a set keeps it from
            // being handled twice. If end 1 of a beam B meets end 0 of the target, the entries are
            // {B, 1} and {target, 0}.
            Set<EndInfo> ends = JoinStatusUtil::getExtendedBeamsAtJoin(target, end);
            ends.insert({targetId, end});
            for (const EndInfo& entry : ends) {
                // The end comes from the entry, not from the loop: a neighbour may meet the join
                // with its other end. Ends that are not extended are left alone.
                if (auto& beam = project.document().require<FamilyInstance>(entry.id);
                    module.isExtendedAtEnd(beam, entry.end, true)) {
                    module.adjustBeamExtensionStatus(beam, entry.end);
                }
            }
        }
    });
}

void setFramingKind(Project& project, ElementId memberId, StructType kind) {
    auto& member = project.document().require<FamilyInstance>(memberId);
    // Both the member and the wanted kind must fit: a curve-driven member asked to become a column
    // is refused too.
    if (!member.isCurveDrivenFramer() || (kind != StructType::Beam && kind != StructType::Brace)) {
        throw ArgumentException("kind", "Only beams and braces can be turned into each other.");
    }
    // The truss lays out its chords as beams and its webs as braces.
    if (TrussElement::isTrussMember(member)) {
        throw ArgumentException("memberId", "A member of a truss keeps the kind that the truss gives it.");
    }
    project.edit("Change kind of member", [&] { member.setStructType(kind); });
}

void setEndReference(Project& project, ElementId memberId, int end, const Pick& face) {
    // Looked up before the edit, so a lookup that throws starts no step.
    auto& member = project.document().require<FamilyInstance>(memberId);
    project.edit("Set end reference", [&] { StructuralFramingUtils::setEndReference(&member, end, face); });
}

void removeEndReference(Project& project, ElementId memberId, int end) {
    auto& member = project.document().require<FamilyInstance>(memberId);
    project.edit("Remove end reference", [&] { StructuralFramingUtils::removeEndReference(&member, end); });
}

std::optional<std::array<XYZ, 2>> miterLine(const Project& project, ElementId beamId, int end, ElementId otherId,
                                            int otherEnd) {
    requireEndIndex(end);
    requireEndIndex(otherEnd);
    std::array<XYZ, 2> line;
    // A bad end index or a member that is no beam throws, but a failure of the calculation itself
    // is an ordinary answer: the array is then dropped and nothing is returned.
    const Err err = DLLAccess_Trabeon::getInstance().getBeamMiterLine(
        requireBeam(project, beamId, "beamId"), end, requireBeam(project, otherId, "otherId"), otherEnd, line);
    return succeeded(err) ? std::optional(line) : std::nullopt;
}

void showBeamEndControls(StructuralMaterialType material, bool shown) {
    // The filter says what to hide, hence the negation: `shown` = true switches the filter for the
    // material off.
    BeamFilterData::getInstance().setBeamFilter(material, !shown);
}

void fadeAllBut(const IdSet& ids) {
    // Cleared first so that the new set replaces the former one instead of adding to it.
    FadedElementsController::clearNotFadedElems();
    for (const ElementId id : ids) {
        FadedElementsController::insertNotFadedElem(id);
    }
}

}  // namespace trabeon
