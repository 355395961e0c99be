// The sticks that stand for beams and braces at coarse detail, and how far they stop short of what they meet.

#include "FramingTest.h"
#include "app/Annotations.h"
#include "app/EndConnections.h"
#include "app/ProjectStandards.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/views/DBView.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GLine.h"
#include "graphics/GGroup.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/GeomRef.h"

namespace trabeon {
namespace {

// Members are placed in a project, and the graphics that a view makes of them are searched for the
// line that bears the stick's tag. The tests then change a scale, a type, a setting or the view's
// detail and search again, since stick() and its fellow helpers keep no result between calls.
// Lengths that are fixed on paper are divided by the view's scale to give the expected model
// coordinates, with the plan at 1/96 unless a test says otherwise. A second fixture builds on this
// one and reads the placed symbols of braces in the same way, from their transforms.
class Sticks : public FramingTest {
protected:
    /// The drawn stick of a member in a view, if it has one.
    std::optional<std::array<XYZ, 2>> stick(ElementId id, ElementId viewId = {}) const {
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(viewId.isValid() ? viewId : plan).getGRep(id);
        std::optional<std::array<XYZ, 2>> found;
        for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
            // The node may lie inside placed groups, so its ends are in model coordinates only
            // once the placement is applied to a copy.
            const Owner<GLine> line = placed.copyInPlace();
            // The check against kNoTag matters when the member's stick has no tag: every untagged
            // line would otherwise pass for it. A line that is present but not drawn counts as no
            // stick.
            if (line->isDrawn() && line->getTag() != kNoTag && line->getTag() == stickTag(id)) {
                found = line->getEnds();
            }
        }
        return found;
    }
    // Gives an invalid id when the plan draws no stick. The style does not depend on the
    // placement, so the node is read directly without a copy.
    ElementId stickStyle(ElementId id) const {
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(id);
        for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
            if (placed.node->isDrawn() && placed.node->getTag() == stickTag(id)) {
                return placed.node->getGStyleId();
            }
        }
        return {};
    }
    // The tag comes from the member's data and not from a view, so it can be asked even where the
    // view draws no stick, as with a free brace.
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
    // The column reaches 0.5 from its centre, and the cutback of 1/288 on paper is 1/3 at a scale
    // of 1/96: 0.5 + 1/3 = 5/6. The far end mirrors it, 20 - 5/6.
    EXPECT_TRUE(isNear(shown[0], {5.0 / 6, 0, 0}));
    EXPECT_TRUE(isNear(shown[1], {19 + 1.0 / 6, 0, 0}));

    setViewScale(project, plan, 1.0 / 48);
    // At 1/48 the same cutback on paper is only 1/6 in the model, so the stick begins at 0.5 + 1/6
    // = 2/3. The half width of the column does not change with the scale.
    EXPECT_TRUE(isNear(stick(b).value()[0], {2.0 / 3, 0, 0}));
    EXPECT_TRUE(isNear(stick(b).value()[1], {19 + 1.0 / 3, 0, 0}));
    // The expectation below counts on the first scale again.
    setViewScale(project, plan, 1.0 / 96);

    project.changeType(start, addRectangularType(project, MemberKind::Column, 2, 2));
    // The wider column reaches 1 from its centre, and 1 + 1/3 = 4/3.
    EXPECT_TRUE(isNear(stick(b).value()[0], {4.0 / 3, 0, 0}));
}

