// After a merge, and after it is rolled back, undone or redone, the element index files every element as indexing the
// document afresh would, also an element that is filed by what it reads of another.
#include <gtest/gtest.h>

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/deletion/DeletionArgs.h"
#include "database/merging/VersionMerge.h"
#include "database/transactions/UndoMgr.h"
#include "foundation/SharedSet.h"
#include "geometry/Outline.h"
#include "geometry/XYZ.h"

namespace brelm {
namespace {

/// Stands at a point, on a host without which it cannot live.
struct Mount : Element {
    static const PersistentClass<Mount, Element> kClass;

    Outline getBoundingBox() const override { return Outline::around(position, position + XYZ{1, 1, 1}); }
    void addDeletionParents(DeletionParents& parents) const override {
        parents.addEssential(hostId);
        Element::addDeletionParents(parents);
    }

    XYZ position;
    ElementId hostId;
    /// What stands in a row with it; its tags watch all of it.
    SharedIdSet rowIds;
};

/// Sits on top of its mount, and hears of the mount's host and row going, which it reads of the mount: neither these
/// ids nor its place are fields of the tag's own.
struct Tag : Element {
    static const PersistentClass<Tag, Element> kClass;

    const Mount* mount() const { return getDocument().get<Mount>(mountId); }
    Outline getBoundingBox() const override {
        const Mount* on = mount();
        return on ? Outline::around(on->position + XYZ{0, 0, 1}, on->position + XYZ{1, 1, 2}) : Outline{};
    }
    void addDeletionParents(DeletionParents& parents) const override {
        parents.addEssential(mountId);
        if (const Mount* on = mount()) {
            parents.addWatched(on->hostId);
            parents.addWatchedGroup(on->rowIds);
        }
        Element::addDeletionParents(parents);
    }

