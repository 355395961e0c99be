/*
 * Keeps the known grid intersections and, for each tracked element, a record of the intersections
 * it refers to, together with an unsaved index that answers lookups between the two. Edits first
 * land in three change sets, and touching an atom of a set is what lets regeneration go on from
 * there. Old intersections come from the index and new ones from the present grid geometry; the
 * difference is stored, and elements that may be concerned are queued. Locating an element then
 * sorts its references into on, within and near and stores them. Changes are pre-touched first,
 * and intersections and records change through the insert, erase and put helpers, so that the
 * index stays in step.
 */
#include "grids/tracker/GCSTracker.h"

#include <ostream>

#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElementTracking.h"
#include "essentials/datums/Grid.h"
#include "essentials/gridnet/GridAttachmentElementHelper.h"
#include "essentials/gridnet/GridNetTrackerCell.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "grids/tracker/GridLocating.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

// The index and the placed flag are left out of the saved data because rebind can rebuild them
// from the saved intersections and records.
const PersistentClass<GCSTracker, Element> GCSTracker::kClass{
    "GCSTracker",
    Version{3},
    {
        field("m_gridsChanged", &GCSTracker::m_gridsChanged),
        field("m_columnsChanged", &GCSTracker::m_columnsChanged),
        field("m_affectedGridIntersections", &GCSTracker::m_affectedGridIntersections),
        field("m_gridIntDB", &GCSTracker::m_gridIntDB),
        field("m_gridIntersections", &GCSTracker::m_gridIntersections),
        field("m_colGridMap", &GCSTracker::m_colGridMap),
        unsavedField(&GCSTracker::m_index),
        unsavedField(&GCSTracker::m_elementsPlaced),
        // Older files kept the intersections in an order that did not tell heights apart; the populate upgrades
        // rebuild them.
        classUpgrade(2, [](GCSTracker& self) { self.m_gridIntDB = {}; }),
    }};

namespace {

const ResourceTable kTrackerTexts{{"String_Structural_GCSTracker", "Grid and column tracker"}};

void setUpTracker(ADocument& doc) {
    GridNetTrackerProxy::createAndPopulateGridNetTracker(doc);
}

const UniqueTrackerHelper kTrackerHelper{GCSTracker::kClass, UniqueKey::gcsTracker, "String_Structural_GCSTracker",
                                         setUpTracker};

}  // namespace

void GridNetTrackerPretouchHelper::preTouch() {
    // The flag also tells the caller afterwards whether the pass changed anything: the purge below
    // writes its copy of a record back only when it is set.
    if (!m_done) {
        m_doc.preTouchElement(m_trackerId);
        m_done = true;
    }
}

// Creation and lookup

Err GCSTracker::createGCSTracker(ADocument& doc) {
    UniqueTracker::createIfMissing<GCSTracker>(doc, UniqueKey::gcsTracker);
    return Err::Ok;
}

const GCSTracker* GCSTracker::getGCSTracker(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElement<const GCSTracker>(doc, UniqueKey::gcsTracker);
}

GCSTracker* GCSTracker::getGCSTracker(ADocument& doc) {
    return UniqueElementHelper::getUniqueElement<GCSTracker>(doc, UniqueKey::gcsTracker);
}

ElementId GCSTracker::getGCSTrackerId(const ADocument& doc) {
    return UniqueElementHelper::getUniqueElementId(doc, UniqueKey::gcsTracker);
}

bool GCSTracker::isElementTrackable(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    if (!element) {
        dbgWarn("No element!");
        return false;
    }
    return GridNetUtils::getTrackerCell(*element) != nullptr;
}

// Reading

ColumnGridMap& GCSTracker::getLocalizationsFW(bool preTouch) {
    // Writes through the returned map bypass putRecord, so the index does not see them. That is
    // why the intersections of a reference must not be changed this way.
    if (preTouch) {
        preTouchElement();
    }
    return m_colGridMap;
}

int GCSTracker::getSetSize(GridNetTrackingSet set) const {
    switch (set) {
        case ChangedGrids: return static_cast<int>(m_gridsChanged.size());
        case ChangedTrackableElements: return static_cast<int>(m_columnsChanged.size());
        case AffectedGridIntersections: return static_cast<int>(m_affectedGridIntersections.size());
    }
    // Reached for a number that is not one of the three sets, which then counts as empty.
    return 0;
}

