// The indexes that find elements by box, category and deletion parent, and the small lists of ids that elements keep,
// change whole or not at all when memory runs out: an element taken out of the document, or read anew after a change,
// is filed as before or as after.
#include <random>

#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "app/Datums.h"
#include "database/index/AscendingIds.h"
#include "database/index/PackedIdLists.h"
#include "database/records/SteelModelInfo.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "essentials/datums/Grid.h"
#include "foundation/ClassedOwnerArr.h"
#include "foundation/InlineArr.h"
#include "foundation/PersistentClass.h"
#include "geometry/SpatialIndex.h"
#include "soak/AllocationFaults.h"
#include "soak/SoundnessChecks.h"
#include "support/AnalysisTest.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// Boxes of a few sizes, some of which span many others, in a field a few hundred feet wide.
Outline anyBox(std::mt19937& random) {
    const auto upTo = [&](unsigned limit) { return static_cast<double>(random() % limit); };
    const XYZ corner{upTo(400) - 200, upTo(400) - 200, upTo(60)};
    const double reach = std::array{1.0, 30.0, 300.0, 5000.0}[random() % 4];
    return {corner, corner + XYZ{upTo(static_cast<unsigned>(reach)) + 0.5, upTo(30) + 0.5, 2}};
}

/// Files 800 boxes, and notes them.
void fill(SpatialIndex& index, Map<ElementId, Outline>& boxes, std::mt19937& random) {
    for (std::int64_t id = 1; id <= 800; ++id) {
        index.set(ElementId{id}, boxes[ElementId{id}] = anyBox(random));
    }
}

testing::AssertionResult holdsJust(const SpatialIndex& index, const Map<ElementId, Outline>& boxes,
                                   std::mt19937& random) {
    if (index.size() != boxes.size()) {
        return testing::AssertionFailure() << "holds " << index.size() << " boxes, not " << boxes.size();
    }
    Outline all;
    for (const auto& [id, box] : boxes) {
        all.add(box);
        if (index.getBox(id) != box) {
            return testing::AssertionFailure() << "has another box for " << id.value();
        }
    }
    if (index.getOutline() != all) {
        return testing::AssertionFailure() << "has another outline";
    }
    // The boxes of the nodes on the way must hold all that is under them.
    for (int probe = 0; probe < 40; ++probe) {
        const Outline box = anyBox(random);
        Arr<ElementId> expected;
        for (const auto& [id, filed] : boxes) {
            if (filed.intersects(box, kEpsilon)) {
                expected.push_back(id);
            }
        }
        if (index.query(box) != expected) {
            return testing::AssertionFailure() << "finds other boxes in a search";
        }
    }
    return testing::AssertionSuccess();
}

// Adding an id, erasing one, and moving one far, which takes it to another place in the tree, or by a little, which
// keeps its place: a failure at any allocation leaves each box where it was, and the index answers searches as before.
// Erasing an id that starts nodes joins them to their neighbours, and a move erases and adds.
TEST(IndexFaults, ABoxIndexThatRunsOutOfMemoryIsLeftAsItWas) {
    std::mt19937 random(17);
    SpatialIndex index;
    Map<ElementId, Outline> boxes;
    fill(index, boxes, random);
    struct Change {
        const char* name;
        std::function<std::optional<Outline>(const Outline&)> newBox;
    };
    const Change changes[] = {
        {"add", [&](const Outline&) { return anyBox(random); }},
        {"erase", [](const Outline&) { return std::nullopt; }},
        {"move far", [&](const Outline&) { return anyBox(random); }},
        {"move by a little",
         [](const Outline& box) {
             return Outline{box.min, box.max + XYZ{0.1, 0.1, 0}};
         }},
    };
    std::size_t failures = 0;
    for (std::int64_t id = 1; id <= 320; ++id) {
        // New ids for adding.
        const ElementId changed{id % 4 == 0 ? 1000 + id : id};
        const Change& change = changes[id % 4];
        const std::optional<Outline> box = change.newBox(boxes.contains(changed) ? boxes.at(changed) : Outline{});
        failures += allocation_faults::failEachInTurn(
            [&] { index.set(changed, box.value_or(Outline{})); },
            [&](std::size_t, bool) { ASSERT_TRUE(holdsJust(index, boxes, random)) << change.name; });
        if (box) {
            boxes[changed] = *box;
        } else {
            boxes.erase(changed);
        }
        ASSERT_TRUE(holdsJust(index, boxes, random)) << change.name << " of " << changed.value();
    }
    EXPECT_GT(failures, 100u);
}

