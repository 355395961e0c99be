/*
 * Holds one constant table with a row for each built-in category and answers questions about a
 * category from its row. The public functions that take an id go through findCategoryRow, which
 * gives a neutral row for an id that the table lacks, so none of them has to handle a failed
 * search. Cut styles are not stored: getDefaultGStyle derives them from the row's style by adding
 * weight. Nothing here changes at run time or depends on a document.
 */
#include "database/categories/BuiltInCategories.h"

#include <algorithm>

#include "database/ids/CategoryId.h"

namespace brelm {

namespace {

// The values of a style are its line weight, its colour as 0xRRGGBB and its pattern, in that
// order. Those left out take the defaults of GStyle. Several rows share each of the commoner
// styles, so a change to one constant changes the starting look of all the categories that name
// it.
constexpr GStyle kFineLine{1};
constexpr GStyle kModelLine{2};
constexpr GStyle kStickLine{4};
constexpr GStyle kGirderLine{6};
// As heavy as kStickLine, so only the dashes set horizontal and kicker bracing apart from the
// other stick members.
constexpr GStyle kBracingLine{4, 0x000000, LinePattern::Dashed};
constexpr GStyle kHiddenLine{1, 0x000000, LinePattern::Dashed};
constexpr GStyle kDatumLine{1, 0x606060, LinePattern::DashDot};
constexpr GStyle kGuideLine{1, 0x2e7d32, LinePattern::Dashed};
constexpr GStyle kAnalyticalLine{3, 0xe07000};
constexpr GStyle kLoadLine{2, 0x8030a0};
constexpr GStyle kAlertLine{2, 0xd02020};
constexpr GStyle kControlLine{1, 0x1060d0};
constexpr GStyle kHighlightLine{4, 0x00a0e0};
// Equal in value to kAlertLine but kept apart, so that the colour of the X axis and that of
// failures can change independently.
constexpr GStyle kXAxisLine{2, 0xd02020};
constexpr GStyle kYAxisLine{2, 0x20a020};
constexpr GStyle kZAxisLine{2, 0x2040d0};

/// How much heavier a category's lines are where it is cut.
constexpr int kCutWeightIncrease = 2;

// Names for the flag in the table below, where a bare true or false would not show what it means.
constexpr bool kCuttable = true;
constexpr bool kNeverCut = false;

// An aggregate filled by position, so the order of the fields is the order of the values in every
// row of the table. Reordering them, or putting a new one in the middle, means changing the rows
// too.
struct CategoryRow {
    ElementId id;
    const char* name;
    GStyle style;
    // Comes before the parent, so a row that names a parent has to state this flag as well, even
    // when it is kNeverCut.
    bool cuttable = kNeverCut;
    // Stays invalid for a top-level category. The rows nest one level deep: no category that
    // serves as a parent has a parent of its own.
    ElementId parentId = kInvalidId;
};

namespace categoryRows {

using namespace CategoryId;

// The order matters to callers: getBuiltInCategoryIds returns it unchanged, and createCategories
// adds the styles of a new document in it. Each parent stands before its sub-categories. An id
// must appear once, because the search stops at the first match and a second row would be ignored,
// though its id would still be listed twice. The rows sit in a namespace of their own so that
// short names such as lines or views, brought in from CategoryId, do not spread to the rest of the
// code.
constexpr CategoryRow kAll[] = {
    {levels, "Levels", kDatumLine},
    {grids, "Grids", kDatumLine},
    {referencePlanes, "Reference Planes", kGuideLine},
    {referencePoints, "Reference Points", kGuideLine},
    {sketchPlanes, "Sketch Planes", kGuideLine},
    {walls, "Walls", kModelLine, kCuttable},
    {floors, "Floors", kModelLine, kCuttable},
    {roofs, "Roofs", kModelLine, kCuttable},
    {genericModels, "Generic Models", kModelLine, kCuttable},
    {freeForms, "Free Forms", kModelLine, kCuttable},
    {fixtures, "Fixtures", kModelLine},
    {columnOpenings, "Column Openings", kFineLine},
    {framingOpenings, "Framing Openings", kFineLine},
    {openings, "Openings", kFineLine},
    {links, "Links", kModelLine},
    {materials, "Materials", kFineLine},
    {profiles, "Profiles", kFineLine},
    {structuralFoundations, "Structural Foundations", kModelLine, kCuttable},
    {structuralFraming, "Structural Framing", kModelLine, kCuttable},
    {beamSystems, "Beam Systems", kHiddenLine},
    {structuralColumns, "Structural Columns", kModelLine, kCuttable},
    {trusses, "Trusses", kHiddenLine},
    {framingOther, "Other Framing", kStickLine, kCuttable, structuralFraming},
    {girders, "Girders", kGirderLine, kCuttable, structuralFraming},
    {joists, "Joists", kStickLine, kCuttable, structuralFraming},
    {purlins, "Purlins", kStickLine, kCuttable, structuralFraming},
    {horizontalBracing, "Horizontal Bracing", kBracingLine, kCuttable, structuralFraming},
    {verticalBracing, "Vertical Bracing", kStickLine, kCuttable, structuralFraming},
    {kickerBracing, "Kicker Bracing", kBracingLine, kCuttable, structuralFraming},
    {framingAutomaticUsage, "Automatic Framing", kStickLine, kCuttable, structuralFraming},
    {trussWebMembers, "Truss Web Members", kStickLine, kCuttable, structuralFraming},
    {trussChordMembers, "Truss Chord Members", kGirderLine, kCuttable, structuralFraming},
    {framingLocationLines, "Framing Location Lines", kGuideLine, kNeverCut, structuralFraming},
    {columnStickSymbols, "Column Stick Symbols", kGirderLine, kNeverCut, structuralColumns},
    {columnLocationLines, "Column Location Lines", kGuideLine, kNeverCut, structuralColumns},
    {trussStickSymbols, "Truss Stick Symbols", kGirderLine, kNeverCut, trusses},
    {trussTypes, "Truss Types", kFineLine},
    {trussWebCurves, "Truss Web Curves", kGuideLine, kNeverCut, trussTypes},
    {trussVerticalWebCurves, "Truss Vertical Web Curves", kGuideLine, kNeverCut, trussTypes},
    {trussTopChordCurves, "Truss Top Chord Curves", kGuideLine, kNeverCut, trussTypes},
    {trussBottomChordCurves, "Truss Bottom Chord Curves", kGuideLine, kNeverCut, trussTypes},
    {analyticalBeams, "Analytical Beams", kAnalyticalLine},
    {analyticalBraces, "Analytical Braces", kAnalyticalLine},
    {analyticalColumns, "Analytical Columns", kAnalyticalLine},
    {analyticalFloors, "Analytical Floors", kAnalyticalLine},
    {analyticalWalls, "Analytical Walls", kAnalyticalLine},
    {analyticalIsolatedFoundations, "Analytical Isolated Foundations", kAnalyticalLine},
    {analyticalWallFoundations, "Analytical Wall Foundations", kAnalyticalLine},
    {analyticalFoundationSlabs, "Analytical Foundation Slabs", kAnalyticalLine},
    {analyticalNodes, "Analytical Nodes", kAnalyticalLine},
    {analyticalNodePoints, "Analytical Node Points", kAnalyticalLine, kNeverCut, analyticalNodes},
    {analyticalNodeLines, "Analytical Node Lines", kAnalyticalLine, kNeverCut, analyticalNodes},
    {analyticalNodePlanes, "Analytical Node Planes", kAnalyticalLine, kNeverCut, analyticalNodes},
    {boundaryConditions, "Boundary Conditions", kAnalyticalLine},
    {pointLoads, "Point Loads", kLoadLine},
    {lineLoads, "Line Loads", kLoadLine},
    {areaLoads, "Area Loads", kLoadLine},
    {internalPointLoads, "Internal Point Loads", kLoadLine},
    {internalLineLoads, "Internal Line Loads", kLoadLine},
    {internalAreaLoads, "Internal Area Loads", kLoadLine},
    {structuralConnections, "Structural Connections", kModelLine, kCuttable},
    {modifierConnections, "Modifier Connections", kFineLine, kNeverCut, structuralConnections},
    {connectionHiddenLines, "Connection Hidden Lines", kHiddenLine, kCuttable, structuralConnections},
    {connectionSymbols, "Connection Symbols", kFineLine, kNeverCut, structuralConnections},
    {connectionReferences, "Connection References", kGuideLine, kNeverCut, structuralConnections},
    {failedConnections, "Failed Connections", kAlertLine, kNeverCut, structuralConnections},
    {connectionMarkers, "Connection Markers", kFineLine, kNeverCut, structuralConnections},
    {connectionFailureMarks, "Connection Failure Marks", kAlertLine, kNeverCut, structuralConnections},
    {steelProfiles, "Steel Profiles", kModelLine, kCuttable, structuralConnections},
    {steelPlates, "Steel Plates", kModelLine, kCuttable, structuralConnections},
    {steelAnchors, "Steel Anchors", kFineLine, kCuttable, structuralConnections},
    {steelBolts, "Steel Bolts", kFineLine, kCuttable, structuralConnections},
    {steelOtherParts, "Steel Other Parts", kFineLine, kCuttable, structuralConnections},
    {steelShearStuds, "Steel Shear Studs", kFineLine, kCuttable, structuralConnections},
    {steelHoles, "Steel Holes", kFineLine, kCuttable, structuralConnections},
    {steelJoiningParts, "Steel Joining Parts", kFineLine, kCuttable, structuralConnections},
    {steelModifiers, "Steel Modifiers", kGuideLine, kCuttable, structuralConnections},
    {connectionTags, "Connection Tags", kFineLine},
    {steelPlateTags, "Steel Plate Tags", kFineLine},
    {steelBoltTags, "Steel Bolt Tags", kFineLine},
    {steelAnchorTags, "Steel Anchor Tags", kFineLine},
    {steelShearStudTags, "Steel Shear Stud Tags", kFineLine},
    {steelJoiningPartTags, "Steel Joining Part Tags", kFineLine},
    {steelHoleTags, "Steel Hole Tags", kFineLine},
    {steelProfileTags, "Steel Profile Tags", kFineLine},
    {framingTags, "Framing Tags", kFineLine},
    {columnTags, "Column Tags", kFineLine},
    {foundationTags, "Foundation Tags", kFineLine},
    {floorTags, "Floor Tags", kFineLine},
    {wallTags, "Wall Tags", kFineLine},
    {trussTags, "Truss Tags", kFineLine},
    {beamSystemTags, "Beam System Tags", kFineLine},
    {spanDirectionSymbols, "Span Direction Symbols", kFineLine},
    {foundationSpanDirectionSymbols, "Foundation Span Direction Symbols", kFineLine},
    {braceSymbols, "Brace Symbols", kFineLine},
    {connectionEndSymbols, "Connection End Symbols", kFineLine},
    {dimensions, "Dimensions", kFineLine},
    {spotElevations, "Spot Elevations", kFineLine},
    {textNotes, "Text Notes", kFineLine},
    {genericAnnotations, "Generic Annotations", kFineLine},
    {scheduleText, "Schedule Text", kFineLine},
    {views, "Views", kFineLine},
    {viewers, "Viewers", kFineLine},
    {sheets, "Sheets", kFineLine},
    {viewports, "Viewports", kFineLine},
    {lines, "Lines", kModelLine},
    {thinLines, "Thin Lines", kFineLine, kNeverCut, lines},
    {deckLines, "Deck Lines", kHiddenLine, kNeverCut, lines},
    {sketchLines, "Sketch Lines", kControlLine, kNeverCut, lines},
    {guideLines, "Guide Lines", kGuideLine, kNeverCut, lines},
    {emphasisedGuideLines, "Emphasised Guide Lines", kHighlightLine, kNeverCut, lines},
    {viewControls, "View Controls", kControlLine},
    {highlightedControls, "Highlighted Controls", kHighlightLine},
    {lockControls, "Lock Controls", kControlLine},
    {locationLineControls, "Location Line Controls", kControlLine},
    {xDirectionControls, "X Direction Controls", kXAxisLine},
    {yDirectionControls, "Y Direction Controls", kYAxisLine},
    {zDirectionControls, "Z Direction Controls", kZAxisLine},
};

}  // namespace categoryRows

// Searches the table from the start, so the cost grows with the number of rows. Returns a copy
// rather than a reference because the row for an unknown id is a temporary.
CategoryRow findCategoryRow(ElementId categoryId) {
    const auto* row = std::ranges::find(categoryRows::kAll, categoryId, &CategoryRow::id);
    // The row for an unknown id keeps that id and has an empty name, a fine line, no cut and no
    // parent. It looks like a plain top-level category, so callers that must tell the two apart
    // can test for the empty name, which no row of the table has.
    return row == std::end(categoryRows::kAll) ? CategoryRow{categoryId, "", kFineLine} : *row;
}

}  // namespace

// Builds a new list at each call, with parents and sub-categories mixed in table order. A caller
// that loops over it may add styles to the document meanwhile, as createCategories does.
Arr<ElementId> getBuiltInCategoryIds() {
    Arr<ElementId> ids;
    for (const CategoryRow& row : categoryRows::kAll)
        ids.push_back(row.id);
    return ids;
}

AString getCategoryName(ElementId categoryId) {
    return findCategoryRow(categoryId).name;
}

// An unknown category and a top-level one both give the invalid id, so this cannot serve as a test
// of whether a category exists.
ElementId getParentCategoryId(ElementId categoryId) {
    return findCategoryRow(categoryId).parentId;
}

// Looks only at the category's own row; the flag of the parent is not consulted. Columns can be
// cut, for example, while their sub-category columnStickSymbols cannot. CategoryTable relies on
// this to decide which categories get a second style.
bool isCategoryCuttable(ElementId categoryId) {
    return findCategoryRow(categoryId).cuttable;
}

// Works on a copy of the row's style, so adding weight for a cut leaves the table as it is. Walls
// start with weight 2 in projection and 2 + 2 = 4 where cut; girders go from 6 to 8. Colour and
// pattern are the same in both.
GStyle getDefaultGStyle(ElementId categoryId, GStyleType type) {
    GStyle style = findCategoryRow(categoryId).style;
    // The cuttable flag is not checked here. Asking for the cut style of levels, which are never
    // cut, gives weight 1 + 2 = 3, so a caller that cares must ask isCategoryCuttable first.
    if (type == GStyleType::Cut)
        style.lineWeight += kCutWeightIncrease;
    return style;
}

}  // namespace brelm
