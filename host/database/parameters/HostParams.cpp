// The definitions of the built-in parameters that no module defines.

#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "foundation/Resources.h"

namespace brelm {

namespace {
namespace hostParams {

using namespace ParamId;
using Choices = Arr<ParamDefComboStatic::Choice>;

// Combo definitions keep only the resource name and look the text up each time a choice is shown.
// The names in the tables below are plain strings, so a misspelled one still compiles. A new
// choice needs its text here unless the name is registered elsewhere.
const ResourceTable kChoiceTexts{
    {"IDS_NONE", "None"},
    {"IDS_DEFAULT", "Default"},
    {"IDS_OTHER", "Other"},
    {"IDS_TOP", "Top"},
    {"IDS_CENTER", "Center"},
    {"IDS_BOTTOM", "Bottom"},
    {"IDS_LEFT", "Left"},
    {"IDS_RIGHT", "Right"},
    {"IDS_ORIGIN", "Origin"},
    {"IDS_PROJECT", "Project"},
    {"IDS_SHARED", "Shared"},
    {"IDS_UNIFORM", "Uniform"},
    {"IDS_INDEPENDENT", "Independent"},
    {"IDS_COLUMN_VERTICAL", "Vertical"},
    {"IDS_COLUMN_SLANTED_BY_ANGLE", "Slanted, by angle"},
    {"IDS_COLUMN_SLANTED_BY_ENDS", "Slanted, by end points"},
    {"IDS_ANALYTICAL_AUTODETECT", "Auto-detect"},
    {"IDS_ANALYTICAL_PROJECTION", "Projection"},
    {"String_Structural_StructuralReleaseFixed", "Fixed"},
    {"String_Structural_StructuralReleasePinned", "Pinned"},
    {"String_Structural_StructuralReleaseBendingmoment", "Bending Moment"},
    {"String_Structural_StructuralReleaseUserDefined", "User Defined"},
};

// Adds one definition of the same kind for each id. The arguments are passed on as constants, so
// every definition gets its own copy and none can be moved from while later ids still need it. A
// list of choices has to be passed as a named Choices object, because a bare braced list cannot be
// deduced for the parameter pack.
template <class Def, class... Args>
void addEach(ParamTable& table, std::initializer_list<ElementId> ids, const Args&... args) {
    for (const ElementId id : ids)
        table.add<Def>(id, args...);
}

// Separate from addEach because that returns nothing, which leaves no definition to call
// setReadOnly on.
void addReadOnlyLengths(ParamTable& table, std::initializer_list<ElementId> ids) {
    for (const ElementId id : ids)
        table.add<ParamDefValue>(id, SpecTypeId::Length).setReadOnly();
}

// Each of these blocks is a function that fills the table it is handed. Definitions with the same
// kind and arguments are grouped in one call, so an id that needs a different range or flag has to
// move to a call of its own.
const ParamTableInit kGeneral{[](ParamTable& table) {
    addEach<ParamDefString>(table, {mark, datumName, viewerName, textFont});
    // The resource name makes the invalid id a valid choice, listed first as "None". Without it, a
    // user could not clear the material.
    table.add<ParamDefElement>(structuralMaterial, CategoryId::materials, "IDS_NONE");
    // Read-only is only a flag on the definition: whyRefused and scanString do not look at it, so
    // code that edits values has to ask isReadOnly itself.
    table.add<ParamDefReference>(phaseCreated).setReadOnly();
    table.add<ParamDefReference>(phaseDemolished).setReadOnly();
    table.add<ParamDefReference>(viewPhase);
    table.add<ParamDefValue>(volume, SpecTypeId::Volume).setReadOnly();
    table.add<ParamDefString>(hostName).setReadOnly();
    // Unrestricted, so zero and negative elevations are accepted.
    table.add<ParamDefValue>(levelElevation, SpecTypeId::Length);
    // The number is the value and the text only its label. Renumbering the choices would change
    // what existing values mean: a 1 reads as "Shared" whatever the order of the list.
    table.addCombo(levelElevationBase, {{0, "IDS_PROJECT"}, {1, "IDS_SHARED"}});
    table.add<ParamDefValue>(textSize, SpecTypeId::SheetLength, AllowedValues::Positive);
    addEach<ParamDefYesNo>(table, {textBold, textItalic, textUnderline, tagHasLeader, familyShownInColumnSchedule,
                                   familyCutsWithVoids, copySplitColumnsByLevels});
    // Without bounds these take the whole int range, and they read as bare numbers, not as named
    // choices.
    addEach<ParamDefInt>(table, {tagOrientation, tagLeaderType, viewDetailLevel, framingFamilyDisplayOption,
                                 columnFamilyDisplayOption, pointShowPlanes});
}};

const ParamTableInit kMembers{[](ParamTable& table) {
    addReadOnlyLengths(table, {instanceLength, cutLength, workPlaneElevation, foundationWidth, foundationLength,
                               elevationAtTop, elevationAtBottom, sharedElevationAtTop, sharedElevationAtBottom});
    // Offsets and extensions may be negative, so no AllowedValues argument is given.
    addEach<ParamDefValue>(table,
                           {startLevelOffset, endLevelOffset, baseOffset, topOffset, baseCutExtension, topCutExtension,
                            copingDistance, startAttachmentDistance, endAttachmentDistance, beamSystemElevation},
                           SpecTypeId::Length);
    table.add<ParamDefValue>(crossSectionRotation, SpecTypeId::Angle);
    addEach<ParamDefValue>(table, {startAttachmentRatio, endAttachmentRatio}, SpecTypeId::Number);
    // The trailing 0 and 1 become the inclusive bounds of each definition: 2 is refused with
    // "Enter a whole number from 0 to 1."
    addEach<ParamDefInt>(table, {startAttachmentMeasuringEnd, endAttachmentMeasuringEnd}, 0, 1);
    // No resource for an empty choice is passed, so the invalid id is not on offer for these
    // levels. An element that already holds it may still keep it.
    addEach<ParamDefLevel>(table, {referenceLevel, baseLevel, topLevel});
    addEach<ParamDefYesNo>(
        table, {startExtendedAtWall, endExtendedAtWall, movesWithGrids, baseMovesWithGrids, topMovesWithGrids});
    table.addCombo(columnStyle,
                   {{0, "IDS_COLUMN_VERTICAL"}, {1, "IDS_COLUMN_SLANTED_BY_ANGLE"}, {2, "IDS_COLUMN_SLANTED_BY_ENDS"}});
}};

const ParamTableInit kGeometricPosition{[](ParamTable& table) {
    addEach<ParamDefValue>(table,
                           {startExtension, endExtension, startJoinCutback, endJoinCutback, yOffset, zOffset,
                            startYOffset, startZOffset, endYOffset, endZOffset, beamZOffset},
                           SpecTypeId::Length);
    table.addCombo(yzJustification, {{0, "IDS_UNIFORM"}, {1, "IDS_INDEPENDENT"}});
    // The numbers run across the section, with the origin as 2 between center and right. All three
    // parameters share them, so a value means the same in each.
    addEach<ParamDefComboStatic>(table, {yJustification, startYJustification, endYJustification},
                                 Choices{{0, "IDS_LEFT"}, {1, "IDS_CENTER"}, {2, "IDS_ORIGIN"}, {3, "IDS_RIGHT"}});
    // Same numbering scheme as above, but 0 and 3 are now top and bottom.
    addEach<ParamDefComboStatic>(table, {zJustification, startZJustification, endZJustification},
                                 Choices{{0, "IDS_TOP"}, {1, "IDS_CENTER"}, {2, "IDS_ORIGIN"}, {3, "IDS_BOTTOM"}});
    // This list is numbered differently from zJustification: bottom is 2 here and 3 there, where 2
    // is the origin. A value has to be translated, not copied, between the two.
    table.addCombo(beamZJustification, {{0, "IDS_TOP"}, {1, "IDS_CENTER"}, {2, "IDS_BOTTOM"}, {3, "IDS_OTHER"}});
}};

const ParamTableInit kWallsAndFloors{[](ParamTable& table) {
    addEach<ParamDefYesNo>(table, {wallIsStructural, floorIsStructural});
    table.add<ParamDefInt>(wallStructuralUsage);
    // Both extra arguments go to every id, so a height or thickness of 0 is refused as well as a
    // negative one.
    addEach<ParamDefValue>(table, {wallHeight, thickness}, SpecTypeId::Length, AllowedValues::Positive);
    addEach<ParamDefValue>(table, {floorOffset, floorEdgeOffset}, SpecTypeId::Length);
    table.add<ParamDefValue>(floorSpanDirection, SpecTypeId::Angle);
}};

const ParamTableInit kAnalyticalModel{[](ParamTable& table) {
    addEach<ParamDefYesNo>(table,
                           {enableAnalyticalModel, columnRigidLinks, useHardPoints, tessellateCurve, loadIsReaction});
    table.add<ParamDefValue>(tessellationTolerance, SpecTypeId::Length, AllowedValues::Positive);
    table.add<ParamDefInt>(analyticalMark);
    addEach<ParamDefComboStatic>(table,
                                 {beamStartAlignmentMethod, beamEndAlignmentMethod, columnTopAlignmentMethod,
                                  columnBaseAlignmentMethod, floorAlignmentMethod, floorEdgeAlignmentMethod,
                                  wallHorizontalAlignmentMethod, wallTopAlignmentMethod, wallBottomAlignmentMethod},
                                 Choices{{0, "IDS_ANALYTICAL_AUTODETECT"}, {1, "IDS_ANALYTICAL_PROJECTION"}});
    // References rather than element combos: they have no list of choices, accept any id and
    // cannot be typed in. An id without an element in the document reads as empty text.
    addEach<ParamDefReference>(
        table,
        {beamVerticalProjection, beamStartZProjection, beamEndZProjection, columnTopProjection, columnBottomProjection,
         floorProjection, floorAlignmentProjection, wallTopProjection, wallBottomProjection,
         wallHorizontalAlignmentProjection, wallTopAlignmentProjection, wallBottomAlignmentProjection});
}};

const ParamTableInit kEndReleases{[](ParamTable& table) {
    addEach<ParamDefComboStatic>(table, {startReleaseType, endReleaseType, topReleaseType, baseReleaseType},
                                 Choices{{0, "String_Structural_StructuralReleaseFixed"},
                                         {1, "String_Structural_StructuralReleasePinned"},
                                         {2, "String_Structural_StructuralReleaseBendingmoment"},
                                         {3, "String_Structural_StructuralReleaseUserDefined"}});
    // One yes/no flag per component and end. The definitions do not tie the flags to the release
    // types above, so choosing "Pinned" changes no flag by itself.
    addEach<ParamDefYesNo>(
        table, {startReleaseFx, startReleaseFy, startReleaseFz, startReleaseMx, startReleaseMy, startReleaseMz,
                endReleaseFx,   endReleaseFy,   endReleaseFz,   endReleaseMx,   endReleaseMy,   endReleaseMz,
                topReleaseFx,   topReleaseFy,   topReleaseFz,   topReleaseMx,   topReleaseMy,   topReleaseMz,
                baseReleaseFx,  baseReleaseFy,  baseReleaseFz,  baseReleaseMx,  baseReleaseMy,  baseReleaseMz});
}};

}  // namespace hostParams
}  // namespace

}  // namespace brelm
