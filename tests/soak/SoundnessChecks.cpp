/*
 * Compares what a document keeps in derived form with what its elements say now, and returns the
 * mismatches as sentences, so that an empty list means that none was found. The derived forms
 * include the element index, the octree, the autofix tracker's leaders and chains, grid
 * intersections, the dependency record and steel objects. The usual way is to work out the
 * expected answer afresh, often by plain comparison of all pairs, and to set it against the kept
 * one. StoredIdCheck alone carries state from one call to the next, and two inputs must be
 * gathered before the document changes: the classes from addClassesOf and the snapshot from
 * dependencyRecordOf.
 */
#include "soak/SoundnessChecks.h"

#include <algorithm>
#include <sstream>
#include <tuple>
#include <utility>

#include "addins/steel_model/SteelObject.h"
#include "analysis/AnalyticalModel.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/autofix/HeightLeaders.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainHelper.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/geometry/AnalyticalBoxes.h"
#include "analytical/hubs/Hub.h"
#include "analytical/octree/AnalyticalOctreeContainer.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/octree/AnalyticalOctreeTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/AppInfo.h"
#include "database/deletion/DeletionArgs.h"
#include "database/index/ElementTable.h"
#include "database/records/SteelModelInfo.h"
#include "database/regeneration/Regenerator.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/connectors/Connector.h"
#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"
#include "essentials/copywatch/WatchElem.h"
#include "essentials/links/BlmLink.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Cloning.h"
#include "foundation/Format.h"
#include "foundation/persistence/Archive.h"
#include "foundation/persistence/StoredValue.h"
#include "grids/tracker/GCSTracker.h"
#include "grids/tracker/GridNetTrackerProxy.h"
#include "steel/SteelElementCell.h"

namespace trabeon {
namespace {

AString classNameOf(const AObject& object) {
    // The typeid of a reference gives the dynamic type, so the name is that of the object's most
    // derived class, whatever base it is passed as.
    return AString(ARuntimeClass::of(typeid(object)).name());
}

/// Stored ids that are not kept current, by class and path: whoever reads them checks them first. Ids of elements of
/// other documents are not this document's to keep.
const Arr<std::string_view> kIdsReadWithCare{
    // A default type that is gone is no default.
    "SymbolIdMgr.m_defaultTypes",
    "SymbolIdMgr.m_defaultSymbols",
    // What a local copy knows of its central: the central's elements as it last took them in, and what is checked out
    // there. Its own deletions reach these at its next synchronisation.
    "CentralModelInfo.m_centralStates",
    "CentralModelInfo.m_checkouts",
    // A copy holds what it has checked out until it synchronises, also an element deleted meanwhile, which undo may
    // bring back.
    "Worksharing.m_statuses",
};

/// Fields that hold the id of an element of a linked model, by their own name.
const Arr<std::string_view> kIdsInLinkedModels{".m_linkedElementId"};

// The class name and the path are joined before the lists are searched: "Worksharing" and a path
// that begins with ".m_statuses" make a text that the last entry of the first list matches. That
// list matches by prefix, so whatever lies below the field is excused with it. The second matches
// by ending, in whatever class the field stands, but only where the id is the field itself and not
// something nested below it.
bool isReadWithCare(const AString& className, const AString& path) {
    const AString field = className + path;
    return std::ranges::any_of(kIdsReadWithCare, [&](std::string_view prefix) { return field.starts_with(prefix); }) ||
           std::ranges::any_of(kIdsInLinkedModels, [&](std::string_view name) { return field.ends_with(name); });
}

// An id reads as "never seen" where no call of addClassesOf met its element, for instance one that
// was made and deleted between two calls.
AString formerClassOf(const Map<ElementId, AString>& formerClasses, ElementId id) {
    const auto former = formerClasses.find(id);
    return former == formerClasses.end() ? AString("never seen") : former->second;
}

// Appends to `found` and leaves what is there, so that one list serves a whole pass over the
// document. The former class goes into the message because a deleted element can no longer be
// asked for it.
void addDanglingIds(const ADocument& doc, const AString& className, const AString& name,
                    const Map<AString, ElementId>& ids, const Map<ElementId, AString>& formerClasses,
                    Arr<AString>& found) {
    for (const auto& [path, id] : ids) {
        if (id.isElement() && !doc.isElementValid(id) && !isReadWithCare(className, path)) {
            found.push_back(formatString("%s%s names %d, which is gone (%s)", name, path, id.value(),
                                         formerClassOf(formerClasses, id)));
        }
    }
}

/// The ids in all fields of the element, those that no file holds too.
IdSet heldIds(const Element& element) {
    IdSet held;
    // remapIds is used here only to visit the ids: the callback notes each id it is given and
    // hands the same one back, so nothing is changed. It runs on a clone because the element
    // itself is const and remapping is a writing operation.
    remapIds(*cloneObject(element), [&held](ElementId id) {
        held.insert(id);
        return id;
    });
    return held;
}

// Ids 3 and 7 become "{3 7}" and an empty set becomes "{}", so that a message about missing
// entries still shows both sides.
AString idsText(const IdSet& ids) {
    AString text;
    for (const ElementId id : ids) {
        text += (text.empty() ? "" : " ") + std::to_string(id.value());
    }
    return "{" + text + "}";
}

/// The analytical models, which the octree must hold, with their boxes.
Map<ElementId, Outline> analyticalModelBoxes(const ADocument& doc) {
    Map<ElementId, Outline> boxes;
    for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
        // These conditions decide which models the octree is blamed for lacking. One that is
        // passed over here may still be in the octree without being reported, as octreeDifferences
        // then only asks that its box is current.
        if (model->isViewSpecific() || !AnalyticalTrackUtil::isPlacedInProject(*model) ||
            !isMainModelOrPrimaryOption(doc, model->getDesignOptionId())) {
            continue;
        }
        // A model without a box, or with an empty one, has nothing to be found by and is not
        // expected in the octree.
        if (const std::optional<Outline> box = AnalyticalUtil::getAnalyticalBBox(*model); box && !box->isEmpty()) {
            boxes[model->getId()] = *box;
        }
    }
    return boxes;
}

// Used for the octree's neighbours and for the chains near a model. In both, the kept answer and
// the expected one must be worked out with the same tolerance, or they would differ without
// anything being wrong.
constexpr double kNeighbourTolerance = 1.0;

}  // namespace

