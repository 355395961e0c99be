// The history of the analytical trackers: first one that held everything, then its split into four, and last their
// removal where the old analytical model is no longer in use.

#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/checks/CheckSettings.h"
#include "analytical/geometry/AnalyticalBoxes.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "analytical/upgrades/AnalyticalModelUpgradeUtil.h"
#include "building/foundations/WallFoundation.h"
#include "database/deletion/DeletionArgs.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

// Lets the free functions below stand in the upgrade table beside member functions of the tracker.
DocumentUpgradeStage onSupportTracker(void (*upgrade)(AnalyticalSupportTracker&)) {
    return forEachElement<AnalyticalSupportTracker>(upgrade);
}

// The one tracker

bool isMissingFromOldOctree(const Element& element) {
    // False also when the document has no support tracker, so the two upgrades that ask this then
    // touch nothing.
    const AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(element.getDocument());
    return tracker && !tracker->getCellMap().contains(element.getId());
}

// Enters nothing in the tracker itself. It only touches an atom of an instance that is structural
// and has no cell yet, and leaves the rest to regeneration. Where the instance has an analytical
// step, that step's atom alone is touched; otherwise the whole element is.
void addAnalyticalSupportForFamInst(FamilyInstance& instance) {
    if (instance.getStructType() == StructType::NonStructural || !isMissingFromOldOctree(instance)) {
        return;
    }
    if (const auto* step = AnalyticalModelUpgradeUtil::getFaminstAnalyticalGStepForUpgrade(instance)) {
        instance.markAtomTouched(AtomKind::geomStep, step->getId());
    } else {
        instance.markAtomTouched(AtomKind::element);
    }
}

// Unlike a family instance, a host without an analytical step is passed over, and is not touched
// as a whole element.
void addAnalyticalSupportForHostObj(HostObj& hostObj) {
    const int stepId = AnalyticalUtil::getAnalyticalGStepId(hostObj.getDocument(), hostObj.getId());
    if (stepId != GeomStep::kNoId && isMissingFromOldOctree(hostObj)) {
        hostObj.markAtomTouched(AtomKind::geomStep, stepId);
    }
}

// Gives an outline to the entries that have none. The loop runs over a copy of the cell map, so
// that whatever updateOutline does to the tracker's own map cannot upset the iteration. An entry
// whose box is absent or empty stays without an outline and is not listed as changed.
void addAnalyticalBBoxToTracker(AnalyticalSupportTracker& tracker) {
    tracker.clearChangedElements();
    for (const auto& [id, cells] : OctreeCellMap(tracker.getCellMap())) {
        const auto box = cells.m_oOutline ? std::nullopt : AnalyticalUtil::getAnalyticalBBox(tracker.getDocument(), id);
        if (box && !box->isEmpty()) {
            tracker.updateOutline(id, *box);
            tracker.addChangedElement(id);
        }
    }
}

// Treats parents that no longer exist as if they were being deleted now, so the tracker lets go of
// them by its ordinary deletion path. With watched ids 5 and 8, essential ids 8 and 9, and only 8
// still in the document, the set passed on is 5 and 9.
void dropMissingParents(AnalyticalSupportTracker& tracker) {
    DeletionParents parents;
    tracker.addDeletionParents(parents);
    IdSet missing = parents.getAllWatched();
    missing.insert(parents.essential.begin(), parents.essential.end());
    std::erase_if(missing, [&](ElementId id) { return tracker.getDocument().isElementValid(id); });
    if (!missing.empty()) {
        UpdateForDeletionArgs args(missing);
        tracker.updateForDeletion(args);
    }
}

// Sorts the tracked candidates in two: an id that already has a cell goes to autofix, and one that
// has none is listed as changed.
void addElemsToTracker(AnalyticalSupportTracker& tracker) {
    tracker.clearChangedElements();
    for (const ElementId id : AnalyticalTrackUtil::getPrefilteredElemSetTrackingIds(tracker.getDocument())) {
        tracker.getCellMap().contains(id) ? tracker.addAutofixElement(id) : tracker.addChangedElement(id);
    }
}

