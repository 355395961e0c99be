// Gives the members of older documents their analytical cells, and brings the projections, leaders and chain tags in
// those cells up to date.

#include <algorithm>
#include <array>

#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalColumnCell.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/cells/AnalyticalWallCell.h"
#include "analytical/checks/ElementFilters.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "analytical/upgrades/AnalyticalModelUpgradeUtil.h"
#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/GeomStep.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/sketches/CurveElem.h"
#include "families/instances/FamilyInstance.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

/// Before -1 came to mean autodetection, it and the next two stood for a member's planes, in this order.
constexpr std::array kOldPlaneIds{ElementId{-1}, ElementId{-2}, ElementId{-3}};
constexpr ElementId kEdgeAtSketchCurve{-6};

/// `meanings` are those of the old ids, as far as the kind of member had them. Any other id stays.
ElementId renumberPlane(ElementId id, std::initializer_list<ElementId> meanings) {
    // An id that is not an old one gets the index 3, which no list of meanings exceeds in size, so
    // it comes back as it is. With the meanings top and center, -1 gives top and -2 gives center,
    // while -3 has the index 2, finds no meaning and stays -3.
    const std::size_t index = std::ranges::find(kOldPlaneIds, id) - kOldPlaneIds.begin();
    return index < meanings.size() ? meanings.begin()[index] : id;
}

bool isColumnOrBeam(const FamilyInstance& instance) {
    return instance.getStructType() == StructType::Column || instance.getStructType() == StructType::Beam;
}

// The step must be the instance's own and no longer transient. An instance whose step is held by
// its model alone does not pass, which is why completeInstanceCell asks the model as well.
bool isAnalysedColumnOrBeam(const FamilyInstance& instance) {
    return isColumnOrBeam(instance) && AnalyticalModelUpgradeUtil::getFaminstAnalyticalGStepForUpgrade(instance);
}

/// Answers whether the member has a cell now, of its own or on its model.
bool addCellIfMissing(Element& member) {
    // Creation is tried only when the search finds nothing, so calling this again for the same
    // member does no harm. False means that no cell could be made.
    return AnalyticalCell::getCell(&member) || AnalyticalCell::getOrCreateCell(&member);
}

void addCellToInstance(FamilyInstance& instance) {
    if (isAnalysedColumnOrBeam(instance)) {
        addCellIfMissing(instance);
    }
}

void addCellToWallOrFloor(HostObj& member) {
    if (member.isStructural()) {
        addCellIfMissing(member);
    }
}

// The coming of autodetection

void upgradeInstancePlanes(FamilyInstance& instance) {
    using namespace AnalyticalPlaneId;
    if (!isAnalysedColumnOrBeam(instance)) {
        return;
    }
    // A column has two planes, and in each of them only -1 had an old meaning: top in the one and
    // bottom in the other. A beam keeps its single plane in the top one, where -2 also had a
    // meaning, center.
    if (instance.getStructType() == StructType::Column) {
        instance.setTopAnalyticalPlane(renumberPlane(instance.getTopAnalyticalPlane(), {top}));
        instance.setBottomAnalyticalPlane(renumberPlane(instance.getBottomAnalyticalPlane(), {bottom}));
    } else {
        instance.setTopAnalyticalPlane(renumberPlane(instance.getTopAnalyticalPlane(), {top, center}));
    }
    addCellIfMissing(instance);
}

void upgradeWallPlanes(VWall& wall) {
    using namespace AnalyticalPlaneId;
    if (!wall.isStructural()) {
        return;
    }
    // A surface with any other id is not set again, so neither the module nor the setter is called
    // for it.
    if (const ElementId surface = wall.getAnalyticalProjectionSurfaceId(); std::ranges::count(kOldPlaneIds, surface)) {
        // The module is asked about the sides only for a wall that has an analytical step.
        const bool swapSides =
            wall.getAnalyticalGStep() && DLLAccess_LoadwiseDB::getInstance().swapsWallProjectionSides(wall);
        // The order differs from that of floors: for a wall -1 was center, -2 top and -3 bottom,
        // while for a floor -1 was top and -2 center. The lists must not be exchanged.
        wall.setAnalyticalProjectionSurfaceId(renumberPlane(surface, {center, top, bottom}), swapSides);
    }
    wall.setAnalyticalTopPlane(renumberPlane(wall.getAnalyticalTopPlane(), {top}));
    wall.setAnalyticalBottomPlane(renumberPlane(wall.getAnalyticalBottomPlane(), {bottom}));
    addCellIfMissing(wall);
}

void upgradeFloorPlane(Floor& floor) {
    using namespace AnalyticalPlaneId;
    if (floor.isStructural()) {
        floor.setAnalyticalPlane(renumberPlane(floor.getAnalyticalPlane(), {top, center, bottom}));
        addCellIfMissing(floor);
    }
}

