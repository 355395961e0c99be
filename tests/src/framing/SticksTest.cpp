// The sticks that stand for beams and braces at coarse detail, and how far they stop short of what they meet.

#include "FramingTest.h"
#include "app/EndConnections.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "database/ids/CategoryId.h"
#include "essentials/views/DBView.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace trabeon {
namespace {

class Sticks : public FramingTest {
protected:
    /// The drawn stick of a member in a view, if it has one.
    std::optional<std::array<XYZ, 2>> stick(ElementId id, ElementId viewId = {}) const {
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(viewId.isValid() ? viewId : plan).getGRep(id);
        std::optional<std::array<XYZ, 2>> found;
        for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
            const Owner<GLine> line = placed.copyInPlace();
            if (line->isDrawn() && line->getTag() != kNoTag && line->getTag() == stickTag(id)) {
                found = line->getEnds();
            }
        }
        return found;
    }
    int stickTag(ElementId id) const { return data(id).getStickSymbolCurve()->getTag(); }
    bool hasLocationLine(ElementId id) const {
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(id);
        return std::ranges::any_of(parseForGNodes<GLine>(*graphics), [](const PlacedNode<GLine>& placed) {
            return placed.node->getVisibleType() == VisibleType::WhenSelected;
        });
    }
    ElementId column(double x, double size = 1) {
        return placeColumn(project, addRectangularType(project, MemberKind::Column, size, size), {x, 0, -10}, 10);
    }

    const ElementId plan = addPlan(project, ground);
};

TEST_F(Sticks, StopShortOfTheBoxesOfColumnsByTheCutbackOnPaper) {
    const ElementId start = column(0);
    column(20);
    const ElementId b = beam({0, 0, 0}, {20, 0, 0});
    EXPECT_EQ(status(b, 0), kRetractedEnd);
    const auto shown = stick(b).value();
    EXPECT_TRUE(isNear(shown[0], {5.0 / 6, 0, 0}));
    EXPECT_TRUE(isNear(shown[1], {19 + 1.0 / 6, 0, 0}));

    setViewScale(project, plan, 1.0 / 48);
    EXPECT_TRUE(isNear(stick(b).value()[0], {2.0 / 3, 0, 0}));
    EXPECT_TRUE(isNear(stick(b).value()[1], {19 + 1.0 / 3, 0, 0}));
    setViewScale(project, plan, 1.0 / 96);

    project.changeType(start, addRectangularType(project, MemberKind::Column, 2, 2));
    EXPECT_TRUE(isNear(stick(b).value()[0], {4.0 / 3, 0, 0}));
}

TEST_F(Sticks, AConnectionSymbolWithCutbackTakesItsLengthFromTheStick) {
    column(0);
    column(20);
    const ElementId b = beam({0, 0, 0}, {20, 0, 0});
    FamilyDefinition family{"Moment", CategoryId::connectionSymbols};
    family.geometry.curves = {{{0, 0, 0}, {1.0 / 192, 0, 0}}};
    family.traits.cutback = true;
    const ElementId symbol = addType(project, family);
    const ElementId type =
        addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Moment frame", symbol);
    project.set(b, ParamId::startConnectionType, type);
    EXPECT_TRUE(isNear(stick(b).value()[0], {4.0 / 3, 0, 0}));

    // The symbol itself stays where the stick would have begun.
    const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(b);
    bool symbolAtStart = false;
    for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
        const Owner<GLine> line = placed.copyInPlace();
        symbolAtStart =
            symbolAtStart || (line->getTag() != stickTag(b) && line->isDrawn() &&
                              isNear(line->getEnd(0), {5.0 / 6, 0, 0}) && isNear(line->getEnd(1), {4.0 / 3, 0, 0}));
    }
    EXPECT_TRUE(symbolAtStart);
}

TEST_F(Sticks, LieOnTheLineOfTheSectionThatTheMemberChooses) {
    const ElementId b = beam({0, 0, 0}, {20, 0, 0});
    EXPECT_TRUE(isNear(stick(b).value()[0], {0, 0, 0}));
    EXPECT_FALSE(hasLocationLine(b));
    project.set(b, ParamId::stickSymbolLocation, static_cast<int>(StickSymbolLocation::Top));
    EXPECT_TRUE(isNear(stick(b).value()[0], {0, 0, 0.5}));
    EXPECT_TRUE(isNear(stick(b).value()[1], {20, 0, 0.5}));

    setDetailLevel(project, plan, DetailLevel::Medium);
    EXPECT_FALSE(stick(b));
    EXPECT_TRUE(hasLocationLine(b));
}

TEST_F(Sticks, OfABeamThatFramesIntoAnotherStopShortOfItsStick) {
    beam({0, 0, 0}, {20, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 12, 0});
    EXPECT_TRUE(isNear(stick(b).value()[0], {10, 1.0 / 3, 0}));
    EXPECT_TRUE(isNear(stick(b).value()[1], {10, 12, 0}));
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setSymbolicCutbackForBeamAndTruss(1.0 / 96); });
    EXPECT_TRUE(isNear(stick(b).value()[0], {10, 1, 0}));
}

}  // namespace
}  // namespace trabeon