// An id put into a list of ids where that takes a new piece: into a full single piece, after a full last piece, and
// into the middle of a full piece, which splits it. A failure at any allocation leaves the list as it was.
TEST(IndexFaults, AListOfIdsThatRunsOutOfMemoryIsLeftAsItWas) {
    constexpr auto kPiece = static_cast<std::int64_t>(AscendingIds::kPieceSize);
    const auto filled = [](std::int64_t count) {
        AscendingIds ids;
        for (std::int64_t id = 0; id < count; ++id) {
            ids.insert(ElementId{2 * id});
        }
        return ids;
    };
    struct Case {
        const char* name;
        std::int64_t count;
        ElementId added;
    };
    for (const Case& test : {Case{"into one full piece", kPiece, ElementId{7}},
                             Case{"after a full last piece", 3 * kPiece, ElementId{6 * kPiece}},
                             Case{"into the middle of a full piece", 3 * kPiece, ElementId{2 * kPiece + 9}}}) {
        SCOPED_TRACE(test.name);
        AscendingIds ids = filled(test.count);
        const AscendingIds before = ids;
        std::size_t threw = 0;
        const std::size_t failures = allocation_faults::failEachInTurn([&] { ids.insert(test.added); },
                                                                       [&](std::size_t, bool failed) {
                                                                           threw += failed;
                                                                           ASSERT_EQ(ids, before);
                                                                       });
        EXPECT_GT(failures, 0u);
        EXPECT_EQ(threw, failures);
        EXPECT_TRUE(ids.contains(test.added));
        EXPECT_EQ(ids.size(), before.size() + 1);
    }
}

// A connector's partners lie in the connector itself while there are few, and in a block of their own when there are
// more. One added past the room that it has, or a longer list copied over it, that runs out of memory leaves the list
// as it was.
TEST(IndexFaults, ASmallListOfIdsThatRunsOutOfMemoryAsItGrowsIsLeftAsItWas) {
    using Ids = InlineArr<ElementId, 2>;
    const auto idsOf = [](std::initializer_list<std::int64_t> values) {
        Ids ids;
        for (const std::int64_t value : values) {
            ids.push_back(ElementId{value});
        }
        return ids;
    };
    struct Case {
        const char* name;
        Ids ids;
        std::function<void(Ids&)> change;
        Ids after;
    };
    const Ids longer = idsOf({1, 2, 3, 4, 5});
    const Case cases[] = {
        {"a third in a list that keeps two in itself", idsOf({4, 6}), [](Ids& ids) { ids.push_back(ElementId{8}); },
         idsOf({4, 6, 8})},
        {"a longer list copied over one kept in itself", idsOf({7}), [&](Ids& ids) { ids = longer; }, longer},
        {"a longer list copied over one in a smaller block", idsOf({7, 8, 9}), [&](Ids& ids) { ids = longer; }, longer},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Ids ids = test.ids;
        std::size_t threw = 0;
        const std::size_t failures = allocation_faults::failEachInTurn([&] { test.change(ids); },
                                                                       [&](std::size_t, bool failed) {
                                                                           threw += failed;
                                                                           ASSERT_EQ(ids, test.ids);
                                                                       });
        EXPECT_GT(failures, 0u);
        EXPECT_EQ(threw, failures);
        EXPECT_EQ(ids, test.after);
    }
}