// Adds to the map and removes nothing, so the ids of elements deleted since an earlier call keep
// their class. It has to run while the elements still stand; danglingIds then uses the map to say
// what a missing id used to be.
void addClassesOf(const ADocument& doc, Map<ElementId, AString>& classes) {
    for (const ElementId id : doc.getAllElementIds()) {
        classes[id] = classNameOf(doc.require(id));
    }
}

// The object is saved on each call, but its ids are read out of the archive only where the bytes
// differ from those of the last call under the same name. The name is the key of the cache, so it
// should tell objects apart; two that shared one would push each other out and be read anew each
// time. The reference returned points into m_read and is good until that entry is changed or
// erased.
const Map<AString, ElementId>& StoredIdCheck::idsIn(const AString& name, const AObject& object) {
    AString archive = saveObject(object);
    Read& read = m_read[name];
    // An entry that operator[] has just made has an empty archive and no ids yet, which the second
    // condition sends to be read.
    if (read.archive != archive || read.archive.empty()) {
        ArchiveReader reader(archive);
        read.ids = StoredValue::read(reader).ids();
        // The archive is stored last: the reader still works on it in the lines above, and if
        // reading throws, the entry keeps its old bytes and the next call reads again instead of
        // taking stale ids for current.
        read.archive = std::move(archive);
    }
    return read.ids;
}

// Goes through the saved elements, the document's AppInfo records and the temporary elements, and
// looks up the ids that each names. `formerClasses` only serves the wording of the messages; a map
// without an entry changes no result.
Arr<AString> StoredIdCheck::danglingIds(const ADocument& doc, const Map<ElementId, AString>& formerClasses) {
    Arr<AString> found;
    Set<AString> seen;
    // Notes the name as seen, which keeps its cache entry from being dropped at the end, and
    // returns the ids so that the temporary elements can subtract them from all that they hold.
    const auto check = [&](const AObject& object, const AString& name) -> const Map<AString, ElementId>& {
        seen.insert(name);
        const Map<AString, ElementId>& ids = idsIn(name, object);
        addDanglingIds(doc, classNameOf(object), name, ids, formerClasses, found);
        return ids;
    };
    for (const ElementId id : doc.getAllElementIds()) {
        // An element that is not saved is passed over, since no file will hold its ids. The
        // temporary ones get their own loop below.
        if (const Element& element = doc.require(id); element.isSaved()) {
            check(element, formatString("%s %d", classNameOf(element), id.value()));
        }
    }
    for (const AppInfo* record : doc.getAppInfos()) {
        check(*record, classNameOf(*record));
    }
    // The controls of the selection and the lines and boxes of an edit mode go with the elements that they name, so
    // what they name stands: by a field that a file would hold, and by one that only undo and copies keep, such as the
    // member of a cardinal line.
    for (const ElementId id : doc.getTemporaryElementIds()) {
        const Element& element = doc.require(id);
        const AString name = formatString("the temporary %s %d", classNameOf(element), id.value());
        // Begins as all the ids that the element holds and loses those that saving also shows,
        // which `check` has already tested. If it holds 5, 8 and 9 and saves 5, then 8 and 9 are
        // left for the loop below, and no id is reported twice.
        IdSet unsaved = heldIds(element);
        for (const auto& [path, savedId] : check(element, name)) {
            unsaved.erase(savedId);
        }
        for (const ElementId heldId : unsaved) {
            if (!doc.isElementValid(heldId)) {
                found.push_back(formatString("%s holds %d, which is gone (%s)", name, heldId.value(),
                                             formerClassOf(formerClasses, heldId)));
            }
        }
    }
    // Drops the cached archives of objects that this pass did not meet, so that the cache does not
    // grow with each element that a long run makes and deletes.
    std::erase_if(m_read, [&](const auto& entry) { return !seen.contains(entry.first); });
    return found;
}

// Works in three steps: the models that should be in the octree are there, what is there has its
// present box, and the neighbour search agrees with a comparison of all pairs of boxes. A document
// without a tracker or without an octree has nothing to compare and gives an empty list.
Arr<AString> octreeDifferences(const ADocument& doc) {
    const AnalyticalOctreeTracker* tracker = AnalyticalTrackUtil::getAnalyticalOctreeTracker(doc);
    const AnalyticalOctreeContainer* octree = tracker ? tracker->getOctreeContainer() : nullptr;
    if (!octree) {
        return {};
    }
    Arr<AString> found;
    // The octree may hold other elements too, such as the edges of floors, and then with their present boxes.
    Map<ElementId, Outline> boxes;
    for (const auto& [id, box] : analyticalModelBoxes(doc)) {
        if (!octree->getCellMap().contains(id)) {
            found.push_back(formatString("the octree lacks the analytical model %d", id));
        }
    }
    for (const auto& [id, cells] : octree->getCellMap()) {
        const Element* element = doc.getElement(id);
        // An element that is gone and one that has no box both leave this empty, and the octree
        // should hold neither.
        const std::optional<Outline> box = element ? AnalyticalUtil::getAnalyticalBBox(*element) : std::nullopt;
        const Outline* stored = octree->getOutline(id);
        if (!box) {
            found.push_back(formatString("the octree holds %d, which is gone or has no box", id));
        } else if (!stored || !stored->isAlmostEqual(*box)) {
            // This stream hides the map `boxes` within the branch; the map is filled only in the
            // last branch, with boxes that the octree has right. Where the octree stores no
            // outline at all, an empty one is printed in its place.
            std::ostringstream boxes;
            boxes << (stored ? *stored : Outline{}) << ", not " << *box;
            found.push_back(
                formatString("the octree has an old box of %s %d: %s", classNameOf(*element), id, boxes.str()));
        } else {
            boxes[id] = *box;
        }
    }
    // The neighbours are compared only when the boxes agree. With a wrong box the search would go
    // wrong as a result, and the messages about neighbours would bury the one that tells the
    // cause.
    if (!found.empty()) {
        return found;
    }
    for (const auto& [id, box] : boxes) {
        IdSet expected;
        for (const auto& [otherId, otherBox] : boxes) {
            // Each pair is met twice, once from either side, because the search is also run once
            // for each element. The cost grows with the square of the number of boxes.
            if (otherId != id && box.intersects(otherBox, kNeighbourTolerance + kEpsilon)) {
                expected.insert(otherId);
            }
        }
        // The filter is turned off so that the search answers by boxes alone, as the loop above
        // does; with it on, neighbours could be left out that `expected` holds.
        const AnalyticalOctreeNeighborHelper search(
            tracker, AnalyticalOctreeNeighborOptions().setTolerance(kNeighbourTolerance).setDoFilter(false), id);
        const auto entry = search.getNeighborMap().find(id);
        IdSet neighbours;
        if (entry != search.getNeighborMap().end()) {
            neighbours.insert(entry->second.begin(), entry->second.end());
        }
        // The element itself may be among its own search results, while `expected` leaves it out,
        // so it is taken out before the two are compared.
        neighbours.erase(id);
        if (neighbours != expected) {
            found.push_back(formatString("the octree finds the neighbours %s of %d, not %s", idsText(neighbours), id,
                                         idsText(expected)));
        }
    }
    return found;
}