void upgradeFloorEdge(CurveElem& curve) {
    // Curves without slope and offset data are no floor edges for this purpose and stay as they
    // are. For the others both leaders are dropped along with the old projection, whatever they
    // were.
    if (auto* edge = curve.getCellForWrite<SlopeOffsetCurveData>()) {
        edge->setPrimaryLeader(kInvalidId);
        edge->setSecondaryLeader(kInvalidId);
        edge->setAnalyticalProjection(kEdgeAtSketchCurve);
    }
}

void resetAutofixTolerances(ADocument& doc) {
    // Stored tolerances are overwritten, also where a user had chosen others. A document without
    // settings gets none from this.
    if (StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc)) {
        settings->setAnalyticalModelHorizontalAutofixTolerance(1.0);
        settings->setAnalyticalModelVerticalAutofixTolerance(1.0);
    }
}

// Leaders that are no part of the model

/// The invalid id in the place of a leader that the member may not follow.
ElementId screenLeader(const Element& member, ElementId leaderId) {
    // A leader must exist, be placed, and be in the model as seen from the member's own unplaced
    // owner. An id that names no element gives the invalid id too, so an empty leader stays empty.
    const Element* leader = member.getDocument().getElement(leaderId);
    const bool acceptable =
        leader && !leader->isUnplaced() && AnalyticalUtil::isPlacedInModel(*leader, member.getUnplacedOwnerId());
    return acceptable ? leaderId : kInvalidId;
}

void screenWallLeaders(VWall& wall) {
    if (auto* cell = dynamic_cast<AnalyticalWallCell*>(AnalyticalCell::getCellFW(&wall))) {
        cell->setTopLeader(screenLeader(wall, cell->getTopLeader()));
        cell->setBottomLeader(screenLeader(wall, cell->getBottomLeader()));
    }
}

void screenInstanceLeaders(FamilyInstance& instance) {
    // For an instance that is not an analysed column or beam the cell is null, both casts below
    // then give null, and nothing is changed.
    AnalyticalCell* cell = isAnalysedColumnOrBeam(instance) ? AnalyticalCell::getCellFW(&instance) : nullptr;
    if (auto* column = dynamic_cast<AnalyticalColumnCell*>(cell)) {
        // The kept leaders go into a new set that replaces the old one, so the list is not changed
        // while it is read. Rejected leaders are left out and not entered as invalid ids.
        IdSet leaders;
        for (const ElementId leader : column->getLeaders()) {
            if (const ElementId kept = screenLeader(instance, leader); kept.isValid()) {
                leaders.insert(kept);
            }
        }
        column->setLeaders(leaders);
        // The top leader is set only if the screening changed it, whereas the base leader is set
        // in either case.
        if (const ElementId top = screenLeader(instance, column->getTopLeader()); top != column->getTopLeader()) {
            column->setTopLeader(top);
        }
        column->setBottomLeader(screenLeader(instance, column->getBottomLeader()));
    }
    if (auto* beam = dynamic_cast<AnalyticalFramingCell*>(cell)) {
        // A beam has a leader in plan for each end, numbered 0 and 1, but a single leader in
        // height for the whole member.
        for (const int end : {0, 1}) {
            beam->setLeaderXY(end, screenLeader(instance, beam->getLeaderXY(end)));
        }
        beam->setLeaderZ(screenLeader(instance, beam->getLeaderZ()));
    }
}

// Chain tags

void upgradeChainTag(Element& member) {
    // The question is put to the read-only cell first, so that a cell is fetched for writing only
    // when its tag needs the upgrade.
    if (const AnalyticalCell* cell = AnalyticalCell::getCell(&member);
        cell && cell->shouldUpgradeChainTagToChainRef()) {
        AnalyticalCell::getCellFW(&member)->upgradeChainTagToChainRef(member.getDocument());
    }
}

// Projections move into the cells

bool isMeantForAnalysis(const FamilyInstance& instance) {
    return instance.getIntParam(ParamId::analyzeAs) != static_cast<int>(AnalyzesAsType::NotForAnalysis);
}

void migrateInstancePlanes(FamilyInstance& instance) {
    if (!instance.getFamInstUserData() || instance.isInPlace()) {
        return;
    }
    // An existing cell is enough for any kind of instance. Without one, a cell is made only for a
    // column or beam that is meant for analysis, and the order of the tests keeps other instances
    // from getting one. The planes count as migrated only when there is a cell to hold them.
    if (AnalyticalCell::getCell(&instance) ||
        (isColumnOrBeam(instance) && isMeantForAnalysis(instance) && addCellIfMissing(instance))) {
        instance.setAnalyticalPlanesMigrated();
    }
}

void migrateProjections(HostObj& member) {
    // A wall or floor without a cell is passed over, since this step creates none.
    if (AnalyticalCell* cell = AnalyticalCell::getCellFW(&member)) {
        cell->initializeProjectionMap(&member);
    }
}

