// The arrows, locks and flip arrows that a selected beam shows, and what their clicks do.

#include "FramingTest.h"
#include "app/Annotations.h"
#include "app/Building.h"
#include "app/EndConnections.h"
#include "app/Selecting.h"
#include "app/Views.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/units/Formatting.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/positioning/GeomPositioningCell.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "framing/StructuralFramingUtils.h"
#include "framing/connectivity/StructElemBBox.h"
#include "framing/controls/BeamExtensionArrowControl.h"
#include "framing/controls/BeamMiterLockControl.h"
#include "framing/controls/FramingEndControls.h"
#include "framing/controls/StructFramingFlipControl.h"
#include "framing/joins/BeamFilterData.h"
#include "geometry/curves/GLine.h"
#include "graphics/GBitmap.h"
#include "graphics/GFlipControl.h"
#include "graphics/GText.h"

namespace trabeon {
namespace {

class FramingControls : public FramingTest {
protected:
    FramingControls() {
        setDetailLevel(project, plan, DetailLevel::Medium);
        activateView(project, plan);
    }

    template <class Control>
    ElementId controlOf(ElementId memberId, int end = -1) {
        for (const Control* control : controlsOfClass<Control>(project)) {
            bool isAtEnd = end < 0;
            if constexpr (requires { control->getEnd(); }) {
                isAtEnd = isAtEnd || control->getEnd() == end;
            } else if constexpr (requires { control->getInstEnd(); }) {
                isAtEnd = isAtEnd || control->getInstEnd() == end;
            } else if constexpr (requires { control->getEndIdx(); }) {
                isAtEnd = isAtEnd || control->getEndIdx() == end;
            }
            if (control->getTargetId() == memberId && isAtEnd) {
                return control->getId();
            }
        }
        return {};
    }
    bool isShown(ElementId controlId) const { return project.get<DBView>(plan).getGRep(controlId) != nullptr; }
    template <class Node>
    Arr<const Node*> drawn(ElementId controlId, std::shared_ptr<const GRep>& graphics) const {
        graphics = project.get<DBView>(plan).getGRep(controlId);
        Arr<const Node*> nodes;
        if (graphics) {
            for (const PlacedNode<Node>& placed : parseForGNodes<Node>(*graphics)) {
                nodes.push_back(placed.node);
            }
        }
        return nodes;
    }
    BitmapType lockBitmap(ElementId lockId) const {
        std::shared_ptr<const GRep> graphics;
        const Arr<const GBitmap*> icons = drawn<GBitmap>(lockId, graphics);
        return icons.empty() ? BitmapType::None : icons.front()->getBitmapType();
    }

    /// Selects the member at 100 pixels per foot, and answers its offset text for the command.
    ElementId selectAtHundredPixelsPerFoot(ElementId memberId, CoreId command) {
        GView::of(project.get<DBView>(plan)).zoomTo({5, 0, 0}, 100);
        select(project, memberId);
        for (const SlopedBeamOffsetControl* control : controlsOfClass<SlopedBeamOffsetControl>(project)) {
            if (control->getElemId() == memberId && control->getCommandId() == command) {
                return control->getId();
            }
        }
        return {};
    }
    /// The parents of each step of the element, by the kind of its atom.
    Map<AtomKind, Set<Atom>> declaredParents(ElementId id) const {
        Map<AtomKind, Set<Atom>> parents;
        const Declaration declaration = declareSteps(project.get<Element>(id));
        for (const DeclaredStep& step : declaration.getSteps()) {
            parents[step.step->getAtom().getKind()].insert(step.parents.begin(), step.parents.end());
        }
        return parents;
    }

    const ElementId plan = addPlan(project, ground);
    ElementId a = beam({0, 0, 0}, {10, 0, 0});
    ElementId b = beam({10, 0, 0}, {10, 8, 0});
};

TEST_F(FramingControls, TheArrowMitersALevelCornerAndTheLockHoldsIt) {
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    EXPECT_EQ(status(a, 1), kRetractedEnd);
    EXPECT_NEAR(volume(a), 9.5, kExact);
    EXPECT_NEAR(volume(b), 8.5, kExact);

    select(project, a);
    click(project, controlOf<BeamExtensionArrowControl>(a, 1), CoreId::ToggleEndExtension);
    EXPECT_TRUE(areMitered({a, 1}, {b, 0}));
    for (const DetailLevel level : {DetailLevel::Medium, DetailLevel::Fine}) {
        EXPECT_NEAR(volumeOf(project, a, level), 10, kExact);
        EXPECT_NEAR(volumeOf(project, b, level), 8, kExact);
    }
    EXPECT_TRUE(hasCorner(a, {10.5, -0.5, 0.5}) && hasCorner(b, {9.5, 0.5, -0.5}));

    const ElementId lock = controlOf<BeamMiterLockControl>(a, 1);
    EXPECT_EQ(lockBitmap(lock), BitmapType::Unlocked);
    std::shared_ptr<const GRep> graphics;
    const Arr<const GLine*> lines = drawn<GLine>(lock, graphics);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(isNear(lines[0]->getEnd(0), {10.75, -0.75, 0}));
    EXPECT_TRUE(isNear(lines[0]->getEnd(1), {9.25, 0.75, 0}));

    click(project, lock, CoreId::ToggleMiterLock);
    EXPECT_EQ(lockBitmap(controlOf<BeamMiterLockControl>(a, 1)), BitmapType::Locked);
    EXPECT_TRUE(isBeamMiterLockedAtEnd(instance(a), 1) && isBeamMiterLockedAtEnd(instance(b), 0));
    EXPECT_FALSE(isShown(controlOf<BeamExtensionArrowControl>(a, 1)));

    click(project, controlOf<BeamMiterLockControl>(a, 1), CoreId::ToggleMiterLock);
    EXPECT_FALSE(isBeamMiterLockedAtEnd(instance(b), 0));
    click(project, controlOf<BeamExtensionArrowControl>(a, 1), CoreId::ToggleEndExtension);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));
    EXPECT_EQ(status(b, 0), kExtendedEnd);
    EXPECT_FALSE(isShown(controlOf<BeamMiterLockControl>(a, 1)));
}

