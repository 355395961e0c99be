// What the support tracker does with the data of old documents: hands the work lists, the autofix data and the octree
// to the trackers that own them now, and brings the support graph up to date.

#include "analysis/AnalyticalMembers.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/checks/ConsistencyChecks.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/Setter.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"

namespace trabeon {

namespace {

// A document from before analytical models kept the supports of the physical members: from now on of their models.
const EventObserver<DocumentConvertedToAnalyticalModels> kSupportTrackerToModels{
    "SupportTrackerToAnalyticalModels", [](const DocumentConvertedToAnalyticalModels& event) {
        // The event's map of model ids is passed on by reference, so the ids worked out for
        // members can be shared within the conversion.
        if (AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(event.doc)) {
            tracker->upgradePhysicalToAnalytical(event.cache);
        }
    }};

}  // namespace

// Handing on

void AnalyticalSupportTracker::splitIntoFourTrackers() {
    // The set tracker must come first: migrate reads the keys of the autofix map, and
    // migrateAutofixMap empties that map.
    ADocument& doc = getDocument();
    if (!doc.isFamilyOwned()) {
        AnalyticalTrackUtil::migrateToSetTracker(doc, *this);
        AnalyticalTrackUtil::migrateToAutofixTracker(doc, *this);
        AnalyticalTrackUtil::migrateToOctreeTracker(doc, *this);
    }
}

void AnalyticalSupportTracker::migrate(AnalyticalSetTracker& setTracker) {
    // Both trackers are touched before either changes, since this takes data out of the one and
    // puts it into the other.
    preTouchElement();
    setTracker.preTouchElement();
    // The flags are copied and not reset here, and the loop at the end still reads the old one.
    setTracker.setOutOfDate(m_outOfDate);
    setTracker.setEndOfTransaction(m_endingTransaction);

    // The changed elements feed three lists of the new tracker: octree update, changed elements
    // and support neighbors. They are therefore held in a local set, while each of the other lists
    // is emptied straight into its one successor.
    const IdSet changed = std::exchange(m_changedElements, {});
    setTracker.addElementsToElemIdsForOctreeUpdate(changed);
    setTracker.addElementsToChangedElements(changed);
    setTracker.addElementsToElemIdsForConsistencyUpdate(std::exchange(m_consistencyUpdateElements, {}));
    setTracker.addElementsToAutofixElements(std::exchange(m_autofixElements, {}));
    setTracker.setPinnedElements(std::exchange(m_pinnedElements, {}));
    setTracker.setWallOrBraceIds(std::exchange(m_wallsBraces, {}));
    setTracker.addElementsToElemIdsForFindSupportNeighbor(changed);
    setTracker.addElementsToElemIdsForSupportCheck(std::exchange(m_supportCheckElements, {}));
    setTracker.addElementsToElemIdsForSupportUpdate(std::exchange(m_supportUpdateElements, {}));

    // Lists that are out of date are filled with the whole model anyway.
    for (const auto& [id, leaderData] : m_autofixMap) {
        // Only the keys are used, and the records stay for migrateAutofixMap. Keys that are no
        // element ids are left out.
        if (!m_outOfDate && id.isElement()) {
            setTracker.addElementToAutofixElements(id);
        }
    }
}

void AnalyticalSupportTracker::migrateAutofixMap(AnalyticalAutofixTracker& autofixTracker) {
    // An empty map returns before the touch, so a tracker with nothing to hand on is not marked as
    // changed.
    if (m_autofixMap.empty()) {
        return;
    }
    preTouchElement();
    // The lists of a record ascend, which a damaged file may have spoilt.
    for (auto& [id, data] : std::exchange(m_autofixMap, {})) {
        // The exchange has already emptied the member, so a record whose key is no element id is
        // dropped for good.
        if (id.isElement()) {
            data.sortLists();
            autofixTracker.addEntryToAutofixMap(id, data);
        }
    }
}

void AnalyticalSupportTracker::migrateAutofixChains(AnalyticalAutofixTracker& autofixTracker) {
    if (m_oaChains.empty()) {
        return;
    }
    preTouchElement();
    autofixTracker.preTouchElement();
    OwnerArr<AnalyticalChain> chains = std::exchange(m_oaChains, {});
    // The size is set first because each chain goes to the slot of its old index. Empty slots are
    // handed on too: with chains in slots 0 and 2 and none in 1, the size is 3 and the last chain
    // is still number 2.
    autofixTracker.setChainsSize(static_cast<int>(chains.size()));
    for (std::size_t id = 0; id < chains.size(); ++id) {
        autofixTracker.addChain(static_cast<int>(id), std::move(chains[id]));
    }
}

void AnalyticalSupportTracker::migrateChainIdMap(AnalyticalAutofixTracker& autofixTracker) {
    // The entries are not carried over. The new tracker sets up a map of its own, and the old one
    // is only cleared.
    autofixTracker.preTouchElement();
    autofixTracker.setupChainIdMap();
    if (!m_chainIdMap.empty()) {
        preTouchElement();
        m_chainIdMap.clear();
    }
}

void AnalyticalSupportTracker::migrateOctreeContainer(AnalyticalOctreeTracker& octreeTracker) {
    // The container changes owner and is not copied. Without a container the octree tracker is
    // left as it is.
    if (m_oOctreeContainer) {
        preTouchElement();
        octreeTracker.setOctreeContainer(std::move(m_oOctreeContainer));
    }
}

void AnalyticalSupportTracker::setOutOfDate(bool outOfDate) {
    setField(*this, m_outOfDate, outOfDate);
}

// The old octree

AnalyticalOctreeContainer* AnalyticalSupportTracker::getOctreeContainerFW() {
    // The touch happens on each call, even if the caller then writes nothing, so readers should
    // use the member directly. The result is null when there is no container.
    preTouchElement();
    return m_oOctreeContainer.get();
}

OctreeCellMap& AnalyticalSupportTracker::getCellMapFW() {
    preTouchElement();
    return m_cellMap;
}

void AnalyticalSupportTracker::updateOutline(ElementId id, const Outline& outline) {
    // Outlines are in the container or, before upgradeOctreeToContainer has run, in the cell map.
    // The cell map is consulted only when there is no container. In both cases an unknown id is
    // ignored, and the test with contains keeps the index operator from creating an entry for it.
    if (m_oOctreeContainer && m_oOctreeContainer->isElementBeingTracked(id)) {
        getOctreeContainerFW()->updateOutline(id, outline);
    } else if (!m_oOctreeContainer && id.isElement() && m_cellMap.contains(id)) {
        getCellMapFW()[id].setOutline(outline);
    }
}

void AnalyticalSupportTracker::upgradeOctreeToContainer() {
    // This works once: afterwards the container exists, and the cell map and the old octree have
    // been moved into it. A tracker without an old octree is left alone.
    if (m_oOctree && !m_oOctreeContainer) {
        preTouchElement();
        m_oOctreeContainer = std::make_unique<AnalyticalOctreeContainer>(getDocument(), std::exchange(m_cellMap, {}),
                                                                         std::exchange(m_oOctree, {}));
    }
}

IdSet AnalyticalSupportTracker::getNeighbors(ElementId id, double tolerance) const {
    const ADocument& doc = getDocument();
    const Element* member = doc.getElement(id);
    // Members that are gone, dummy or transient have no neighbors, and nor has any member before
    // there is a container.
    if (!member || member->isDummy() || member->isTransient() || !m_oOctreeContainer) {
        return {};
    }
    OctreePaths cells;
    // An id that is not found is no failure here: the list of cells stays empty. Other errors are
    // reported and end the search.
    if (const Err err = m_oOctreeContainer->getCellsForElementId(id, cells); failed(err) && err != Err::NotFound) {
        dbgWarn("Unable to retrieve Cells containing Element ID");
        return {};
    }
    const Outline* box = m_oOctreeContainer->getOutline(id);
    // Members of secondary design options are not searched for, since only the main model and
    // primary options count.
    if (!box || !isMainModelOrPrimaryOption(doc, member->getDesignOptionId())) {
        return {};
    }

    // The first pass is coarse. It takes everything in the leaves that the member touches,
    // including the member itself, and an element in several leaves enters the set once.
    IdSet neighbors;
    for (const OctreePath path : cells) {
        if (const AnalyticalOctreeLeaf* leaf = asLeaf(m_oOctreeContainer->getNodeFromPath(path))) {
            neighbors.insert(leaf->getElementsInCell().begin(), leaf->getElementsInCell().end());
        }
    }
    // The second pass drops the member itself, elements that are gone or belong to a family, those
    // with another unplaced owner, and those whose outline does not meet the member's within the
    // tolerance. Sharing a cell is thus not enough.
    std::erase_if(neighbors, [&](ElementId otherId) {
        const Element* other = doc.getElement(otherId);
        const Outline* otherBox = m_oOctreeContainer->getOutline(otherId);
        return otherId == id || !other || other->getFamilyId().isElement() ||
               other->getUnplacedOwnerId() != member->getUnplacedOwnerId() || !otherBox ||
               !otherBox->intersects(*box, tolerance);
    });
    return neighbors;
}

// The old chains

void AnalyticalSupportTracker::setupChainIdMap() {
    // The map is rebuilt from the chains alone, so entries of chains that no longer exist
    // disappear.
    m_chainIdMap.clear();
    for (int index = 0; index < std::ssize(m_oaChains); ++index) {
        // removeChain leaves such empty slots behind.
        if (!m_oaChains[index]) {
            continue;
        }
        for (const auto& [id, info] : m_oaChains[index]->getChainMap()) {
            // An id keeps the first chain that names it, because emplace does not replace an
            // entry. An element in chains 0 and 3 is mapped to 0, and the second mention only
            // gives a warning.
            if (id.isElement() && !m_chainIdMap.emplace(id, index).second) {
                dbgWarn("Element ID is already in analytical chain");
            }
        }
    }
}

void AnalyticalSupportTracker::removeChain(int index) {
    // An index out of range and a slot that is already empty are both ignored, so removing a chain
    // twice is harmless.
    if (index >= 0 && index < std::ssize(m_oaChains) && m_oaChains[index]) {
        preTouchElement();
        m_oaChains[index]->clearChain(*this);
        // The slot is emptied and not erased from the array. Erasing it would shift the later
        // chains and make their indices in the chain id map wrong.
        m_oaChains[index].reset();
    }
}

ElementAnalyticalChainStatus AnalyticalSupportTracker::getAnalyticalChainStatus(ElementId id) const {
    // An element without an entry counts as unchanged, so a caller cannot tell it from one
    // recorded with that status.
    const auto found = m_chainStatusMap.find(id);
    return found != m_chainStatusMap.end() ? found->second : ElementAnalyticalChainStatus::NoChange;
}

// The support graph

void AnalyticalSupportTracker::setUpgradingClearedVersion(bool upgrading) {
    setField(*this, m_bUpgradingClearedVersion, upgrading);
}

namespace {

/// Files the document's members in the octree and in the lists that decide on stability, and answers the filed ones.
IdSet fileAllMembers(AnalyticalOctreeTracker& octree, AnalyticalSetTracker& lists, const IdSet& ids) {
    // The two stability lists are gathered in local sets because the setters at the end replace
    // the whole lists, where a call for each element would leave only the last one.
    const ADocument& doc = octree.getDocument();
    IdSet wallsAndBraces;
    IdSet pinned;
    IdSet filed;
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element) {
            continue;
        }
        // A failed analysis keeps the element out of both stability lists only. It is still filed
        // in the octree and counts among the answered ones. An element can be in both lists.
        const AnalyticalUtil::StabilityRole role = AnalyticalUtil::analyzeForGlobalInstability(doc, id);
        if (succeeded(role.err) && role.isWallOrBrace) {
            wallsAndBraces.insert(id);
        }
        if (succeeded(role.err) && role.isStick && role.isPinned) {
            pinned.insert(id);
        }
        octree.processElementForOctreeUpdate(*element);
        filed.insert(id);
    }
    lists.setPinnedElements(pinned);
    lists.setWallOrBraceIds(wallsAndBraces);
    return filed;
}

}  // namespace

