/*
 * Checks an array of owners that also keeps the runtime class of each entry, so that a search can
 * go by the kept classes. A string of letters describes an array: `accessoriesOf` builds it,
 * `kindsOf` reads the letters back and holds each kept class against its object's own, and
 * `materialOfFirst` turns a search result into a number. The tests send such strings through
 * searches, changes, copies, moves, swaps, archiving and remapping of ids, and compare what comes
 * out with what went in.
 */
#include <gtest/gtest.h>

#include "foundation/ClassedOwnerArr.h"
#include "foundation/PersistentClass.h"
#include "host/foundation/ArchivedValue.h"

namespace brelm {
namespace {

struct Accessory : AObject {
    ElementId material;
};
const PersistentClass<Accessory, AObject> kAccessoryClass{"Accessory", {field("material", &Accessory::material)}};

/// Not an `AObject`: a cast to it goes across, past the declared classes.
struct Galvanised {
    virtual ~Galvanised() = default;
};

// `Galvanised` is the second base and stays out of the declaration below. Doublers inherit it from
// here and anchors do not have it, so a search for it must find the first two kinds and pass over
// the third.
struct Gusset : Accessory, Galvanised {};
const PersistentClass<Gusset, Accessory> kGussetClass{"Gusset"};

struct Doubler : Gusset {};
const PersistentClass<Doubler, Gusset> kDoublerClass{"Doubler"};

struct Anchor : Accessory {};
const PersistentClass<Anchor, Accessory> kAnchorClass{"Anchor"};

using Accessories = ClassedOwnerArr<Accessory>;

/// One letter for each entry, and its material: 'G' a gusset, 'D' a doubler, 'A' an anchor, '-' an empty entry.
Accessories accessoriesOf(std::string_view kinds) {
    Accessories accessories;
    // Goes up for every letter, empty entries included, so a material is the entry's place: "-DGA"
    // gives 2, 3 and 4.
    int material = 1;
    for (const char kind : kinds) {
        Owner<Accessory> made;
        if (kind == 'G') {
            made = std::make_unique<Gusset>();
        } else if (kind == 'D') {
            made = std::make_unique<Doubler>();
        } else if (kind == 'A') {
            made = std::make_unique<Anchor>();
        }
        // For '-' the owner stays null, yet it is pushed all the same, so the array is as long as
        // the string.
        if (made) {
            made->material = ElementId(material);
        }
        ++material;
        accessories.push_back(std::move(made));
    }
    return accessories;
}

/// The letters again, read off the classes that the array keeps, and each kept class checked against its object's.
AString kindsOf(const Accessories& accessories) {
    AString kinds;
    for (std::size_t i = 0; i < accessories.size(); ++i) {
        const ARuntimeClass* kept = accessories.classAt(i);
        const Accessory* accessory = accessories.get(i);
        EXPECT_EQ(kept, accessory ? &accessory->getRuntimeClass() : nullptr) << i;
        // Compares class objects by address and not by kinship, so a doubler is not read as the
        // gusset that it derives from. '?' marks a class outside the three.
        kinds += !kept                                   ? '-'
                 : kept == &ARuntimeClass::of<Doubler>() ? 'D'
                 : kept == &ARuntimeClass::of<Gusset>()  ? 'G'
                 : kept == &ARuntimeClass::of<Anchor>()  ? 'A'
                                                         : '?';
    }
    return kinds;
}

/// The material of what was found, 0 for nothing.
template <class T>
int materialOfFirst(const Accessories& accessories) {
    const T* found = accessories.findFirst<T>();
    // `Galvanised` has no `material`, so the first branch would not compile for it. The object's
    // `Accessory` part is reached by a cast across instead.
    if constexpr (std::is_base_of_v<Accessory, T>) {
        return found ? static_cast<int>(found->material.value()) : 0;
    } else {
        return found ? static_cast<int>(dynamic_cast<const Accessory*>(found)->material.value()) : 0;
    }
}

// Each row gives the place of the first match for each class, 0 for none. A doubler is also a
// gusset, so "-DGA" expects 2 for both, while "AAGD" expects the gusset at 3 and the doubler at 4.
TEST(ClassedOwnerArr, FindsTheFirstObjectOfAClassByTheClassesItKeeps) {
    struct Case {
        std::string_view kinds;
        int gusset, doubler, anchor, galvanised;
    };
    // The material is the place, from 1.
    for (const Case& c : {Case{"", 0, 0, 0, 0}, Case{"-", 0, 0, 0, 0}, Case{"A", 0, 0, 1, 0}, Case{"D", 1, 1, 0, 1},
                          Case{"AG", 2, 0, 1, 2}, Case{"-DGA", 2, 2, 4, 2}, Case{"AAGD", 3, 4, 1, 3}}) {
        const Accessories accessories = accessoriesOf(c.kinds);
        EXPECT_EQ(kindsOf(accessories), c.kinds);
        EXPECT_EQ(materialOfFirst<Gusset>(accessories), c.gusset) << c.kinds;
        EXPECT_EQ(materialOfFirst<Doubler>(accessories), c.doubler) << c.kinds;
        EXPECT_EQ(materialOfFirst<Anchor>(accessories), c.anchor) << c.kinds;
        EXPECT_EQ(materialOfFirst<Galvanised>(accessories), c.galvanised)
            << c.kinds << ": a cast across to an interface";
        // Every entry that is not empty matches here, so the first letter other than '-' gives the
        // place: index 1 in "-DGA" makes 2.
        EXPECT_EQ(materialOfFirst<Accessory>(accessories), c.kinds.find_first_not_of('-') == std::string_view::npos
                                                               ? 0
                                                               : static_cast<int>(c.kinds.find_first_not_of('-')) + 1);
    }
}

TEST(ClassedOwnerArr, EachClassFollowsItsObjectThroughEveryChange) {
    Accessories accessories = accessoriesOf("A");
    const Accessory* anchor = accessories.get(0);
    EXPECT_TRUE(accessories.isInline());
    accessories.push_back(std::make_unique<Doubler>());
    accessories.push_back(nullptr);
    accessories.push_back(std::make_unique<Gusset>());
    EXPECT_FALSE(accessories.isInline());
    EXPECT_EQ(accessories.get(0), anchor) << "an object keeps its place when the array moves it to a block";
    EXPECT_EQ(kindsOf(accessories), "AD-G");

    // Taking an entry out closes its gap, so "AD-G" becomes "A-G", and the object lives on in
    // `taken`.
    const Owner<Accessory> taken = accessories.extract(1);
    EXPECT_EQ(&taken->getRuntimeClass(), &ARuntimeClass::of<Doubler>());
    EXPECT_EQ(kindsOf(accessories), "A-G");
    // The predicate is given the null owners too. This call drops just those, and the next one
    // picks its object by address.
    accessories.eraseIf([](const Owner<Accessory>& each) { return !each; });
    EXPECT_EQ(kindsOf(accessories), "AG");
    accessories.eraseIf([&](const Owner<Accessory>& each) { return each.get() == anchor; });
    EXPECT_EQ(kindsOf(accessories), "G");
    EXPECT_EQ(accessories.findFirst<Anchor>(), nullptr);

    accessories.clear();
    EXPECT_TRUE(accessories.empty());
    EXPECT_EQ(accessories.findFirst<Accessory>(), nullptr);
}

TEST(ClassedOwnerArr, CopiesAreDeepAndKeepTheClassesAsMovesAndSwapsDo) {
    for (const std::string_view kinds : {"", "D", "-", "AG", "G-DA"}) {
        const Accessories source = accessoriesOf(kinds);
        const Accessories copy = source;
        EXPECT_EQ(kindsOf(copy), kinds);
        // One entry at most lies inside the array itself; the two of "AG" already need a block.
        EXPECT_EQ(copy.isInline(), source.size() <= 1) << kinds;
        for (std::size_t i = 0; i < source.size(); ++i) {
            EXPECT_TRUE(!source.get(i) || copy.get(i) != source.get(i)) << "the copy owns its own objects";
        }

        // The target starts with three anchors, none of which may show in the letters afterwards.
        Accessories assigned = accessoriesOf("AAA");
        assigned = source;
        EXPECT_EQ(kindsOf(assigned), kinds) << "assigned over a larger one";

        Accessories moving = copy;
        const Accessory* held = moving.get(0);
        const Accessories moved = std::move(moving);
        EXPECT_EQ(kindsOf(moved), kinds);
        EXPECT_EQ(moved.get(0), held) << "a move moves the owners, not the objects";
        // Reads the array after the move on purpose: it must be empty and back to its inline form,
        // whatever it held.
        EXPECT_TRUE(moving.empty());
        EXPECT_TRUE(moving.isInline());

        Accessories a = source;
        Accessories b = accessoriesOf("D");
        std::swap(a, b);
        EXPECT_EQ(kindsOf(a), "D");
        EXPECT_EQ(kindsOf(b), kinds);
    }
}

TEST(ClassedOwnerArr, AFileHoldsItAsAnArrayOfOwnersAndEitherReadsTheOther) {
    for (const std::string_view kinds : {"", "D", "-", "GA-D"}) {
        const Accessories accessories = accessoriesOf(kinds);
        OwnerArr<Accessory> plain;
        for (const Owner<Accessory>& each : accessories) {
            // Null owners are carried over as nulls, so both arrays have the same length and the
            // same gaps.
            plain.push_back(each ? cloneObject(*each) : nullptr);
        }
        EXPECT_EQ(archived(accessories), archived(plain)) << kinds;
        // The bytes come from an array that keeps no classes, so reading has to work them out
        // again from the objects.
        EXPECT_EQ(kindsOf(readBack<Accessories>(archived(plain))), kinds);
        EXPECT_EQ(archived(readBack<OwnerArr<Accessory>>(archived(accessories))), archived(plain));
    }
    // "A-G" has the materials 1 and 3, and times ten they are 10 and 30. The empty entry adds no
    // id to the visit, and the kept classes must outlast both steps.
    Accessories copy;
    fields::copyValue(copy, accessoriesOf("A-G"));
    fields::remapValue(copy, {[](ElementId id) { return ElementId(id.value() * 10); }});
    EXPECT_EQ(kindsOf(copy), "A-G");
    EXPECT_EQ(materialOfFirst<Gusset>(copy), 30);
    Arr<ElementId> ids;
    fields::visitIds(copy, [&](ElementId id) { ids.push_back(id); });
    EXPECT_EQ(ids, (Arr<ElementId>{ElementId(10), ElementId(30)}));
}

}  // namespace
}  // namespace brelm