// Hiding the end controls of steel hides the arrows and the lock of a steel corner; a value that names no material
// is no filter.
TEST_F(FramingControls, TheBeamFilterHidesTheArrowsAndLocksOfAMaterial) {
    setEndExtended(project, a, 1, true);
    struct ShowSteelAgain {
        ~ShowSteelAgain() { showBeamEndControls(StructuralMaterialType::Steel, true); }
    } showSteelAgain;
    showBeamEndControls(StructuralMaterialType::Steel, false);
    select(project, a);
    EXPECT_FALSE(isShown(controlOf<BeamExtensionArrowControl>(a, 0)));
    EXPECT_FALSE(isShown(controlOf<BeamMiterLockControl>(a, 1)));
    showBeamEndControls(StructuralMaterialType::Steel, true);
    clearSelection(project);
    select(project, a);
    EXPECT_TRUE(isShown(controlOf<BeamExtensionArrowControl>(a, 0)));
    EXPECT_TRUE(isShown(controlOf<BeamMiterLockControl>(a, 1)));

    const auto unknown = static_cast<StructuralMaterialType>(6);
    showBeamEndControls(unknown, false);
    EXPECT_FALSE(BeamFilterData::getInstance().isBeamFiltered(unknown));
}

TEST_F(FramingControls, TheArrowPointsIntoAnExtendedEndAndOutOfARetractedOne) {
    select(project, a);
    std::shared_ptr<const GRep> graphics;
    const Arr<const GFlipControl*> retracted =
        drawn<GFlipControl>(controlOf<BeamExtensionArrowControl>(a, 1), graphics);
    ASSERT_EQ(retracted.size(), 1u);
    EXPECT_TRUE(isNear(retracted[0]->getDirection(), {1, 0, 0}));
    const Arr<const GFlipControl*> free = drawn<GFlipControl>(controlOf<BeamExtensionArrowControl>(a, 0), graphics);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_TRUE(isNear(free[0]->getDirection(), {1, 0, 0}));
    // On the view's up side of the 1 x 1 section, 0.2 beyond it, and half its width into the beam.
    EXPECT_TRUE(isNear(free[0]->getPosition(), {0.5, 0.7, 0}));
}

// In a coarse view the arrow stands at the end of the stick, which is cut back at B, and still only half the width of
// the section to the side.
TEST_F(FramingControls, ACoarseArrowStandsAtTheEndOfTheStick) {
    setDetailLevel(project, plan, DetailLevel::Coarse);
    select(project, a);
    const Owner<GCurve> stick = data(a).getSymbolicCurve(project.get<DBView>(plan));
    ASSERT_TRUE(stick);
    const XYZ stickEnd = stick->getEnd(1);
    ASSERT_LT(stickEnd.x, 10 - 1e-3);
    std::shared_ptr<const GRep> graphics;
    const Arr<const GFlipControl*> arrows = drawn<GFlipControl>(controlOf<BeamExtensionArrowControl>(a, 1), graphics);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_TRUE(isNear(arrows[0]->getPosition(), stickEnd + XYZ{-0.5, 0.7, 0}));
    EXPECT_TRUE(isNear(arrows[0]->getDirection(), {1, 0, 0}));
}

// A section narrower than 0.25 keeps the arrow 0.25 from the line; in 3D it stands across the beam's work plane.
TEST_F(FramingControls, ANarrowBeamsArrowIn3D) {
    const ElementId narrow = addRectangularType(project, MemberKind::Framing, 0.2, 0.2);
    const ElementId free = placeBeam(project, narrow, {0, 30, 0}, {10, 30, 0});
    const ElementId view = add3dView(project);
    setDetailLevel(project, view, DetailLevel::Medium);
    activateView(project, view);
    select(project, free);
    const std::shared_ptr<const GRep> graphics =
        project.get<DBView>(view).getGRep(controlOf<BeamExtensionArrowControl>(free, 0));
    ASSERT_TRUE(graphics);
    const Arr<PlacedNode<GFlipControl>> arrows = parseForGNodes<GFlipControl>(*graphics);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_TRUE(isNear(arrows[0].node->getPosition(), {0.25, 30.45, 0}));
    // The end is extended, so the arrow points into the beam.
    EXPECT_TRUE(isNear(arrows[0].node->getDirection(), {1, 0, 0}));
}

