/*
 * Keeps the projections, alignment methods and chain record of an analytical model and answers
 * autofix's questions about them. The two map setters change entries that already exist, then
 * raise a process-wide counter by which ordered members are known to need ordering anew, then mark
 * an atom; insertToProjectionMap makes the entries in the first place. The chain record is built
 * from the tracker's chain when an old tag is upgraded, and is dropped when a member of the chain
 * is deleted or the cell is pasted. The rank from getRank decides which directions are valid and
 * which elements count as chain mates.
 */
#include "analytical/cells/AnalyticalCell.h"

#include <algorithm>

#include "analysis/AnalyticalAutodetectTarget.h"
#include "analysis/AnalyticalHelper.h"
#include "analysis/AnalyticalModel.h"
#include "analysis/ProjectionValues.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/geometry/AutodetectTarget.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "settings/StructuralSettings.h"

namespace trabeon {
namespace {

bool isTopOrBottom(AnalyticalDirection direction) {
    return direction == AnalyticalDirection::Top || direction == AnalyticalDirection::Bottom;
}

// Framing forms no chain, so its chain type is None, the same as that of a cell without a rank.
// The plan priority tells them apart: 2 gives Framing, while the unranked -1 gives None.
ProjectedMemberKind projectedKindOfRank(const AutofixRank& rank) {
    switch (rank.chainType) {
        case AnalyticalChainType::Wall: return ProjectedMemberKind::Wall;
        case AnalyticalChainType::Slab: return ProjectedMemberKind::Floor;
        case AnalyticalChainType::Column: return ProjectedMemberKind::Column;
        default:
            return rank.xyPriority == kFramingRank.xyPriority ? ProjectedMemberKind::Framing
                                                              : ProjectedMemberKind::None;
    }
}

}  // namespace

// The quoted names and the version belong to the saved form, so renaming a member must leave its
// string alone. The chain index is registered as unsaved, since it serves the upgrade of old tags.
// The upgrade for 7 goes through the virtual initializeProjectionMap with a null element, so an
// override has to cope with null.
const PersistentClass<AnalyticalCell, Cell> AnalyticalCell::kClass{
    "AnalyticalCell",
    Version{11},
    {
        field("m_alignmentMethodMap", &AnalyticalCell::m_alignmentMethodMap),
        field("m_projectionMap", &AnalyticalCell::m_projectionMap),
        field("m_oAnalyticalChainRef", &AnalyticalCell::m_oAnalyticalChainRef),
        field("m_oaCurvesEAM", &AnalyticalCell::m_oaCurvesEAM),
        unsavedField(&AnalyticalCell::m_chainIndex),
        classUpgrade(7, [](AnalyticalCell& cell) { cell.initializeProjectionMap(nullptr); }),
        classUpgrade(10,
                     [](AnalyticalCell& cell) {
                         if (AnalyticalModel::useNewProjectionParameters()) {
                             cell.upgradeProjectionMapForProjectionParams();
                         }
                     }),
    }};

// Both are defined here because the header merely forward-declares AnalyticalChainRef, and
// destroying its owner needs the complete type.
AnalyticalCell::AnalyticalCell() = default;
AnalyticalCell::~AnalyticalCell() = default;

// Finding cells

const AnalyticalCell* AnalyticalCell::getCell(const Element* element) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(element);
    return model ? model->getCell<AnalyticalCell>() : nullptr;
}

const AnalyticalCell* AnalyticalCell::getCell(const ADocument& doc, ElementId id) {
    return getCell(doc.getElement(id));
}

// This asks the model for write access, so callers that may find nothing to change read through
// getCell first, as the pass after a merge does, and come here once they know that they will
// write.
AnalyticalCell* AnalyticalCell::getCellFW(Element* element) {
    AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(element);
    return model ? model->getCellForWrite<AnalyticalCell>() : nullptr;
}

// A cell can exist before an element holds it, and an element before a document does; either way
// there is nowhere to look up the id, and the answer is null.
const AnalyticalCell* AnalyticalCell::getOtherCell(ElementId id) const {
    return getElement() && getElement()->hasDocument() ? getCell(getDocument(), id) : nullptr;
}

const Element* AnalyticalCell::getHostElement() const {
    return AnalyticalModel::getAnalyticalModelParent(getElement());
}