TEST_F(Sticks, AConnectionSymbolWithCutbackTakesItsLengthFromTheStick) {
    column(0);
    column(20);
    const ElementId b = beam({0, 0, 0}, {20, 0, 0});
    FamilyDefinition family{"Moment", CategoryId::connectionSymbols};
    // The line's length is a size on paper: 1/192 becomes 1/2 at a scale of 1/96.
    family.geometry.curves = {{{0, 0, 0}, {1.0 / 192, 0, 0}}};
    family.traits.cutback = true;
    const ElementId symbol = addType(project, family);
    const ElementId type =
        addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Moment frame", symbol);
    project.set(b, ParamId::startConnectionType, type);
    // The stick gives way by the symbol's length on top of the usual distance: 5/6 + 1/2 = 4/3.
    EXPECT_TRUE(isNear(stick(b).value()[0], {4.0 / 3, 0, 0}));

    // The symbol itself stays where the stick would have begun.
    const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(b);
    bool symbolAtStart = false;
    for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
        const Owner<GLine> line = placed.copyInPlace();
        // The result is carried from line to line, so one match is enough and later lines cannot
        // undo it. Lines with the stick's tag are left out, which keeps the stick from being taken
        // for the symbol.
        symbolAtStart =
            symbolAtStart || (line->getTag() != stickTag(b) && line->isDrawn() &&
                              isNear(line->getEnd(0), {5.0 / 6, 0, 0}) && isNear(line->getEnd(1), {4.0 / 3, 0, 0}));
    }
    EXPECT_TRUE(symbolAtStart);
}

TEST_F(Sticks, LieOnTheLineOfTheSectionThatTheMemberChooses) {
    const ElementId b = beam({0, 0, 0}, {20, 0, 0});
    // Nothing meets the beam here, so no cutback applies and the stick runs to the very ends.
    EXPECT_TRUE(isNear(stick(b).value()[0], {0, 0, 0}));
    EXPECT_FALSE(hasLocationLine(b));
    project.set(b, ParamId::stickSymbolLocation, static_cast<int>(StickSymbolLocation::Top));
    // The section is 1 deep about the beam's line, which puts its top 0.5 above.
    EXPECT_TRUE(isNear(stick(b).value()[0], {0, 0, 0.5}));
    EXPECT_TRUE(isNear(stick(b).value()[1], {20, 0, 0.5}));

    setDetailLevel(project, plan, DetailLevel::Medium);
    // From medium detail on, the plan no longer draws the stick, and a line that is visible when
    // selected takes its place.
    EXPECT_FALSE(stick(b));
    EXPECT_TRUE(hasLocationLine(b));
}

// At coarse detail a 3D view and a section across a beam draw its stick as the plan does; a section that looks along
// the beam draws none.
TEST_F(Sticks, ShowInA3DViewAndInASectionAcrossTheMember) {
    const ElementId b = beam({0, 0, 0}, {20, 0, 0});
    const ElementId view3d = add3dView(project, "Coarse 3D");
    const ElementId across = addSection(project, "Across", {10, -5, 0}, {0, 1, 0});
    const ElementId along = addSection(project, "Along", {-5, 0, 0}, {1, 0, 0});
    for (const ElementId view : {view3d, across, along}) {
        setDetailLevel(project, view, DetailLevel::Coarse);
    }
    for (const ElementId view : {view3d, across}) {
        SCOPED_TRACE(view.value());
        const auto shown = stick(b, view);
        // Reading an empty optional below would be undefined, so a view without a stick has to end
        // the test here.
        ASSERT_TRUE(shown);
        EXPECT_TRUE(isNear((*shown)[0], {0, 0, 0}));
        EXPECT_TRUE(isNear((*shown)[1], {20, 0, 0}));
    }
    EXPECT_FALSE(stick(b, along));

    setDetailLevel(project, view3d, DetailLevel::Medium);
    EXPECT_FALSE(stick(b, view3d));
}

TEST_F(Sticks, OfABeamThatFramesIntoAnotherStopShortOfItsStick) {
    beam({0, 0, 0}, {20, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 12, 0});
    // The gap is counted from the other beam's stick at y = 0 and not from its side at 0.5: 1/288
    // on paper makes 1/3. The free end keeps its place at y = 12.
    EXPECT_TRUE(isNear(stick(b).value()[0], {10, 1.0 / 3, 0}));
    EXPECT_TRUE(isNear(stick(b).value()[1], {10, 12, 0}));
    changeStructuralSettings(
        project, [](StructuralSettings& settings) { settings.setSymbolicCutbackForBeamAndTruss(1.0 / 96); });
    // A cutback of 1/96 on paper is exactly 1 at the plan's scale.
    EXPECT_TRUE(isNear(stick(b).value()[0], {10, 1, 0}));
}