// The lock stands diagonally off the middle of the miter, by twice the offset of a dimension line (3/16") times
// 4.0433201 over the window's pixels per foot: first up and right, else the first of up and left, down and left and
// down and right that the window shows, and up and right when it shows none.
TEST_F(FramingControls, TheLockStandsOffTheMiterWhereTheWindowShowsIt) {
    setEndExtended(project, a, 1, true);
    const double r = 4.0433201 * 2 * (3.0 / 16 / 12);
    GView& window = GView::of(project.get<DBView>(plan));
    const auto iconAt = [&](const XYZ& centre) {
        window.zoomTo(centre, 1);
        clearSelection(project);
        select(project, a);
        std::shared_ptr<const GRep> graphics;
        const Arr<const GBitmap*> icons = drawn<GBitmap>(controlOf<BeamMiterLockControl>(a, 1), graphics);
        return icons.size() == 1 ? icons[0]->getPosition() : XYZ{-1e9, -1e9, -1e9};
    };
    EXPECT_TRUE(isNear(iconAt({10, 0, 0}), {10 + r, r, 0}));
    // Half the window is 600 pixels wide: up and right lies just beyond its right edge.
    EXPECT_TRUE(isNear(iconAt({10 + r / 2 - 600, 0, 0}), {10 - r, r, 0}));
    EXPECT_TRUE(isNear(iconAt({10 + r / 2 - 600, r / 2 - 450, 0}), {10 - r, -r, 0}));
    EXPECT_TRUE(isNear(iconAt({5000, 5000, 0}), {10 + r, r, 0}));
}

// Where the lock's line goes when the miter has no line of its own (beams in one line), and in 3D, where it stands
// along the normal of the beams' common plane through the middle of the end: 1.4 times the section's height long.
TEST_F(FramingControls, TheLockLineOfBeamsInOneLineAndIn3D) {
    const auto lockLine = [&](ElementId viewId, ElementId beamId) -> std::optional<std::array<XYZ, 2>> {
        activateView(project, viewId);
        clearSelection(project);
        select(project, beamId);
        const std::shared_ptr<const GRep> graphics =
            project.get<DBView>(viewId).getGRep(controlOf<BeamMiterLockControl>(beamId, 1));
        if (!graphics) {
            return std::nullopt;
        }
        const Arr<PlacedNode<GLine>> lines = parseForGNodes<GLine>(*graphics);
        return lines.empty() ? std::nullopt
                             : std::optional(std::array{lines[0].node->getEnd(0), lines[0].node->getEnd(1)});
    };
    const ElementId c = beam({0, 20, 0}, {10, 20, 0});
    beam({10, 20, 0}, {18, 20, 0});
    setEndExtended(project, c, 1, true);
    const std::optional<std::array<XYZ, 2>> across = lockLine(plan, c);
    ASSERT_TRUE(across);
    // Across the end, three quarters of the width to either side.
    EXPECT_TRUE(isNear((*across)[0], {10, 20.75, 0}) && isNear((*across)[1], {10, 19.25, 0}));

    setEndExtended(project, a, 1, true);
    const ElementId view = add3dView(project);
    const std::optional<std::array<XYZ, 2>> upright = lockLine(view, a);
    ASSERT_TRUE(upright);
    EXPECT_TRUE(isNear((*upright)[0], {10, 0, 0.7}) && isNear((*upright)[1], {10, 0, -0.7}));
}

TEST_F(FramingControls, TheFlipTakesTheMiterLockTagAndConnectionToTheOtherEnd) {
    setEndExtended(project, a, 1, true);
    project.edit("Lock", [&] {
        setBeamMiterLockedAtEnd(doc().require<FamilyInstance>(a), 1, true);
        setBeamMiterLockedAtEnd(doc().require<FamilyInstance>(b), 0, true);
    });
    addTagType(project, CategoryId::structuralFraming, "Beam tag");
    const ElementId tag = addTag(project, plan, a, XYZ{2, 2, 0});
    const ElementId connection = addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Moment");
    project.set(a, ParamId::startConnectionType, connection);

    select(project, a);
    const ElementId flip = controlOf<StructFramingFlipControl>(a);
    std::shared_ptr<const GRep> graphics;
    const Arr<const GFlipControl*> arrows = drawn<GFlipControl>(flip, graphics);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_TRUE(isNear(arrows[0]->getPosition(), {4, 1.5, 0}));

    click(project, flip, CoreId::FlipEnds);
    EXPECT_TRUE(isNear(instance(a).getEnds()[0], {10, 0, 0}));
    EXPECT_TRUE(isNear(instance(a).getEnds()[1], {0, 0, 0}));
    EXPECT_EQ(status(a, 0), (BeamEndStatus{true, true, true, true}));
    // The free end, which was the start, stays extended as it was.
    EXPECT_EQ(status(a, 1), kExtendedEnd);
    EXPECT_TRUE(areMitered({a, 0}, {b, 0}));
    EXPECT_FALSE(miter(a, 1));
    EXPECT_EQ(data(a).getConnectionType(1), connection);
    EXPECT_FALSE(data(a).getConnectionType(0).isValid());
    EXPECT_NEAR(project.get<IndependentTag>(tag).getHeadPos().x, 8, kExact);
    EXPECT_NEAR(volume(a), 10, kExact);
    EXPECT_NEAR(volume(b), 8, kExact);
    EXPECT_TRUE(hasCorner(a, {10.5, -0.5, 0.5}) && hasCorner(b, {10.5, -0.5, 0.5}));
}