// True for wall foundations, and for beams, braces and footings that are not in-place. An in-place
// beam answers false, and so does any other kind of element.
bool neverFormedChains(const Element* element) {
    const auto* instance = dynamic_cast<const FamilyInstance*>(element);
    if (!instance) {
        return dynamic_cast<const WallFoundation*>(element) != nullptr;
    }
    const StructType type = instance->getStructType();
    return !instance->isInPlace() &&
           (type == StructType::Beam || type == StructType::Brace || type == StructType::Footing);
}

/// Drops all chains, and has autofix build them anew.
void fixAnalyticalChains(AnalyticalSupportTracker& tracker) {
    if (tracker.getCellMap().empty()) {
        return;
    }
    for (int index = 0; index < std::ssize(tracker.getChains()); ++index) {
        tracker.removeChain(index);
    }
    for (const auto& [id, cells] : tracker.getCellMap()) {
        Element* element = tracker.getDocument().getElement(id);
        if (!id.isElement() || neverFormedChains(element)) {
            continue;
        }
        if (AnalyticalCell* cell = AnalyticalCell::getCellFW(element)) {
            // -1 stands for no chain. An index kept from the old list would name a chain that
            // autofix has not built.
            cell->setChainIndex(-1);
        }
        tracker.addAutofixElement(id);
    }
}

// The ids are gathered first and removed in one call afterwards, because removing them inside the
// loop could change the map that is being walked.
void removeUnplaced(AnalyticalSupportTracker& tracker) {
    IdSet unplaced;
    for (const auto& [id, cells] : tracker.getCellMap()) {
        if (const Element* element = tracker.getDocument().getElement(id); element && element->isUnplaced()) {
            unplaced.insert(id);
        }
    }
    if (!unplaced.empty()) {
        JournalData::fyiComment(
            formatString("Upgrade Is Removing %d Unplaced Elements from Analytical Tracking.", unplaced.size()));
        tracker.removeElementsFromTracking(unplaced);
    }
}

/// Answers the members that have neighbours. Their supports are dropped, to be found anew.
IdSet findNeighborsAnew(AnalyticalSupportTracker& tracker) {
    const double tolerance = AnalyticalUtil::getAnalyticalSupportTolerance(tracker.getDocument());
    IdSet withNeighbors;
    SupportMap& graph = tracker.getSupportMapFW();
    // The loop walks a copy while the entries of the real map are rewritten through graph[id].
    for (const auto& [id, before] : SupportMap(graph)) {
        AnalyticalSupportData& data = graph[id];
        data.setNeighbors(tracker.getNeighbors(id, tolerance));
        // A member without neighbours gets its empty neighbour list but keeps its supports, and is
        // left out of the answer.
        if (!data.getNeighbors().empty()) {
            data.clearElementsSupported();
            data.setSupportInfos({});
            withNeighbors.insert(id);
        }
    }
    return withNeighbors;
}

// The order matters: the octree is first brought into its container, then shrunk, and only then
// searched for neighbours, so that the new lists come from the shrunk tree. Without a container
// the support data stay as they are.
void shrinkOctree(AnalyticalSupportTracker& tracker) {
    tracker.upgradeOctreeToContainer();
    AnalyticalOctreeContainer* container = tracker.getOctreeContainerFW();
    if (!container) {
        return;
    }
    container->shrinkOctree(tracker.getDocument());
    const IdSet toUpdate = findNeighborsAnew(tracker);
    // The supports dropped above must be found again. With updates enabled, the members are queued
    // and the update atom is touched; otherwise the tracker is marked out of date, so that the gap
    // stays on record.
    if (AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled()) {
        tracker.addSupportUpdateElements(toUpdate);
        tracker.getDocument().markAtomTouched(tracker.getSupportUpdateAtom());
    } else {
        tracker.setOutOfDate(true);
    }
}

// The split

void refillClearedTrackers(AnalyticalSupportTracker& tracker) {
    if (tracker.shouldUpgradeForClearedVersion()) {
        tracker.upgradeForClearedVersion();
    }
}

// Touches three of the four trackers that deleteAnalyticalTrackers names; the set tracker is not
// among them. A key without an element is passed over.
void regenerateTrackerDependencies(ADocument& doc) {
    for (const UniqueKey key : {UniqueKey::analyticalSupportTracker, UniqueKey::analyticalAutofixTracker,
                                UniqueKey::analyticalOctreeTracker}) {
        if (const ElementId id = UniqueElementHelper::getUniqueElementId(doc, key); id.isValid()) {
            doc.markAtomTouched(Atom::element(id));
        }
    }
}