TEST_F(Sticks, OfABraceStartOnTheStickOfTheBeamThatCarriesIt) {
    const ElementId a = beam({0, 0, 0}, {10, 0, 0});
    project.set(a, ParamId::stickSymbolLocation, static_cast<int>(StickSymbolLocation::Top));
    const ElementId brace = placeBrace(project, steel, {5, 0, 0}, {5, 6, 4.5});
    // The lift of the brace's start to the beam's stick rests on this attachment; without it the
    // heights below would say nothing about the beam.
    ASSERT_TRUE(instance(brace).getStructCurveDriverBase()->isAttachedToBeam(0));
    const Owner<GCurve> cut = data(brace).getCutStickSymbolCurve(nullptr);
    ASSERT_TRUE(cut);
    // The beam's stick lies on its top, 0.5 above the point where the brace was placed. Only the
    // attached end is lifted; the other one stays at its height of 4.5.
    EXPECT_TRUE(isNear(cut->getEnd(0), {5, 0, 0.5}));
    EXPECT_TRUE(isNear(cut->getEnd(1), {5, 6, 4.5}));
    EXPECT_TRUE(isNear(data(brace).getAdjustedBraceEnds()->at(0), {5, 0, 0.5}));
    // The brace's own stick runs along its centre, wherever its location says.
    project.set(brace, ParamId::stickSymbolLocation, static_cast<int>(StickSymbolLocation::Top));
    EXPECT_TRUE(isNear(data(brace).getStickSymbolCurve()->getEnd(0), {5, 0, 0}));
}

TEST_F(Sticks, FollowTheCutbackOfSettingsTransferredFromAnotherProject) {
    beam({0, 0, 0}, {20, 0, 0});
    const ElementId b = beam({10, 0, 0}, {10, 12, 0});
    Project office = app.newProject();
    changeStructuralSettings(
        office, [](StructuralSettings& settings) { settings.setSymbolicCutbackForBeamAndTruss(1.0 / 96); });
    Arr<StandardKind> settingsKind = transferableStandards(office);
    // Everything but the structural settings is struck from the list, so the new cutback can have
    // come with nothing else. The class objects are compared by address, one standing for each
    // class.
    std::erase_if(settingsKind, [](const StandardKind& kind) {
        return kind.elementClass != &ARuntimeClass::of<StructuralSettings>();
    });
    transferProjectStandards(project, office, settingsKind);
    EXPECT_TRUE(isNear(stick(b).value()[0], {10, 1, 0}));
    project.undo();
    // The transfer is a single step to undo, and the stick goes back to the cutback that this
    // project had before, 1/3 instead of 1.
    EXPECT_TRUE(isNear(stick(b).value()[0], {10, 1.0 / 3, 0}));
    project.redo();
}

TEST_F(Sticks, ALeaderTakesTheHighestOutlineCurveOrElseTheStick) {
    const ElementId b = beam({0, 0, 0}, {10, 0, 0});
    const FamInstUserData& framing = data(b);
    // The reference is kept through the change of detail level below, so the later calls see the
    // same view at its new level.
    const DBView& view = project.get<DBView>(plan);
    EXPECT_NEAR(framing.getCurveForLeaderHelper(view, std::nullopt, false)->getEnd(0).y, 0, kExact);

    setDetailLevel(project, plan, DetailLevel::Medium);
    // With no point given, the curve highest in the plan is taken: the outline's edge at half the
    // width, y = 0.5.
    EXPECT_NEAR(framing.getCurveForLeaderHelper(view, std::nullopt, false)->getEnd(0).y, 0.5, kExact);
    // Starts as true so that the false expected below proves that the call wrote to it.
    bool reversed = true;
    EXPECT_NEAR(framing.getUpperOrLowerCurveForLeaderHelper(view, false, false, &reversed)->getEnd(0).y, -0.5, kExact);
    EXPECT_FALSE(reversed);
    // A given point decides the side: y = -3 lies below the beam, so the lower edge is taken
    // although the upper one is the default.
    EXPECT_NEAR(framing.getCurveForLeaderHelper(view, XYZ{5, -3, 0}, false)->getEnd(0).y, -0.5, kExact);

    // A view without a cut plane falls back on the stick.
    const ElementId view3d = add3dView(project);
    const Owner<GCurve> inSpace = framing.getCurveForLeaderHelper(project.get<DBView>(view3d), std::nullopt, false);
    ASSERT_TRUE(inSpace);
    EXPECT_TRUE(isNear(inSpace->getEnd(0), {0, 0, 0}));
}

