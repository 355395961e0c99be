// Members that are no family instances: they take part in joins through their curve driver alone.

#include "MemberTest.h"
#include "essentials/drivers/CDUtil.h"
#include "geometry/curves/GLine.h"

namespace trabeon {
namespace {

/// Keeps its ends on what they are joined to, as a truss does.
class TieDriver : public CurveDriver {
public:
    static const PersistentClass<TieDriver, CurveDriver> kClass;

    JoinRole getJoinRole() const override { return JoinRole::Framing; }
    bool followsJoinedElements() const override { return true; }
    // Adds a step for each control join end whose place its neighbours determine.
    // isEndDetermByNbrs also collects the atoms that the step takes as its parents, so that it
    // runs again when one of them changes.
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override {
        for (const int end : getControlJoinIds()) {
            if (Arr<Atom> parents; isEndDetermByNbrs(end, parents)) {
                steps.push_back(std::make_unique<CurveEndParamByIntStep>(getElementId(), end, parents));
            }
        }
    }
};
const PersistentClass<TieDriver, CurveDriver> TieDriver::kClass{"TieDriver"};

class Tie : public Element {
public:
    static const PersistentClass<Tie, Element> kClass;

    const CurveDriver* getCurveDriver() const override { return &m_driver; }
    CurveDriver* getCurveDriverForWrite() override { return &m_driver; }
    // The driver is bound to the tie here because its regeneration steps ask it for the element's
    // id.
    void bindParts() override {
        Element::bindParts();
        m_driver.bindTo(*this);
    }
    Outline getBoundingBox() const override { return m_driver.getJoinBox(); }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override { m_driver.getDetermRegenSteps(steps); }
    void addDeletionParents(DeletionParents& parents) const override { m_driver.addDeletionParents(parents); }
    void updateForDeletion(UpdateForDeletionArgs& args) override { m_driver.updateForDeletion(args); }

private:
    TieDriver m_driver;
};
const PersistentClass<Tie, Element> Tie::kClass{"Tie", {field("m_driver", &Tie::m_driver)}};

using CurveDrivers = MemberTest;

TEST_F(CurveDrivers, AnEndThatFollowsItsNeighbourStaysJoinedWhenThatMoves) {
    const ElementId beam = placeBeam(project, beamType, {20, -5, 0}, {20, 5, 0});
    const ElementId tieId = project.edit("Tie", [&] {
        Tie& tie = doc().addElement(std::make_unique<Tie>());
        CDUtil::setLineEnds(tie, kOrigin, {20, 0, 0});
        return tie.getId();
    });
    // Looks the driver up anew at each call, so that every check reads the state the last edit
    // left.
    const auto tie = [&]() -> const CurveDriver& { return *project.get(tieId).getCurveDriver(); };
    // End 1 meets the beam halfway along its length, so it joins a side of the beam and not one of
    // its ends.
    EXPECT_EQ(tie().getJoinEndOf(1, beam), kLeftSide);
    // A point one foot off the line will do for a split, but the tie's own end will not.
    EXPECT_TRUE(tie().canSplit({8, 1, 0}));
    EXPECT_FALSE(tie().canSplit({20, 0, 0}));

    // The beam now runs along x = 18. The tie's end follows in x but keeps y = 0, though the beam
    // also moved by 1 along y.
    project.move(beam, {-2, 1, 0});
    EXPECT_TRUE(isNear(tie().getEnd(), {18, 0, 0}));
    EXPECT_EQ(driver(beam).getSideJoinInfo(0).numElemsAtJoin(), 2);
    project.remove(beam);
    EXPECT_FALSE(tie().isJoinedAtEnd(1));
}

}  // namespace
}  // namespace trabeon