// A flip turns the member round, not its solid: a turned, sloped section of 1 x 2 keeps every corner where it was.
TEST_F(FramingControls, AFlipLeavesATurnedSectionWhereItWas) {
    const ElementId tall = addRectangularType(project, MemberKind::Framing, 1, 2);
    const ElementId member = placeBeam(project, tall, {0, 20, 0}, {10, 24, 3});
    project.set(member, ParamId::crossSectionRotation, 0.5);
    const auto corners = [&] {
        Arr<XYZ> points;
        for (const auto& placed :
             parseForGeometry(*instance(member).getGRep(), GFilterTestData::model(DetailLevel::Fine))) {
            const Owner<Geometry> solid = placed.copyInPlace();
            for (const Edge* edge : solid->getEdges()) {
                const auto [start, end] = edge->convertToCrv()->getEnds();
                points.push_back(start);
                points.push_back(end);
            }
        }
        return points;
    };
    const Arr<XYZ> before = corners();
    ASSERT_FALSE(before.empty());
    select(project, member);
    click(project, controlOf<StructFramingFlipControl>(member), CoreId::FlipEnds);
    EXPECT_TRUE(isNear(instance(member).getEnds()[0], {10, 24, 3}));
    EXPECT_NEAR(instance(member).getDoubleParam(ParamId::crossSectionRotation).value(), -0.5, kExact);
    const Arr<XYZ> after = corners();
    for (const XYZ& point : before) {
        EXPECT_TRUE(std::ranges::any_of(after, [&](const XYZ& other) { return vecAlmostEqual(point, other, 1e-6); }))
            << point;
    }
}

// A flip turns the member round: what lay to its left now lies to its right, and each end takes what the other had.
TEST_F(FramingControls, AFlipTurnsTheSidesOfTheJustificationsAndHandsEachEndTheOthers) {
    const auto flip = [&](ElementId member) {
        select(project, member);
        click(project, controlOf<StructFramingFlipControl>(member), CoreId::FlipEnds);
    };
    const auto value = [&](ElementId member, ElementId paramId) { return project.parameter(member, paramId); };
    const int left = static_cast<int>(YJustification::Left);
    const int center = static_cast<int>(YJustification::Center);
    const int right = static_cast<int>(YJustification::Right);
    const int top = static_cast<int>(ZJustification::Top);
    const int bottom = static_cast<int>(ZJustification::Bottom);

    const ElementId one = beam({0, 20, 0}, {10, 20, 0});
    project.set(one, ParamId::yJustification, left);
    project.set(one, ParamId::yOffset, 0.3);
    flip(one);
    EXPECT_EQ(value(one, ParamId::yJustification), ParameterValue(right));
    EXPECT_EQ(value(one, ParamId::yOffset), ParameterValue(-0.3));

    const ElementId each = beam({0, 30, 0}, {10, 30, 0});
    project.set(each, ParamId::yzJustification, static_cast<int>(YZJustification::Independent));
    project.set(each, ParamId::startYJustification, left);
    project.set(each, ParamId::endYJustification, center);
    project.set(each, ParamId::startZJustification, top);
    project.set(each, ParamId::endZJustification, bottom);
    project.set(each, ParamId::startZOffset, 0.5);
    project.set(each, ParamId::endZOffset, 1.0);
    flip(each);
    EXPECT_EQ(value(each, ParamId::startYJustification), ParameterValue(center));
    EXPECT_EQ(value(each, ParamId::endYJustification), ParameterValue(right));
    EXPECT_EQ(value(each, ParamId::startZJustification), ParameterValue(bottom));
    EXPECT_EQ(value(each, ParamId::endZJustification), ParameterValue(top));
    EXPECT_EQ(value(each, ParamId::startZOffset), ParameterValue(1.0));
    EXPECT_EQ(value(each, ParamId::endZOffset), ParameterValue(0.5));
}

TEST_F(FramingControls, ConcreteIsNeitherFlippedNorShownArrows) {
    const ElementId concrete = addRectangularType(project, MemberKind::Framing, 1, 1, StructuralMaterialType::Concrete);
    const ElementId c = placeBeam(project, concrete, {0, 20, 0}, {10, 20, 0});
    FamilyInstance& member = doc().require<FamilyInstance>(c);
    EXPECT_THROW(StructuralFramingUtils::flipEnds(&member), ArgumentException);
    select(project, c);
    // The host makes the arrows for every beam; they show only where the member can be flipped.
    const ElementId flip = controlOf<StructFramingFlipControl>(c);
    ASSERT_TRUE(flip.isValid());
    EXPECT_FALSE(isShown(flip));
    EXPECT_TRUE(controls(project, CoreId::FlipEnds).empty());
    EXPECT_FALSE(isShown(controlOf<BeamExtensionArrowControl>(c, 0)));
}

TEST_F(FramingControls, AJoinIconAllowsWhatADisallowedEndLost) {
    setEndExtended(project, a, 1, true);
    ASSERT_TRUE(areMitered({a, 1}, {b, 0}));
    setJoinAllowed(project, a, 1, false);
    EXPECT_FALSE(miter(a, 1) || miter(b, 0));

    select(project, a);
    const ElementId join = controlOf<StructFramJoinControl>(a);
    ASSERT_TRUE(join.isValid());
    std::shared_ptr<const GRep> graphics;
    ASSERT_EQ(drawn<GBitmap>(join, graphics).size(), 1u);
    EXPECT_EQ(drawn<GBitmap>(join, graphics)[0]->getBitmapType(), BitmapType::JoinDisallowed);
    click(project, join, CoreId::AllowJoin);
    EXPECT_FALSE(instance(a).getCurveDriver()->noJoinAtEnd(1));
    EXPECT_EQ(drawn<GBitmap>(join, graphics).at(0)->getBitmapType(), BitmapType::JoinAllowed);
    // The join is back, but a level corner is mitered only on request.
    EXPECT_TRUE(status(b, 0).extended);
    EXPECT_FALSE(status(a, 1).extended);
}

