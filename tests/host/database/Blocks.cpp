/*
 * Gives the model its behaviour: what each class stores, what it depends on, and how it reacts
 * when other elements are moved, copied or deleted. Blocks and notes report the elements they
 * refer to as deletion parents, and when some of those go they are handed the deleted ids and
 * strike them from their fields. The two halves must stay in step, or a survivor would keep the id
 * of an element that is gone. Stored fields change through setField or after preTouchElement, so
 * that undo can bring the old values back.
 */
#include "Blocks.h"

#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/records/UniqueElementHelper.h"
#include "database/regeneration/Atom.h"
#include "geometry/Outline.h"
#include "geometry/Trf.h"

namespace brelm::blocks {

const PersistentClass<BlockType, ElementType> BlockType::kClass{"BlockType", Version{1}, {}};

// `updates` and `timesAskedForParents` are not listed: they are observations for the tests, not
// stored state that undo has to restore.
const PersistentClass<Block, Element> Block::kClass{"Block",
                                                    Version{1},
                                                    {
                                                        field("position", &Block::position),
                                                        field("typeId", &Block::typeId),
                                                        field("categoryId", &Block::categoryId),
                                                        field("hostId", &Block::hostId),
                                                        field("supportIds", &Block::supportIds),
                                                        field("neighbourIds", &Block::neighbourIds),
                                                        field("rowIds", &Block::rowIds),
                                                        field("ownedIds", &Block::ownedIds),
                                                    }};

const PersistentClass<NoteCell, Cell> NoteCell::kClass{"NoteCell",
                                                       Version{1},
                                                       {
                                                           field("m_text", &NoteCell::m_text),
                                                           field("m_aboutId", &NoteCell::m_aboutId),
                                                       }};

const PersistentClass<WeightTracker, Element> WeightTracker::kClass{"WeightTracker",
                                                                    Version{1},
                                                                    {
                                                                        field("m_weights", &WeightTracker::m_weights),
                                                                    }};

const PersistentClass<LogRecord, AppInfo> LogRecord::kClass{"LogRecord",
                                                            Version{1},
                                                            {
                                                                field("counter", &LogRecord::counter),
                                                            }};

namespace {

class WeightTrackerHelper : public UniqueElementHelper {
public:
    WeightTrackerHelper() : UniqueElementHelper(ARuntimeClass::of<WeightTracker>(), WeightTracker::kKey) {}

    AString getDisplayName() const override { return "Weights"; }
    void setUp(ADocument& doc) const override { doc.addElement(std::make_unique<WeightTracker>()); }
    bool isRequiredInProjects() const override { return false; }
    bool isRequiredInFamilies() const override { return true; }
};

const WeightTrackerHelper kWeightTrackerHelper;

// Works on its own copy of the set, so a caller's field stays as it was until setField writes the
// result.
IdSet without(IdSet ids, const IdPredicate& isGone) {
    std::erase_if(ids, isGone);
    return ids;
}

}  // namespace

void Block::setPosition(const XYZ& point) {
    setField(*this, position, point, AtomKind::element);
}

Outline Block::getBoundingBox() const {
    return Outline::around(position, position + XYZ{1, 1, 1});
}

// With `atoms` given, the block only reports what a transform would change and stays where it is;
// with null it really moves. Only the corner point is transformed, so the box stays an upright
// unit cube even under a rotation.
Err Block::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (atoms) {
        atoms->push_back(Atom::element(getId()));
    } else {
        setPosition(trf.transformPoint(position));
    }
    return Err::Ok;
}

// The predicate is true for ids that do not move. With neighbours {2, 3} and moved ids {3, 4},
// only {3} is left.
void Block::preMoveUpdateIfNeeded(const IdSet& movedIds) {
    setField(*this, neighbourIds, without(neighbourIds, [&](ElementId id) { return !movedIds.contains(id); }));
}

// Losing an essential parent takes the block along unless updateForDeletion drops the reference,
// while losing a watched one only gets the block updated. Every reference reported here is
// therefore handled there too, except the host, which is never let go.
void Block::addDeletionParents(DeletionParents& parents) const {
    ++timesAskedForParents;
    parents.addEssential(hostId);
    parents.essential.insert(supportIds.begin(), supportIds.end());
    parents.watched.insert(neighbourIds.begin(), neighbourIds.end());
    parents.watched.insert(ownedIds.begin(), ownedIds.end());
    // Handed over as one set rather than id by id, which is why a row does not show up in
    // getChildrenOutsideGroups.
    parents.addWatchedGroup(rowIds);
    Element::addDeletionParents(parents);
}

void Block::updateForDeletion(UpdateForDeletionArgs& args) {
    if (!args.isDeleted(hostId) && !args.isDeleted(typeId)) {
        updates.push_back(args.getDeletedIds());
    }
    // The last support is never let go. With supports {2, 3}, losing 2 leaves {3} and the block
    // lives; losing 3 next would leave nothing, so the field keeps its value and the block goes
    // too.
    if (IdSet left = without(supportIds, args.getDeletionTest()); !left.empty()) {
        setField(*this, supportIds, std::move(left));
    }
    setField(*this, neighbourIds, without(neighbourIds, args.getDeletionTest()));
    setField(*this, ownedIds, without(ownedIds, args.getDeletionTest()));
    // The shared set is replaced only if one of its ids goes. Ids are erased from a copy, since
    // the loop is still walking the field itself.
    if (std::ranges::any_of(rowIds, args.getDeletionTest())) {
        SharedIdSet left = rowIds;
        for (const ElementId id : rowIds) {
            if (args.isDeleted(id)) {
                left.erase(id);
            }
        }
        setField(*this, rowIds, std::move(left));
    }
    Element::updateForDeletion(args);
}

void Block::addCopyChildren(IdSet& children) const {
    children.insert(ownedIds.begin(), ownedIds.end());
}

Err Block::changeTypeIdImpl(ElementId newTypeId) {
    setField(*this, typeId, newTypeId, AtomKind::element);
    return Err::Ok;
}

void NoteCell::setText(const AString& text) {
    setField(*this, m_text, text);
}

void NoteCell::addDeletionParents(DeletionParents& parents) const {
    parents.addWatched(m_aboutId);
}

void NoteCell::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_aboutId)) {
        setField(*this, m_aboutId, kInvalidId);
    }
}

void WeightTracker::setWeight(ElementId id, double weight) {
    preTouchElement();
    m_weights[id] = weight;
}

// Adds no parents although the table refers to elements: the tracker is told of every deletion
// anyway, so it needs no entry per block.
void WeightTracker::addDeletionParents(DeletionParents&) const {
    ++timesAskedForParents;
}

void WeightTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    ++deletionCount;
    for (const ElementId id : args.getDeletedIds()) {
        // Touches the tracker only for ids it has a weight for, so a deletion that does not
        // concern the table leaves its stored state alone.
        if (m_weights.contains(id)) {
            preTouchElement();
            m_weights.erase(id);
        }
    }
}

void LogRecord::onElementDeletion(const Arr<ElementId>& ids) {
    for (const ElementId id : ids) {
        note("deleted", id);
    }
}

void LogRecord::note(const AString& what, ElementId id) {
    const Element* element = getDocument().getElement(id);
    // The null test comes first, as a missing element cannot be asked whether it is transient.
    // Typical lines are "deleted 2", "turning 2 transient" and "deleted 2?".
    const AString state = !element ? "?" : element->isTransient() ? " transient" : "";
    log.push_back(what + " " + std::to_string(id.value()) + state);
}

}  // namespace brelm::blocks