const GridIntRef* GCSTracker::getGridIntRef(ElementId id, int index) const {
    const GridsForColumn* record = m_colGridMap.get(id);
    if (index < 0 || !record || index >= record->getNumRefs()) {
        return nullptr;
    }
    // The pointer leads into the stored record, so it should not be held across a call that
    // replaces or erases that record.
    return &record->getGridIntRefs()[index];
}

IdSet GCSTracker::getAllGridsForTrackableElement(ElementId id, bool onGridOnly) const {
    IdSet grids;
    const GridsForColumn* record = m_colGridMap.get(id);
    if (!record) {
        return grids;
    }
    const ADocument& doc = getDocument();
    const Element* element = doc.getElement(id);
    // When the element is gone or has no place in plan, the on-grid question yields no grids,
    // while the plain question still lists the grids of the stored references.
    const std::optional<XYZ> place = element ? GridNetUtils::computeXyForElement(*element) : std::nullopt;
    for (const GridIntRef& ref : record->getGridIntRefs()) {
        for (const ElementId gridId : ref.getGrids()) {
            if (!onGridOnly) {
                grids.insert(gridId);
            } else if (const Grid* grid = doc.get<Grid>(gridId);
                       grid && place && std::abs(GridNetUtils::computeOffset(*grid, *place)) <= kEpsilon) {
                grids.insert(gridId);
            }
        }
    }
    return grids;
}

IdSet GCSTracker::getReferencingTrackableElements(ElementId gridId) const {
    return gridId.isValid() ? m_index.getElementsReferringToGrid(gridId) : IdSet{};
}

bool GCSTracker::isGridRegistered(ElementId gridId) const {
    return m_index.hasIntersectionsOfGrid(gridId);
}

// The index

void GCSTracker::rebind(Rebind cause) {
    UniqueTracker::rebind(cause);
    // Loading leaves the unsaved index empty, and remapping changes the ids it is keyed by, so in
    // both cases it is built again from the stored data.
    if (cause == Rebind::Loaded || cause == Rebind::Remapped) {
        indexAll();
    }
}

void GCSTracker::indexAll() {
    m_index = {};
    for (const GridIntersection& intersection : m_gridIntersections) {
        m_index.addIntersection(intersection);
    }
    for (const auto& [id, record] : m_colGridMap) {
        m_index.changeRecord(id, nullptr, &record);
    }
    // Without records there is nothing to place, so placing counts as done. With records it is put
    // off until placeAllTrackableElementsIfNeeded, and placeTrackableElement does nothing until
    // then.
    m_elementsPlaced = m_colGridMap.empty();
}

void GCSTracker::insertGridIntersection(const GridIntersection& intersection) {
    // The index is told only of a real insertion, so a duplicate does not reach it.
    if (m_gridIntersections.insert(intersection)) {
        m_index.addIntersection(intersection);
    }
}

void GCSTracker::eraseGridIntersection(const GridIntersection& intersection) {
    if (!m_gridIntersections.erase(intersection)) {
        return;
    }
    // The records that refer to the intersection are not changed here, so their elements can still
    // be looked up below and later queued. The intersection must have left m_gridIntersections by
    // then, because getReachOf checks the references against that set.
    m_index.removeIntersection(intersection);
    // An element whose references have all left may be concerned by any new intersection.
    for (const ElementId id : m_index.getElementsReferringTo(intersection)) {
        placeTrackableElement(id);
    }
}

void GCSTracker::putRecord(ElementId id, const GridsForColumn& record) {
    // The old record has to leave the index before it is overwritten, since `old` points to the
    // very entry that insert_or_assign replaces.
    if (const GridsForColumn* old = m_colGridMap.get(id)) {
        m_index.changeRecord(id, old, nullptr);
    }
    m_colGridMap.insert_or_assign(id, record);
    m_index.changeRecord(id, nullptr, &record);
    // Comes last because getReachOf reads the record from the map and must see the new one.
    placeTrackableElement(id);
}

void GCSTracker::eraseRecord(ElementId id) {
    if (const GridsForColumn* old = m_colGridMap.get(id)) {
        // The index needs the old references to undo its entries, so it is updated while the
        // record still exists.
        m_index.changeRecord(id, old, nullptr);
        m_index.removeElement(id);
        m_colGridMap.erase(id);
    }
}