// Templates that the split of the trackers passed over, because they had no members

bool autodetectsInPlan(const VWall& wall) {
    // The cell has the say where there is one. Otherwise the wall's own surface id is read, in
    // which autodetection has an id of its own.
    const AnalyticalCell* cell = AnalyticalCell::getCell(&wall);
    return cell ? cell->getAnalyticalProjectionType(AnalyticalDirection::Horizontal) ==
                      AnalyticalProjectionType::Autodetect
                : wall.getAnalyticalProjectionSurfaceId() == AnalyticalPlaneId::autodetect;
}

void fixContFooting(WallFoundation& foundation) {
    const VWall* wall = foundation.getMainHostingWall();
    const ADocument& doc = foundation.getDocument();
    // The test of the trackers limits this to documents that have not been split yet, so it has to
    // run before addAnalyticalTrackers, which gives the document the other trackers.
    if (!wall || !AnalyticalModelUpgradeUtil::hasOnlySupportTracker(doc) || !autodetectsInPlan(*wall)) {
        return;
    }
    // Only the analytical step is marked as touched and not the whole foundation. A foundation
    // without such a step has nothing to mark.
    if (const int stepId = AnalyticalUtil::getAnalyticalGStepId(doc, foundation.getId()); stepId != GeomStep::kNoId) {
        foundation.markAtomTouched(AtomKind::geomStep, stepId);
    }
}

void addAnalyticalTrackers(ADocument& doc) {
    if (doc.isFamilyOwned() || !AnalyticalModelUpgradeUtil::hasOnlySupportTracker(doc)) {
        return;
    }
    // The split creates the set tracker that the next line uses. It does nothing in a family
    // document, which is one reason why those have returned above.
    AnalyticalTrackUtil::getAnalyticalSupportTracker(doc)->splitIntoFourTrackers();
    // This must follow the split, because AnalyticalSupportTracker::migrate gives the set tracker
    // the old tracker's flag and would overwrite one set earlier.
    AnalyticalTrackUtil::getAnalyticalSetTracker(doc)->setOutOfDate(true);
    if (AnalyticalAutofixTracker* autofix = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc)) {
        autofix->setRedoCompletely(true);
    }
}

void completeInstanceCell(FamilyInstance& instance) {
    const AnalyticalModel* model = instance.getAnalyticalModel();
    // A member with a cell needs at most its chain tag upgraded. One without gets a cell if it is
    // a column or beam with a lasting step of its own, or with a main step on its model.
    if (AnalyticalCell::getCell(&instance)) {
        upgradeChainTag(instance);
    } else if (isAnalysedColumnOrBeam(instance) || (isColumnOrBeam(instance) && model && model->getMainGeomStep())) {
        addCellIfMissing(instance);
    }
}

void completeWallOrFloorCell(HostObj& member) {
    // A missing cell is added only for a structural member, since addCellToWallOrFloor tests for
    // that. A cell that is there has its tag upgraded whether the member is structural or not.
    AnalyticalCell::getCell(&member) ? upgradeChainTag(member) : addCellToWallOrFloor(member);
}

// The order matters between the last two entries: 2551 looks for documents that have only the
// support tracker, and 2552 ends that state. Within 2552 the trackers are listed ahead of the
// cells.
const NumberedUpgrade kCellUpgrades[] = {
    {1597,
     {forEachElement<FamilyInstance>(upgradeInstancePlanes), forEachElement<VWall>(upgradeWallPlanes),
      forEachElement<Floor>(upgradeFloorPlane), forEachElement<CurveElem>(upgradeFloorEdge),
      onDocument(resetAutofixTolerances)}},
    {1786, {forEachElement<VWall>(screenWallLeaders), forEachElement<FamilyInstance>(screenInstanceLeaders)}},
    {1956,
     {forEachElement<FamilyInstance>(upgradeChainTag), forEachElement<Floor>(upgradeChainTag),
      forEachElement<VWall>(upgradeChainTag)}},
    {2148,
     {forEachElement<FamilyInstance>(addCellToInstance), forEachElement<VWall>(addCellToWallOrFloor),
      forEachElement<Floor>(addCellToWallOrFloor)}},
    {2218,
     {forEachElement<FamilyInstance>(migrateInstancePlanes), forEachElement<VWall>(migrateProjections),
      forEachElement<Floor>(migrateProjections)}},
    {2551, forEachElement<WallFoundation>(fixContFooting)},
    {2552,
     {onDocument(addAnalyticalTrackers), forEachElement<FamilyInstance>(completeInstanceCell),
      forEachElement<Floor>(completeWallOrFloorCell), forEachElement<VWall>(completeWallOrFloorCell)}},
};

}  // namespace

}  // namespace trabeon