// Follows the link between a member and its analytical model from both ends, as neither direction
// finds all the faults. If members 10 and 11 both name model 20 and model 20 names 10, the loop
// over the models finds nothing wrong, and only the loop over the elements reports 11.
Arr<AString> analyticalMemberDifferences(const ADocument& doc) {
    Arr<AString> found;
    for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
        const Element* member = model->getMember();
        if (!member) {
            found.push_back(formatString("the analytical model %d names the member %d, which is gone", model->getId(),
                                         model->getElementId()));
        } else if (member->getAnalyticalModelId() != model->getId()) {
            found.push_back(formatString("the analytical model %d names the member %s %d, whose model is %d",
                                         model->getId(), classNameOf(*member), member->getId(),
                                         member->getAnalyticalModelId()));
        }
    }
    for (const ElementId id : doc.getAllElementIds()) {
        const Element& member = doc.require(id);
        const ElementId modelId = member.getAnalyticalModelId();
        // Elements that name no model have nothing to check, and the models themselves were dealt
        // with in the loop above.
        if (!modelId.isValid() || classCast<const AnalyticalModel*>(&member)) {
            continue;
        }
        const Element* named = doc.getElement(modelId);
        // Null both for an id whose element is gone and for one that now belongs to an element of
        // another class; the message uses `named` to tell the two apart.
        const auto* model = classCast<const AnalyticalModel*>(named);
        if (!model) {
            found.push_back(formatString("%s %d names as its analytical model %d, which is %s", classNameOf(member), id,
                                         modelId, named ? "a " + classNameOf(*named) : AString("gone")));
        } else if (model->getElementId() != id) {
            found.push_back(formatString("%s %d names as its analytical model %d, whose member is %d",
                                         classNameOf(member), id, modelId, model->getElementId()));
        }
    }
    return found;
}

namespace {

/// What the index should file of the elements, as they answer now.
struct Filing {
    // Filed under the element's own class only and not under its bases, in the order in which the
    // ids were given.
    Map<const ARuntimeClass*, Arr<ElementId>> byClass;
    Map<ElementId, IdSet> byCategory;
    Map<ElementId, Outline> boxes;
    // From a parent to the elements that name it in their deletion parents. A parent need not be
    // among the ids that were passed in.
    Map<ElementId, IdSet> children;
};

// Asks each element directly and never the index, which is what makes the result fit to judge the
// index by. The ids must be of elements that stand, as they are fetched with require().
Filing filingOf(const ADocument& doc, const Arr<ElementId>& ids) {
    Filing filing;
    for (const ElementId id : ids) {
        const Element& element = doc.require(id);
        filing.byClass[&element.getRuntimeClass()].push_back(id);
        if (element.getCategoryId().isValid()) {
            filing.byCategory[element.getCategoryId()].insert(id);
        }
        // View-specific and temporary elements stay out of the boxes, and so out of the model's
        // outline and of the expected search results too.
        if (!element.isViewSpecific() && !element.isTemporary()) {
            if (const Outline box = element.getBoundingBox(); !box.isEmpty()) {
                filing.boxes[id] = box;
            }
        }
        // Gives an element without children an empty set. Without it such an element would have no
        // entry, and children that the index wrongly files under it would go unnoticed.
        filing.children.try_emplace(id);
        // An element that is told of every deletion needs no parents to hear of one, so it is
        // expected under none. Its own entry as a parent was made just above and stays.
        if (element.isToldOfEveryDeletion()) {
            continue;
        }
        DeletionParents parents;
        element.addDeletionParents(parents);
        // Essential and watched parents are filed alike. Since the children are a set, a parent
        // named in both lists counts once.
        for (const ElementId parent : parents.essential) {
            filing.children[parent].insert(id);
        }
        for (const ElementId parent : parents.getAllWatched()) {
            filing.children[parent].insert(id);
        }
    }
    return filing;
}

/// The categories, the model's outline and the children.
void addFilingDifferences(const ADocument& doc, Filing& filing, Arr<AString>& found) {
    // Compared as sets, so the order in which the index lists a category does not matter here. The
    // categories looked at are those that some element has now.
    for (const auto& [categoryId, expected] : filing.byCategory) {
        const Arr<ElementId> filed = doc.getIdsOfCategory(categoryId);
        if (IdSet(filed.begin(), filed.end()) != expected) {
            found.push_back(formatString("the index files %s under the category %d, not %s",
                                         idsText({filed.begin(), filed.end()}), categoryId, idsText(expected)));
        }
    }
    Outline all;
    for (const auto& [id, box] : filing.boxes) {
        all.add(box);
    }
    // The comparison is exact, with no tolerance: the outline that the index keeps must come out
    // the same as one built from nothing, also after elements have shrunk or gone.
    if (!(doc.getModelOutline() == all)) {
        std::ostringstream outlines;
        outlines << doc.getModelOutline() << ", not " << all;
        found.push_back("the index has the model's outline " + outlines.str());
    }
    for (auto& [parent, expected] : filing.children) {
        // An element that names itself as a parent is not counted as its own child. This is why
        // the filing is taken by a reference that may be written to.
        expected.erase(parent);
        if (const Arr<ElementId> filed = doc.getChildren(parent); IdSet(filed.begin(), filed.end()) != expected) {
            found.push_back(formatString("the index files %s as the children of %d, not %s",
                                         idsText({filed.begin(), filed.end()}), parent, idsText(expected)));
        }
    }
}

}  // namespace