Outline GCSTracker::getReachOf(ElementId id) const {
    const GridsForColumn* record = m_colGridMap.get(id);
    // An empty outline means anywhere: an element without references may be concerned by a new
    // intersection at any distance.
    if (!record || record->getNumRefs() == 0) {
        return {};
    }
    const Arr<GridIntRef>& refs = record->getGridIntRefs();
    // References to intersections that are no longer stored give no bound. If none is left alive,
    // the element may again be concerned from anywhere.
    if (std::ranges::none_of(
            refs, [&](const GridIntRef& ref) { return m_gridIntersections.contains(ref.getGridIntersection()); })) {
        return {};
    }
    const LentHelper<GridAttachmentElementHelper> helper =
        GridAttachmentElementHelper::lend(getDocument().getElement(id));
    if (!helper) {
        return {};
    }
    const XYZ origin = helper->getOrigin();
    // Under the element, for references on or within it.
    Outline reach = Outline::at(origin);
    if (const std::optional<Outline> box = helper->getSymbolBoundingBox()) {
        reach.add(box->transformed(helper->getTrf()));
    }
    // Within the tolerance of the farthest near reference.
    double farthest = 0;
    // Dead near references count too, which can only widen the reach. For near references at 3 and
    // 4 and a tolerance of 0.5, the margin around the origin becomes 4.5. It must not be smaller
    // than the distance that trackableElementMayBeTouchedByNewGridIntersections accepts, or the
    // index would miss candidates.
    for (const GridIntRef& ref : refs) {
        if (ref.getType() == GridIntRefType::Near) {
            farthest = std::max(farthest, vecDist2d(origin, ref.getGridIntersection().getPoint()));
        }
    }
    if (farthest > 0) {
        reach.add(
            Outline::at(origin).withMargin(farthest + GridNetTrackerProxy::getGridNetTrackerTolerance(getDocument())));
    }
    // The small extra margin keeps points right on the border from being lost to rounding.
    return reach.withMargin(1e-6);
}

void GCSTracker::placeTrackableElement(ElementId id) {
    // Before the first full placing nothing is filed singly, as the elements may not be readable
    // yet. The full placing will take in this element's record as it stands then.
    if (!m_elementsPlaced || !m_colGridMap.get(id)) {
        return;
    }
    const Outline reach = getReachOf(id);
    // Comparing first keeps an element that has not moved from pre-touching the tracker.
    if (!m_index.isPlacedSo(id, reach)) {
        preTouchElement();
        m_index.placeElement(id, reach);
    }
}

void GCSTracker::placeAllTrackableElementsIfNeeded() {
    if (m_elementsPlaced) {
        return;
    }
    preTouchElement();
    m_elementsPlaced = true;
    for (const auto& [id, record] : m_colGridMap) {
        m_index.placeElement(id, getReachOf(id));
    }
}

// The change sets

void GCSTracker::addGridsChanged(const IdSet& ids) {
    // The atom is touched once after the loop, however many ids are new, and not at all when all
    // of them are in the set already.
    bool grew = false;
    for (const ElementId id : ids) {
        if (!m_gridsChanged.contains(id)) {
            preTouchElement();
            grew |= m_gridsChanged.insert(id);
        }
    }
    if (grew) {
        markAtomTouched(AtomKind::gridTrackingSet, ChangedGrids);
    }
}

void GCSTracker::addChangedTrackableElement(ElementId id) {
    if (!m_columnsChanged.contains(id)) {
        preTouchElement();
        m_columnsChanged.insert(id);
        markAtomTouched(AtomKind::gridTrackingSet, ChangedTrackableElements);
    }
}

void GCSTracker::addChangedTrackableElements(const IdSet& ids) {
    bool grew = false;
    for (const ElementId id : ids) {
        if (!m_columnsChanged.contains(id)) {
            preTouchElement();
            grew |= m_columnsChanged.insert(id);
        }
    }
    if (grew) {
        markAtomTouched(AtomKind::gridTrackingSet, ChangedTrackableElements);
    }
}

void GCSTracker::addAffectedGridIntersection(const GridIntersection& intersection) {
    if (!m_affectedGridIntersections.contains(intersection)) {
        preTouchElement();
        m_affectedGridIntersections.insert(intersection);
        markAtomTouched(AtomKind::gridTrackingSet, AffectedGridIntersections);
    }
}

void GCSTracker::addAffectedGridIntersections(const Set<GridIntersection>& intersections) {
    // Collects whether any intersection was new, so that one touch after the loop serves the whole
    // batch.
    bool grew = false;
    for (const GridIntersection& intersection : intersections) {
        if (!m_affectedGridIntersections.contains(intersection)) {
            preTouchElement();
            grew |= m_affectedGridIntersections.insert(intersection);
        }
    }
    // The set form touches the clear atom of the set: that is what the steps after it are keyed by.
    if (grew) {
        markAtomTouched(AtomKind::gridTrackingClear, AffectedGridIntersections);
    }
}