void AnalyticalSupportTracker::upgradeForClearedVersion() {
    const ADocument& doc = getDocument();
    AnalyticalSetTracker* lists = AnalyticalTrackUtil::getAnalyticalSetTracker(doc);
    AnalyticalOctreeTracker* octree = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    // This return comes before the flag is reset, so a document that lacks one of the trackers
    // still counts as waiting for the upgrade.
    if (!lists || !octree) {
        return;
    }
    setUpgradingClearedVersion(false);
    const IdSet ids = AnalyticalTrackUtil::getPrefilteredElemSetTrackingIds(doc);
    if (ids.empty()) {
        return;
    }
    const IdSet filed = fileAllMembers(*octree, *lists, ids);
    lists->addElementsToElemIdsForFindSupportNeighbor(filed);
    // With support updates disabled the members stay queued for the neighbor search, and the lists
    // are marked as out of date in place of working through them now.
    if (!AnalyticalTrackUtil::isAnalyticalSupportUpdateEnabled()) {
        lists->setOutOfDate(true);
        return;
    }

    const auto automatic = AnalyticalTrackUtil::getAutoSupportAndConsistencyOptions(doc);
    // The neighbors are searched first, as the support update that may follow works on what they
    // are. This search runs even when automatic support checks are off.
    searchNeighborsNow(*lists);
    if (automatic.support) {
        updateSupportsNow(*lists);
    }
    // The members are queued for the consistency check only after any support update. If the
    // automatic check is off, they stay in the list.
    lists->addElementsToElemIdsForConsistencyUpdate(filed);
    if (automatic.consistency) {
        processElemIdsForConsistencyUpdate(lists);
    }
    // These two lists are filled last and are not worked through here.
    lists->addElementsToAutofixElements(filed);
    lists->addElementsToChangedElements(filed);
}

