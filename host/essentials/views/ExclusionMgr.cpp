/*
 * Sorts categories into the model, annotation and analytical classes, and names the fields of
 * ExclusionMgr that persist. DBView uses the class twice: isCategoryHidden hides whole classes by
 * it, and getUnplacedGRep spares annotation from the view's cut and depth planes. A change to the
 * lists below therefore alters both what can be hidden together and what gets cut.
 */
#include "essentials/views/ExclusionMgr.h"

#include "database/ids/CategoryId.h"

namespace brelm {

const PersistentClass<ExclusionMgr, AObject> ExclusionMgr::kClass{
    "ExclusionMgr",
    {
        field("excluded", &ExclusionMgr::excluded),
        field("tempInvisible", &ExclusionMgr::tempInvisible),
        field("tempVisible", &ExclusionMgr::tempVisible),
        field("locked", &ExclusionMgr::locked),
    }};

// Two lookups decide: pointLoads gives Analytical, textNotes gives Annotation, and an id on
// neither list, even an invalid one, falls through to Model. Parents are not consulted, so a
// subcategory of grids that is not listed counts as Model here; it still goes when annotation is
// hidden, because DBView::isCategoryHidden climbs to the parent.
CategoryClass getCategoryClass(ElementId categoryId) {
    using namespace CategoryId;
    // Both sets are built once, on the first call, as this is asked for each element a view
    // considers.
    static const IdSet analytical{analyticalBeams,
                                  analyticalBraces,
                                  analyticalColumns,
                                  analyticalFloors,
                                  analyticalWalls,
                                  analyticalIsolatedFoundations,
                                  analyticalWallFoundations,
                                  analyticalFoundationSlabs,
                                  analyticalNodes,
                                  analyticalNodePoints,
                                  analyticalNodeLines,
                                  analyticalNodePlanes,
                                  boundaryConditions,
                                  pointLoads,
                                  lineLoads,
                                  areaLoads,
                                  internalPointLoads,
                                  internalLineLoads,
                                  internalAreaLoads};
    // Levels, grids and reference planes belong here although they are not notes: as Model they
    // would be dropped or cut by a view's planes like any solid. A new kind of tag or control
    // needs an entry too, or it would be treated that way.
    static const IdSet annotation{levels,
                                  grids,
                                  referencePlanes,
                                  connectionTags,
                                  steelPlateTags,
                                  steelBoltTags,
                                  steelAnchorTags,
                                  steelShearStudTags,
                                  steelJoiningPartTags,
                                  steelHoleTags,
                                  steelProfileTags,
                                  framingTags,
                                  columnTags,
                                  foundationTags,
                                  floorTags,
                                  wallTags,
                                  trussTags,
                                  beamSystemTags,
                                  spanDirectionSymbols,
                                  foundationSpanDirectionSymbols,
                                  braceSymbols,
                                  connectionEndSymbols,
                                  dimensions,
                                  spotElevations,
                                  textNotes,
                                  genericAnnotations,
                                  scheduleText,
                                  viewers,
                                  viewports,
                                  thinLines,
                                  viewControls,
                                  highlightedControls,
                                  lockControls,
                                  locationLineControls,
                                  xDirectionControls,
                                  yDirectionControls,
                                  zDirectionControls};
    if (analytical.contains(categoryId)) {
        return CategoryClass::Analytical;
    }
    return annotation.contains(categoryId) ? CategoryClass::Annotation : CategoryClass::Model;
}

}  // namespace brelm