void GCSTracker::clearGridsChanged() {
    // Clearing an empty set neither pre-touches nor touches the clear atom, so it does not set off
    // the steps that depend on that atom.
    if (!m_gridsChanged.empty()) {
        preTouchElement();
        m_gridsChanged = {};
        markAtomTouched(AtomKind::gridTrackingClear, ChangedGrids);
    }
}

void GCSTracker::clearChangedTrackableElements() {
    if (!m_columnsChanged.empty()) {
        preTouchElement();
        m_columnsChanged = {};
        markAtomTouched(AtomKind::gridTrackingClear, ChangedTrackableElements);
    }
}

void GCSTracker::clearAffectedGridIntersections() {
    if (!m_affectedGridIntersections.empty()) {
        preTouchElement();
        m_affectedGridIntersections = {};
        markAtomTouched(AtomKind::gridTrackingClear, AffectedGridIntersections);
    }
}

// The end of a transaction

Err GCSTracker::onEnteringEndOfTransaction(bool eventFlag, bool* regenerationNeeded) {
    // Leaves the end-of-transaction flag as it was when tracking is off or no event is flagged.
    if (!GridNetTrackerProxy::isGridNetTrackingEnabled() || !eventFlag) {
        return Err::Ok;
    }
    if (!m_gridsChanged.empty() || !m_columnsChanged.empty() || !m_affectedGridIntersections.empty()) {
        // The pointer may be null. The value is only ever set to true here, so the caller has to
        // initialise it.
        if (regenerationNeeded) {
            *regenerationNeeded = true;
        }
        getDocument().markAtomTouched(getEndOfTransactionAtom());
    }
    // Set even when all three change sets are empty; only the atom and the regeneration request
    // depend on waiting changes.
    setEndTransactionFlag(true);
    return Err::Ok;
}

Err GCSTracker::onLeavingEndOfTransaction() {
    setEndTransactionFlag(false);
    return Err::Ok;
}

// The intersections

void GCSTracker::populateGridIntDB() {
    const Map<ElementId, const Grid*> grids = GridNetTrackerProxy::getAllGrids(getDocument());
    if (grids.empty()) {
        return;
    }
    Set<GridIntersection> found;
    // Each unordered pair once: the intersections are the same whichever grid comes first.
    for (auto g = grids.begin(); g != grids.end(); ++g) {
        for (auto h = std::next(g); h != grids.end(); ++h) {
            // Grids of one chain are not intersected with each other. Three separate grids A, B
            // and C give the pairs AB, AC and BC.
            if (!GridChain::areGridsInSameGridChain(*g->second, *h->second)) {
                for (const GridIntersection& intersection :
                     GridNetUtils::getGridIntersections(*g->second, *h->second)) {
                    found.insert(intersection);
                }
            }
        }
    }
    preTouchElement();
    // Walks a copy, because eraseGridIntersection changes m_gridIntersections during the loop.
    // Erasing only what was not found again, instead of emptying the set, leaves the index entries
    // of the surviving intersections alone.
    for (const GridIntersection& intersection : GridIntersectionSet(m_gridIntersections)) {
        if (!found.contains(intersection)) {
            eraseGridIntersection(intersection);
        }
    }
    for (const GridIntersection& intersection : found) {
        insertGridIntersection(intersection);
    }
}

Err GCSTracker::computeNewGridIntersections(Set<GridIntersection>& out, const IdSet& changedGrids) const {
    // This return comes before the clearing, so `out` keeps what it held when no grid changed.
    if (changedGrids.empty()) {
        return Err::NothingToDo;
    }
    out.clear();
    const Map<ElementId, const Grid*> grids = GridNetTrackerProxy::getAllGrids(getDocument());
    for (const ElementId changedId : changedGrids) {
        const auto changed = grids.find(changedId);
        // A changed grid that the document no longer lists contributes nothing new. Its old
        // intersections are still found through findAffectedGridIntersections.
        if (changed == grids.end()) {
            continue;
        }
        // With grids 3 and 5 both changed, their pair is taken while 3 is the changed one and
        // skipped while 5 is, because 3 < 5.
        for (const auto& [otherId, other] : grids) {
            // A pair of changed grids is met twice; the intersections are the same both times.
            if (otherId == changedId || (changedGrids.contains(otherId) && otherId < changedId) ||
                GridChain::areGridsInSameGridChain(*changed->second, *other)) {
                continue;
            }
            for (const GridIntersection& intersection : GridNetUtils::getGridIntersections(*changed->second, *other)) {
                out.insert(intersection);
            }
        }
    }
    return Err::Ok;
}