    ElementId mountId;
};

const PersistentClass<Mount, Element> Mount::kClass{
    "MergedIndexMount",
    Version{1},
    {field("position", &Mount::position), field("hostId", &Mount::hostId), field("rowIds", &Mount::rowIds)}};
const PersistentClass<Tag, Element> Tag::kClass{"MergedIndexTag", Version{1}, {field("mountId", &Tag::mountId)}};

ElementId addMount(ADocument& doc, const XYZ& position, ElementId hostId = {}) {
    auto mount = std::make_unique<Mount>();
    mount->position = position;
    mount->hostId = hostId;
    return doc.addElement(std::move(mount)).getId();
}

ElementId addTag(ADocument& doc, ElementId mountId) {
    auto tag = std::make_unique<Tag>();
    tag->mountId = mountId;
    return doc.addElement(std::move(tag)).getId();
}

void edit(ADocument& doc, const std::function<void()>& action) {
    Transaction transaction(doc, "Edit");
    action();
    ASSERT_EQ(transaction.commit(), TransactionStatus::committed);
}

AString idsText(const IdSet& ids) {
    AString text;
    for (const ElementId id : ids) {
        text += (text.empty() ? "" : " ") + std::to_string(id.value());
    }
    return "{" + text + "}";
}

/// Where the index's children and boxes differ from what the elements say of themselves now.
Arr<AString> filingFaults(const ADocument& doc) {
    Map<ElementId, IdSet> children;
    Map<ElementId, Outline> boxes;
    for (const ElementId id : doc.getAllElementIds()) {
        const Element& element = doc.require(id);
        children.try_emplace(id);
        DeletionParents parents;
        element.addDeletionParents(parents);
        for (const IdSet& ids : {IdSet(parents.essential.begin(), parents.essential.end()), parents.getAllWatched()}) {
            for (const ElementId parent : ids) {
                children[parent].insert(id);
            }
        }
        if (const Outline box = element.getBoundingBox(); !box.isEmpty()) {
            boxes[id] = box;
        }
    }
    Arr<AString> faults;
    for (const auto& [parent, expected] : children) {
        const Arr<ElementId> filed = doc.getChildren(parent);
        if (IdSet(filed.begin(), filed.end()) != expected) {
            faults.push_back("children of " + std::to_string(parent.value()) + ": " +
                             idsText({filed.begin(), filed.end()}) + ", not " + idsText(expected));
        }
    }
    for (const auto& [id, box] : boxes) {
        IdSet expected;
        for (const auto& [other, otherBox] : boxes) {
            if (otherBox.intersects(box, kEpsilon)) {
                expected.insert(other);
            }
        }
        const Arr<ElementId> met = doc.getIdsIntersecting(box);
        if (IdSet(met.begin(), met.end()) != expected) {
            faults.push_back("the box of " + std::to_string(id.value()) + " meets " +
                             idsText({met.begin(), met.end()}) + ", not " + idsText(expected));
        }
    }
    return faults;
}

/// The merge in a transaction that is rolled back, then committed, undone and redone; the index must be sound at each.
void checkMergeBothWays(ADocument& doc, const ADocument& theirs, const MergePlan& plan,
                        const std::function<void()>& checkMerged) {
    ASSERT_TRUE(filingFaults(doc).empty());
    {
        Transaction transaction(doc, "Merge");
        VersionMerge::run(doc, theirs, plan);
        EXPECT_EQ(filingFaults(doc), Arr<AString>{}) << "merged";
        checkMerged();
        transaction.rollBack();
    }
    EXPECT_EQ(filingFaults(doc), Arr<AString>{}) << "rolled back";
    edit(doc, [&] { VersionMerge::run(doc, theirs, plan); });
    EXPECT_EQ(filingFaults(doc), Arr<AString>{}) << "committed";
    checkMerged();
    doc.getUndoMgr().undo();
    EXPECT_EQ(filingFaults(doc), Arr<AString>{}) << "undone";
    doc.getUndoMgr().redo();
    EXPECT_EQ(filingFaults(doc), Arr<AString>{}) << "redone";
    checkMerged();
}

TEST(MergedIndex, AnElementFiledByWhatItReadsOfARenumberedElementFollowsItToItsNewId) {
    // Ours: a mount on a base, and a tag on the mount. The other version gave the base's id to a mount of its own.
    ADocument doc;
    ElementId base;
    ElementId mount;
    ElementId tag;
    edit(doc, [&] {
        base = addMount(doc, {0, 0, 0});
        mount = addMount(doc, {4, 0, 0}, base);
        tag = addTag(doc, mount);
    });
    ADocument theirs;
    edit(theirs, [&] { ASSERT_EQ(addMount(theirs, {20, 0, 0}), base); });
    const ElementId moved = std::max(doc.getNextElementId(), theirs.getNextElementId());

    checkMergeBothWays(doc, theirs, {.collided = {base}, .toTakeOver = {base}, .kept = {mount, tag}}, [&] {
        EXPECT_EQ(doc.require<Mount>(mount).hostId, moved);
        EXPECT_EQ(doc.getChildren(moved), (Arr<ElementId>{mount, tag}));
        EXPECT_EQ(doc.getChildren(base), Arr<ElementId>{});
    });
}

TEST(MergedIndex, AnElementFiledByWhatItReadsOfAnElementThatComesOverFollowsIt) {
    // Both versions hold three bases and a mount on the first, in a row with the first; ours tags the mount, theirs
    // moves it onto the second and into a row with the third.
    const auto shared = [](ADocument& doc) {
        const ElementId first = addMount(doc, {0, 0, 0});
        const ElementId second = addMount(doc, {10, 0, 0});
        const ElementId third = addMount(doc, {20, 0, 0});
        const ElementId mount = addMount(doc, {0, 4, 0}, first);
        Mount& placed = doc.require<Mount>(mount);
        placed.preTouchElement();
        placed.rowIds = {first};
        return std::array{first, second, third, mount};
    };
    ADocument doc;
    ADocument theirs;
    std::array<ElementId, 4> ids;
    ElementId tag;
    edit(doc, [&] { ids = shared(doc); });
    edit(theirs, [&] { ASSERT_EQ(shared(theirs), ids); });
    const auto [first, second, third, mount] = ids;
    edit(doc, [&] { tag = addTag(doc, mount); });
    ASSERT_EQ(doc.getChildren(first), (Arr<ElementId>{mount, tag}));
    edit(theirs, [&] {
        Mount& moving = theirs.require<Mount>(mount);
        moving.preTouchElement();
        moving.hostId = second;
        moving.rowIds = {third};
        moving.position = {10, 4, 0};
    });

    checkMergeBothWays(doc, theirs, {.toTakeOver = {mount}, .kept = {first, second, third, tag}}, [&] {
        EXPECT_EQ(doc.getChildren(second), (Arr<ElementId>{mount, tag}));
        EXPECT_EQ(doc.getChildren(third), Arr<ElementId>{tag});
        EXPECT_EQ(doc.getChildren(first), Arr<ElementId>{});
        EXPECT_EQ(doc.getIdsIntersecting(Outline::around({10.5, 4.5, 1.5}, {10.5, 4.5, 1.5})), Arr<ElementId>{tag});
    });
}

}  // namespace
}  // namespace brelm