const AnalyticalModel* AnalyticalCell::getAnalyticalModel() const {
    return AnalyticalModel::getAnalyticalModelFromElement(getElement());
}

double AnalyticalCell::getTolerance(bool xy) const {
    const bool hasDocument = getElement() && getElement()->hasDocument();
    const StructuralSettings* settings =
        hasDocument ? StructuralSettings::getStructuralSettingsEvenIfInFamily(getDocument()) : nullptr;
    // Without settings both directions share the same tiny tolerance, so xy matters only when
    // settings were found.
    return !settings ? kEpsilon : xy ? settings->getToleranceAutofixXY() : settings->getToleranceAutofixZ();
}

// Projections and alignment methods

bool AnalyticalCell::isValidDirectionForProjection(AnalyticalDirection direction) const {
    // A slab accepts Vertical alone; walls and columns accept Top, Bottom and Horizontal. A kind
    // that forms no chain gets no valid direction here, which is why framing needs its own
    // override.
    if (getChainType() == AnalyticalChainType::Slab) {
        return direction == AnalyticalDirection::Vertical;
    }
    return isChainable() && (isTopOrBottom(direction) || direction == AnalyticalDirection::Horizontal);
}

bool AnalyticalCell::isValidSelectorAndDirection(AnalyticalElementSelector selector,
                                                 AnalyticalDirection direction) const {
    using enum AnalyticalDirection;
    // A column is judged end by end: a selector for an end goes with ColumnEndZ, EndXY or EndZ.
    // Those are not the directions under which its projections are stored, so a column that passes
    // here may fail isValidDirectionForProjection with the same direction, and the reverse.
    if (getChainType() == AnalyticalChainType::Column) {
        return selector != AnalyticalElementSelector::Whole &&
               (direction == ColumnEndZ || direction == EndXY || direction == EndZ);
    }
    return selector == AnalyticalElementSelector::Whole && isValidDirectionForProjection(direction);
}

// An entry stored under a direction that the kind does not accept stays in the map but is hidden
// from every reader that comes through here, and so from setAnalyticalProjection too.
const AnalyticalProjection* AnalyticalCell::getAnalyticalProjection(AnalyticalDirection direction) const {
    const auto found = m_projectionMap.find(direction);
    return found != m_projectionMap.end() && isValidDirectionForProjection(direction) ? &found->second : nullptr;
}

AnalyticalProjectionType AnalyticalCell::getAnalyticalProjectionType(AnalyticalDirection direction) const {
    const AnalyticalProjection* projection = getAnalyticalProjection(direction);
    return projection ? projection->type : AnalyticalProjectionType::None;
}

ElementId AnalyticalCell::getAnalyticalProjectionDatumPlane(AnalyticalDirection direction) const {
    const AnalyticalProjection* projection = getAnalyticalProjection(direction);
    return projection ? projection->datumId : kInvalidId;
}

bool AnalyticalCell::setAnalyticalProjection(AnalyticalDirection direction, const AnalyticalProjection& projection) {
    const AnalyticalProjection* stored = getAnalyticalProjection(direction);
    // No entry means that the direction is not valid or was never inserted, and this setter does
    // not create one. An equal value also stops here, so that it neither raises the rank counter
    // nor marks an atom.
    if (!stored || *stored == projection) {
        return false;
    }
    if (isTopOrBottom(direction) && projection.type == AnalyticalProjectionType::Varies) {
        dbgWarn(
            "Analytical Model: Invalid value assigned to direction of analytical model. Fix code that is assigning "
            "such value");
    }
    setField(*this, m_projectionMap[direction], projection);
    // The counter rises after the map holds the new value, so whoever sees the change and ranks
    // anew reads the new projection.
    noteLeaderRankChange();
    markAnalyticalProjectionAtom(direction);
    return true;
}

bool AnalyticalCell::hasAlignmentMethod(AnalyticalDirection direction) const {
    return m_alignmentMethodMap.contains(direction) && isValidDirectionForProjection(direction);
}