struct Fitting : AObject {
    int size = 0;
};
const PersistentClass<Fitting, AObject> kFittingSoakClass{"SoakFitting", {field("size", &Fitting::size)}};
struct Bracket : Fitting {};
const PersistentClass<Bracket, Fitting> kBracketSoakClass{"SoakBracket"};

using Fittings = ClassedOwnerArr<Fitting>;

Fittings fittingsOf(std::initializer_list<int> sizes) {
    Fittings fittings;
    for (const int size : sizes) {
        Owner<Fitting> made = size % 2 ? std::make_unique<Bracket>() : std::make_unique<Fitting>();
        made->size = size;
        fittings.push_back(std::move(made));
    }
    return fittings;
}

/// Each entry's size and the class that the array keeps for it, which must be its object's.
Arr<std::pair<int, const ARuntimeClass*>> contentsOf(const Fittings& fittings) {
    Arr<std::pair<int, const ARuntimeClass*>> contents;
    for (std::size_t i = 0; i < fittings.size(); ++i) {
        EXPECT_EQ(fittings.classAt(i), &fittings.get(i)->getRuntimeClass()) << i;
        contents.emplace_back(fittings.get(i)->size, fittings.classAt(i));
    }
    return contents;
}

// An array that keeps its classes beside its objects, growing out of itself or out of its block, or taking copies of
// another, and running out of memory on the way, is left as it was.
TEST(IndexFaults, AnArrayOfClassedObjectsThatRunsOutOfMemoryIsLeftAsItWas) {
    struct Case {
        const char* name;
        std::initializer_list<int> sizes;
        std::function<void(Fittings&)> change;
        std::initializer_list<int> after;
    };
    const Fittings longer = fittingsOf({1, 2, 3, 4});
    const Case cases[] = {
        {"a second beside one kept in itself",
         {1},
         [](Fittings& f) { f.push_back(std::make_unique<Fitting>()); },
         {1, 0}},
        {"a third beside two in a block",
         {1, 2},
         [](Fittings& f) { f.push_back(std::make_unique<Fitting>()); },
         {1, 2, 0}},
        {"copies of a longer array over one kept in itself", {5}, [&](Fittings& f) { f = longer; }, {1, 2, 3, 4}},
        {"copies of a longer array over one in a block", {5, 6}, [&](Fittings& f) { f = longer; }, {1, 2, 3, 4}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Fittings fittings = fittingsOf(test.sizes);
        const auto before = contentsOf(fittings);
        std::size_t threw = 0;
        const std::size_t failures = allocation_faults::failEachInTurn([&] { test.change(fittings); },
                                                                       [&](std::size_t, bool failed) {
                                                                           threw += failed;
                                                                           ASSERT_EQ(contentsOf(fittings), before);
                                                                       });
        EXPECT_GT(failures, 0u);
        EXPECT_EQ(threw, failures);
        EXPECT_EQ(contentsOf(fittings), contentsOf(fittingsOf(test.after)));
    }
}

// An element's lists of ids lie side by side in one block, which grows as they do, and the longest goes into pieces of
// its own when together they would outgrow what the block keeps side by side. An id that takes a new list, more room,
// or a list into pieces, or into a new piece, and a list given whole, that run out of memory leave the lists as they
// were.
TEST(IndexFaults, AnElementsListsOfIdsThatRunOutOfMemoryAreLeftAsTheyWere) {
    using Contents = Map<PackedIdLists::Key, Arr<ElementId>>;
    const auto contentsOf = [](const PackedIdLists& lists) {
        Contents contents;
        lists.forEach([&](PackedIdLists::Key key, AscendingIdsView ids) { ids.copyTo(contents[key]); });
        return contents;
    };
    const auto filled = [](std::initializer_list<std::pair<PackedIdLists::Key, std::int64_t>> counts) {
        PackedIdLists lists;
        for (const auto& [key, count] : counts) {
            for (std::int64_t id = 0; id < count; ++id) {
                lists.insert(key, ElementId{2 * id});
            }
        }
        return lists;
    };
    constexpr auto kMost = static_cast<std::int64_t>(PackedIdLists::kMostSideBySide);
    constexpr auto kPiece = static_cast<std::int64_t>(AscendingIds::kPieceSize);
    const Arr<ElementId> given{ElementId{1}, ElementId{3}, ElementId{5}, ElementId{7}, ElementId{9}};
    struct Case {
        const char* name;
        PackedIdLists lists;
        std::function<void(PackedIdLists&)> change;
    };
    Case cases[] = {
        {"the first id", {}, [](PackedIdLists& lists) { lists.insert(1, ElementId{7}); }},
        {"a new list", filled({{1, 3}}), [](PackedIdLists& lists) { lists.insert(2, ElementId{7}); }},
        {"an id past the block's room", filled({{1, 4}, {2, 3}}),
         [](PackedIdLists& lists) { lists.insert(1, ElementId{3}); }},
        {"an id past what the block keeps side by side", filled({{1, kMost - 10}, {2, 10}}),
         [](PackedIdLists& lists) { lists.insert(2, ElementId{3}); }},
        {"an id into a full piece of a list in pieces", filled({{1, 3}, {2, 2 * kPiece}}),
         [&](PackedIdLists& lists) { lists.insert(2, ElementId{4 * kPiece}); }},
        {"a list given whole", filled({{1, 3}, {2, 3}}), [&](PackedIdLists& lists) { lists.assign(1, given); }},
    };
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        const Contents before = contentsOf(test.lists);
        std::size_t threw = 0;
        const std::size_t failures = allocation_faults::failEachInTurn([&] { test.change(test.lists); },
                                                                       [&](std::size_t, bool failed) {
                                                                           threw += failed;
                                                                           ASSERT_EQ(contentsOf(test.lists), before);
                                                                       });
        EXPECT_GT(failures, 0u);
        EXPECT_EQ(threw, failures);
        EXPECT_NE(contentsOf(test.lists), before);
    }
}