TEST_F(Sticks, AMembersOwnGeometryTakesTheStyleOfItsUsageAndAUsageWithoutSubCategoryLeavesItAlone) {
    const ElementId girder = placeBeam(project, steel, {0, 0, 0}, {20, 0, 0});
    project.set(girder, ParamId::structuralUsage, static_cast<int>(StructuralInstanceUsage::Girder));
    // Finds the node with the family's geometry among the direct children by its tag, and throws
    // if there is none, so the reference it returns always has a node behind it.
    const auto geometryOf = [&](ElementId id) -> const GNode& {
        const GRep& graphics = *project.get(id).getGRep();
        for (const Owner<GNode>& node : graphics.getSubNodes()) {
            if (node->getTag() == FamilyInstance::getGInstanceId()) {
                return *node;
            }
        }
        throw std::logic_error("no geometry of the family");
    };
    EXPECT_EQ(geometryOf(girder).getGStyleId(), doc().getCategoryTable().getGStyleId(CategoryId::girders));

    // A member made by another program may carry any usage; a wall's has no sub-category among members.
    const auto& member = project.get<FamilyInstance>(girder);
    auto node = std::make_unique<GGroup>(FamilyInstance::getGInstanceId());
    // An arbitrary style that the usage could not have set; finding it again at the end shows that
    // the call left the node alone.
    node->setGStyleId(ElementId{5});
    // Announced ahead of both steps below, so the warning is expected whichever of them raises it.
    expectDebugWarning("No subcat for StructUsage");
    project.edit("Usage", [&] { doc().require<FamilyInstance>(girder).setStructUsage(StructuralInstanceUsage::Wall); });
    DLLAccess_Trabeon::getInstance().setGStyleIdForStructUsage(member, *node);
    EXPECT_EQ(node->getGStyleId(), ElementId{5});
}

TEST_F(Sticks, ASpotElevationTellsTheTopOrTheBottom) {
    const ElementId b = beam({0, 0, 0}, {10, 0, 0});
    // 0 is the top and 1 the bottom; any other location stands on the top curve as it is.
    for (const auto& [location, z] : {std::pair{0, 0.5}, {1, -0.5}, {2, 0.5}}) {
        EXPECT_NEAR(data(b).getSpotElevation(SpotElevationLocation{location}, true, 0.5).value().z, z, kExact);
    }
    EXPECT_EQ(SpotElevationLocation{0}, SpotElevationLocation::Top);

    // A spot elevation placed on the member tells the height of its top or bottom, and follows it.
    const ElementId top = addSpotElevationOnMember(project, plan, b, {4, 3, 0}, SpotElevationLocation::Top);
    const ElementId bottom = addSpotElevationOnMember(project, plan, b, {4, 3, 0}, SpotElevationLocation::Bottom);
    // The point asked for lies 3 beside the beam. It is brought back onto the beam's line at the
    // same x, and its height comes from the section: 0.5 above or below.
    EXPECT_TRUE(isNear(project.get<SpotElevation>(top).getMeasurePt(), {4, 0, 0.5}));
    EXPECT_TRUE(isNear(project.get<SpotElevation>(bottom).getMeasurePt(), {4, 0, -0.5}));
    project.move(b, {0, 0, 2});
    // The beam rises by 2 and takes both points along: 2 + 0.5 and 2 - 0.5.
    EXPECT_NEAR(project.get<SpotElevation>(top).getValues().front(), 2.5, kExact);
    EXPECT_NEAR(project.get<SpotElevation>(bottom).getValues().front(), 1.5, kExact);
}