// The thorough check of the index, with a search by each box compared in full, at a cost that
// grows with the square of the number of boxes. elementFilingDifferences asks less of the index
// and costs less.
Arr<AString> elementIndexDifferences(const ADocument& doc) {
    Arr<AString> found;
    const Arr<ElementId> ids = doc.getAllElementIds();
    // Here the order counts as well as the content. The binary searches further down rely on the
    // index returning its ids in ascending order.
    if (const Arr<ElementId> filed = doc.getIdsOfClass(ARuntimeClass::of<Element>()); filed != ids) {
        found.push_back(formatString("the index files the elements %s, the document holds %s",
                                     idsText({filed.begin(), filed.end()}), idsText({ids.begin(), ids.end()})));
    }
    Filing filing = filingOf(doc, ids);
    for (const auto& [runtimeClass, expected] : filing.byClass) {
        const Arr<ElementId> filed = doc.getIdsOfClass(*runtimeClass);
        for (const ElementId id : expected) {
            // Only tests that the id is there and does not compare whole lists, because the list
            // of a class can also hold elements of classes derived from it, as the one of Element
            // does, while byClass knows each element under its own class alone.
            if (!std::ranges::binary_search(filed, id)) {
                found.push_back(
                    formatString("the index does not file %d under its class %s", id, runtimeClass->name()));
            }
        }
    }
    for (const auto& [id, box] : filing.boxes) {
        // The box's own element is among those expected. The ids follow the order of the map and
        // are compared with the search result as a sequence, so a right set in another order is
        // reported too.
        Arr<ElementId> expected;
        for (const auto& [otherId, otherBox] : filing.boxes) {
            if (otherBox.intersects(box, kEpsilon)) {
                expected.push_back(otherId);
            }
        }
        if (const Arr<ElementId> met = doc.getIdsIntersecting(box); met != expected) {
            found.push_back(formatString("a search by the box of %d finds %s, not %s", id,
                                         idsText({met.begin(), met.end()}),
                                         idsText({expected.begin(), expected.end()})));
        }
    }
    addFilingDifferences(doc, filing, found);
    return found;
}

// Checks a single element without walking the document, which suits a check after each small step.
// It tells whether the element is missing where it belongs; entries that the index should have
// dropped do not show here. An id whose element is gone gives an empty list.
Arr<AString> elementFilingDifferences(const ADocument& doc, ElementId id) {
    Arr<AString> found;
    const Element* element = doc.getElement(id);
    if (!element) {
        return found;
    }
    if (const ElementId categoryId = element->getCategoryId(); categoryId.isValid()) {
        if (const Arr<ElementId> filed = doc.getIdsOfCategory(categoryId); !std::ranges::binary_search(filed, id)) {
            found.push_back(formatString("the index does not file %d under its category %d", id, categoryId));
        }
    }
    if (!element->isViewSpecific() && !element->isTemporary()) {
        if (const Outline box = element->getBoundingBox();
            !box.isEmpty() && !std::ranges::binary_search(doc.getIdsIntersecting(box), id)) {
            found.push_back(formatString("a search by the box of %d does not find it", id));
        }
    }
    // Such an element is not filed under parents, so the check ends with its category and its box.
    if (element->isToldOfEveryDeletion()) {
        return found;
    }
    DeletionParents parents;
    element->addDeletionParents(parents);
    // Gathers the essential and the watched parents into one set, so that a parent named twice is
    // reported once, and then leaves out the element itself, as addFilingDifferences does.
    IdSet all(parents.essential.begin(), parents.essential.end());
    for (const ElementId parent : parents.getAllWatched()) {
        all.insert(parent);
    }
    all.erase(id);
    for (const ElementId parent : all) {
        if (!doc.viewChildren(parent).contains(id)) {
            found.push_back(formatString("the index does not file %d among the children of %d", id, parent));
        }
    }
    return found;
}

// The middle way between the check of one element and elementIndexDifferences: categories, outline
// and children are compared in full, but a search by a box only has to find the element that the
// box belongs to. What else the search returns is not looked at, which saves comparing all pairs.
Arr<AString> elementFilingDifferences(const ADocument& doc) {
    Arr<AString> found;
    Filing filing = filingOf(doc, doc.getAllElementIds());
    for (const auto& [id, box] : filing.boxes) {
        if (const Arr<ElementId> met = doc.getIdsIntersecting(box); !std::ranges::binary_search(met, id)) {
            found.push_back(formatString("a search by the box of %d does not find it", id));
        }
    }
    addFilingDifferences(doc, filing, found);
    return found;
}

// Each link between leader and follower is written down at both ends, and either end must name the
// other. If 5 lists 9 as its leader in plan, the data of 9 must list 5 as a follower in plan; that
// 9 has no data at all is reported in the same way.
Arr<AString> leaderRecordDifferences(const ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker) {
        return {};
    }
    Arr<AString> found;
    for (const auto& [owner, data] : tracker->getAutofixMap()) {
        // The links in plan and those in height are separate records, so a link kept in one
        // direction does not make up for its lack in the other.
        for (const bool xy : {true, false}) {
            const char* direction = xy ? "in plan" : "in height";
            for (const ElementId leader : data.getLeaders(xy)) {
                const AnalyticalLeaderData* back = tracker->getAnalyticalLeaderData(leader);
                if (!back || !back->hasFollower(xy, owner)) {
                    found.push_back(formatString("%d follows %d %s, which does not name it among its followers",
                                                 owner.value(), leader.value(), direction));
                }
            }
            for (const ElementId follower : data.getFollowers(xy)) {
                const AnalyticalLeaderData* back = tracker->getAnalyticalLeaderData(follower);
                if (!back || !back->hasLeader(xy, owner)) {
                    found.push_back(formatString("%d leads %d %s, which does not name it among its leaders",
                                                 owner.value(), follower.value(), direction));
                }
            }
        }
    }
    return found;
}