AnalyticalAlignmentMethod AnalyticalCell::getAlignmentMethod(AnalyticalDirection direction) const {
    if (hasAlignmentMethod(direction)) {
        return m_alignmentMethodMap.at(direction);
    }
    // A valid direction without an entry is reported at low severity, an invalid one at the
    // default. Both answer Autodetect, so a caller that must tell a real Autodetect from a missing
    // one asks hasAlignmentMethod first.
    if (isValidDirectionForProjection(direction)) {
        dbgWarn("Alignment method is not set", DebugSeverity::Low);
    } else {
        dbgWarn("Unexpected direction");
    }
    return AnalyticalAlignmentMethod::Autodetect;
}

bool AnalyticalCell::setAlignmentMethod(AnalyticalDirection direction, AnalyticalAlignmentMethod method) {
    // As with projections, a missing entry is refused and an equal one ignored; hasAlignmentMethod
    // has to come first, because at() throws for a direction that the map lacks.
    if (!hasAlignmentMethod(direction) || m_alignmentMethodMap.at(direction) == method) {
        return false;
    }
    if (isTopOrBottom(direction) && method == AnalyticalAlignmentMethod::Varies) {
        dbgWarn(
            "Analytical Model: Invalid value assigned to direction of analytical model aligment. Fix code that is "
            "assigning such value");
    }
    setField(*this, m_alignmentMethodMap[direction], method);
    noteLeaderRankChange();
    markAlignmentMethodAtom(direction);
    return true;
}

void AnalyticalCell::insertToProjectionMap(AnalyticalDirection direction, const AnalyticalProjection& projection,
                                           std::optional<AnalyticalAlignmentMethod> method) {
    m_projectionMap[direction] = projection;
    // Without a method the alignment entry of the direction stays as it was, or stays missing, in
    // which case setAlignmentMethod goes on refusing that direction.
    if (method) {
        m_alignmentMethodMap[direction] = *method;
    }
    noteLeaderRankChange();
}

void AnalyticalCell::readOldAutodetectXY(bool autodetect) {
    insertToProjectionMap(AnalyticalDirection::Horizontal,
                          {autodetect ? AnalyticalProjectionType::Autodetect : AnalyticalProjectionType::Default});
}

// The alignment methods are kept, yet isProjectionMapEmpty answers true from here on. Until
// entries are inserted again, setAnalyticalProjection refuses each direction.
void AnalyticalCell::clearProjectionMap() {
    preTouchElement();
    m_projectionMap.clear();
    noteLeaderRankChange();
}

void AnalyticalCell::initializeProjectionMap(Element*) {
    m_projectionMap.clear();
    noteLeaderRankChange();
}

namespace {

// One counter serves the cells of all documents, so a change in one document also makes orders
// kept for another look stale. That costs a needless ordering but never misses a change. Compare
// it for equality with a remembered value; its size means nothing.
std::uint64_t s_leaderRankEpoch = 0;

}  // namespace

std::uint64_t AnalyticalCell::getLeaderRankEpoch() {
    return s_leaderRankEpoch;
}

void AnalyticalCell::noteLeaderRankChange() const {
    // A cell that no element has yet is in no chain.
    if (getElement()) {
        ++s_leaderRankEpoch;
    }
}

void AnalyticalCell::bindTo(Element& element) {
    // An element takes its cells when it gains one, enters a document, and when undo, redo or a rollback gives back its
    // fields: each may give it projections other than those that a chain last knew of it.
    Cell::bindTo(element);
    ++s_leaderRankEpoch;
}

AnalyticalProjection AnalyticalCell::translateAnalyticalProjection(AnalyticalDirection direction,
                                                                   ElementId value) const {
    const ProjectedMemberKind kind = projectedKindOfRank(getRank());
    const auto* model = classCast<const AnalyticalModel*>(getElement());
    // The table of the cell's kind comes first. The model is asked only when the rank names no
    // kind, and without a model the lookup goes ahead with None.
    if (kind == ProjectedMemberKind::None && model) {
        return model->translateAnalyticalProjection(direction, value);
    }
    return projectionOfValue(kind, direction, value);
}

ElementId AnalyticalCell::translateAnalyticalProjection(AnalyticalDirection direction,
                                                        const AnalyticalProjection& projection) const {
    const auto* model = classCast<const AnalyticalModel*>(getElement());
    return model ? model->translateAnalyticalProjection(direction, projection) : kInvalidId;
}

// Chains