// A box that moves far goes to another place in the tree. When memory runs out there and stays out, so that nothing
// can be undone with the help of more, the box is still where it was.
TEST(IndexFaults, ABoxThatFailsToMoveWhileMemoryStaysOutIsLeftWhereItWas) {
    std::mt19937 random(29);
    SpatialIndex index;
    Map<ElementId, Outline> boxes;
    fill(index, boxes, random);
    std::size_t failures = 0;
    for (std::int64_t id = 1; id <= 80; ++id) {
        const ElementId moved{id};
        const Outline box = anyBox(random);
        failures += allocation_faults::failEachInTurn<std::bad_alloc>(
            [&] { index.set(moved, box); },
            [&](std::size_t allocation, bool threw) {
                ASSERT_TRUE(threw) << moved.value() << " at allocation " << allocation;
                ASSERT_TRUE(holdsJust(index, boxes, random)) << moved.value() << " at allocation " << allocation;
            },
            true);
        boxes[moved] = box;
        ASSERT_TRUE(holdsJust(index, boxes, random)) << moved.value();
    }
    EXPECT_GT(failures, 40u);
}

// The first element of a new document is also the first that regeneration has to hear of, which needs memory there. A
// temporary element, which is added outside any transaction, is in the document after its addition or not at all. The
// id that a failed addition took is not filed either: a change noted of it later is passed over when the index is next
// asked.
TEST(IndexFaults, ATemporaryElementThatFailsToBeAddedLeavesNothing) {
    // Each document hands out the same first temporary id.
    const ElementId id = ADocument{}.addTemporaryElement(std::make_unique<Element>()).getId();
    std::size_t allocation = 0;
    for (bool failed = true; failed;) {
        ADocument doc;
        Owner<Element> element = std::make_unique<Element>();
        allocation_faults::failAt(++allocation);
        bool threw = false;
        try {
            doc.addTemporaryElement(std::move(element));
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        failed = allocation_faults::hasFailed();
        allocation_faults::failAt(0);
        EXPECT_EQ(doc.getTemporaryElementIds().size(), failed ? 0u : 1u) << "allocation " << allocation;
        EXPECT_EQ(threw, failed) << "allocation " << allocation;
        if (failed) {
            doc.noteBoxChanged(id);
        }
        EXPECT_TRUE(elementIndexDifferences(doc).empty()) << "allocation " << allocation;
    }
    EXPECT_GT(allocation, 2u);
}

class IndexFaultsInADocument : public ModelTest {
protected:
    IndexFaultsInADocument() { allowDebugWarning(""); }

    void expectFiledAsItSays() {
        for (const AString& difference : elementIndexDifferences(doc())) {
            ADD_FAILURE() << difference;
        }
    }

    /// Grids far enough apart that each has a box of its own in the index.
    Arr<ElementId> addGrids(int count) {
        Arr<ElementId> grids;
        for (int i = 0; i < count; ++i) {
            const double y = 40.0 * i;
            grids.push_back(addGrid(project, "G" + std::to_string(i), {0, y, 0}, {30, y, 0}));
        }
        return grids;
    }
};

// Deleting an element takes it out of the box index, which may need memory to join the nodes that it starts: a failure
// there leaves it in the document and filed everywhere.
TEST_F(IndexFaultsInADocument, AnElementThatFailsToGoIsStillFiled) {
    std::size_t failures = 0;
    for (const ElementId grid : addGrids(24)) {
        // A failure that is dealt with inside the command lets it go on.
        std::size_t failed = 0;
        failures += allocation_faults::failEachInTurn([&] { project.remove(grid); },
                                                      [&](std::size_t, bool threw) {
                                                          if (threw) {
                                                              ASSERT_TRUE(doc().isElementValid(grid));
                                                              expectFiledAsItSays();
                                                              ++failed;
                                                          } else {
                                                              project.undo();
                                                          }
                                                      });
        EXPECT_GT(failed, 0u);
        EXPECT_FALSE(doc().isElementValid(grid));
        expectFiledAsItSays();
    }
    EXPECT_GT(failures, 0u);
}

// The index reads a changed element when it is next asked. A failure on the way leaves the element filed as it was, and
// the next question reads it again: for its box after a move, and for its parents after it names another.
TEST_F(IndexFaultsInADocument, AChangedElementThatFailsToBeFiledIsReadAgain) {
    const Arr<ElementId> grids = addGrids(12);
    struct Case {
        const char* name;
        std::function<void(Grid&)> change;
        std::function<void()> ask;
    };
    const ElementId level = addLevel(project, "Roof", 30);
    const Case cases[] = {
        {"box",
         [](Grid& grid) {
             grid.setEnd(1, {300, 500, 0});
         },
         [&] {
             doc().getIdsIntersecting({{-1000, -1000, -1000}, {1000, 1000, 1000}});
         }},
        {"parents", [&](Grid& grid) { grid.setGridChainId(level); }, [&] { doc().getChildren(level); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (const ElementId grid : grids) {
            // Each time anew, since reading it once files it.
            bool failed = true;
            for (std::size_t allocation = 1; failed; ++allocation) {
                project.edit("Change", [&] {
                    test.change(doc().require<Grid>(grid));
                    allocation_faults::failAt(allocation);
                    try {
                        test.ask();
                    } catch (const std::bad_alloc&) {
                    }
                    failed = allocation_faults::hasFailed();
                    allocation_faults::failAt(0);
                    expectFiledAsItSays();
                });
                project.undo();
            }
        }
    }
}

// The end of an edit, and its undo, read all the elements that changed in one sweep, each for all that changed about
// it. A failure anywhere on the way leaves each filed as it was or as it now says, and whatever was not read is read
// when next asked.
TEST_F(IndexFaultsInADocument, ElementsThatFailToBeFiledTogetherAreReadAgain) {
    const Arr<ElementId> grids = addGrids(8);
    const ElementId level = addLevel(project, "Roof", 30);
    // Every other grid moves far, and the others name the level as their chain, so that their boxes and their
    // parents change side by side.
    const auto change = [&] {
        project.edit("Change", [&] {
            for (std::size_t i = 0; i < grids.size(); ++i) {
                Grid& grid = doc().require<Grid>(grids[i]);
                if (i % 2 == 0) {
                    grid.setEnd(1, {300, 500.0 + 10.0 * static_cast<double>(i), 0});
                } else {
                    grid.setGridChainId(level);
                }
            }
        });
    };
    const auto expectChanged = [&](bool changed) {
        const Arr<ElementId> children = doc().getChildren(level);
        for (std::size_t i = 1; i < grids.size(); i += 2) {
            EXPECT_EQ(std::ranges::binary_search(children, grids[i]), changed) << grids[i].value();
        }
    };
    std::size_t undoFailures = 0;
    const std::size_t failures = allocation_faults::failEachInTurn(change, [&](std::size_t, bool) {
        expectFiledAsItSays();
        if (doc().require<Grid>(grids[1]).getGridChainId() == level) {
            project.undo();
        }
        expectFiledAsItSays();
        expectChanged(false);
    });
    EXPECT_GT(failures, 0u);
    expectFiledAsItSays();
    expectChanged(true);
    undoFailures = allocation_faults::failEachInTurn([&] { project.undo(); },
                                                     [&](std::size_t, bool threw) {
                                                         expectFiledAsItSays();
                                                         expectChanged(threw);
                                                         if (!threw) {
                                                             project.redo();
                                                         }
                                                     });
    EXPECT_GT(undoFailures, 0u);
    expectFiledAsItSays();
    expectChanged(false);
}

// A record that a command adds while memory runs out is in the document after the command or not at all: the undo list
// hears of it only once it has its place, so that the rollback does not look for a record that never went in.
TEST_F(IndexFaultsInADocument, ARecordThatFailsToBeAddedLeavesNothingForTheRollbackToTakeOut) {
    std::size_t threwCount = 0;
    const std::size_t failures = allocation_faults::failEachInTurn(
        [&] { project.edit("Add a record", [&] { doc().getOrAddAppInfo<SteelModelInfo>(); }); },
        [&](std::size_t, bool threw) {
            if (threw) {
                EXPECT_EQ(doc().getSteelModelInfo(), nullptr);
                ++threwCount;
            } else if (doc().getSteelModelInfo()) {
                project.undo();
            }
        });
    EXPECT_GT(failures, 0u);
    EXPECT_GT(threwCount, 0u);
    EXPECT_NE(doc().getSteelModelInfo(), nullptr);
}

/// The record of an element whose steps each compute one of its parameters from the first parameter of other elements,
/// and watch the parameters of every element.
DependencyRecord recordOf(std::int64_t id, std::initializer_list<std::int64_t> parents) {
    const Atom watched = Atom::wildcard(AtomKind::parameter, ARuntimeClass::of<Element>());
    Arr<Arr<Atom>> parentsOf;
    Arr<DeclaredStep> steps;
    for (const std::int64_t parent : parents) {
        parentsOf.push_back({Atom{AtomKind::parameter, ElementId{parent}, 0}, watched});
    }
    for (std::size_t i = 0; i < parentsOf.size(); ++i) {
        steps.push_back(
            {std::make_unique<DoNothingStep>(Atom{AtomKind::parameter, ElementId{id}, std::ssize(steps) + 1}),
             parentsOf[i],
             {},
             i + 1});
    }
    return {ElementId{id}, steps};
}

/// Each entry as the journal holds it, telling an element without steps from one without a record.
Arr<std::tuple<ElementId, bool, DependencyRecord>> entriesOf(const DependencyIndex::Journal& journal) {
    Arr<std::tuple<ElementId, bool, DependencyRecord>> entries;
    for (const auto& [id, record] : journal) {
        entries.emplace_back(id, record.isHeld(), record);
    }
    return entries;
}

// Undoing a change of the regeneration's index moves the records that the journal holds into the index. Memory that
// runs out on the way leaves both as they were, so that undo can be tried again and redo after it.
TEST(IndexFaults, TheRegenerationsIndexThatFailsToUndoAChangeKeepsItAndItsJournal) {
    DependencyIndex index;
    for (const std::int64_t id : {1, 3}) {
        index.store(ElementId{id}, recordOf(id, {10, 11}));
    }
    // The only child of a few atoms: undoing its removal makes room for them again.
    index.store(ElementId{2}, recordOf(2, {10, 14, 15, 16}));
    index.takeJournal();
    const DependencyIndex::Contents before = index.getContents();
    // One record changed twice, one gone, and new ones that give an atom more children than a fan holds by itself.
    index.store(ElementId{1}, recordOf(1, {12}));
    index.store(ElementId{1}, recordOf(1, {12, 13}));
    index.remove(ElementId{2});
    for (const std::int64_t id : {4, 5, 6, 7}) {
        index.store(ElementId{id}, recordOf(id, {10, 13}));
    }
    const DependencyIndex::Journal changes = index.takeJournal();
    const DependencyIndex::Contents after = index.getContents();

    std::size_t failures = 0;
    for (std::size_t allocation = 1;; ++allocation) {
        DependencyIndex::Journal journal = changes;
        allocation_faults::failAt(allocation);
        bool threw = false;
        try {
            index.revert(journal);
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocation_faults::failAt(0);
        if (!threw) {
            break;
        }
        ++failures;
        ASSERT_EQ(index.getContents(), after) << "allocation " << allocation;
        ASSERT_EQ(entriesOf(journal), entriesOf(changes)) << "allocation " << allocation;
        index.revert(journal);
        ASSERT_EQ(index.getContents(), before) << "allocation " << allocation;
        index.revert(journal);
        ASSERT_EQ(index.getContents(), after) << "allocation " << allocation;
    }
    EXPECT_GT(failures, 0u);
    EXPECT_EQ(index.getContents(), before);
}

// The models of a stack of columns each watch the set of the chain's members that all of them share, and the index
// answers a member's children with those who watch the set. An answer that runs out of memory while it is put together
// is not kept half made: the next question gets all of them.
class IndexFaultsInAStack : public AnalysisTest {
protected:
    IndexFaultsInAStack() { allowDebugWarning(""); }
};

TEST_F(IndexFaultsInAStack, AMemberOfASharedSetIsAnsweredAllItsChildrenAfterAFailure) {
    const Arr<ElementId> posts = project.edit("Stack", [&] {
        return Arr<ElementId>{column(0, 0), column(0.3, 0, 10, 20), column(0.6, 0, 20, 30)};
    });
    const AnalyticalChainRef* chain = AnalyticalCell::getCell(doc(), modelId(posts[0]))->getChainRef();
    ASSERT_NE(chain, nullptr);
    const ElementId member = *chain->getChainMembers().begin();
    const Arr<ElementId> children = doc().getChildren(member);
    ASSERT_GE(children.size(), 2u);
    // Any change of a filing lets go of the answers put together, so each question puts it together anew.
    const ElementId grid = addGrid(project, "A", {100, 0, 0}, {130, 0, 0});
    const ElementId level = addLevel(project, "Roof", 30);
    std::size_t failures = 0;
    for (bool failed = true; failed;) {
        project.edit("Change", [&] {
            doc().require<Grid>(grid).setGridChainId(level);
            doc().getChildren(level);
            allocation_faults::failAt(++failures);
            try {
                doc().viewChildren(member);
            } catch (const std::bad_alloc&) {
            }
            failed = allocation_faults::hasFailed();
            allocation_faults::failAt(0);
            EXPECT_EQ(doc().getChildren(member), children) << "allocation " << failures;
        });
        project.undo();
    }
    EXPECT_GT(failures, 1u);
}

}  // namespace
}  // namespace trabeon