TEST_F(Sticks, OnlyACurvedBeamIsDimensionedToItsReferenceCurve) {
    const ElementId straight = beam({0, 0, 0}, {10, 0, 0});
    EXPECT_FALSE(data(straight).getGeomRefForDim());
    const ElementId arc = placeArcBeam(project, steel, {0, 10, 0}, {5, 12, 0}, {10, 10, 0});
    const Owner<GeomRef> ref = data(arc).getGeomRefForDim();
    ASSERT_TRUE(ref);
    // The reference curve's tag is one less than that of the stick, so a change to the order in
    // which tags are given out would break this relation.
    EXPECT_EQ(ref->getIntermediateTags(), Arr<int>{data(arc).getStickSymbolCurve()->getTag() - 1});
    Arr<GeomRef> snapping;
    data(arc).getGeomRefsFor3DSnapping(snapping);
    EXPECT_EQ(snapping.size(), 5u);
}

// Every test starts with the symbol for braces above switched on and chosen, while the one for
// braces below has to be switched on by the test.
class BraceSymbols : public Sticks {
protected:
    BraceSymbols() {
        changeStructuralSettings(project, [&](StructuralSettings& settings) {
            settings.setShowBraceAbove(true);
            // The symbol is declared last in the class but is already made here, since all members
            // are initialised before the body of the constructor runs.
            settings.setBraceAboveSymbol(braceSymbol);
        });
    }

    /// Where the symbol lies, how large it is drawn against its size on paper, and which of its axes are reversed.
    struct Placed {
        XYZ origin;
        double angle = 0;
        double scale = 0;
        bool flipX = false;
        bool flipY = false;
    };
    Arr<Placed> symbols(ElementId id) const {
        Arr<Placed> found;
        const DBView& view = project.get<DBView>(plan);
        const std::shared_ptr<const GRep> graphics = view.getGRep(id);
        for (const PlacedNode<GInstance>& placed : parseForGNodes<GInstance>(*graphics)) {
            const Trf trf = placed.trf * placed.node->getTrf();
            // The length of the x axis is how much the symbol is enlarged in the model; times the
            // view's scale it is the enlargement on paper. An axis of length 48 at 1/96 gives 0.5.
            const double size = trf.basis[0].length() * view.getViewScale();
            const XYZ x = trf.basis[0] / trf.basis[0].length();
            const XYZ y = trf.basis[1] / trf.basis[1].length();
            // The tolerance keeps an axis that runs straight along y from counting as reversed
            // because of rounding.
            const bool flipX = x.x < -kEpsilon;
            // The absolute values fold the angle into the range from 0 to a quarter turn, and the
            // direction is told by the flips instead. A left-handed pair of axes means that
            // exactly one is reversed. With x = (-1, 0) and y = (0, -1) the pair is right-handed,
            // yet x is reversed, so y must be too: a half turn.
            found.push_back({trf.origin, std::atan2(std::abs(x.y), std::abs(x.x)), size, flipX,
                             (kZAxis.cross(x).dot(y) < 0) != flipX});
        }
        return found;
    }
    // The family is a single line along x, so its length is the whole diagonal against which the
    // drawn size is measured.
    ElementId symbolOfDiagonal(const AString& name, double diagonal) {
        FamilyDefinition family{name, CategoryId::braceSymbols};
        family.geometry.curves = {{{0, 0, 0}, {diagonal, 0, 0}}};
        return addType(project, family);
    }

    const ElementId braceSymbol = symbolOfDiagonal("Above", 0.25);
};