// Removal

void deleteUniqueElements(ADocument& doc, std::initializer_list<UniqueKey> keys) {
    IdSet ids;
    for (const UniqueKey key : keys) {
        // Keys without an element all give the same invalid id, which the set holds once, so the
        // single erase below clears them. Four keys with two trackers present leave two ids to
        // delete.
        ids.insert(UniqueElementHelper::getUniqueElementId(doc, key));
    }
    ids.erase(kInvalidId);
    if (!ids.empty()) {
        doc.deleteElementsDeferred(ids);
    }
}

void deleteAnalyticalTrackers(ADocument& doc) {
    deleteUniqueElements(doc, {UniqueKey::analyticalSupportTracker, UniqueKey::analyticalSetTracker,
                               UniqueKey::analyticalAutofixTracker, UniqueKey::analyticalOctreeTracker});
}

// Acts on family documents only, and takes the gcsTracker element along with the analytical
// trackers.
void removeTrackersFromFamily(ADocument& doc) {
    if (doc.isFamilyOwned()) {
        deleteAnalyticalTrackers(doc);
        deleteUniqueElements(doc, {UniqueKey::gcsTracker});
    }
}

// The trackers stay as long as the debug mode for the old analytical model is on. Trackers that
// are already gone do no harm here, as an empty set of ids deletes nothing.
void removeOldAnalyticalModelChecks(ADocument& doc) {
    if (!DebugModes::EnableOldAnalyticalModel) {
        deleteAnalyticalTrackers(doc);
    }
}

// The order of the entries carries meaning. 1476 and 1477 touch nothing unless a support tracker
// exists, so they follow the entries that create it. The entries from 1528 to 1904 work on the one
// tracker that still holds everything, and must stay ahead of the split at 1955; 1985 and 2148
// deal with the trackers after it.
const NumberedUpgrade kTrackerUpgrades[] = {
    {1445, onDocument(AnalyticalTrackUtil::createAnalyticalSupportTracker)},
    {1475, onDocument(AnalyticalTrackUtil::createAnalyticalSupportTracker)},
    {1476, forEachElement<FamilyInstance>(addAnalyticalSupportForFamInst)},
    {1477, forEachElement<HostObj>(addAnalyticalSupportForHostObj)},
    {1528, onSupportTracker(addAnalyticalBBoxToTracker)},
    {1543, onSupportTracker(dropMissingParents)},
    {1717, forEachElement<AnalyticalSupportTracker>(&AnalyticalSupportTracker::upgradeSupportDataForSubclass)},
    {1818, onSupportTracker(addElemsToTracker)},
    {1819, onSupportTracker(fixAnalyticalChains)},
    {1848, onSupportTracker(removeUnplaced)},
    {1904, onSupportTracker(shrinkOctree)},
    {1955, forEachElement<AnalyticalSupportTracker>(&AnalyticalSupportTracker::splitIntoFourTrackers)},
    {1985, onSupportTracker(refillClearedTrackers)},
    {2148, onDocument(regenerateTrackerDependencies)},
};

/// Files record it, and it changes nothing.
const NamedUpgrade kAnalyticalTrackersToUseAMElements{
    {"AnalyticalTrackersToUseAMElements", ReleaseVersion{4}, "BA185DB2-EFAD-4d76-B275-FFF77D5071A1"},
    stage<DocumentUpgrader, AnalyticalSupportTracker>()};
const NamedUpgrade kRemoveAnalyticalTrackersFromFamilies{
    {"removeAnalyticalTrackersFromFamilies", ReleaseVersion{6}, "B5AB9B58-B371-4767-81A9-8599C3361063"},
    onDocument(removeTrackersFromFamily)};
const NamedUpgrade kRemoveOldAnalyticalModelChecks{
    {"RemoveOldAnalyticalModelChecks", ReleaseVersion{16}, "0B1938FA-5819-4B6D-9977-3B57ADA4A895"},
    onDocument(removeOldAnalyticalModelChecks)};

}  // namespace

}  // namespace trabeon