Err GCSTracker::findAffectedGridIntersections(Set<GridIntersection>& out, const IdSet& changedGrids) const {
    out.clear();
    for (const ElementId gridId : changedGrids) {
        // Reads the stored intersections, which reflect the grids as they were when last stored,
        // and not their present geometry. A grid that has been moved or deleted therefore still
        // yields its former points.
        for (const GridIntersection& intersection : m_index.getIntersectionsOfGrid(gridId)) {
            out.insert(intersection);
        }
    }
    return Err::Ok;
}

Err GCSTracker::addGridIntersectionsToDB(const Set<GridIntersection>& newOnes, Set<GridIntersection>& outdated,
                                         GridNetTrackerPretouchHelper& pretouch) {
    // An intersection that is found again must not be removed, so this has to run before
    // removeOutdatedGridIntersectionsFromDB gets the same set. With {P, Q} outdated and {Q, R}
    // new, the outdated set shrinks to {P}, Q stays as it is and R is inserted.
    for (const GridIntersection& intersection : newOnes) {
        outdated.erase(intersection);
    }
    for (const GridIntersection& intersection : newOnes) {
        // Tested before the pre-touch, so a pass that only meets known intersections leaves the
        // tracker untouched at this point.
        if (!m_gridIntersections.contains(intersection)) {
            pretouch.preTouch();
            insertGridIntersection(intersection);
        }
    }
    if (!newOnes.empty()) {
        // The lookup by reach below depends on every record having been placed in the index.
        placeAllTrackableElementsIfNeeded();
        // Only the elements that reach a new point can be concerned.
        IdSet candidates;
        // The candidates are gathered in a set first, so an element that reaches several new
        // points is examined once.
        for (const GridIntersection& intersection : newOnes) {
            const IdSet reaching = m_index.findElementsReaching(intersection.getPoint());
            candidates.insert(reaching.begin(), reaching.end());
        }
        for (const ElementId id : candidates) {
            // Reaching a point is only a coarse test by outline. The exact one costs more and is
            // skipped for elements that are queued already.
            if (!m_columnsChanged.contains(id) && trackableElementMayBeTouchedByNewGridIntersections(id, newOnes)) {
                addChangedTrackableElement(id);
            }
        }
    }
    return Err::Ok;
}

Err GCSTracker::removeOutdatedGridIntersectionsFromDB(const Set<GridIntersection>& outdated,
                                                      GridNetTrackerPretouchHelper& pretouch) {
    for (const GridIntersection& intersection : outdated) {
        if (m_gridIntersections.contains(intersection)) {
            pretouch.preTouch();
            eraseGridIntersection(intersection);
        }
    }
    return Err::Ok;
}

bool GCSTracker::trackableElementMayBeTouchedByNewGridIntersections(ElementId id,
                                                                    const Set<GridIntersection>& newOnes) const {
    const GridsForColumn* record = m_colGridMap.get(id);
    if (newOnes.empty() || !id.isValid() || !record) {
        return false;
    }
    // An element without references may gain its first one from any new intersection.
    if (record->getNumRefs() == 0) {
        return true;
    }
    const GridIntRef* current = nullptr;
    // The first reference whose intersection is still stored stands for the element's present
    // state. Its type decides which of the two tests below applies.
    for (const GridIntRef& ref : record->getGridIntRefs()) {
        if (m_gridIntersections.contains(ref.getGridIntersection())) {
            current = &ref;
            break;
        }
    }
    if (!current) {
        return true;
    }
    const Element* element = getDocument().getElement(id);
    const LentHelper<GridAttachmentElementHelper> helper = GridAttachmentElementHelper::lend(element);
    if (!helper) {
        return false;
    }
    const std::optional<Outline> box = helper->getSymbolBoundingBox();
    // The symbol's box is in the element's own coordinates, so the plan test brings the
    // intersection there with the inverse. A transform that cannot be inverted ends the check.
    const Trf trf = helper->getTrf();
    const std::optional<Trf> inverse = trf.invert();
    if (!box || !inverse) {
        return false;
    }
    const XYZ origin = helper->getOrigin();
    const bool isNear = current->getType() == GridIntRefType::Near;
    // Zero is a mere filler for elements on or over an intersection, as the distance is used only
    // for near ones.
    const double best = isNear ? vecDist2d(origin, current->getGridIntersection().getPoint()) : 0;
    const double tolerance = GridNetTrackerProxy::getGridNetTrackerTolerance(getDocument());
    for (const GridIntersection& intersection : newOnes) {
        // The heights are compared in the model, as the box lies there.
        if (!GridLocating::meetsHeights(*helper, *box, intersection)) {
            continue;
        }
        if (isNear) {
            // A new point counts when it is nearer than the present one or about as near. With the
            // present one at 4 and a tolerance of 0.5, a point at 4.4 counts and one at 5 does
            // not.
            if (best + tolerance > vecDist2d(origin, intersection.getPoint())) {
                return true;
            }
        } else if (GridLocating::isWithinInPlan(*box, *inverse, intersection)) {
            return true;
        }
    }
    return false;
}