TEST_F(FramingControls, TwoClicksOnTheEndReferenceRestoreTheSamePick) {
    setEndReference(project, a, 1, pickFace(project, b, {-1, 0, 0}));
    const Pick before = *instance(a).getFamInstCurveDriver()->getEndRef(1);
    select(project, a);
    const auto icon = [&] {
        std::shared_ptr<const GRep> graphics;
        const Arr<const GBitmap*> icons = drawn<GBitmap>(controlOf<BeamEndReferenceControl>(a, 1), graphics);
        return icons.empty() ? BitmapType::None : icons[0]->getBitmapType();
    };
    EXPECT_EQ(icon(), BitmapType::EndReferenceSet);
    {
        // 0.2 beyond the end, along the beam as the plan shows it.
        std::shared_ptr<const GRep> graphics;
        const Arr<const GBitmap*> icons = drawn<GBitmap>(controlOf<BeamEndReferenceControl>(a, 1), graphics);
        ASSERT_EQ(icons.size(), 1u);
        EXPECT_TRUE(isNear(icons[0]->getPosition(), {10.2, 0, 0}));
    }
    // The referenced beam is outlined at the corners of its section, not at its middle.
    const Arr<const StructElemBBox*> boxes = controlsOfClass<StructElemBBox>(project);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->getOtherElemId(), b);
    EXPECT_EQ(boxes[0]->getName(), "End reference box");
    ASSERT_EQ(boxes[0]->getCurves().size(), 12u);
    for (int edge = 0; edge < 4; ++edge) {
        const XYZ corner = boxes[0]->getCurves()[edge]->getEnd(0);
        EXPECT_NEAR(std::abs(corner.x - 10), 0.5, kExact);
        EXPECT_NEAR(std::abs(corner.z), 0.5, kExact);
    }
    click(project, controlOf<BeamEndReferenceControl>(a, 1), CoreId::RemoveEndReference);
    EXPECT_EQ(icon(), BitmapType::EndReferenceUnset);
    EXPECT_FALSE(instance(a).getFamInstCurveDriver()->getEndRef(1));
    click(project, controlOf<BeamEndReferenceControl>(a, 1), CoreId::SetEndReference);
    EXPECT_EQ(icon(), BitmapType::EndReferenceSet);
    EXPECT_EQ(*instance(a).getFamInstCurveDriver()->getEndRef(1), before);
}

TEST_F(FramingControls, AnEndReferenceRestoredAfterItsMemberTookAnotherTypeRunsThroughThatType) {
    setEndReference(project, a, 1, pickFace(project, b, {-1, 0, 0}));
    select(project, a);
    click(project, controlOf<BeamEndReferenceControl>(a, 1), CoreId::RemoveEndReference);
    // A longer b is drawn by a type made for its length, and the one that the remembered pick names goes.
    const ElementId before = instance(b).getComputedSymbol().getId();
    moveEnd(project, b, 1, {10, 9, 0});
    ASSERT_FALSE(project.contains(before));

    click(project, controlOf<BeamEndReferenceControl>(a, 1), CoreId::SetEndReference);
    EXPECT_EQ(*instance(a).getFamInstCurveDriver()->getEndRef(1), pickFace(project, b, {-1, 0, 0}));
    // Cut back from the near face of b, at x = 9.5.
    EXPECT_NEAR(volume(a), 9.5, kExact);
}

// The box of a wall runs along both faces at the base and the top; that of a column follows its symbol's box in its
// own frame: four edges across it along the reference direction, then the two loops at either side.
TEST_F(FramingControls, TheBoxesOfAWallAndAColumn) {
    const ElementId wall = placeWall(project, addWallType(project, "Block", 0.5), {0, 30, 0}, {20, 30, 0}, 10);
    const StructElemBBox wallBox(doc(), wall);
    const OwnerArr<GCurve>& edges = wallBox.getCurves();
    ASSERT_EQ(edges.size(), 12u);
    const std::array<double, 4> heights{0, 10, 10, 0};
    for (int i = 0; i < 4; ++i) {
        for (const int end : {0, 1}) {
            EXPECT_NEAR(std::abs(edges[i]->getEnd(end).y - 30), 0.25, kExact) << i;
            EXPECT_NEAR(edges[i]->getEnd(end).z, heights[i], kExact) << i;
        }
        EXPECT_NEAR(edges[i]->getEnd(1).x - edges[i]->getEnd(0).x, 20, kExact) << i;
    }
    EXPECT_NEAR(edges[0]->getEnd(0).y, edges[1]->getEnd(0).y, kExact);
    EXPECT_NEAR(edges[2]->getEnd(0).y, edges[3]->getEnd(0).y, kExact);
    EXPECT_NEAR(std::abs(edges[0]->getEnd(0).y - edges[2]->getEnd(0).y), 0.5, kExact);
    // The end edges: from the start of one long edge to the start of the next, then the same at the far end.
    EXPECT_TRUE(isNear(edges[4]->getEnd(0), edges[0]->getEnd(0)) && isNear(edges[4]->getEnd(1), edges[1]->getEnd(0)));
    EXPECT_TRUE(isNear(edges[5]->getEnd(0), edges[0]->getEnd(1)) && isNear(edges[5]->getEnd(1), edges[1]->getEnd(1)));

    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 40, 0}, 10);
    const StructElemBBox columnBox(doc(), column);
    const OwnerArr<GCurve>& sides = columnBox.getCurves();
    ASSERT_EQ(sides.size(), 12u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(isNear(sides[k]->getEnd(1) - sides[k]->getEnd(0), {1, 0, 0})) << k;
    }
    for (int k = 4; k < 12; ++k) {
        EXPECT_NEAR(sides[k]->getEnd(0).x, k < 8 ? -0.5 : 0.5, kExact) << k;
        EXPECT_NEAR(std::abs(sides[k]->getEnd(0).y - 40), 0.5, kExact) << k;
    }

    const ElementId floor = placeFloor(project, addFloorType(project, "Slab", 0.5), XYZ{0, 50, 0}, XYZ{10, 60, 0});
    EXPECT_TRUE(StructElemBBox(doc(), floor).getCurves().empty());
}