bool AnalyticalCell::setChainRef(Owner<AnalyticalChainRef> chainRef) {
    // The pre-touch has to come before the move, while the cell still holds the old record.
    preTouchElement();
    m_oAnalyticalChainRef = std::move(chainRef);
    return true;
}

bool AnalyticalCell::clearChainRef() {
    // With no record the right side is not evaluated, so an element that is in no chain is not
    // pre-touched.
    return m_oAnalyticalChainRef && setChainRef(nullptr);
}

int AnalyticalCell::setChainIndex(int index) {
    // A chainable cell with tag 5 that is given -1 answers 5 and keeps -1, so a second reset
    // answers -1. A kind that forms no chain ignores the index.
    return isChainable() ? std::exchange(m_chainIndex, index) : -1;
}

// Models are recognised by category and physical members by class, so an id of either sort can be
// tested.
bool AnalyticalCell::isOfChainType(const ADocument& doc, ElementId id, AnalyticalChainType type) {
    const Element* element = doc.getElement(id);
    if (!element) {
        return false;
    }
    const ElementId categoryId = element->getCategoryId();
    switch (type) {
        case AnalyticalChainType::Wall:
            return categoryId == CategoryId::analyticalWalls || classCast<const VWall*>(element);
        case AnalyticalChainType::Slab:
            return categoryId == CategoryId::analyticalFloors || categoryId == CategoryId::analyticalFoundationSlabs ||
                   classCast<const Floor*>(element);
        // The instance behind the element is found first, so that a slanted column is turned away
        // whether the id names the column or its model. A model in the column category without
        // such an instance still counts.
        case AnalyticalChainType::Column: {
            const auto* instance = classCast<const FamilyInstance*>(AnalyticalModel::getAnalyticalModelParent(element));
            return (categoryId == CategoryId::analyticalColumns || instance == element) &&
                   !(instance && instance->isSlantedColumn());
        }
        default: return false;
    }
}

Err AnalyticalCell::filterCurrentElements(const IdSet& ids, IdSet& out, bool byChainType) const {
    if (ids.empty() || !getElement()) {
        return Err::BadArguments;
    }
    // The result is gathered apart from the output, so ids and out may be the same set, and out is
    // left untouched on BadArguments. When no id passes, the answer is Ok with an empty set.
    IdSet kept;
    for (const ElementId id : ids) {
        if (id.isValid() && (!byChainType || isOfChainType(getDocument(), id, getChainType()))) {
            kept.insert(kept.end(), id);
        }
    }
    out = std::move(kept);
    return Err::Ok;
}

ElementId AnalyticalCell::determineChainLeaderId(const IdSet& members) const {
    // Without an element the cell has no document in which to find the members' cells.
    if (!getElement()) {
        return kInvalidId;
    }
    ElementId leader;
    int leaderRank = -1;
    for (const ElementId id : members) {
        const int rank = getChainLeaderRank(id);
        // The strict comparison lets the first of equals keep the lead, which is the lowest id as
        // the set runs upward. Ranks -1, 2, 1, 1 skip the first member, take the second, move to
        // the third and stay there.
        if (rank >= 0 && (leaderRank < 0 || rank < leaderRank)) {
            leader = id;
            leaderRank = rank;
        }
        // No rank that can lead is below 0, so the search may stop. Under the base's ranks this is
        // the first member that has a cell.
        if (leaderRank == 0) {
            break;
        }
    }
    return leader;
}

int AnalyticalCell::getChainLeaderRank(ElementId member) const {
    return getOtherCell(member) ? 0 : -1;
}

ElementId AnalyticalCell::compareForChainLeader(const AnalyticalCell* other) const {
    if (!getElement()) {
        return kInvalidId;
    }
    return other && other->getElement() ? std::min(getElementId(), other->getElementId()) : getElementId();
}

ElementAnalyticalChainStatus AnalyticalCell::getAnalyticalChainStatus(const AnalyticalAutofixTracker& tracker,
                                                                      ElementId id) {
    return tracker.getAnalyticalChainStatus(id);
}

void AnalyticalCell::setAnalyticalChainStatus(AnalyticalAutofixTracker& tracker, ElementId id,
                                              ElementAnalyticalChainStatus status) {
    tracker.setAnalyticalChainStatus(id, status);
}