// The references of the tracked elements

Err GCSTracker::processElementForGridIntersections(ElementId id, LocatedRefs& refs,
                                                   const Map<ElementId, const Grid*>& grids) {
    // Emptied before any return, so that on NothingToDo the caller can store the result as an
    // element without references.
    refs = {};
    if (m_gridIntersections.empty()) {
        return Err::NothingToDo;
    }
    const ADocument& doc = getDocument();
    const Element* element = doc.getElement(id);
    if (!element) {
        return Err::NothingToDo;
    }
    GridIntersectionsByDistance candidates;
    for (const GridIntersection& intersection : m_gridIntersections) {
        const GridLocating::ColumnOffset location =
            GridLocating::getColumnOffsetFromGridIntersection(doc, id, intersection);
        if (location.err != Err::Ok) {
            continue;
        }
        const GridPair& pair = intersection.getGridPair();
        // Both grids must be among those passed in; an intersection with a grid that is not gives
        // no reference.
        if (!grids.contains(pair[0]) || !grids.contains(pair[1])) {
            continue;
        }
        const std::optional<GridOffsets> offsets = GridNetUtils::computeGridOffsetInfos(*element, pair);
        if (!offsets) {
            continue;
        }
        // Status 0 means on and 1 means within. Any other status makes the intersection a mere
        // candidate for a near reference, kept by distance.
        if (location.status == 0) {
            refs.on.emplace(doc, intersection, *offsets, location.distance, GridIntRefType::On);
        } else if (location.status == 1) {
            refs.within.emplace(doc, intersection, *offsets, location.distance, GridIntRefType::Within);
        } else {
            candidates.emplace(location.distance, intersection);
        }
    }
    // Near references are considered only when the element is neither on nor over an intersection.
    if (!refs.on.empty() || !refs.within.empty()) {
        return Err::Ok;
    }
    if (candidates.empty()) {
        return Err::NothingToDo;
    }
    const double tolerance = GridNetTrackerProxy::getGridNetTrackerTolerance(doc);
    // The value -kHuge marks that no nearest distance has been found yet. A real one cannot be
    // mistaken for it, since negative distances are passed over.
    double best = -kHuge;
    for (const auto& [distance, intersection] : candidates) {
        if (distance < 0) {
            continue;
        }
        if (best == -kHuge) {
            best = distance;
        }
        // The limit is measured from the nearest candidate, and stopping here relies on the
        // candidates coming in ascending distance. With a tolerance of 0.5 and distances 3, 3.4
        // and 5, the first two become near references and 5 ends the loop.
        if (distance > best + tolerance + kEpsilon) {
            break;
        }
        if (const auto offsets = GridNetUtils::computeGridOffsetInfos(*element, intersection.getGridPair())) {
            refs.nearOnes.emplace(doc, intersection, *offsets, distance, GridIntRefType::Near);
        }
    }
    return Err::Ok;
}

Err GCSTracker::storeLocatedRefs(ElementId id, const LocatedRefs& refs) {
    // Finding nothing at all still stores a record, an empty one of kind On, so the element stays
    // tracked and later intersections can concern it.
    if (refs.on.empty() && refs.within.empty()) {
        return refs.nearOnes.empty() ? setGridsForTrackableElement(id, GridsForColumn(GridIntRefType::On))
                                     : setGridsForTrackableElement(id, refs.nearOnes);
    }
    return setGridsForTrackableElement(id, refs.on, refs.within);
}

