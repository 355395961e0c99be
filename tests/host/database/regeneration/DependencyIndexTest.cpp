// What regeneration keeps of the elements' steps between passes: a record of each element, gathered in one room that
// serves element after element, and the children that the records name.
#include "database/regeneration/engine/DependencyIndex.h"

#include <gtest/gtest.h>

#include <deque>

#include "database/Element.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/engine/DeclaredStep.h"

namespace brelm {
namespace {

Atom parameter(int element, int index = 0) {
    return {AtomKind::parameter, ElementId{element}, index};
}

/// Steps as an element declares them, each with its parents.
class Steps {
public:
    Steps& add(const Atom& key, Arr<Atom> parents) {
        const std::span<const Atom> kept = m_parents.emplace_back(std::move(parents));
        m_steps.push_back({std::make_unique<DoNothingStep>(key), kept, {}, ++m_fingerprint});
        return *this;
    }
    std::span<const DeclaredStep> get() const { return m_steps; }

private:
    std::deque<Arr<Atom>> m_parents;
    Arr<DeclaredStep> m_steps;
    std::uint64_t m_fingerprint = 0;
};

using Sources = Arr<DependencyRecord::Source>;
using Ids = Arr<ElementId>;

Sources sourcesOf(const DependencyRecord& record) {
    return {record.getSources().begin(), record.getSources().end()};
}

Ids childrenOf(const DependencyIndex& index, const Atom& atom) {
    const DependencyIndex::Children children = index.getChildren(atom);
    return {children.begin(), children.end()};
}

TEST(DependencyRecord, OneRoomAssignedAgainHoldsOnlyTheLastElementsSteps) {
    Steps first;
    first.add(parameter(1), {parameter(3), parameter(2), parameter(1, 1)})
        .add(parameter(1, 2), {Atom::wildcard(AtomKind::parameter, ARuntimeClass::of<Element>()), parameter(2)});
    Steps second;
    second.add(parameter(4), {parameter(5)});

    DependencyRecord room;
    room.assign(ElementId{1}, first.get());
    // Its own atoms are no sources; those of others each once, in order.
    EXPECT_EQ(sourcesOf(room), (Sources{{ElementId{2}, AtomKind::parameter}, {ElementId{3}, AtomKind::parameter}}));
    EXPECT_EQ(room.getWatches().size(), 1u);
    EXPECT_TRUE(room.knows(first.get()[1]));

    room.assign(ElementId{4}, second.get());
    EXPECT_EQ(room, DependencyRecord(ElementId{4}, second.get()));
    EXPECT_EQ(sourcesOf(room), (Sources{{ElementId{5}, AtomKind::parameter}}));
    EXPECT_TRUE(room.getWatches().empty());
    EXPECT_FALSE(room.knows(first.get()[1]));
}

// The fingerprints of an element's steps tell that it declares what its record holds, in any order, unless a watch
// is involved on either side, which the fingerprints do not tell whole.
TEST(DependencyRecord, TellsStepsThatWouldMakeItAgainByTheirFingerprints) {
    const Atom anyParameter = Atom::wildcard(AtomKind::parameter, ARuntimeClass::of<Element>());
    const auto declared = [](std::initializer_list<std::uint64_t> fingerprints, bool wildcardParent = false) {
        Arr<DeclaredStep> steps;
        for (const std::uint64_t fingerprint : fingerprints) {
            DeclaredStep& step = steps.emplace_back();
            step.step = std::make_unique<DoNothingStep>(parameter(1, static_cast<int>(fingerprint)));
            step.fingerprint = fingerprint;
            step.wildcardParent = wildcardParent;
        }
        return steps;
    };
    Steps steps;
    steps.add(parameter(1), {parameter(2)}).add(parameter(1, 1), {parameter(3)});
    const DependencyRecord record{ElementId{1}, steps.get()};
    EXPECT_TRUE(record.isRecordOf(steps.get()));
    EXPECT_TRUE(record.isRecordOf(declared({2, 1})));
    EXPECT_FALSE(record.isRecordOf(declared({1, 3})));
    EXPECT_FALSE(record.isRecordOf(declared({1})));
    EXPECT_FALSE(record.isRecordOf(declared({1, 2, 2})));
    EXPECT_FALSE(record.isRecordOf(declared({1, 2}, true)));

    Steps watching;
    watching.add(parameter(1), {anyParameter});
    const DependencyRecord withWatch{ElementId{1}, watching.get()};
    EXPECT_FALSE(withWatch.isRecordOf(declared({1})));
}

// The index keeps a copy, so the room may gather the next element's steps; an element declaring what it did before
// changes nothing that undo would have to restore.
TEST(DependencyIndex, KeepsACopyOfTheRoomOnlyWhenTheRecordChanges) {
    Steps steps;
    steps.add(parameter(1), {parameter(2)});
    Steps other;
    other.add(parameter(1), {parameter(3)});

    DependencyIndex index;
    DependencyRecord room{ElementId{1}, steps.get()};
    index.store(ElementId{1}, room);
    room.assign(ElementId{1}, other.get());
    ASSERT_NE(index.find(ElementId{1}), nullptr);
    EXPECT_EQ(*index.find(ElementId{1}), DependencyRecord(ElementId{1}, steps.get()));
    EXPECT_EQ(childrenOf(index, parameter(2)), Ids{ElementId{1}});

    room.assign(ElementId{1}, steps.get());
    index.store(ElementId{1}, room);
    EXPECT_EQ(index.getJournalSize(), 1u);

    index.store(ElementId{1}, DependencyRecord{ElementId{1}, other.get()});
    EXPECT_EQ(index.getJournalSize(), 2u);
    EXPECT_TRUE(index.getChildren(parameter(2)).empty());
    EXPECT_EQ(childrenOf(index, parameter(3)), Ids{ElementId{1}});

    index.rollBackTo(0);
    EXPECT_EQ(index.find(ElementId{1}), nullptr);
    EXPECT_TRUE(index.getChildren(parameter(3)).empty());
}

// An element without steps has a record all the same, whether the record was gathered or never assigned: a pass that
// found none would enrol the element again.
TEST(DependencyIndex, AnElementWithoutStepsHasARecordOfNone) {
    DependencyIndex index;
    index.store(ElementId{1}, DependencyRecord{ElementId{1}, {}});
    index.store(ElementId{2}, DependencyRecord{});
    for (const ElementId id : {ElementId{1}, ElementId{2}}) {
        ASSERT_NE(index.find(id), nullptr) << id.value();
        EXPECT_EQ(*index.find(id), DependencyRecord{}) << id.value();
    }
    EXPECT_EQ(index.getJournalSize(), 2u);

    index.remove(ElementId{2});
    EXPECT_EQ(index.find(ElementId{2}), nullptr);
    index.rollBackTo(1);
    EXPECT_NE(index.find(ElementId{1}), nullptr);
    EXPECT_EQ(index.find(ElementId{2}), nullptr);
}

// The children of an atom come out ascending and once each, whatever the order in which their records came and went,
// and undoing the changes gives back the children as they were.
TEST(DependencyIndex, ChildrenAscendWhateverTheOrderOfTheirRecords) {
    DependencyIndex index;
    const auto fileChild = [&](int child, Arr<Atom> parents) {
        Steps steps;
        steps.add(parameter(child), std::move(parents));
        index.store(ElementId{child}, DependencyRecord{ElementId{child}, steps.get()});
    };
    for (const int child : {5, 3, 9, 7}) {
        fileChild(child, {parameter(2)});
    }
    // One record that names the atom twice, through two steps.
    Steps twice;
    twice.add(parameter(4), {parameter(2)}).add(parameter(4, 1), {parameter(2), parameter(6)});
    index.store(ElementId{4}, DependencyRecord{ElementId{4}, twice.get()});
    EXPECT_EQ(childrenOf(index, parameter(2)),
              (Ids{ElementId{3}, ElementId{4}, ElementId{5}, ElementId{7}, ElementId{9}}));
    const std::size_t filed = index.getJournalSize();

    index.remove(ElementId{5});
    fileChild(7, {parameter(6)});
    fileChild(1, {parameter(2)});
    EXPECT_EQ(childrenOf(index, parameter(2)), (Ids{ElementId{1}, ElementId{3}, ElementId{4}, ElementId{9}}));
    EXPECT_EQ(childrenOf(index, parameter(6)), (Ids{ElementId{4}, ElementId{7}}));

    index.rollBackTo(filed);
    EXPECT_EQ(childrenOf(index, parameter(2)),
              (Ids{ElementId{3}, ElementId{4}, ElementId{5}, ElementId{7}, ElementId{9}}));
    EXPECT_EQ(childrenOf(index, parameter(6)), Ids{ElementId{4}});
}

// A type's geometry is named by every instance of the type: its children outgrow one run and lie in pieces, and still
// come out ascending and once each as they come and go, down to the few that lie beside the element's other fans.
TEST(DependencyIndex, ManyChildrenAscendAsTheyComeAndGo) {
    constexpr int kChildren = 300;
    const Atom type = parameter(1000);
    DependencyIndex index;
    const auto fileChild = [&](int child, const Atom& parent) {
        Steps steps;
        steps.add(parameter(child), {parent});
        index.store(ElementId{child}, DependencyRecord{ElementId{child}, steps.get()});
    };
    const auto idsFrom = [](int first, int last, int step) {
        Ids ids;
        for (int id = first; id <= last; id += step) {
            ids.push_back(ElementId{id});
        }
        return ids;
    };
    // In a scrambled order, so that children go in between others once the fan is in pieces.
    for (int i = 0; i < kChildren; ++i) {
        fileChild(1 + (i * 7) % kChildren, type);
    }
    const Ids all = idsFrom(1, kChildren, 1);
    EXPECT_EQ(childrenOf(index, type), all);
    EXPECT_EQ(index.getChildren(type).size(), all.size());
    const std::size_t filed = index.getJournalSize();

    // Every child but each third leaves the type, and comes back.
    for (int child = 1; child <= kChildren; ++child) {
        if (child % 3 != 0) {
            fileChild(child, parameter(2000));
        }
    }
    EXPECT_EQ(childrenOf(index, type), idsFrom(3, kChildren, 3));
    EXPECT_EQ(index.getChildren(type).size(), std::size_t{kChildren / 3});
    fileChild(4, type);
    EXPECT_EQ(childrenOf(index, type).at(1), ElementId{4});

    // Down to three, which lie side by side again, and to none.
    for (int child = 1; child <= kChildren - 9; ++child) {
        index.remove(ElementId{child});
    }
    EXPECT_EQ(childrenOf(index, type), idsFrom(kChildren - 6, kChildren, 3));
    index.rollBackTo(filed);
    EXPECT_EQ(childrenOf(index, type), all);
    EXPECT_TRUE(index.getChildren(parameter(2000)).empty());
    index.rollBackTo(0);
    EXPECT_TRUE(index.getChildren(type).empty());
    EXPECT_EQ(index.getContents(), DependencyIndex::Contents{});
}

// An element's fans lie side by side in one block, so a fan in pieces moves as the others come before it and go: it
// takes its pieces with it and leaves none behind to be let go twice.
TEST(DependencyIndex, AFanInPiecesMovesAsItsElementsOtherFansComeAndGo) {
    DependencyIndex index;
    const auto fileChild = [&](int child, const Atom& parent) {
        Steps steps;
        steps.add(parameter(child), {parent});
        index.store(ElementId{child}, DependencyRecord{ElementId{child}, steps.get()});
    };
    const Atom first{AtomKind::appearance, ElementId{1000}, 0};
    const Atom many = parameter(1000);
    fileChild(1, first);
    Ids children;
    for (int child = 2; child < 300; ++child) {
        fileChild(child, many);
        children.push_back(ElementId{child});
    }
    // Each new kind of atom of the element adds a fan after the others, and the list of fans grows.
    const Arr<AtomKind> kinds{AtomKind::geomStep, AtomKind::content, AtomKind::definition, AtomKind::datumPlane};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        fileChild(400 + static_cast<int>(i), Atom{kinds[i], ElementId{1000}, 0});
    }
    EXPECT_EQ(childrenOf(index, many), children);
    // The first fan goes, and those after it move down a place.
    index.remove(ElementId{1});
    EXPECT_EQ(childrenOf(index, many), children);
    EXPECT_EQ(childrenOf(index, Atom{AtomKind::datumPlane, ElementId{1000}, 0}), Ids{ElementId{403}});
    index.rollBackTo(0);
    EXPECT_EQ(index.getContents(), DependencyIndex::Contents{});
}

// A step may name an atom of no element, or of a temporary one, as a parent: the index files them like any other.
TEST(DependencyIndex, ChildrenOfAtomsOfNoElementAndOfTemporaryOnesAreFiled) {
    const ElementId temporary{kFirstTemporaryElementId.value() + 7};
    Steps steps;
    steps.add(parameter(1), {{AtomKind::parameter, kInvalidId}, {AtomKind::parameter, temporary}, parameter(5000)});

    DependencyIndex index;
    index.store(ElementId{1}, DependencyRecord{ElementId{1}, steps.get()});
    for (const ElementId parent : {kInvalidId, temporary, ElementId{5000}}) {
        EXPECT_EQ(childrenOf(index, {AtomKind::parameter, parent}), Ids{ElementId{1}}) << parent.value();
    }
    index.remove(ElementId{1});
    for (const ElementId parent : {kInvalidId, temporary, ElementId{5000}}) {
        EXPECT_TRUE(index.getChildren({AtomKind::parameter, parent}).empty()) << parent.value();
    }
    EXPECT_EQ(index.getContents(), DependencyIndex::Contents{});
}

}  // namespace
}  // namespace brelm