TEST_F(BraceSymbols, AFreeBraceShowsOnlyTheSymbolOfWhatLiesAbove) {
    // Switches off what the constructor switched on, to show that such a brace has no stick in
    // plan even when no symbol stands for it.
    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setShowBraceAbove(false); });
    const ElementId brace = placeBrace(project, steel, {0, 0, 0}, {12, 0, 9});
    EXPECT_FALSE(stick(brace));
    EXPECT_TRUE(symbols(brace).empty());

    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setShowBraceAbove(true); });
    ASSERT_EQ(symbols(brace).size(), 1u);
    const Placed parallel = symbols(brace)[0];
    // The symbol sits at the end on the level, moved 1/3 to the side of the brace.
    EXPECT_TRUE(isNear(parallel.origin, {0, 1.0 / 3, 0}));
    EXPECT_NEAR(parallel.angle, 0, kExact);
    // The brace covers 12 in plan, which is 12/96 = 1/8 on paper; against the diagonal of 1/4 that
    // makes 0.5.
    EXPECT_NEAR(parallel.scale, 0.5, kExact);
    EXPECT_FALSE(parallel.flipX || parallel.flipY);
    EXPECT_FALSE(stick(brace));

    changeStructuralSettings(project, [](StructuralSettings& settings) {
        settings.setBracePlanRepresentation(BracePlanRepresentation::LineWithAngle);
    });
    const Placed withAngle = symbols(brace).at(0);
    // In this representation the symbol is neither moved aside nor fitted to the brace's length:
    // it lies on the end itself at the size its family gives it.
    EXPECT_TRUE(isNear(withAngle.origin, {0, 0, 0}));
    EXPECT_NEAR(withAngle.scale, 1, kExact);
}

TEST_F(BraceSymbols, ABraceBelowTheLevelShowsTheSymbolOfWhatLiesBelowAtTheEndThatMeetsIt) {
    const ElementId below = symbolOfDiagonal("Below", 0.5);
    const ElementId brace = placeBrace(project, steel, {0, 0, -9}, {12, 0, 0});
    // The symbol for braces above is switched on, so an empty result also shows that it is not
    // used for a brace that lies below.
    EXPECT_TRUE(symbols(brace).empty()) << "the symbol of what lies below is not shown";

    changeStructuralSettings(project, [&](StructuralSettings& settings) {
        settings.setShowBraceBelow(true);
        settings.setBraceBelowSymbol(below);
    });
    // The end at the level carries it, offset to the other side of the brace than a symbol of what lies above; it
    // spans the brace's 12 feet in plan, 1/8 of a foot on paper, against its diagonal of 1/2.
    ASSERT_EQ(symbols(brace).size(), 1u);
    const Placed placed = symbols(brace)[0];
    EXPECT_TRUE(isNear(placed.origin, {12, -1.0 / 3, 0})) << placed.origin;
    EXPECT_NEAR(placed.scale, 0.25, kExact);

    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setShowBraceBelow(false); });
    EXPECT_TRUE(symbols(brace).empty());
}

TEST_F(BraceSymbols, AKickerShowsItsStickAndItsSymbolAtItsUpperEnd) {
    const ElementId kicker = symbolOfDiagonal("Kicker", 0.1);
    changeStructuralSettings(project, [&](StructuralSettings& settings) { settings.setKickerBraceSymbol(kicker); });
    const ElementId brace = placeBrace(project, steel, {0, 0, 0}, {12, 0, 9});
    project.set(brace, ParamId::structuralUsage, static_cast<int>(StructuralInstanceUsage::KickerBracing));
    EXPECT_TRUE(stick(brace));
    EXPECT_EQ(stickStyle(brace), doc().getCategoryTable().getGStyleId(CategoryId::kickerBracing));
    // Just one symbol, although the one for braces above is still switched on: the kicker's own
    // takes its place.
    ASSERT_EQ(symbols(brace).size(), 1u);
    const Placed placed = symbols(brace)[0];
    // The origin keeps the height of the upper end, 9, and is not brought down to the level.
    EXPECT_TRUE(isNear(placed.origin, {12, 0, 9}));
    // Both axes reversed amount to a half turn, so the symbol's x axis points from the upper end
    // back along the brace.
    EXPECT_TRUE(placed.flipX && placed.flipY);
}

}  // namespace
}  // namespace trabeon