namespace {

/// The analytical models that have a cell and take part in autofix, with their cells.
Arr<std::pair<const AnalyticalModel*, const AnalyticalCell*>> cellsInAutofix(const ADocument& doc) {
    // The pointers are to objects that the document holds, so the list is for use at once and must
    // not outlive a change to the document.
    Arr<std::pair<const AnalyticalModel*, const AnalyticalCell*>> cells;
    for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
        if (const AnalyticalCell* cell = AnalyticalCell::getCell(model); cell && takesPartInAutofix(doc, *model)) {
            cells.push_back({model, cell});
        }
    }
    return cells;
}

}  // namespace

// Goes from the cells to the tracker: the leaders that a cell follows in height are worked out
// from the cell and must be known to the tracker. leaderRecordDifferences, in contrast, only sets
// the tracker's records against one another.
Arr<AString> followedLeaderDifferences(const ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker) {
        return {};
    }
    Arr<AString> found;
    for (const auto& [model, cell] : cellsInAutofix(doc)) {
        if (!cell->isAutofixEnabled(false)) {
            continue;
        }
        for (const ElementId leader : heightLeaders(*cell)) {
            if (leader.isValid() && !givesLeaderInHeight(*tracker, model->getId(), leader)) {
                found.push_back(formatString("%d follows %d in height, which is not among its leaders in the tracker",
                                             model->getId().value(), leader.value()));
            }
        }
    }
    return found;
}

// Membership of a chain is kept in three places: the cell's own record with the chain's tag and
// leader, the chain's list of members, and the map from a member to its chain. The cells are
// compared with the tracker first, then the chains with the map, then the map with the chains,
// since an entry may be missing on either side.
Arr<AString> chainRecordDifferences(const ADocument& doc) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker) {
        return {};
    }
    Arr<AString> found;
    // A member in a secondary option is out of every update: its record stays as it left, even when its chain falls
    // apart or another takes the chain's place meanwhile, and it is put right when the member comes back.
    for (const auto& [model, cell] : cellsInAutofix(doc)) {
        const AnalyticalChainRef* record = cell->getChainRef();
        if (!record) {
            continue;
        }
        const ElementId id = model->getId();
        const AnalyticalChain* chain = tracker->getChain(record->getChainTag());
        // Must come before the leader is compared: `chain` may be null, and it is followed only
        // once the tracker has been found to hold the model as recorded.
        if (!holdsAsRecorded(*tracker, id, *record)) {
            found.push_back(formatString("%d records chain %d, which the tracker does not hold it in", id.value(),
                                         record->getChainTag()));
        } else if (chain->getLeaderId() != record->getChainLeaderId()) {
            found.push_back(formatString("%d records %d as the leader of chain %d, which %d leads", id.value(),
                                         record->getChainLeaderId().value(), record->getChainTag(),
                                         chain->getLeaderId().value()));
        }
    }
    const auto& chains = tracker->getChains();
    // The number of a chain is its place in the list, and a place can be empty, so the loop counts
    // the places and passes over the null ones.
    for (int chainId = 0; chainId < static_cast<int>(chains.size()); ++chainId) {
        if (const AnalyticalChain* chain = chains.get(chainId)) {
            for (const ElementId member : chain->getMemberIds()) {
                if (tracker->getChainId(member) != chainId) {
                    found.push_back(formatString("%d is a member of chain %d, which the map files under %d",
                                                 member.value(), chainId, tracker->getChainId(member)));
                }
            }
        }
    }
    for (const auto& [member, chainId] : tracker->getChainIdMap()) {
        const AnalyticalChain* chain = tracker->getChain(chainId);
        // Catches what the loop above cannot: a member that the map still files under a chain that
        // is gone or that no longer holds it.
        if (!chain || !chain->isInChain(member)) {
            found.push_back(
                formatString("the map files %d under chain %d, which does not hold it", member.value(), chainId));
        }
    }
    return found;
}

// Runs the same queries on the tracker, with all that it has remembered, and on a fresh clone of
// it. Answers that differ mean that what the tracker remembers no longer fits its chains.
Arr<AString> chainIndexDifferences(const ADocument& doc) {
    AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    if (!tracker) {
        return {};
    }
    Arr<AString> found;
    // A copy shares the chains but knows nothing of them yet, so that it finds them anew.
    const Owner<AnalyticalAutofixTracker> fresh = cloneObject(*tracker);
    const auto& chains = tracker->getChains();
    for (int id = 0; id < static_cast<int>(chains.size()); ++id) {
        // Looks the chain up by its pointer, which must lead back to the place that it was taken
        // from.
        if (const AnalyticalChain* chain = chains.get(id); chain && tracker->getChainIdOf(chain) != id) {
            found.push_back(
                formatString("the chain at entry %d is taken for chain %d", id, tracker->getChainIdOf(chain)));
        }
    }
    AnalyticalChainHelper kept(tracker, doc);
    AnalyticalChainHelper anew(fresh.get(), doc);
    kept.tolerance = anew.tolerance = kNeighbourTolerance;
    for (const auto& [id, box] : analyticalModelBoxes(doc)) {
        Set<int> near;
        Set<int> expected;
        // The result codes are compared along with the sets. Two queries that fail alike and find
        // the same chains count as agreeing, since the question here is only whether remembering
        // changes the answer.
        const Err err = tracker->getNeighborChains(kept, id, near);
        const Err expectedErr = fresh->getNeighborChains(anew, id, expected);
        if (err != expectedErr || near != expected) {
            std::ostringstream text;
            for (const int chainId : near) {
                text << ' ' << chainId;
            }
            text << " and not";
            for (const int chainId : expected) {
                text << ' ' << chainId;
            }
            found.push_back(formatString("the chains near %d are%s", id, text.str()));
        }
    }
    return found;
}

