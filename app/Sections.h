// Commands on the structural sections of framing and column types and of the members placed from them. A section's
// sizes are feet and its angles radians.
//
//     project.set(type, ParamId::sectionShape, int(StructuralSectionShape::ISlopedFlange));
//     Owner<StructuralSection> section = sectionOf(project, beam);
#pragma once

#include "app/Project.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

/// Of a type or a member, as the host reads it; empty when it cannot be had. Throws ArgumentException for any other id.
Owner<StructuralSection> sectionOf(const Project& project, ElementId id);
/// Chooses the section's shape for the type's family and writes the section into the type. False when a value could
/// not be written; the shape is then chosen all the same. Throws ArgumentException for what is no family type.
bool setSection(Project& project, ElementId typeId, const StructuralSection& section);
/// Recognises the member's section and fills in the type's empty section parameters. False when nothing is recognised.
/// Throws ArgumentException for what is no placed member.
bool fillSectionParameters(Project& project, ElementId memberId);

/// What recognising a type's cross-section from its solids gives.
struct RecognisedSection {
    StructuralSectionErrorCode code = StructuralSectionErrorCode::Failure;
    Owner<StructuralSection> section;
    SectionTransformation placement;
};
/// Throws ArgumentException for what is no family type.
RecognisedSection recogniseSection(const Project& project, ElementId typeId);

/// Where the section lies in the member's family, offset in feet and turned in radians; nothing when it cannot be
/// had.
struct SectionPlacement {
    UV offset;
    bool mirrored = false;
    double rotation = 0;
};
std::optional<SectionPlacement> sectionPlacement(const Project& project, ElementId id);

/// The member as steel connections see it, and `Success`; for what is no placed member, or one whose section cannot
/// be had, the code that says so.
std::pair<StructuralSectionErrorCode, StructuralElementDefinitionData> definitionDataOf(const Project& project,
                                                                                        ElementId memberId);

}  // namespace trabeon
