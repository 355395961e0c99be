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

}  // namespace
}  // namespace trabeon