// Two checks of the grid tracker: its kept intersections against those computed anew from all the
// grids, and its index from a grid to the elements that refer to it against the localizations from
// which that index follows.
Arr<AString> gridIntersectionDifferences(const ADocument& doc) {
    const GCSTracker* tracker = GCSTracker::getGCSTracker(doc);
    if (!tracker) {
        return {};
    }
    IdSet grids;
    for (const auto& [id, grid] : GridNetTrackerProxy::getAllGrids(doc)) {
        grids.insert(id);
    }
    // Starts empty, so that what ends up in it comes from the grids as they stand and not from the
    // tracker's kept intersections.
    Set<GridIntersection> afresh;
    tracker->computeNewGridIntersections(afresh, grids);
    const Set<GridIntersection> kept = tracker->getGridIntersections().toSet();
    Arr<AString> found;
    const auto describe = [&](const char* what, const GridIntersection& intersection) {
        const XYZ point = intersection.getPoint();
        found.push_back(formatString("the tracker %s the intersection of %d and %d at (%g, %g)", what,
                                     intersection.getGridPair()[0].value(), intersection.getGridPair()[1].value(),
                                     point.x, point.y));
    };
    for (const GridIntersection& intersection : afresh) {
        if (!kept.contains(intersection)) {
            describe("lacks", intersection);
        }
    }
    for (const GridIntersection& intersection : kept) {
        if (!afresh.contains(intersection)) {
            describe("keeps", intersection);
        }
    }
    // Moving a grid moves what its index names, so an element that the index leaves out stays behind.
    Map<ElementId, IdSet> referring;
    for (const auto& [id, record] : tracker->getLocalizations()) {
        for (const ElementId gridId : record.getGrids()) {
            referring[gridId].insert(id);
            // Adds grids that only a localization names, so that the loop below asks the index
            // about them too, even where the document has no such grid any more.
            grids.insert(gridId);
        }
    }
    for (const ElementId gridId : grids) {
        const IdSet indexed = tracker->getReferencingTrackableElements(gridId);
        // For a grid that no localization names, operator[] makes an empty set, so an index that
        // still lists elements for it is reported.
        if (const IdSet& expected = referring[gridId]; indexed != expected) {
            found.push_back(formatString("the tracker's index names %s as referring to grid %d, not %s",
                                         idsText(indexed), gridId.value(), idsText(expected)));
        }
    }
    return found;
}

// Each joint is looked at from both of its ends, so one whose connectors stand apart is reported
// twice, once for either owner. The tests go from the plainest fault to the finest, and only the
// first that applies is reported for a connection.
Arr<AString> connectorDifferences(const ADocument& doc) {
    Arr<AString> found;
    for (const ElementId id : doc.getAllElementIds()) {
        const ConnectorManager* connectors = doc.require(id).getConnectorManager();
        // The condition also covers elements without connectors, for which the manager is null and
        // the loop does not run.
        for (int index = 0; connectors && index < connectors->numConnectors(); ++index) {
            const Connector* connector = connectors->getConnector(index);
            for (const ConnectorRef& partner : connector->getConnections()) {
                const Connector* other = ConnectorManager::find(doc, partner);
                const Element* partnerOwner = doc.getElement(partner.ownerId);
                const AString names = formatString("connector %d of %s %d is joined to connector %d of %s %d", index,
                                                   classNameOf(doc.require(id)), id.value(), partner.index,
                                                   partnerOwner ? classNameOf(*partnerOwner) : AString("no element"),
                                                   partner.ownerId.value());
                // Must be tested first, as the branches below follow the pointer.
                if (!other) {
                    found.push_back(names + ", which is not there");
                } else if (const Arr<ConnectorRef> back = other->getConnections();
                           std::ranges::find(back, connector->getRef()) == back.end()) {
                    found.push_back(names + ", which is not joined to it");
                } else if (const double apart = vecDist(connector->getOrigin(doc), other->getOrigin(doc));
                           apart > kConnectedDistance) {
                    found.push_back(names + formatString(", which stands %g away", apart));
                }
            }
        }
    }
    return found;
}

// Finds pairs of analytical ends that meet in one place although neither is joined to a Hub. Ends
// count only if their connector is set to join others; those already at a hub are left out, so an
// end at a node next to one without is not reported here.
Arr<AString> nodelessEndDifferences(const ADocument& doc) {
    struct End {
        ElementId owner;
        int index;
        XYZ place;
        ElementId designOption;
    };
    Arr<End> nodeless;
    for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
        const ConnectorManager* connectors = model->getConnectorManager();
        if (model->isTransient() || model->isDummy() || model->isUnplaced() || !connectors) {
            continue;
        }
        for (int index = 0; index < connectors->numConnectors(); ++index) {
            const Connector& end = *connectors->getConnector(index);
            const AutoConnectData* data = end.getAutoConnectData();
            // An end without auto-connect data, or with another behaviour, is not meant to join by
            // itself, so standing alone is no fault in it.
            const bool joins =
                data && (data->getAutomaticConnectionBehaviorType() == AutoConnectBehavior::joinCoinciding ||
                         data->getAutomaticConnectionBehaviorType() == AutoConnectBehavior::joinOrStandAlone);
            if (end.getConnectorType() != ConnectorType::analyticalEnd || !joins ||
                std::ranges::any_of(end.viewConnections(),
                                    [&](const ConnectorRef& port) { return doc.get<Hub>(port.ownerId) != nullptr; })) {
                continue;
            }
            nodeless.push_back({model->getId(), index, end.getOrigin(doc), model->getDesignOptionId()});
        }
    }
    // Along x, so that only the ends near one another in x are compared.
    std::ranges::sort(nodeless, {}, [](const End& end) { return std::tuple(end.place.x, end.owner, end.index); });
    Arr<AString> found;
    for (std::size_t i = 0; i < nodeless.size(); ++i) {
        // The ends are sorted by x, and two points are never nearer than their distance in x, so
        // the inner loop may stop at the first end that is too far along x without missing a pair.
        // With ends at x = 0, 0 and 5 and a reach below 5, the first is compared with the second
        // only.
        for (std::size_t j = i + 1;
             j < nodeless.size() && nodeless[j].place.x - nodeless[i].place.x <= kConnectedDistance; ++j) {
            const End& first = nodeless[i];
            const End& second = nodeless[j];
            // Two ends of the same model are not expected to share a node with each other, nor are
            // ends in different design options.
            if (first.owner != second.owner && first.designOption == second.designOption &&
                vecDist(first.place, second.place) <= kConnectedDistance) {
                found.push_back(formatString("end %d of %d and end %d of %d stand %g apart and neither is at a node",
                                             first.index, first.owner.value(), second.index, second.owner.value(),
                                             vecDist(first.place, second.place)));
            }
        }
    }
    return found;
}