TEST_F(FramingControls, TheOffsetTextStandsBesideTheEndAndSetsTheOffset) {
    const ElementId start = selectAtHundredPixelsPerFoot(a, CoreId::EditStartOffset);
    std::shared_ptr<const GRep> graphics;
    const Arr<const GText*> texts = drawn<GText>(start, graphics);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(isNear(texts[0]->getPosition(), {0, 0.55, 0}));
    EXPECT_EQ(texts[0]->getTag(), 47018);
    // The size of the texts of controls: 1/8" on paper.
    EXPECT_NEAR(texts[0]->getFormat().size, 1.0 / 8 / 12, kExact);
    typeInto(project, start, "6\"");
    EXPECT_NEAR(instance(a).getDoubleParam(ParamId::startLevelOffset).value(), 0.5, kExact);
    EXPECT_TRUE(isNear(instance(a).getEnds()[0], {0, 0, 0.5}));
}

// The text is drawn afresh from the member: it follows a new type, a new offset and a new level. The control is
// finished after the ends and the curve of its member, and its own content waits for nothing.
TEST_F(FramingControls, TheOffsetTextFollowsTheTypeOffsetAndLevelOfItsMember) {
    const ElementId start = selectAtHundredPixelsPerFoot(a, CoreId::EditStartOffset);
    ASSERT_TRUE(start.isValid());
    const Map<AtomKind, Set<Atom>> parents = declaredParents(start);
    EXPECT_EQ(parents.at(AtomKind::element),
              (Set<Atom>{{AtomKind::curveEnd, a, 0}, {AtomKind::curveEnd, a, 1}, {AtomKind::curve, a}}));
    EXPECT_TRUE(parents.at(AtomKind::content).empty());

    const auto text = [&] {
        std::shared_ptr<const GRep> graphics;
        const Arr<const GText*> texts = drawn<GText>(start, graphics);
        return texts.size() == 1 ? std::optional(std::pair{texts[0]->getText(), texts[0]->getPosition()})
                                 : std::nullopt;
    };
    // Half of the width, 0.5, and 5 pixels beside the start.
    ASSERT_TRUE(text());
    EXPECT_TRUE(isNear(text()->second, {0, 0.55, 0}));
    // A section 2 wide: half of it and 5 pixels.
    project.changeType(a, addRectangularType(project, MemberKind::Framing, 2, 2));
    ASSERT_TRUE(text());
    EXPECT_TRUE(isNear(text()->second, {0, 1.05, 0}));
    project.set(a, ParamId::startLevelOffset, 0.5);
    ASSERT_TRUE(text());
    EXPECT_EQ(text()->first, formatLength(doc().getAUnits(), 0.5));
    EXPECT_TRUE(isNear(text()->second, {0, 1.05, 0.5}));
    project.set(ground, ParamId::levelElevation, 10.0);
    ASSERT_TRUE(text());
    EXPECT_TRUE(isNear(text()->second, {0, 1.05, 10.5}));
}

// The command names the end and the kind of member: a beam's control with a column's command shows nothing.
TEST_F(FramingControls, AnOffsetTextShowsOnlyForTheCommandsOfItsMembersKind) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const DBView& view = project.get<DBView>(plan);
    const GView* window = &GView::of(view);
    const struct {
        CoreId command;
        bool shown;
    } cases[] = {
        {CoreId::EditStartOffset, true},       {CoreId::EditEndOffset, true}, {CoreId::EditColumnTopOffset, false},
        {CoreId::EditColumnBaseOffset, false}, {CoreId::FlipEnds, false},
    };
    for (const auto& [command, shown] : cases) {
        const Owner<Element> control = module.createSlopedBeamOffsetControl(doc(), window, a, command);
        // The view may show the stored graphics, which are empty, where the control draws nothing.
        bool useModelGRep = false;
        EXPECT_EQ(control->generateGRep(view, useModelGRep) != nullptr, shown) << static_cast<int>(command);
        EXPECT_TRUE(useModelGRep) << static_cast<int>(command);
    }
}

// A slanted column shows the offsets of its base and top, each while that end is not attached to what it rests on.
TEST_F(FramingControls, ASlantedColumnShowsTheOffsetsOfItsBaseAndTop) {
    addLevel(project, "Roof", 12);
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId column = placeSlantedColumn(project, columnType, {0, 30, 0}, {3, 30, 12});
    select(project, column);
    Map<CoreId, ElementId> offsets;
    for (const SlopedBeamOffsetControl* control : controlsOfClass<SlopedBeamOffsetControl>(project)) {
        EXPECT_EQ(control->getElemId(), column);
        offsets[control->getCommandId()] = control->getId();
    }
    ASSERT_EQ(offsets.size(), 2u);
    EXPECT_TRUE(isShown(offsets.at(CoreId::EditColumnBaseOffset)));
    EXPECT_TRUE(isShown(offsets.at(CoreId::EditColumnTopOffset)));
    typeInto(project, offsets.at(CoreId::EditColumnBaseOffset), "1'");
    EXPECT_NEAR(instance(column).getDoubleParam(ParamId::baseOffset).value(), 1, kExact);
    EXPECT_NEAR(instance(column).getEnds()[0].z, 1, kExact);

    const ElementId header = beam({-5, 30, 12}, {10, 30, 12});
    attachColumn(project, column, 1, header);
    select(project, column);
    offsets.clear();
    for (const SlopedBeamOffsetControl* control : controlsOfClass<SlopedBeamOffsetControl>(project)) {
        offsets[control->getCommandId()] = control->getId();
    }
    EXPECT_TRUE(isShown(offsets.at(CoreId::EditColumnBaseOffset)));
    EXPECT_FALSE(isShown(offsets.at(CoreId::EditColumnTopOffset)));
}