void AnalyticalSupportTracker::upgradePhysicalToAnalytical(Map<ElementId, ElementId>& modelIds) {
    const ADocument& doc = getDocument();
    // The keys themselves change from members to models, so a new map is built and the old one is
    // only read meanwhile.
    SupportMap byModel;
    for (const auto& [id, data] : m_supportMap) {
        const ElementId modelId = AnalyticalModel::determineAnalyticalIdFromPhysical(doc, id, &modelIds);
        // A member without a model loses its entry. If two members lead to the same model, the
        // insertion fails for the second and the data of the first stays. Only inserted data has
        // the ids inside it converted.
        if (modelId.isElement() && byModel.insert(modelId, data)) {
            byModel[modelId].upgradePhysicalToAnalytical(doc, modelIds);
        }
    }
    // When no entry could be converted, the old map stays and the tracker is not touched.
    if (!byModel.empty()) {
        preTouchElement();
        m_supportMap = std::move(byModel);
        // The index of mentions has to be built again after the move, since it would otherwise
        // still reflect the ids of the members.
        indexAllMentions();
    }
}

void AnalyticalSupportTracker::upgradeSupportDataForSubclass() {
    // The loop walks over a copy, so that fetching a record for writing cannot disturb the
    // iteration. Only the ids are taken from the copy, and the upgrade is applied to the tracker's
    // own record.
    for (const auto& [id, data] : SupportMap(m_supportMap)) {
        if (AnalyticalSupportData* writable = getAnalyticalSupportDataFW(id)) {
            writable->upgradeSupportDataForSubclass();
        }
    }
}

}  // namespace trabeon