Err GCSTracker::setGridsForTrackableElement(ElementId id, const GridIntRefSet& on, const GridIntRefSet& within) {
    if (on.empty() && within.empty()) {
        return Err::NothingToDo;
    }
    const ADocument& doc = getDocument();
    // One reference of kind Within is enough to make the whole record Within, even if others are
    // On.
    GridsForColumn record(within.empty() ? GridIntRefType::On : GridIntRefType::Within);
    if (!on.empty()) {
        for (const GridIntRef& ref : on) {
            record.addGridIntRef(doc, id, ref);
        }
        // Called before the within references are added, so it works on the on references alone
        // and these stay ahead of the others. Order matters, because references are read by index
        // and the first live one stands for the element.
        record.moveSelectedGridIntRefToFront(doc, id);
    }
    Arr<GridIntRef> byName(within.begin(), within.end());
    // The sort is stable, so references that compare equal by name keep the order of the set and
    // the same input gives the same record.
    std::ranges::stable_sort(byName, GridIntRefLessByName{});
    for (const GridIntRef& ref : byName) {
        record.addGridIntRef(doc, id, ref);
    }
    const Err stored = setGridsForTrackableElement(id, record);
    return stored == Err::Ok || stored == Err::NothingToDo ? stored : Err::Failed;
}

Err GCSTracker::setGridsForTrackableElement(ElementId id, const GridIntRefSet& nearOnes) {
    const ADocument& doc = getDocument();
    GridsForColumn record(GridIntRefType::Near);
    Arr<GridIntRef> byName(nearOnes.begin(), nearOnes.end());
    std::ranges::stable_sort(byName, GridIntRefLessByName{});
    for (const GridIntRef& ref : byName) {
        record.addGridIntRef(doc, id, ref);
    }
    const Err stored = setGridsForTrackableElement(id, record);
    return stored == Err::Ok || stored == Err::NothingToDo ? stored : Err::Failed;
}

Err GCSTracker::setGridsForTrackableElement(ElementId id, const GridsForColumn& record) {
    if (const GridsForColumn* old = m_colGridMap.get(id)) {
        const Arr<GridIntRef>& a = old->getGridIntRefs();
        const Arr<GridIntRef>& b = record.getGridIntRefs();
        const auto same = [](const GridIntRef& x, const GridIntRef& y) {
            return !GridIntRefLess{}(x, y) && !GridIntRefLess{}(y, x);
        };
        // The kinds are not compared: the references tell all that matters.
        if (std::ranges::equal(a, b, same)) {
            return Err::NothingToDo;
        }
    }
    // All overloads end here, so an unchanged result neither pre-touches the tracker nor touches
    // the index.
    preTouchElement();
    putRecord(id, record);
    return Err::Ok;
}

Err GCSTracker::setClearedGridsForTrackableElement(ElementId id) {
    // The record is emptied, not erased: the element remains tracked. An element that is cleared
    // already yields NothingToDo.
    const Err stored = setGridsForTrackableElement(id, GridsForColumn(GridIntRefType::On));
    return stored == Err::Ok || stored == Err::NothingToDo ? stored : Err::Failed;
}

Err GCSTracker::setClearedGridsForChangedTrackableElements() {
    // The queue itself is left as it is; clearChangedTrackableElements empties it.
    for (const ElementId id : m_columnsChanged.toSet()) {
        setClearedGridsForTrackableElement(id);
    }
    return Err::Ok;
}

void GCSTracker::populateLocalizations() {
    ADocument& doc = getDocument();
    const auto* tracking = doc.getAppInfo<ElementTracking>();
    if (!tracking) {
        return;
    }
    IdSet columns;
    for (const ElementId id : tracking->getOpenedElemsOfType(CategoryId::structuralColumns, ElemOrSymbol::element)) {
        const auto* column = doc.get<FamilyInstance>(id);
        // Columns that are unplaced or left out of grid locations get no record here, but a record
        // they already have is not removed.
        if (column && !column->isUnplaced() && !GridNetTrackerProxy::isLeftOutOfGridLocations(*column)) {
            columns.insert(id);
        }
    }
    if (columns.empty()) {
        return;
    }
    const Map<ElementId, const Grid*> grids = GridNetTrackerProxy::getAllGrids(doc);
    IdSet changed;
    for (const ElementId id : columns) {
        LocatedRefs refs;
        const Err located = processElementForGridIntersections(id, refs, grids);
        // NothingToDo goes on to be stored, since it stands for a column that meets no
        // intersection; its former references have to give way to an empty record.
        if (located != Err::Ok && located != Err::NothingToDo) {
            continue;
        }
        if (storeLocatedRefs(id, refs) == Err::Ok) {
            changed.insert(id);
        }
    }
    // One touch serves all columns, and there is none when every record was already up to date.
    if (!changed.empty()) {
        markAtomTouched(AtomKind::gridTrackerUpdates);
    }
}

