/*
 * Reads and writes the cross-sections of types and members through the host's section access and
 * `StructuralSectionUtils`. The two functions that change the document do so inside `edit`, while
 * the others read without a transaction.
 */
#include "app/Sections.h"

#include "database/modules/DLLAccess_Trabeon.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"

namespace trabeon {

Owner<StructuralSection> sectionOf(const Project& project, ElementId id) {
    return DLLAccess_Trabeon::getInstance().getStructuralSection(&project.document(), id);
}

// The answer comes out through `edit`, and false is no exception: the transaction still commits,
// with whatever was written.
bool setSection(Project& project, ElementId typeId, const StructuralSection& section) {
    return project.edit("Set structural section", [&] {
        return DLLAccess_Trabeon::getInstance().setStructuralSection(&project.document(), typeId, &section);
    });
}

bool fillSectionParameters(Project& project, ElementId memberId) {
    return project.edit("Fill structural section", [&] {
        auto* member = dynamic_cast<FamilyInstance*>(project.document().getElement(memberId));
        // Throwing inside the lambda leaves the transaction uncommitted.
        if (!member) {
            throw ArgumentException("memberId", "A section is filled in from a placed member.");
        }
        return StructuralSectionUtils::fillStructuralSectionDefinition(member);
    });
}

RecognisedSection recogniseSection(const Project& project, ElementId typeId) {
    RecognisedSection recognised;
    // `get` refuses an id that is no `FamilySymbol` before recognition starts. The section and
    // placement are filled in through pointers, so look at `code` before using them.
    recognised.code = StructuralSectionUtils::detectStructuralSection(&project.get<FamilySymbol>(typeId),
                                                                      &recognised.section, &recognised.placement);
    return recognised;
}

std::optional<SectionPlacement> sectionPlacement(const Project& project, ElementId id) {
    SectionPlacement placement;
    // The three values go into a local, which is dropped on failure, so a partly filled placement
    // never reaches the caller.
    if (!StructuralSectionUtils::getStructuralSectionTransform(&project.document(), id, &placement.offset,
                                                               &placement.mirrored, &placement.rotation)) {
        return std::nullopt;
    }
    return placement;
}

std::pair<StructuralSectionErrorCode, StructuralElementDefinitionData> definitionDataOf(const Project& project,
                                                                                        ElementId memberId) {
    StructuralElementDefinitionData data;
    // The call stands apart from the return so that `data` is filled before it is moved into the
    // pair.
    const StructuralSectionErrorCode code =
        StructuralSectionUtils::getStructuralElementDefinitionData(&project.document(), memberId, &data);
    return {code, std::move(data)};
}

}  // namespace trabeon
