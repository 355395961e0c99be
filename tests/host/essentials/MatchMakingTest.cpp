#include "Pad.h"
#include "app/Datums.h"
#include "app/Sketching.h"
#include "essentials/matching/MatchMaker.h"
#include "essentials/matching/UpdateElementsRelations.h"
#include "essentials/sketches/CurveElem.h"
#include "geometry/curves/GLine.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// The direction, the changed element and the other.
using Pairs = Arr<std::tuple<int, ElementId, ElementId>>;

/// Pairs pads with lines, or lines among themselves.
class PairLister : public MatchMaker {
public:
    PairLister(MatchMakerBehavior behavior, Pairs& pairs)
        : MatchMaker(behavior, 1), m_oneList(behavior == MatchMakerBehavior::OneList), m_pairs(pairs) {}

    const ARuntimeClass* getClassDir1() const override {
        return m_oneList ? getClassDir2() : &ARuntimeClass::of<Pad>();
    }
    const ARuntimeClass* getClassDir2() const override { return &ARuntimeClass::of<CurveElem>(); }
    Err makeMatch(ADocument&, const MatchMakerElemData& changed, const MatchMakerElemData& other) override {
        m_pairs.emplace_back(getCurrentDirection(), changed.getElement().getId(), other.getElement().getId());
        return Err::Ok;
    }

private:
    bool m_oneList;
    Pairs& m_pairs;
};

class PairListerFactory : public MatchMakerFactoryBase {
public:
    explicit PairListerFactory(MatchMakerBehavior behavior)
        : MatchMakerFactoryBase("PairLister"), m_behavior(behavior) {}

    Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const override {
        return context.getRegenStep() ? nullptr : std::make_unique<PairLister>(m_behavior, m_pairs);
    }
    Pairs takePairs() { return std::exchange(m_pairs, {}); }

private:
    MatchMakerBehavior m_behavior;
    mutable Pairs m_pairs;
};

/// On the first pair of its first run, draws a line beside the pad, where the match makers after it find it.
class LineDrawer : public MatchMaker {
public:
    LineDrawer(Project& project, ElementId level, ElementId& drawn)
        : MatchMaker(MatchMakerBehavior::TwoLists, 1), m_project(project), m_level(level), m_drawn(drawn) {}

    const ARuntimeClass* getClassDir1() const override { return &ARuntimeClass::of<Pad>(); }
    const ARuntimeClass* getClassDir2() const override { return &ARuntimeClass::of<CurveElem>(); }
    Err makeMatch(ADocument&, const MatchMakerElemData&, const MatchMakerElemData&) override {
        if (!m_drawn.isValid()) {
            m_drawn = addModelCurve(m_project, m_level, GLine({10.75, 0, 0}, {10.75, 9, 0}));
        }
        return Err::Ok;
    }

private:
    Project& m_project;
    ElementId m_level;
    ElementId& m_drawn;
};

class LineDrawerFactory : public MatchMakerFactoryBase {
public:
    LineDrawerFactory(Project& project, ElementId level)
        : MatchMakerFactoryBase("LineDrawer"), m_project(project), m_level(level) {}

    Owner<MatchMaker> createMatchMaker(const UpdateElementsRelationsContext& context) const override {
        return context.getRegenStep() ? nullptr : std::make_unique<LineDrawer>(m_project, m_level, m_drawn);
    }
    ElementId drawn() const { return m_drawn; }

private:
    Project& m_project;
    ElementId m_level;
    mutable ElementId m_drawn;
};

class MatchMaking : public ModelTest {
protected:
    const ElementId level = addLevel(project, "First", 0);
    const ElementId pad = Pad::add(project, level, rectangle(0, 0, 10, 10));
    const ElementId near = addModelCurve(project, level, GLine({10.5, 0, 0}, {10.5, 9, 0}));
    const ElementId far = addModelCurve(project, level, GLine({11.25, 0, 0}, {11.25, 9, 0}));
};

TEST_F(MatchMaking, ChangedElementsOfEitherListMeetTheirNeighboursOnce) {
    PairListerFactory factory(MatchMakerBehavior::TwoLists);
    project.move(pad, {0, 1, 0});
    EXPECT_EQ(factory.takePairs(), (Pairs{{1, pad, near}}));
    project.move({near, far}, {0, 1, 0});
    EXPECT_EQ(factory.takePairs(), (Pairs{{2, near, pad}}));
    project.move(level, {0, 0, 5});
    EXPECT_EQ(factory.takePairs(), (Pairs{{1, pad, near}}));
    addLevel(project, "Second", 20);
    project.undo();
    EXPECT_EQ(factory.takePairs(), Pairs{});
}

TEST_F(MatchMaking, OnOneListEachPairComesOnce) {
    PairListerFactory factory(MatchMakerBehavior::OneList);
    project.move({near, far}, {0, 1, 0});
    EXPECT_EQ(factory.takePairs(), (Pairs{{1, near, far}}));
    project.move(far, {0, 1, 0});
    EXPECT_EQ(factory.takePairs(), (Pairs{{1, far, near}}));
}

TEST_F(MatchMaking, EachMatchMakerFindsWhatThoseBeforeItInTheRunChanged) {
    // The drawer runs first, by its name, and asks for the pad's neighbours with the same margin as the lister.
    LineDrawerFactory drawer(project, level);
    PairListerFactory lister(MatchMakerBehavior::TwoLists);
    project.edit("Match", [&] { ASSERT_EQ(UpdateElementsRelations::execute({project.document(), {pad}}), Err::Ok); });
    const ElementId drawn = drawer.drawn();
    ASSERT_TRUE(drawn.isValid());
    // The pad, 0 to 10 wide, meets what stands within a foot: the line at 10.5 and the one drawn at 10.75, but not
    // the one at 11.25. When the edit ends, the drawn line is the changed one and meets the pad in turn.
    EXPECT_EQ(lister.takePairs(), (Pairs{{1, pad, near}, {1, pad, drawn}, {2, drawn, pad}}));
}

}  // namespace
}  // namespace trabeon