void AnalyticalCell::removeAnalyticalChainStatusElement(AnalyticalAutofixTracker& tracker, ElementId id) {
    tracker.removeAnalyticalChainStatusElement(id);
}

void AnalyticalCell::upgradeChainTagToChainRef(ADocument& doc) {
    // The tag is reset before anything is looked up, so it is spent even when the tracker or its
    // chain cannot be found. The -1 of an untagged cell skips the search.
    const int tag = getAndResetChainTagOnUpgrade();
    const AnalyticalAutofixTracker* tracker =
        tag >= 0 ? AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc) : nullptr;
    const AnalyticalChain* chain = tracker ? tracker->getChain(tag) : nullptr;
    const IdSet members = chain ? chain->getMemberIds() : IdSet{};
    // A record needs a valid leader and at least one member; otherwise the cell keeps whatever
    // record it has.
    if (chain && chain->getLeaderId().isValid() && !members.empty()) {
        setChainRef(std::make_unique<AnalyticalChainRef>(tag, chain->getLeaderId(),
                                                         AnalyticalChainRef::Members(members.begin(), members.end())));
    }
}

// Autofix

Err AnalyticalCell::processAutofix(bool xy, Element& element) {
    AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(element.getDocument());
    if (!tracker) {
        return Err::Failed;
    }
    return xy ? processAutofixXY(element, *tracker) : processAutofixZ(element, *tracker);
}

Err AnalyticalCell::validateAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const {
    // A helper without a box is a failure, whereas a target without an outline cannot be ruled out
    // by distance and passes. Boxes further apart than the tolerance of the target's direction
    // give NothingToDo.
    const std::optional<Outline> box = getElement() ? helper.getAnalyticalBBox() : std::nullopt;
    if (!box) {
        return Err::Failed;
    }
    const bool isNear = !target.getOutline() || box->intersects(*target.getOutline(), getTolerance(target.isXY()));
    return isNear ? Err::Ok : Err::NothingToDo;
}

Err AnalyticalCell::findAutodetectTarget(const AnalyticalHelper& helper, AnalyticalAutodetectTarget& target) const {
    return AnalyticalUtil::getAutodetectTarget(helper, target);
}

void AnalyticalCell::dumpAutofix(ADumpContext& dc) const {
    if (m_oAnalyticalChainRef) {
        m_oAnalyticalChainRef->dump(dc);
    } else {
        dc.print("Not in Analytical Chain\n");
    }
}

// Deletion and copying

void AnalyticalCell::addDeletionParents(DeletionParents& parents) const {
    if (m_oAnalyticalChainRef) {
        parents.addWatched(m_oAnalyticalChainRef->getChainLeaderId());
        // The records of one chain share their members, so the host files them once for the whole chain.
        parents.addWatchedGroup(m_oAnalyticalChainRef->getChainMembers());
    }
}

void AnalyticalCell::updateForDeletion(UpdateForDeletionArgs& args) {
    const AnalyticalChainRef* chainRef = getChainRef();
    if (!chainRef) {
        return;
    }
    // The chain that loses a member is taken apart, and those that still touch chain anew.
    const bool lostMember = args.isDeleted(chainRef->getChainLeaderId()) ||
                            std::ranges::any_of(args.getDeletedIds(),
                                                [&](ElementId id) { return chainRef->getChainMembers().contains(id); });
    if (lostMember) {
        // This destroys the record that chainRef points to, so nothing after it may read chainRef.
        clearChainRef();
        markBaseAnalyticalGStep();
    }
}

void AnalyticalCell::releaseDeletedDatum(const UpdateForDeletionArgs& args, AnalyticalDirection direction,
                                         AnalyticalProjectionType replacement) {
    const ElementId datumId = getAnalyticalProjectionDatumPlane(direction);
    // A direction without an entry yields the invalid id and falls out here. Otherwise the
    // replacement goes through the ordinary setter, which also raises the rank counter and marks
    // the projection's atom.
    if (datumId.isElement() && args.isDeleted(datumId)) {
        setAnalyticalProjection(direction, {replacement});
    }
}

Err AnalyticalCell::updateAfterPasteInto(const UpdateAfterPasteArgs&) {
    // The record names the leader and members of the chain that the source belongs to, and the
    // copy is not among them.
    clearChainRef();
    return Err::Ok;
}

}  // namespace trabeon