Arr<AString> watchDifferences(const ADocument& doc) {
    Arr<AString> found;
    for (const WatchElem* watch : doc.getAll<WatchElem>()) {
        // Through a link that is not loaded nothing can be found; the linked model itself never changes here.
        const bool throughLoadedLinks =
            std::ranges::all_of(watch->getOriginal().getEntries(), [&](const ElemPick& entry) {
                const auto* link = doc.get<BlmLinkInstance>(entry.getElementId());
                // An entry that is no link passes, and so does a link whose document is loaded.
                // Only a link without its document makes the watch one to be skipped.
                return !link || link->getLinkedDocument();
            });
        const Element* original = nullptr;
        // Only success or failure matters here; `original` is there because the call takes a place
        // to put the element, and no transform is asked for.
        if (throughLoadedLinks && failed(getElementAndTrfForCopyWatch(doc, watch->getOriginal(), &original, nullptr))) {
            found.push_back(formatString("the watch %d of the copy %d finds no original", watch->getId().value(),
                                         watch->getCopyId().value()));
        }
    }
    return found;
}

// Returned by value: a caller can take it before a change and hand it to
// dependencyRecordDifferences after undoing that change.
DependencyIndex::Contents dependencyRecordOf(const ADocument& doc) {
    return doc.getRegenerator().getDependencyIndex().getContents();
}

namespace {

/// Calls `differ(key, expected, kept)` for each key of the two maps whose values differ, with null for a side that
/// lacks the key.
template <class Key, class Value, class Differ>
void forEachDifference(const Map<Key, Value>& expected, const Map<Key, Value>& kept, Differ differ) {
    // Two passes, the first for keys that are expected and the second for those only kept. With
    // {1: a, 2: b} expected and {2: c, 3: d} kept, the calls are (1, a, null), (2, b, c) and (3,
    // null, d). The pointers lead into the maps and are meant for use within the call.
    for (const auto& [key, value] : expected) {
        const auto other = kept.find(key);
        if (other == kept.end() || other->second != value) {
            differ(key, &value, other == kept.end() ? nullptr : &other->second);
        }
    }
    for (const auto& [key, value] : kept) {
        if (!expected.contains(key)) {
            differ(key, nullptr, &value);
        }
    }
}

AString watchesText(const Arr<Watch>* watches) {
    AString text;
    // Null stands for a side without the key and reads as "{}", the same as an empty list.
    for (const Watch& watch : watches ? *watches : Arr<Watch>{}) {
        text += formatString("%s%s for %s", text.empty() ? "" : ", ", toString(watch.pattern), toString(watch.step));
    }
    return "{" + text + "}";
}

/// Where the kept children and watches differ from those expected; `expectedAs` says what the expected are.
void addDifferences(const DependencyIndex::Contents& expected, const DependencyIndex::Contents& kept,
                    const char* expectedAs, Arr<AString>& found) {
    forEachDifference(expected.children, kept.children,
                      [&](const DependencyRecord::Source& source, const IdSet* wanted, const IdSet* present) {
                          found.push_back(formatString(
                              "the dependency record keeps %s as children of the atoms of kind %d of %d, not %s %s",
                              idsText(present ? *present : IdSet{}), static_cast<int>(source.second),
                              source.first.value(), idsText(wanted ? *wanted : IdSet{}), expectedAs));
                      });
    forEachDifference(
        expected.watches, kept.watches, [&](AtomKind kind, const Arr<Watch>* wanted, const Arr<Watch>* present) {
            found.push_back(formatString("the dependency record keeps the watches %s of kind %d, not %s %s",
                                         watchesText(present), static_cast<int>(kind), watchesText(wanted),
                                         expectedAs));
        });
}

/// What the record holds of the elements that undo keeps: temporary elements come and go with what the user does.
DependencyIndex::Contents keptByUndo(DependencyIndex::Contents contents) {
    // `contents` is the function's own copy, so the caller's snapshot keeps its temporary
    // elements.
    std::erase_if(contents.records, [](const auto& entry) { return ElementTable::isTemporaryId(entry.first); });
    for (auto& [source, children] : contents.children) {
        std::erase_if(children, ElementTable::isTemporaryId);
    }
    // Keys left without children have to go as well. A source whose only child was a temporary
    // element would otherwise stay on one side with an empty set and be missing on the other, and
    // would be reported as a difference.
    std::erase_if(contents.children, [](const auto& entry) { return entry.second.empty(); });
    for (auto& [kind, watches] : contents.watches) {
        std::erase_if(watches, [](const Watch& watch) { return ElementTable::isTemporaryId(watch.ownerId); });
    }
    std::erase_if(contents.watches, [](const auto& entry) { return entry.second.empty(); });
    return contents;
}

}  // namespace

