// The built-in categories. Their names, parents and styles are in "database/categories/BuiltInCategories.cpp".
#pragma once

#include "foundation/ElementId.h"

namespace brelm::CategoryId {

// Datums and building elements
inline constexpr ElementId levels{-2000240};
// The list is not sorted by number: grids is -2000220, levels before it -2000240 and walls further
// down -2000011. Compare ids for equality, not by their place between two neighbours.
inline constexpr ElementId grids{-2000220};
// The numbers from -2900001 to -2900023 are spread over several groups: datums, fixtures, tags,
// views and lines all draw on them. Check a new number against the whole list, because two equal
// values compile without complaint and make their categories indistinguishable.
inline constexpr ElementId referencePlanes{-2900001};
inline constexpr ElementId referencePoints{-2900002};
inline constexpr ElementId sketchPlanes{-2900003};
inline constexpr ElementId walls{-2000011};
inline constexpr ElementId floors{-2000032};
inline constexpr ElementId roofs{-2000035};
inline constexpr ElementId genericModels{-2000151};  // in-place instances of this and the next can own sketch planes
// The remark on the line above means this id by "the next", so nothing can go between the two
// without changing that remark.
inline constexpr ElementId freeForms{-2003400};
inline constexpr ElementId fixtures{-2900004};
// Openings are split over three ids. A test for openings in general has to name this one,
// framingOpenings and openings.
inline constexpr ElementId columnOpenings{-2000994};
inline constexpr ElementId framingOpenings{-2000995};
inline constexpr ElementId openings{-2900005};  // in walls and floors
inline constexpr ElementId links{-2900006};
inline constexpr ElementId materials{-2900007};
inline constexpr ElementId profiles{-2900008};

// Structural members
inline constexpr ElementId structuralFoundations{-2001300};
inline constexpr ElementId structuralFraming{-2001320};
// This number lies inside the run of framing sub-categories, between verticalBracing at -2001326
// and kickerBracing at -2001328. A range test over framing would catch beam systems too.
inline constexpr ElementId beamSystems{-2001327};
inline constexpr ElementId structuralColumns{-2001330};
inline constexpr ElementId trusses{-2001336};

// Sub-categories of framing, by structural usage, and the other lines of members
inline constexpr ElementId framingOther{-2001321};
inline constexpr ElementId girders{-2001322};
inline constexpr ElementId joists{-2001323};
inline constexpr ElementId purlins{-2001324};
inline constexpr ElementId horizontalBracing{-2001325};
inline constexpr ElementId verticalBracing{-2001326};
inline constexpr ElementId kickerBracing{-2001328};
// Lies apart from the other usages, which end at -2001328, so a list of usages has to name it
// separately.
inline constexpr ElementId framingAutomaticUsage{-2001351};
// The two truss member ids continue the numbers of the truss curves further down, -2009601 to
// -2009604, but curves and members remain different categories.
inline constexpr ElementId trussWebMembers{-2009605};
inline constexpr ElementId trussChordMembers{-2009606};
inline constexpr ElementId framingLocationLines{-2001356};
inline constexpr ElementId columnStickSymbols{-2001335};
inline constexpr ElementId columnLocationLines{-2001357};
inline constexpr ElementId trussStickSymbols{-2009608};

// Truss types and the curves of their families and sketches
inline constexpr ElementId trussTypes{-2009600};
// Four curve ids face two member ids: curves tell vertical webs from other webs and top chords
// from bottom ones, while members are only web or chord.
inline constexpr ElementId trussWebCurves{-2009601};
inline constexpr ElementId trussVerticalWebCurves{-2009602};
inline constexpr ElementId trussTopChordCurves{-2009603};
inline constexpr ElementId trussBottomChordCurves{-2009604};

// The analytical model
inline constexpr ElementId analyticalBeams{-2009630};
inline constexpr ElementId analyticalBraces{-2009633};
inline constexpr ElementId analyticalColumns{-2009636};
inline constexpr ElementId analyticalFloors{-2009639};
inline constexpr ElementId analyticalWalls{-2009640};
// The analytical model has three foundation ids, for isolated, wall and slab foundations, against
// the single structuralFoundations. The physical category alone therefore cannot decide which of
// them applies.
inline constexpr ElementId analyticalIsolatedFoundations{-2009641};
inline constexpr ElementId analyticalWallFoundations{-2009642};
inline constexpr ElementId analyticalFoundationSlabs{-2009643};
inline constexpr ElementId analyticalNodes{-2009645};
inline constexpr ElementId analyticalNodePoints{-2009646};  // the styles that old documents drew nodes in
inline constexpr ElementId analyticalNodeLines{-2009647};
inline constexpr ElementId analyticalNodePlanes{-2009648};
inline constexpr ElementId boundaryConditions{-2005301};

// Loads
inline constexpr ElementId pointLoads{-2005201};
inline constexpr ElementId lineLoads{-2005202};
inline constexpr ElementId areaLoads{-2005203};
// Each internal load is numbered 4 below its plain counterpart: pointLoads at -2005201 gives
// -2005205, and areaLoads at -2005203 gives -2005207.
inline constexpr ElementId internalPointLoads{-2005205};
inline constexpr ElementId internalLineLoads{-2005206};
inline constexpr ElementId internalAreaLoads{-2005207};

// Steel connections and their parts
inline constexpr ElementId structuralConnections{-2009030};
// A test for structuralConnections alone misses these; code meant for both kinds has to name both
// ids.
inline constexpr ElementId modifierConnections{-2009049};  // connections that only cut their members
inline constexpr ElementId connectionHiddenLines{-2009031};
inline constexpr ElementId connectionSymbols{-2009033};
inline constexpr ElementId connectionReferences{-2009034};
inline constexpr ElementId failedConnections{-2009035};
inline constexpr ElementId connectionMarkers{-2009036};  // the disc in plan and the markers in 3D
inline constexpr ElementId connectionFailureMarks{-2009043};
inline constexpr ElementId steelProfiles{-2009037};
inline constexpr ElementId steelPlates{-2009038};
inline constexpr ElementId steelAnchors{-2009039};
// The steel parts do not form a closed range: -2009040, just before this number, is
// connectionTags, and -2009043 is connectionFailureMarks.
inline constexpr ElementId steelBolts{-2009041};
inline constexpr ElementId steelOtherParts{-2009042};
inline constexpr ElementId steelShearStuds{-2009044};
inline constexpr ElementId steelHoles{-2009045};
inline constexpr ElementId steelJoiningParts{-2009046};  // parts of geometry kind 7
inline constexpr ElementId steelModifiers{-2009047};

// Tags of steel parts
inline constexpr ElementId connectionTags{-2009040};
// The distance from part to tag varies, so a tag id cannot be computed from a part id: plates go
// from -2009038 to -2009055, 17 apart, but profiles from -2009037 to -2009064, 27 apart.
// steelOtherParts and steelModifiers have no tag id in this list.
inline constexpr ElementId steelPlateTags{-2009055};
inline constexpr ElementId steelBoltTags{-2009056};
inline constexpr ElementId steelAnchorTags{-2009057};
inline constexpr ElementId steelShearStudTags{-2009058};
inline constexpr ElementId steelJoiningPartTags{-2009059};
inline constexpr ElementId steelHoleTags{-2009063};
inline constexpr ElementId steelProfileTags{-2009064};

// Annotations
inline constexpr ElementId framingTags{-2900010};
inline constexpr ElementId columnTags{-2900011};
inline constexpr ElementId foundationTags{-2005019};
inline constexpr ElementId floorTags{-2900012};
inline constexpr ElementId wallTags{-2900013};
inline constexpr ElementId trussTags{-2900014};
inline constexpr ElementId beamSystemTags{-2005130};
inline constexpr ElementId spanDirectionSymbols{-2005110};
inline constexpr ElementId foundationSpanDirectionSymbols{-2005111};
inline constexpr ElementId braceSymbols{-2900015};
inline constexpr ElementId connectionEndSymbols{-2900016};
inline constexpr ElementId dimensions{-2900017};
inline constexpr ElementId spotElevations{-2900018};
inline constexpr ElementId textNotes{-2900019};
inline constexpr ElementId genericAnnotations{-2900020};
// The one number here beyond -3000000; the others lie between -2000011 and -2900023, so a range
// check drawn around those would leave it out.
inline constexpr ElementId scheduleText{-3000010};

// Views
inline constexpr ElementId views{-2000279};
inline constexpr ElementId viewers{-2000278};  // the element that a view draws itself with
inline constexpr ElementId sheets{-2900021};
inline constexpr ElementId viewports{-2900022};

// Line styles
inline constexpr ElementId lines{-2900023};
inline constexpr ElementId thinLines{-2000042};
inline constexpr ElementId deckLines{-2000284};
inline constexpr ElementId sketchLines{-2000045};
inline constexpr ElementId guideLines{-2000048};
inline constexpr ElementId emphasisedGuideLines{-2008096};

// Controls
inline constexpr ElementId viewControls{-2000056};
inline constexpr ElementId highlightedControls{-2007002};
inline constexpr ElementId lockControls{-2000078};
inline constexpr ElementId locationLineControls{-2000880};
// The axes are not numbered in a row: x is -2000721, while y and z are -2000772 and -2000773. An
// axis index added to this id would miss the other two.
inline constexpr ElementId xDirectionControls{-2000721};
inline constexpr ElementId yDirectionControls{-2000772};
inline constexpr ElementId zDirectionControls{-2000773};

// Found only in old documents
inline constexpr ElementId retiredDirectionEdgeLines{-2000289};
inline constexpr ElementId retiredConnections{-2000978};
inline constexpr ElementId retiredConnectionTags{-2005031};
// This number sits among the living steel ids, between steelModifiers at -2009047 and
// modifierConnections at -2009049. It must not be given to a new category, or old documents that
// hold it would be read as having elements of that category.
inline constexpr ElementId retiredSteelParts{-2009048};

}  // namespace brelm::CategoryId
