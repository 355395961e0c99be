/*
 * Runs an owning array through pushing, inserting, extracting, clearing, copying, moving,
 * swapping, saving and remapping, and compares the outcome as plain lists of numbers. One number
 * stands for one entry: stiffenersOf builds an array from such a list and materialsOf turns an
 * array back into one, with 0 for an entry that owns nothing. Two further points are watched
 * beside the content: whether the array still lies inline, and whether the addresses of the
 * objects stay or change as copying and moving require.
 */
#include <gtest/gtest.h>

#include "foundation/InlineOwnerArr.h"
#include "foundation/PersistentClass.h"
#include "host/foundation/ArchivedValue.h"

namespace brelm {
namespace {

struct Stiffener : AObject {
    ElementId material;
    double thickness = 0;
};
const PersistentClass<Stiffener, AObject> kStiffenerClass{
    "Stiffener", {field("material", &Stiffener::material), field("thickness", &Stiffener::thickness)}};

using Stiffeners = InlineOwnerArr<Stiffener>;

// The thickness follows from the material, so 4 gives 0.04. A material of 0 would read back like
// an empty entry, which is why stiffenersOf does not pass it on.
Owner<Stiffener> stiffener(int material) {
    auto made = std::make_unique<Stiffener>();
    made->material = ElementId(material);
    made->thickness = material / 100.0;
    return made;
}

/// The materials in order, 0 for an empty entry.
Arr<int> materialsOf(const Stiffeners& stiffeners) {
    Arr<int> materials;
    for (const Owner<Stiffener>& each : stiffeners) {
        materials.push_back(each ? static_cast<int>(each->material.value()) : 0);
    }
    return materials;
}

Stiffeners stiffenersOf(std::initializer_list<int> materials) {
    Stiffeners stiffeners;
    for (const int material : materials) {
        // A 0 becomes an entry without an object, not a missing one: {1, 0, 3} has size 3.
        stiffeners.push_back(material ? stiffener(material) : nullptr);
    }
    return stiffeners;
}

TEST(InlineOwnerArr, KeepsOneObjectInItselfAndMoreInABlockThatItKeepsOnceTaken) {
    Stiffeners stiffeners;
    stiffeners.push_back(stiffener(4));
    // This refers to the object, not to its owner in the array, so it stays valid when the next
    // push moves the owners elsewhere.
    const Stiffener& first = *stiffeners.get(0);
    EXPECT_TRUE(stiffeners.isInline());
    stiffeners.push_back(stiffener(6));
    EXPECT_FALSE(stiffeners.isInline());
    EXPECT_EQ(&*stiffeners[0], &first) << "an object keeps its place when the array moves it to a block";
    stiffeners.insert(1, stiffener(5));
    // From {4, 6} the insert at 1 gives {4, 5, 6}, and this one at the front gives {0, 4, 5, 6}.
    // Index 4 is then just past the end, where get answers null.
    stiffeners.insert(0, nullptr);
    EXPECT_EQ(materialsOf(stiffeners), (Arr<int>{0, 4, 5, 6}));
    EXPECT_EQ(stiffeners.get(4), nullptr);

    // Extracting hands over the owner and closes the gap, so the 6 that was at index 3 is at index
    // 2 below.
    const Owner<Stiffener> taken = stiffeners.extract(1);
    EXPECT_EQ(taken.get(), &first);
    EXPECT_EQ(materialsOf(stiffeners), (Arr<int>{0, 5, 6}));
    stiffeners.getForWrite(2)->thickness = 1;
    EXPECT_EQ(stiffeners.get(2)->thickness, 1);

    stiffeners.clear();
    EXPECT_TRUE(stiffeners.empty());
    EXPECT_FALSE(stiffeners.isInline()) << "like an array, it keeps its room";

    Stiffeners one = stiffenersOf({4});
    one.front() = stiffener(9);
    one[0]->thickness = 2;
    EXPECT_TRUE(one.isInline());
    EXPECT_EQ(materialsOf(one), (Arr<int>{9})) << "an entry is replaced where it lies";
    EXPECT_EQ(one.get(0)->thickness, 2);
}

TEST(InlineOwnerArr, CopiesAreDeepAndMovesLeaveTheSourceEmpty) {
    for (const Stiffeners& source :
         {stiffenersOf({}), stiffenersOf({1}), stiffenersOf({0}), stiffenersOf({1, 2}), stiffenersOf({1, 0, 3})}) {
        const Stiffeners copy = source;
        EXPECT_EQ(materialsOf(copy), materialsOf(source));
        // Up to one entry a copy is inline, and an empty entry counts as one: {0} is inline, {1,
        // 2} is not.
        EXPECT_EQ(copy.isInline(), source.size() <= 1) << source.size();
        for (std::size_t i = 0; i < source.size(); ++i) {
            EXPECT_TRUE(!source.get(i) || copy.get(i) != source.get(i)) << "the copy owns its own objects";
        }

        Stiffeners assigned = stiffenersOf({7, 8, 9});
        assigned = source;
        EXPECT_EQ(materialsOf(assigned), materialsOf(source)) << "assigned over a larger one";

        Stiffeners moving = copy;
        // For the sources {} and {0} this is null, and the comparison after the move then expects
        // null again.
        const Stiffener* held = moving.get(0);
        const Stiffeners moved = std::move(moving);
        EXPECT_EQ(materialsOf(moved), materialsOf(source));
        EXPECT_EQ(moved.get(0), held) << "a move moves the owners, not the objects";
        // The moved-from array is read on purpose: being empty and inline again is part of what a
        // move promises here.
        EXPECT_TRUE(moving.empty());
        EXPECT_TRUE(moving.isInline());

        Stiffeners target = stiffenersOf({7, 8, 9});
        Stiffeners other = source;
        target = std::move(other);
        EXPECT_EQ(materialsOf(target), materialsOf(source)) << "moved over a larger one";

        Stiffeners a = source;
        Stiffeners b = stiffenersOf({6});
        std::swap(a, b);
        EXPECT_EQ(materialsOf(a), (Arr<int>{6}));
        EXPECT_EQ(materialsOf(b), materialsOf(source));
    }
}

TEST(InlineOwnerArr, AFileHoldsItAsAnArrayOfOwnersAndEitherReadsTheOther) {
    for (const Stiffeners& stiffeners :
         {stiffenersOf({}), stiffenersOf({3}), stiffenersOf({0}), stiffenersOf({3, 0, 2})}) {
        OwnerArr<Stiffener> plain;
        for (const Owner<Stiffener>& each : stiffeners) {
            // The array owns its objects alone, so the plain one needs clones; equal bytes then
            // show that content counts, not identity.
            plain.push_back(each ? cloneObject(*each) : nullptr);
        }
        EXPECT_EQ(archived(stiffeners), archived(plain)) << stiffeners.size();
        EXPECT_EQ(materialsOf(readBack<Stiffeners>(archived(plain))), materialsOf(stiffeners));
        EXPECT_EQ(archived(readBack<OwnerArr<Stiffener>>(archived(stiffeners))), archived(plain));
    }
    Stiffeners copy;
    fields::copyValue(copy, stiffenersOf({3, 0, 2}));
    // Each id is multiplied by ten and the empty entry is passed over, so {3, 0, 2} becomes {30,
    // 0, 20} and the visit below lists two ids, not three.
    fields::remapValue(copy, {[](ElementId id) { return ElementId(id.value() * 10); }});
    EXPECT_EQ(materialsOf(copy), (Arr<int>{30, 0, 20}));
    Arr<ElementId> ids;
    fields::visitIds(copy, [&](ElementId id) { ids.push_back(id); });
    EXPECT_EQ(ids, (Arr<ElementId>{ElementId(30), ElementId(20)}));
}

}  // namespace
}  // namespace brelm
