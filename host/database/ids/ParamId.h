// The built-in parameters. Each is defined by one row of a parameter table ("database/parameters/ParamTable.h").
#pragma once

#include "foundation/ElementId.h"

namespace brelm::ParamId {

// Any element
inline constexpr ElementId mark{-1001203};
// This number stands directly above the section block, which runs without a gap from sectionShape
// at -1005501 down to -1005567. A range test for section parameters therefore has to start at
// sectionShape; starting at -1005500 would take in the material as well.
inline constexpr ElementId structuralMaterial{-1005500};
inline constexpr ElementId phaseCreated{-1012100};
// The phase numbers run on into viewPhase at -1012102, which belongs to a view. A range that means
// the phases of an element ends here, at -1012101.
inline constexpr ElementId phaseDemolished{-1012101};
inline constexpr ElementId volume{-1012806};
inline constexpr ElementId workPlaneName{-1001380};  // the work plane as a text
// A separate parameter from workPlaneName, with a number far from it. The two are not
// interchangeable: that one gives the plane as a text.
inline constexpr ElementId workPlane{-1123517};
inline constexpr ElementId workPlaneElevation{-1001653};
inline constexpr ElementId hostName{-1002108};

// Levels and grids
inline constexpr ElementId datumName{-1008000};
inline constexpr ElementId levelElevation{-1007102};
inline constexpr ElementId levelElevationBase{-1007109};  // of a level type: project or shared coordinates

// Families
inline constexpr ElementId structuralMaterialType{-1001531};
inline constexpr ElementId framingFamilyDisplayOption{-1001584};
// Neighbouring numbers say nothing about kinship here. This one is followed by
// crossSectionRotation at -1001586 and useHardPoints at -1001587, which belong to members and to
// the analytical model, so the groups in this header have to be tested id by id unless a comment
// promises a run.
inline constexpr ElementId columnFamilyDisplayOption{-1001585};
inline constexpr ElementId familyShownInColumnSchedule{-1005197};
inline constexpr ElementId familyCutsWithVoids{-1012811};

// Beams, braces and columns
inline constexpr ElementId instanceLength{-1001375};
inline constexpr ElementId cutLength{-1001384};
inline constexpr ElementId structuralUsage{-1001381};
inline constexpr ElementId referenceLevel{-1001383};
inline constexpr ElementId crossSectionRotation{-1001586};
inline constexpr ElementId copingDistance{-1001559};
inline constexpr ElementId weight{-1155124};
// Perimeter times length covers the sides and leaves out the two end faces: a perimeter of 1.2 m
// and a length of 5 m give 6 m².
inline constexpr ElementId surfaceArea{-1155125};  // the section's perimeter times the length
// weight, surfaceArea and exactWeight lie in the span that steelProperty counts through: its
// numbers 124, 125 and 127 yield these same ids.
inline constexpr ElementId exactWeight{-1155127};

// Beams and braces
inline constexpr ElementId startLevelOffset{-1001571};
inline constexpr ElementId endLevelOffset{-1001572};
inline constexpr ElementId startReference{-1001376};
inline constexpr ElementId endReference{-1001377};
inline constexpr ElementId framingElevation{-1001378};  // touched when the member's height must be worked out anew
inline constexpr ElementId startExtendedAtWall{-1001501};
inline constexpr ElementId endExtendedAtWall{-1001502};
inline constexpr ElementId stickSymbolLocation{-1001503};
inline constexpr ElementId numberOfStuds{-1001529};
inline constexpr ElementId camberSize{-1001530};
inline constexpr ElementId startConnectionType{-1018801};
// With the column pair further down this makes four consecutive numbers: start -1018801, end
// -1018802, top -1018803, base -1018804.
inline constexpr ElementId endConnectionType{-1018802};
// Not to be confused with zJustification at -1152364. This one lies outside the run that
// isGeometricPosition tests, so the test answers false for it. Its number also falls among those
// of the beam systems, between beamSystemBeamType (-1013411) and beamSystemBeamsOfSameType
// (-1013415), so a range over that group would catch it.
inline constexpr ElementId beamZJustification{-1013413};  // without geometric justification
// The older counterpart of zOffset in the same sense, and likewise outside the run that
// isGeometricPosition tests.
inline constexpr ElementId beamZOffset{-1001574};         // without geometric justification

// Where the end of a brace or slanted column is attached to a beam
inline constexpr ElementId startAttachmentType{-1900001};
inline constexpr ElementId startAttachmentDistance{-1900002};
inline constexpr ElementId startAttachmentRatio{-1900003};
inline constexpr ElementId startAttachmentMeasuringEnd{-1900004};
// The four attachment values of the end repeat those of the start in the same order, each four
// lower: startAttachmentDistance at -1900002 pairs with endAttachmentDistance at -1900006. Code
// that steps from one end to the other by arithmetic depends on both orders staying alike.
inline constexpr ElementId endAttachmentType{-1900005};
inline constexpr ElementId endAttachmentDistance{-1900006};
inline constexpr ElementId endAttachmentRatio{-1900007};
inline constexpr ElementId endAttachmentMeasuringEnd{-1900008};

// Geometric position: seventeen consecutive ids
inline constexpr ElementId startExtension{-1152357};
// The run goes downwards, so the first name has the highest number. isGeometricPosition relies on
// startExtension being the top and endZOffset the bottom, with no foreign id between them; a
// member added to the group outside these bounds would not be recognised.
inline constexpr ElementId endExtension{-1152358};
inline constexpr ElementId startJoinCutback{-1152359};
inline constexpr ElementId endJoinCutback{-1152360};
// Tells which of the following ids apply. Zero leaves the four without an end in their name,
// yJustification to zOffset, for the whole member; non-zero brings in the eight that begin with
// start or end. Code that reads an offset has to look at this first.
inline constexpr ElementId yzJustification{-1152361};  // non-zero: each end has its own
inline constexpr ElementId yJustification{-1152362};
inline constexpr ElementId yOffset{-1152363};
inline constexpr ElementId zJustification{-1152364};
inline constexpr ElementId zOffset{-1152365};
inline constexpr ElementId startYJustification{-1152366};
inline constexpr ElementId startYOffset{-1152367};
inline constexpr ElementId startZJustification{-1152368};
inline constexpr ElementId startZOffset{-1152369};
// The end's four values mirror the start's at a distance of four: startYJustification is -1152366
// and endYJustification -1152370, startZOffset is -1152369 and endZOffset -1152373.
inline constexpr ElementId endYJustification{-1152370};
inline constexpr ElementId endYOffset{-1152371};
inline constexpr ElementId endZJustification{-1152372};
// The lowest number of the run and the lower bound in isGeometricPosition: from -1152357 down to
// -1152373, both included, makes the seventeen.
inline constexpr ElementId endZOffset{-1152373};

// Columns
inline constexpr ElementId baseLevel{-1001350};
// Here the top is one below the base, and so it is for topOffset. The pairs for moving with grids,
// cut style, cut extension and connection type go the other way, with the top one above the base.
// No single step leads from base to top, so pick the id by name.
inline constexpr ElementId topLevel{-1001351};
inline constexpr ElementId baseOffset{-1001357};
inline constexpr ElementId topOffset{-1001358};
inline constexpr ElementId columnStyle{-1150171};     // vertical or slanted
inline constexpr ElementId movesWithGrids{-1001371};  // the instance's offset-position flag
inline constexpr ElementId baseMovesWithGrids{-1150173};
// One above baseMovesWithGrids, the reverse of the level pair. Adding the step that works for
// baseLevel and topLevel would land on an unrelated number.
inline constexpr ElementId topMovesWithGrids{-1150172};
inline constexpr ElementId columnLocationMark{-1002563};
inline constexpr ElementId baseCutStyle{-1150205};
inline constexpr ElementId topCutStyle{-1150204};
inline constexpr ElementId baseCutExtension{-1150207};
inline constexpr ElementId topCutExtension{-1150206};
inline constexpr ElementId baseConnectionType{-1018804};
inline constexpr ElementId topConnectionType{-1018803};

// Foundations
inline constexpr ElementId foundationTypeWidth{-1001568};
inline constexpr ElementId foundationTypeLength{-1001569};
// Width and length exist twice, for the foundation type and for the foundation itself, and the
// numbers are mixed: foundationLength at -1001567 stands next to foundationTypeWidth at -1001568,
// not next to foundationWidth at -1001558.
inline constexpr ElementId foundationWidth{-1001558};
inline constexpr ElementId foundationLength{-1001567};
inline constexpr ElementId elevationAtTop{-1001598};
inline constexpr ElementId elevationAtBottom{-1001561};
inline constexpr ElementId sharedElevationAtTop{-1001657};
inline constexpr ElementId sharedElevationAtBottom{-1001658};

// Walls and floors
inline constexpr ElementId wallIsStructural{-1001596};
inline constexpr ElementId wallStructuralUsage{-1001119};
inline constexpr ElementId floorIsStructural{-1001954};
inline constexpr ElementId floorSpanDirection{-1001955};
inline constexpr ElementId wallHeight{-1900010};
inline constexpr ElementId floorOffset{-1900011};
// A different parameter from steelThickness at -1155003, which belongs to the steel parts.
inline constexpr ElementId thickness{-1900012};

// Span direction symbols: the extents are lengths on the sheet
inline constexpr ElementId spanSymbolAngle{-1014000};
inline constexpr ElementId spanPositiveCrossExtent{-1014001};
// The signs change order between the two directions: across the span the positive extent comes
// first, along it the negative one does. Pairing by position would match positive with negative,
// so go by the names.
inline constexpr ElementId spanNegativeCrossExtent{-1014002};
inline constexpr ElementId spanNegativeSpanExtent{-1014003};
inline constexpr ElementId spanPositiveSpanExtent{-1014004};

// Sections: shape and dimensions
inline constexpr ElementId sectionShape{-1005501};
inline constexpr ElementId sectionNameKey{-1005554};
inline constexpr ElementId sectionNote{-1005555};
inline constexpr ElementId sectionSecondNote{-1005556};
inline constexpr ElementId sectionWidth{-1005502};
inline constexpr ElementId sectionHeight{-1005503};
inline constexpr ElementId sectionDiameter{-1005504};
inline constexpr ElementId sectionWallNominalThickness{-1005505};
inline constexpr ElementId sectionWallDesignThickness{-1005506};
// The two centroid values are listed as dimensions, yet their numbers -1005508 and -1005509 lie
// among the analysis values, between sectionArea (-1005507) and sectionPrincipalAxesAngle
// (-1005510). A range from -1005507 to -1005523 therefore holds two more ids than the analysis
// group.
inline constexpr ElementId sectionCentroidHorizontal{-1005508};
inline constexpr ElementId sectionCentroidVertical{-1005509};
inline constexpr ElementId sectionFlangeThickness{-1005524};
// The two thickness locations and sectionTopWebFillet have the last numbers of the block, -1005565
// to -1005567, away from the thicknesses and fillets they are listed with. A range over
// neighbouring dimensions misses them.
inline constexpr ElementId sectionFlangeThicknessLocation{-1005566};
inline constexpr ElementId sectionWebThickness{-1005525};
inline constexpr ElementId sectionWebThicknessLocation{-1005567};
inline constexpr ElementId sectionWebHeight{-1005526};
inline constexpr ElementId sectionFlangeFillet{-1005527};
inline constexpr ElementId sectionWebFillet{-1005528};
inline constexpr ElementId sectionTopWebFillet{-1005565};
inline constexpr ElementId sectionInnerFillet{-1005529};
inline constexpr ElementId sectionOuterFillet{-1005530};
inline constexpr ElementId sectionTopFlangeThickness{-1005531};
inline constexpr ElementId sectionTopFlangeWidth{-1005532};
inline constexpr ElementId sectionBottomFlangeThickness{-1005533};
inline constexpr ElementId sectionBottomFlangeWidth{-1005534};
inline constexpr ElementId sectionClearWebHeight{-1005535};
inline constexpr ElementId sectionFlangeToeOfFillet{-1005536};
inline constexpr ElementId sectionWebToeOfFillet{-1005537};
inline constexpr ElementId sectionBoltSpacing{-1005538};
inline constexpr ElementId sectionBoltDiameter{-1005539};
inline constexpr ElementId sectionBoltSpacingTwoRows{-1005540};
inline constexpr ElementId sectionBoltSpacingBetweenRows{-1005541};
inline constexpr ElementId sectionBoltSpacingWeb{-1005542};
inline constexpr ElementId sectionBoltSpacing1LongerFlange{-1005543};
inline constexpr ElementId sectionBoltSpacing2LongerFlange{-1005544};
inline constexpr ElementId sectionBoltSpacingShorterFlange{-1005545};
inline constexpr ElementId sectionBoltDiameterLongerFlange{-1005546};
inline constexpr ElementId sectionBoltDiameterShorterFlange{-1005547};
inline constexpr ElementId sectionLipLength{-1005548};
// One id serves two dimensions, so a reader must know the section's shape before taking the value
// as a length or as a width.
inline constexpr ElementId sectionFoldLength{-1005549};  // also the fold width of a sigma profile
inline constexpr ElementId sectionBottomFlangeLength{-1005550};
inline constexpr ElementId sectionBendWidth{-1005551};
inline constexpr ElementId sectionMiddleBendLength{-1005552};
inline constexpr ElementId sectionTopBendLength{-1005553};
inline constexpr ElementId sectionTopCutWidth{-1005557};
inline constexpr ElementId sectionTopCutHeight{-1005558};
inline constexpr ElementId sectionBottomCutWidth{-1005559};
inline constexpr ElementId sectionBottomCutHeight{-1005560};
inline constexpr ElementId sectionCantileverLength{-1005561};
inline constexpr ElementId sectionCantileverHeight{-1005562};
inline constexpr ElementId sectionSlopedFlangeAngle{-1005563};
inline constexpr ElementId sectionSlopedWebAngle{-1005564};

// Sections: analysis values
inline constexpr ElementId sectionArea{-1005507};
inline constexpr ElementId sectionPrincipalAxesAngle{-1005510};
inline constexpr ElementId sectionPerimeter{-1005511};
inline constexpr ElementId sectionNominalWeight{-1005512};
inline constexpr ElementId sectionMomentOfInertiaStrongAxis{-1005513};
// Where a value exists for both axes, the weak axis is one below the strong one: -1005513 and
// -1005514 here, and likewise for the elastic modulus, the plastic modulus and the shear area.
inline constexpr ElementId sectionMomentOfInertiaWeakAxis{-1005514};
inline constexpr ElementId sectionElasticModulusStrongAxis{-1005515};
inline constexpr ElementId sectionElasticModulusWeakAxis{-1005516};
inline constexpr ElementId sectionPlasticModulusStrongAxis{-1005517};
inline constexpr ElementId sectionPlasticModulusWeakAxis{-1005518};
inline constexpr ElementId sectionTorsionalMomentOfInertia{-1005519};
inline constexpr ElementId sectionTorsionalModulus{-1005520};
inline constexpr ElementId sectionWarpingConstant{-1005521};
inline constexpr ElementId sectionShearAreaStrongAxis{-1005522};
inline constexpr ElementId sectionShearAreaWeakAxis{-1005523};

// The analytical model
inline constexpr ElementId enableAnalyticalModel{-1001552};
inline constexpr ElementId analyzeAs{-1001576};
// Floors have an id of their own for this, so code that handles members and floors alike has to
// choose between analyzeAs and floorAnalyzeAs.
inline constexpr ElementId floorAnalyzeAs{-1001577};
inline constexpr ElementId columnRigidLinks{-1001551};
inline constexpr ElementId useHardPoints{-1001587};
inline constexpr ElementId tessellationTolerance{-1001588};
inline constexpr ElementId tessellateCurve{-1001589};
inline constexpr ElementId analyticalConsistency{-1013450};         // a change asks for the consistency check
inline constexpr ElementId associatedAnalyticalRole{-1060013};      // read from the associated element
inline constexpr ElementId associatedAnalyticalAnalysis{-1060014};  // likewise
inline constexpr ElementId loadIsReaction{-1015005};

// End releases of beams and braces
inline constexpr ElementId startReleaseType{-1001515};
inline constexpr ElementId startReleaseFx{-1001517};
inline constexpr ElementId startReleaseFy{-1001518};
inline constexpr ElementId startReleaseFz{-1001519};
inline constexpr ElementId startReleaseMx{-1001520};
inline constexpr ElementId startReleaseMy{-1001521};
inline constexpr ElementId startReleaseMz{-1001522};
// Two different steps lead from start to end: the types are one apart, -1001515 and -1001516,
// while the six components are six apart, so startReleaseMy at -1001521 pairs with endReleaseMy at
// -1001527. Both ends together fill -1001515 to -1001528; numberOfStuds follows at once at
// -1001529.
inline constexpr ElementId endReleaseType{-1001516};
inline constexpr ElementId endReleaseFx{-1001523};
inline constexpr ElementId endReleaseFy{-1001524};
inline constexpr ElementId endReleaseFz{-1001525};
inline constexpr ElementId endReleaseMx{-1001526};
inline constexpr ElementId endReleaseMy{-1001527};
inline constexpr ElementId endReleaseMz{-1001528};

// End releases of columns
inline constexpr ElementId topReleaseType{-1001537};
inline constexpr ElementId topReleaseFx{-1001544};
inline constexpr ElementId topReleaseFy{-1001545};
inline constexpr ElementId topReleaseFz{-1001546};
inline constexpr ElementId topReleaseMx{-1001547};
inline constexpr ElementId topReleaseMy{-1001548};
inline constexpr ElementId topReleaseMz{-1001549};
// The base has the higher numbers although the top is listed first. The layout is that of the
// beams moved by 21, with base in the place of start and top in that of end: startReleaseFx at
// -1001517 becomes baseReleaseFx at -1001538, and endReleaseMz at -1001528 becomes topReleaseMz at
// -1001549.
inline constexpr ElementId baseReleaseType{-1001536};
inline constexpr ElementId baseReleaseFx{-1001538};
inline constexpr ElementId baseReleaseFy{-1001539};
inline constexpr ElementId baseReleaseFz{-1001540};
inline constexpr ElementId baseReleaseMx{-1001541};
inline constexpr ElementId baseReleaseMy{-1001542};
inline constexpr ElementId baseReleaseMz{-1001543};

// Analytical projections, old scheme
inline constexpr ElementId beamVerticalProjection{-1001508};
inline constexpr ElementId beamHorizontalProjection{-1001593};
// Since old documents can still hold this id, its number is taken and must not go to another
// parameter.
inline constexpr ElementId beamAutodetectHorizontal{-1001582};  // only in old documents
inline constexpr ElementId columnHorizontalProjection{-1001594};
inline constexpr ElementId columnTopProjection{-1001534};
inline constexpr ElementId columnBottomProjection{-1001535};
inline constexpr ElementId floorProjection{-1001510};
inline constexpr ElementId wallHorizontalProjection{-1001512};
inline constexpr ElementId wallTopProjection{-1001513};
inline constexpr ElementId wallBottomProjection{-1001514};

// Analytical alignment and projections, new scheme
inline constexpr ElementId beamStartAlignmentMethod{-1009500};
inline constexpr ElementId beamStartZProjection{-1009502};
inline constexpr ElementId beamEndAlignmentMethod{-1009503};
inline constexpr ElementId beamEndZProjection{-1009505};
// Columns have a method for each end in this group but no projection beside it, unlike the beams,
// floors and walls.
inline constexpr ElementId columnTopAlignmentMethod{-1009506};
inline constexpr ElementId columnBaseAlignmentMethod{-1009509};
inline constexpr ElementId floorAlignmentMethod{-1009516};
inline constexpr ElementId floorAlignmentProjection{-1009517};
inline constexpr ElementId wallHorizontalAlignmentMethod{-1009518};
inline constexpr ElementId wallTopAlignmentMethod{-1009512};
inline constexpr ElementId wallBottomAlignmentMethod{-1009514};
// The three wall projections are consecutive, but the methods are not: horizontal is -1009518, top
// -1009512, bottom -1009514. Only the horizontal pair is adjacent, so a method's number does not
// lead to its projection.
inline constexpr ElementId wallHorizontalAlignmentProjection{-1009519};
inline constexpr ElementId wallTopAlignmentProjection{-1009520};
inline constexpr ElementId wallBottomAlignmentProjection{-1009521};
inline constexpr ElementId floorEdgeAlignmentMethod{-1009522};  // these three are on the curves of a floor's sketch
inline constexpr ElementId floorEdgeProjection{-1009523};
// Fourteen above startExtension, so isGeometricPosition answers false for it despite the similar
// number.
inline constexpr ElementId floorEdgeOffset{-1152343};

// Reference points and analytical nodes
inline constexpr ElementId analyticalMark{-1013446};
inline constexpr ElementId pointLocationMark{-1013448};
inline constexpr ElementId pointMovesWithGrids{-1155220};
inline constexpr ElementId pointShowPlanes{-1150148};

// Beam systems
inline constexpr ElementId beamSystemElevation{-1001360};
inline constexpr ElementId beamSystemNumberOfLines{-1013407};
inline constexpr ElementId beamSystemCenterlineSpacing{-1013408};
inline constexpr ElementId beamSystemJustification{-1013409};
inline constexpr ElementId beamSystemLayoutRule{-1013410};
inline constexpr ElementId beamSystemBeamType{-1013411};
inline constexpr ElementId beamSystemBeamTypeName{-1013419};
inline constexpr ElementId beamSystemBeamsOfSameType{-1013415};
inline constexpr ElementId beamSystemIs3D{-1013427};
inline constexpr ElementId beamSystemMaximumSpacing{-1013430};
inline constexpr ElementId beamSystemFixedSpacing{-1013431};
inline constexpr ElementId beamSystemClearSpacing{-1013432};
// This number falls inside the truss numbers, between the top chord's (-1140741 to -1140746) and
// the bottom chord's (-1140761 to -1140766). A range over the trusses would take it for one of
// theirs.
inline constexpr ElementId beamSystemTaggingView{-1140757};
inline constexpr ElementId definesSlope{-1004015};  // of a sketch line
inline constexpr ElementId beamSystemTagLeftExtent{-1013416};
inline constexpr ElementId beamSystemTagRightExtent{-1013417};
inline constexpr ElementId beamSystemTagAngle{-1013418};

// Trusses
inline constexpr ElementId trussLength{-1140700};  // of the family
inline constexpr ElementId trussHeight{-1140712};
inline constexpr ElementId trussEngineeringType{-1140702};
inline constexpr ElementId trussRotationAngle{-1140703};
inline constexpr ElementId trussCreateTopChord{-1140704};
inline constexpr ElementId trussCreateBottomChord{-1140705};
inline constexpr ElementId trussBearingVerticalJustification{-1140706};
inline constexpr ElementId trussStartOffset{-1140707};
inline constexpr ElementId trussEndOffset{-1140708};
inline constexpr ElementId trussReferenceLevel{-1140709};
inline constexpr ElementId trussRotateChords{-1140710};
inline constexpr ElementId trussFamilyTransformation{-1140711};
inline constexpr ElementId trussWebsHaveSymbolicCutback{-1140713};
inline constexpr ElementId trussStickJustification{-1140714};
inline constexpr ElementId trussSpan{-1140715};
inline constexpr ElementId trussBearingChord{-1140716};
inline constexpr ElementId trussHorizontalOffset{-1140717};
inline constexpr ElementId trussTaggingView{-1140718};

// What a truss type gives to each kind of member
inline constexpr ElementId trussTopChordFramingType{-1140746};
// Start is one below end here, the reverse of the release types of beams, where start is one
// above.
inline constexpr ElementId trussTopChordStartRelease{-1140742};
inline constexpr ElementId trussTopChordEndRelease{-1140741};
inline constexpr ElementId trussTopChordAngle{-1140744};
inline constexpr ElementId trussTopChordAnalyticalProjection{-1140743};
inline constexpr ElementId trussBottomChordFramingType{-1140766};
inline constexpr ElementId trussBottomChordStartRelease{-1140762};
inline constexpr ElementId trussBottomChordEndRelease{-1140761};
inline constexpr ElementId trussBottomChordAngle{-1140764};
inline constexpr ElementId trussBottomChordAnalyticalProjection{-1140763};
inline constexpr ElementId trussVerticalWebFramingType{-1140726};
inline constexpr ElementId trussVerticalWebStartRelease{-1140722};
inline constexpr ElementId trussVerticalWebEndRelease{-1140721};
inline constexpr ElementId trussVerticalWebAngle{-1140724};
inline constexpr ElementId trussWebFramingType{-1140736};
inline constexpr ElementId trussWebStartRelease{-1140732};
inline constexpr ElementId trussWebEndRelease{-1140731};
inline constexpr ElementId trussWebAngle{-1140734};

// Steel connections
inline constexpr ElementId connectionEndTypeName{-1018850};
inline constexpr ElementId connectionSymbol{-1152999};
inline constexpr ElementId connectionDetailedParameters{-1153000};  // a button
inline constexpr ElementId connectionApprovalStatus{-1153001};
inline constexpr ElementId connectionCodeCheckingStatus{-1153002};
inline constexpr ElementId connectionInputCount{-1153003};
inline constexpr ElementId connectionInputElements{-1153004};
inline constexpr ElementId connectionOverridesTypeParams{-1155092};
// This id and connectionOverridesTypeParams are also what steelProperty gives for 91 and 92.
inline constexpr ElementId connectionTypeDetailedParameters{-1155091};  // a button
inline constexpr ElementId connectionTypeRanges{-1115520};              // a button
inline constexpr ElementId connectionControlLength{-1013429};

// Graphical column schedule: the view
inline constexpr ElementId scheduleColumnsPerRow{-1005175};
inline constexpr ElementId scheduleSquareCount{-1005178};
inline constexpr ElementId scheduleFormatOptions{-1005208};
inline constexpr ElementId scheduleOffGridColumns{-1005209};
inline constexpr ElementId scheduleTopLevel{-1005313};
inline constexpr ElementId scheduleBottomLevel{-1005314};
inline constexpr ElementId scheduleLowerLocation{-1005315};
inline constexpr ElementId scheduleUpperLocation{-1005316};
inline constexpr ElementId scheduleExcludedMaterials{-1005317};
inline constexpr ElementId scheduleGroupSimilar{-1005318};
inline constexpr ElementId scheduleTitle{-1005325};
inline constexpr ElementId scheduleTextAttributes{-1005326};
inline constexpr ElementId scheduleHiddenLevels{-1005330};
inline constexpr ElementId scheduleBaseElevation{-1005331};
// The five cannot be found by number: scheduleMeshWidth is -1005174, the other four are -1005321
// to -1005324, and this id itself is -1005327. A change to the whole has to be spread over them by
// name.
inline constexpr ElementId scheduleDimensions{-1005327};  // stands for the next five
inline constexpr ElementId scheduleMeshWidth{-1005174};
inline constexpr ElementId scheduleSideWidth{-1005321};
inline constexpr ElementId scheduleHeightAbove{-1005322};
inline constexpr ElementId scheduleHeightBelow{-1005323};
inline constexpr ElementId scheduleHeightBetween{-1005324};

// Graphical column schedule: a viewport
inline constexpr ElementId scheduleFirstRow{-1005319};
// The viewport's ids are mixed with the view's: scheduleDimensions is one above this and
// scheduleHiddenLevels two below. Telling a viewport's parameters from a view's takes a comparison
// with the three names.
inline constexpr ElementId scheduleRowsShown{-1005328};
inline constexpr ElementId scheduleTotalRows{-1005329};

// Views, text and tags
inline constexpr ElementId viewScale{-1005150};
inline constexpr ElementId viewPhase{-1012102};
inline constexpr ElementId viewDetailLevel{-1011002};
inline constexpr ElementId viewerName{-1005001};
inline constexpr ElementId textFont{-1006300};
inline constexpr ElementId textSize{-1006301};
inline constexpr ElementId textBold{-1006311};
inline constexpr ElementId textItalic{-1006312};
inline constexpr ElementId textUnderline{-1006313};
inline constexpr ElementId tagHasLeader{-1006502};
inline constexpr ElementId tagOrientation{-1007003};
inline constexpr ElementId tagLeaderType{-1007007};

// Copy and monitor
inline constexpr ElementId copySplitColumnsByLevels{-1016009};

// Steel fabrication
inline constexpr ElementId steelMark{-1180318};
inline constexpr ElementId steelSinglePartMark{-1180319};
// The same id as steelProperty(3); steelMemberFinish is steelProperty(9) and steelMemberLength
// steelProperty(128). The two marks above are not counted from that base.
inline constexpr ElementId steelThickness{-1155003};
inline constexpr ElementId steelMemberFinish{-1155009};
inline constexpr ElementId steelMemberLength{-1155128};

/// The further properties of steel parts are known here only by number: the steel model gives them their meaning.
constexpr ElementId steelProperty(int number) {
    // The number is subtracted because the ids grow downwards: 3 gives -1155003 and 0 gives
    // -1155000 itself. It is taken as it comes, so a number that meets a named parameter yields
    // that parameter's id, as 124 yields weight and 220 yields pointMovesWithGrids.
    return ElementId{-1155000 - number};
}

constexpr bool isGeometricPosition(ElementId id) {
    // The ids are negative, so the first of the run is the upper bound and the last the lower one;
    // with the bounds exchanged the test would never hold. For zOffset, -1152365 lies between
    // -1152357 and -1152373 and the answer is true; for floorEdgeOffset, -1152343 is above the
    // upper bound and the answer is false.
    return id <= startExtension && id >= endZOffset;
}

}  // namespace brelm::ParamId