TEST_F(FramingControls, DraggingAGripExtendsTheEnd) {
    const ElementId free = beam({0, 20, 0}, {10, 20, 0});
    select(project, free);
    const ElementId grip = controlOf<ShapeHandleDragControl>(free, 1);
    ASSERT_TRUE(grip.isValid());
    const Pick& handle = project.get<ShapeHandleDragControl>(grip).getHandle();
    EXPECT_EQ(data(free).isShapeHandlePick(handle), 1);
    drag(project, grip, {11.5, 21, 0});
    EXPECT_NEAR(instance(free).getDoubleParam(ParamId::endExtension).value(), 1.5, kExact);
    EXPECT_NEAR(volume(free), 11.5, kExact);
}

TEST_F(FramingControls, AnEndHandleDragsTheEnd) {
    const ElementId free = beam({0, 20, 0}, {10, 20, 0});
    select(project, free);
    const ElementId handle = controlOf<StructEndControl>(free, 1);
    ASSERT_TRUE(handle.isValid());
    EXPECT_EQ(project.get<StructEndControl>(handle).getCommandId(), CoreId::DragEnd);
    drag(project, handle, {12, 22, 0});
    EXPECT_TRUE(isNear(instance(free).getEnds()[1], {12, 22, 0}));
}

// A handle at a joint along a member shows unless the view looks along the member's plane; a slanted column's handles
// drag its base and top.
TEST_F(FramingControls, TheHandlesOfAJointAlongAMemberAndOfASlantedColumn) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const Owner<Element> joint = module.createStructEndControl(doc(), a, 2);
    const auto& handle = static_cast<const StructEndControl&>(*joint);
    EXPECT_TRUE(handle.isVisible(project.get<DBView>(plan)));
    const ElementId along = addSection(project, "Along", {5, -20, 0}, {0, 1, 0});
    EXPECT_FALSE(handle.isVisible(project.get<DBView>(along)));
    EXPECT_EQ(handle.getCommandId(), CoreId::DragEnd);

    addLevel(project, "Roof", 12);
    const ElementId column =
        placeSlantedColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 30, 0}, {3, 30, 12});
    const std::pair<int, CoreId> ends[] = {{0, CoreId::DragColumnBase}, {1, CoreId::DragColumnTop}};
    for (const auto& [end, command] : ends) {
        const Owner<Element> made = module.createStructEndControl(doc(), column, end);
        EXPECT_EQ(static_cast<const StructEndControl&>(*made).getCommandId(), command) << end;
    }
    EXPECT_EQ(StructEndControl::errToReturnWhenNoCurve(project.get<Element>(column)), Err::Ok);
    EXPECT_EQ(StructEndControl::errToReturnWhenNoCurve(project.get<Element>(a)), Err::Failed);
}

// The host makes end handles and offset texts for both ends of every selected beam, brace and slanted column, and flip
// arrows for beams and braces; a pinned member, or an element of another kind, gets none of them, and deselecting
// removes them.
TEST_F(FramingControls, TheHostMakesTheMemberControlsOfASelectedBeamBraceOrSlantedColumn) {
    addLevel(project, "Roof", 12);
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId brace = placeBrace(project, steel, {0, 20, 0}, {12, 20, 9});
    const ElementId slanted = placeSlantedColumn(project, columnType, {0, 30, 0}, {3, 30, 12});
    const ElementId vertical = placeColumn(project, columnType, {0, 40, 0}, 12);
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {20, 0, 0}, {20, 10, 0}, 10);
    const ElementId pinned = beam({0, 50, 0}, {10, 50, 0});
    project.setPinned(pinned, true);

    const auto count = [&]<class Control>(ElementId memberId) {
        return std::ranges::count_if(controlsOfClass<Control>(project),
                                     [&](const Control* control) { return control->getTargetId() == memberId; });
    };
    const struct {
        ElementId member;
        long handles;
        long offsets;
        long flips;
        Set<CoreId> commands;
    } cases[] = {
        {a, 2, 2, 1, {CoreId::EditStartOffset, CoreId::EditEndOffset}},
        {brace, 2, 2, 1, {CoreId::EditStartOffset, CoreId::EditEndOffset}},
        {slanted, 2, 2, 0, {CoreId::EditColumnBaseOffset, CoreId::EditColumnTopOffset}},
        {vertical, 0, 0, 0, {}},
        {wall, 0, 0, 0, {}},
        {pinned, 0, 0, 0, {}},
    };
    for (const auto& [member, handles, offsets, flips, commands] : cases) {
        select(project, member);
        EXPECT_EQ(count.operator()<StructEndControl>(member), handles) << member;
        EXPECT_EQ(count.operator()<SlopedBeamOffsetControl>(member), offsets) << member;
        EXPECT_EQ(count.operator()<StructFramingFlipControl>(member), flips) << member;
        Set<CoreId> made;
        for (const SlopedBeamOffsetControl* control : controlsOfClass<SlopedBeamOffsetControl>(project)) {
            made.insert(control->getCommandId());
        }
        EXPECT_EQ(made, commands) << member;
    }
    select(project, a);
    ASSERT_FALSE(controlsOfClass<StructEndControl>(project).empty());
    clearSelection(project);
    EXPECT_TRUE(controls(project).empty());
}