// Compares a snapshot taken earlier with the record as it is now, for use where the document
// should be back in its former state. Both sides are stripped of temporary elements in the same
// way.
Arr<AString> dependencyRecordDifferences(const DependencyIndex::Contents& kept, const ADocument& doc) {
    const DependencyIndex::Contents before = keptByUndo(kept);
    const DependencyIndex::Contents now = keptByUndo(dependencyRecordOf(doc));
    Arr<AString> found;
    forEachDifference(before.records, now.records,
                      [&](ElementId id, const DependencyRecord* was, const DependencyRecord* is) {
                          found.push_back(formatString("the dependency record of %d %s", id.value(),
                                                       !was  ? "has come"
                                                       : !is ? "has gone"
                                                             : "has changed"));
                      });
    addDifferences(before, now, "as before", found);
    return found;
}

// Needs no earlier snapshot: the children and the watches are built up again from the records of
// the same moment and compared with those kept beside them. Temporary elements stay in, as both
// sides stem from the same contents.
Arr<AString> dependencyRecordInconsistencies(const ADocument& doc) {
    DependencyIndex::Contents kept = dependencyRecordOf(doc);
    DependencyIndex::Contents expected;
    for (const auto& [id, record] : kept.records) {
        for (const DependencyRecord::Source& source : record.getSources()) {
            expected.children[source].insert(id);
        }
        for (const Watch& watch : record.getWatches()) {
            // The watches of a kind are lists and compared in order, so the kept ones must follow
            // the order of the records in the map, and within a record the order of its own
            // watches.
            expected.watches[watch.pattern.getKind()].push_back(watch);
        }
    }
    Arr<AString> found;
    addDifferences(expected, kept, "as the records say", found);
    return found;
}

// Checks the links between steel objects, and between objects and elements, from three starting
// points: the objects in the model, the elements of the document, and the table of links. A
// document without a steel model has none of them to compare.
Arr<AString> steelObjectDifferences(const ADocument& doc) {
    const SteelModelInfo* record = doc.getSteelModelInfo();
    if (!record) {
        return {};
    }
    const Arr<GUIDvalue> kept = record->getObjectIds();
    const Set<GUIDvalue> guids(kept.begin(), kept.end());
    // The element that each object names as its own, filled while the objects are read and used
    // further down to judge the elements. That is why the loop over the objects has to come first.
    Map<GUIDvalue, ElementId> shownBy;
    Arr<AString> found;
    const auto check = [&](const GUIDvalue& holder, const char* what, const GUIDvalue& named) {
        // An invalid id means that the object names nothing there, which is allowed.
        if (named.isValid() && !guids.contains(named)) {
            found.push_back(formatString("the steel object %s names as its %s %s, which is gone", holder.asAString(),
                                         what, named.asAString()));
        }
    };
    for (const GUIDvalue& guid : kept) {
        const SteelModelBytes& bytes = *record->getObjectData(guid);
        // The stored bytes are viewed as characters in place and loaded into an object that lives
        // for this turn of the loop only, so nothing in it may be kept beyond that.
        const Owner<AObject> loaded = loadObject({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        // A cast to a reference throws std::bad_cast where the bytes hold an object of another
        // class, so such data ends the check and is not passed over.
        const auto& object = dynamic_cast<const steel_model::SteelObject&>(*loaded);
        shownBy.emplace(guid, object.m_elementId);
        check(guid, "owner", object.m_ownerId);
        for (const auto& [key, part] : object.m_parts) {
            check(guid, "part", part);
        }
        for (const GUIDvalue& input : object.m_inputs) {
            check(guid, "member", input);
        }
        for (const GUIDvalue& point : object.m_pointIds) {
            check(guid, "input point", point);
        }
        // A member whose element has gone is lost, which its connections tell; one whose element stands is linked
        // to it both ways.
        if (object.m_elementId.isValid() && doc.isElementValid(object.m_elementId)) {
            // getExternalId takes a document that is not const, hence the cast; it is called here
            // only to look up the link.
            const GUIDvalue shown = SteelElementCell::getExternalId(const_cast<ADocument*>(&doc), object.m_elementId);
            if (shown != guid) {
                found.push_back(formatString("the steel object %s names element %d, which is linked to %s",
                                             guid.asAString(), object.m_elementId.value(), shown.asAString()));
            }
        }
    }
    // And from the element's side: the object that its cell and the links name shows that element, not another one
    // nor none, as a part does.
    for (const ElementId id : doc.getAllElementIds()) {
        const Element& element = doc.require(id);
        const SteelElementCellBase* cell = SteelElementCellBase::find(element);
        // An element without a cell gets the default id, which is to match the one that the links
        // give for an element without a link. So elements that have nothing to do with steel pass,
        // and one that has only the cell or only the link is reported.
        const GUIDvalue inCell = cell ? cell->getExtId() : GUIDvalue();
        const GUIDvalue linked = SteelElementCell::getExternalId(const_cast<ADocument*>(&doc), id);
        if (inCell != linked) {
            found.push_back(formatString("element %d, a %s, carries the steel object %s, but is linked to %s",
                                         id.value(), classNameOf(element), inCell.asAString(), linked.asAString()));
        }
        const auto shown = shownBy.find(inCell);
        // An id that no stored object has is not found here and is left to the last loop, which
        // goes through the links.
        if (shown != shownBy.end() && shown->second != id) {
            const AString which =
                shown->second.isValid() ? formatString("element %d", shown->second.value()) : AString("no element");
            found.push_back(formatString("element %d, a %s, is linked to the steel object %s, which shows %s",
                                         id.value(), classNameOf(element), inCell.asAString(), which));
        }
    }
    // Only the model itself lets go of an object that an element is linked to, which no command asks of it.
    for (const GUIDvalue& linked : SteelElementCell::getAllExternalIds(const_cast<ADocument*>(&doc))) {
        if (!guids.contains(linked)) {
            // Named with the element, whose id and class tell which command left it linked.
            const ElementId element = SteelElementCell::getBrelmId(const_cast<ADocument*>(&doc), linked);
            // The element may be gone as well as the object; then its class cannot be asked for
            // and the message gives the id alone.
            const AString what = doc.isElementValid(element) ? ", a " + classNameOf(doc.require(element)) : "";
            found.push_back(formatString("element %d%s is linked to the steel object %s, which is gone",
                                         element.value(), what, linked.asAString()));
        }
    }
    return found;
}

}  // namespace trabeon