Err GCSTracker::processAffectedGridIntersections(const GridIntersectionSet& affected) {
    if (affected.empty()) {
        return Err::NothingToDo;
    }
    IdSet collected;
    for (const GridIntersection& intersection : affected) {
        // Works from the references in the index, which outlive the intersection itself, so
        // elements whose intersection has just been removed are queued too.
        const IdSet referring = m_index.getElementsReferringTo(intersection);
        collected.insert(referring.begin(), referring.end());
    }
    addChangedTrackableElements(collected);
    return Err::Ok;
}

bool GCSTracker::purgeOutdatedGridIntersections(const GridNetTrackerCell& cell, GridIntersectionsByDistance& nearMap,
                                                GridIntersectionsByDistance& onMap,
                                                GridIntersectionsByDistance& withinMap, Arr<GridIntersection>& seen) {
    // Emptied before any check, so the caller never reads leftovers of an earlier call, not even
    // when false is returned.
    nearMap.clear();
    onMap.clear();
    withinMap.clear();
    seen.clear();
    const ElementId id = cell.getElementId();
    if (!id.isValid()) {
        return false;
    }
    // An element that is not yet tracked gets an empty record and counts as purged, with all
    // output collections empty.
    if (!m_colGridMap.get(id)) {
        setGridsForTrackableElement(id, GridsForColumn(GridIntRefType::On));
        return true;
    }
    GridNetTrackerPretouchHelper pretouch(getDocument(), getId());
    // Work on a copy, so that a purge that drops nothing leaves the tracker untouched.
    GridsForColumn record = *m_colGridMap.get(id);
    const bool purged =
        record.purgeOutdatedGridIntersections(pretouch, cell, m_gridIntersections, nearMap, onMap, withinMap, seen);
    if (pretouch.isDone()) {
        // Goes through putRecord so that the index drops the purged references and the element is
        // placed anew.
        putRecord(id, record);
    }
    return purged;
}

Map<ElementId, bool> GCSTracker::setTooFarMap(const GridNetTrackerCell& cell, const Map<ElementId, Outline>& gridBoxes,
                                              double distance, double tolerance) const {
    Map<ElementId, bool> tooFar;
    // A distance of kHuge stands for no limit: no grid is too far, and the element's box is not
    // needed.
    if (distance == kHuge) {
        for (const auto& [gridId, box] : gridBoxes) {
            tooFar[gridId] = false;
        }
        return tooFar;
    }
    const Element* element = cell.getElement();
    // Without an element or a box the map comes back empty, so a grid that is missing from it has
    // not been judged near or far.
    if (!element) {
        return tooFar;
    }
    const Outline around = element->getBoundingBox();
    if (around.isEmpty()) {
        return tooFar;
    }
    // For a box from 0 to 2 along one axis, a distance of 3 and a tolerance of 0.5, the reach runs
    // from -3.5 to 5.5. A grid whose box starts at 6 along that axis is too far, while one that
    // starts at 5 is not ruled out by it.
    const Outline reach = around.withMargin(distance + tolerance);
    for (const auto& [gridId, box] : gridBoxes) {
        tooFar[gridId] = !box.intersects(reach);
    }
    return tooFar;
}

// Dump

void GCSTracker::dumpElem(std::ostream& out) const {
    // The whole text is gathered here and written to the stream in one go at the end.
    ADumpContext dc;
    dc.print("--- Start Dump of GCS GIDB ---\n");
    for (const GridIntersection& intersection : m_gridIntersections) {
        intersection.dump(dc);
    }
    dc.print("--- End Dump of GCS GIDB ---\n");
    dc.print("--- Start Dump of GCS Column Grid Map ---\n");
    for (const auto& [id, record] : m_colGridMap) {
        dc.printf("Column ID:%I64d\n", id.value());
        dc.indent(2);
        record.dump(dc);
        // Takes back the indent of this record; without it each further record would be shifted
        // more to the right.
        dc.indent(-2);
    }
    dc.print("--- End Dump of GCS Column Grid Map ---\n");
    out << dc.text();
}

}  // namespace trabeon