TEST_F(FramingControls, TheJoinElevationSetsTheOffsetOfEveryEndOfTheJoin) {
    select(project, a);
    const Arr<const BeamJoinElevationControl*> joins = controlsOfClass<BeamJoinElevationControl>(project);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]->getEndInfos().front(), (EndInfo{a, 1}));
    std::shared_ptr<const GRep> graphics;
    ASSERT_EQ(drawn<GText>(joins[0]->getId(), graphics).size(), 1u);
    EXPECT_EQ(drawn<GText>(joins[0]->getId(), graphics)[0]->getTag(), 49520);
    typeInto(project, joins[0]->getId(), "1'");
    EXPECT_NEAR(instance(a).getEnds()[1].z, 1, kExact);
    EXPECT_NEAR(instance(b).getEnds()[0].z, 1, kExact);
    EXPECT_NEAR(instance(a).getEnds()[0].z, 0, kExact);
}

// Drawn, the text keeps where it stands and the way it runs: 10 pixels above the first end, along the view's right. It
// is no atomic element, and it goes with any member of the join.
TEST_F(FramingControls, TheJoinElevationKeepsItsPlaceAndGoesWithAnyMemberOfTheJoin) {
    GView::of(project.get<DBView>(plan)).zoomTo({5, 0, 0}, 100);
    select(project, a);
    const Arr<const BeamJoinElevationControl*> joins = controlsOfClass<BeamJoinElevationControl>(project);
    ASSERT_EQ(joins.size(), 1u);
    const ElementId id = joins[0]->getId();
    EXPECT_FALSE(project.get<Element>(id).isAtomic());
    EXPECT_FALSE(declaredParents(id).contains(AtomKind::content));
    EXPECT_TRUE(isNear(joins[0]->getOrigin(), {}));
    ASSERT_TRUE(isShown(id));
    EXPECT_TRUE(isNear(joins[0]->getOrigin(), {10, 0.1, 0}));
    EXPECT_TRUE(isNear(joins[0]->getTextDir(), {1, 0, 0}));
    // Drawing leaves the view's choice of stored graphics as it was.
    for (const bool before : {false, true}) {
        bool useModelGRep = before;
        EXPECT_TRUE(joins[0]->generateGRep(project.get<DBView>(plan), useModelGRep));
        EXPECT_EQ(useModelGRep, before);
    }

    ASSERT_EQ(joins[0]->getEndInfos().back().id, b);
    project.remove(b);
    EXPECT_FALSE(doc().isElementValid(id));
}

// Selected, a slanted column shows the elevation of the join at its top, from its own offset.
TEST_F(FramingControls, ASlantedColumnShowsTheElevationOfTheJoinAtItsTop) {
    const ElementId roof = addLevel(project, "Roof", 12);
    const ElementId column =
        placeSlantedColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 30, 0}, {3, 30, 12});
    const ElementId girder = beam({3, 30, 12}, {13, 30, 12});
    ASSERT_EQ(instance(girder).getElementIdParam(ParamId::referenceLevel), roof);
    select(project, column);
    const Arr<const BeamJoinElevationControl*> joins = controlsOfClass<BeamJoinElevationControl>(project);
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0]->getEndInfos().front(), (EndInfo{column, 1}));
    typeInto(project, joins[0]->getId(), "1'");
    EXPECT_NEAR(instance(column).getDoubleParam(ParamId::topOffset).value(), 1, kExact);
    EXPECT_NEAR(instance(girder).getEnds()[0].z, 13, kExact);
}

// The host hands over the ends that meet; only ends of beams and of columns slanted by their ends, all on one level,
// get a text, which takes its value from the first of them.
TEST_F(FramingControls, AJoinElevationIsMadeOnlyForEndsOnOneLevel) {
    addLevel(project, "Roof", 12);
    const ElementId brace = placeBrace(project, steel, {10, 0, 0}, {10, -8, 6});
    const ElementId upper = beam({10, 0, 12}, {20, 0, 12});
    const ElementId columnType = addRectangularType(project, MemberKind::Column, 1, 1);
    const ElementId byEnds = placeSlantedColumn(project, columnType, {10, 0, 0}, {13, 0, 12});
    const ElementId byAngle =
        placeSlantedColumn(project, columnType, {10, 0, 0}, {13, 0, 12}, SlantedOrVericalColumnType::SlantedByAngle);
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const GView* window = &GView::of(project.get<DBView>(plan));
    const struct {
        Arr<EndInfo> ends;
        bool made;
    } cases[] = {
        {{{a, 1}, {b, 0}}, true},       {{{b, 0}, {a, 1}}, true},
        {{{a, 1}, {byEnds, 0}}, true},  {{{a, 1}, {brace, 0}}, false},
        {{{a, 1}, {upper, 0}}, false},  {{{a, 1}, {byAngle, 0}}, false},
        {{{a, 1}, {byEnds, 1}}, false}, {{}, false},
    };
    for (const auto& [ends, made] : cases) {
        const Owner<Element> control = module.createBeamJoinElevationControl(&doc(), window, ends);
        ASSERT_EQ(control != nullptr, made)
            << ends.size() << " ends, the second " << (ends.size() > 1 ? ends[1].id : kInvalidId);
        if (control) {
            EXPECT_EQ(static_cast<const BeamJoinElevationControl&>(*control).getEndInfos(), ends);
        }
    }
    expectDebugWarning("bad arguments");
    EXPECT_FALSE(module.createBeamJoinElevationControl(nullptr, window, {{a, 1}, {b, 0}}));
}

}  // namespace
}  // namespace trabeon
