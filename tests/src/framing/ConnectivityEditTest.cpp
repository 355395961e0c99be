// The connectivity edit mode: its start on a beam end, its frames of reference with their cardinal lines and move
// controls, and how it ends.

#include <unistd.h>

#include "FramingTest.h"
#include "analysis/AnalyticalModel.h"
#include "app/Building.h"
#include "app/ConnectivityEditing.h"
#include "app/Selecting.h"
#include "app/Splitting.h"
#include "app/Views.h"
#include "app/Worksharing.h"
#include "database/events/FrameworkEvents.h"
#include "database/ids/CategoryId.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/positioning/GeomPosUtil.h"
#include "foundation/DebugModes.h"
#include "foundation/Events.h"
#include "foundation/Exceptions.h"
#include "framing/connectivity/LocationCurveControls.h"
#include "framing/connectivity/StructCardinalLine.h"
#include "framing/connectivity/StructConnectivityEditModeMgr.h"
#include "framing/controls/StructFramingFlipControl.h"
#include "geometry/curves/GLine.h"
#include "graphics/GBitmap.h"
#include "graphics/GVisitor.h"
#include "support/TestCentral.h"

namespace trabeon {
namespace {

class ConnectivityEdit : public FramingTest {
protected:
    ConnectivityEdit() {
        reopen();
        activateView(project, plan);
    }

    const StructConnectivityEditModeMgr& mode() const {
        return *StructConnectivityEditModeMgr::get(project.document());
    }
    IdSet cardinalLines() const { return mode().getCardinalLineIds(project.document()); }
    /// Among the move controls of the selected member.
    ElementId moveControl(MovePart part, int axis = 0, int otherAxis = 0) {
        for (const LocationCurveMoveControl* control : controlsOfClass<LocationCurveMoveControl>(project)) {
            if (control->getPart() == part && control->getAxis() == axis && control->getOtherAxis() == otherAxis) {
                return control->getId();
            }
        }
        return kInvalidId;
    }
    XYZ locationEnd(ElementId id, int end) const {
        return GeomPosUtil::getLocationCurve(*instance(id).getCurveDriver())->getEnd(end);
    }
    /// The points that the selected member's location line shows in the plan.
    Arr<XYZ> endPoints(ElementId id) {
        Arr<XYZ> points;
        for (const StructLocationLineControl* control : controlsOfClass<StructLocationLineControl>(project)) {
            const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(control->getId());
            if (control->getTargetId() == id && graphics) {
                for (const auto& placed : parseForGNodes<GBitmap>(*graphics)) {
                    if (placed.node->getBitmapType() == BitmapType::ControlPoint) {
                        points.push_back(placed.node->getPosition());
                    }
                }
            }
        }
        return points;
    }
    Arr<int> visibleTags() const {
        Arr<int> tags;
        for (const ElementId id : cardinalLines()) {
            const auto& line = project.get<StructCardinalLine>(id);
            if (line.isVisible()) {
                tags.push_back(line.getTag());
            }
        }
        return tags;
    }

    ScopedDebugMode offsetting{DebugModes::EnableLocationLineOffsetting, true};
    const ElementId plan = addPlan(project, ground);
    ElementId girder = beam({0, 0, 0}, {20, 0, 0});
    ElementId joist = beam({10, 0, 0}, {10, 12, 0});
};

TEST_F(ConnectivityEdit, TheCardinalLinesOfTheGirderComeAndGoWithItsFrame) {
    startConnectivityEdit(project, joist, 0);
    EXPECT_THROW(startConnectivityEdit(project, joist, 0), InvalidOperationException);
    ASSERT_EQ(mode().getActiveState()->type, LocationLineOffsetType::JoinedElementAxes);
    EXPECT_EQ(mode().getActiveState()->refId, girder);
    EXPECT_EQ(visibleTags(), (Arr<int>{1, 2, 4, 5, 6, 8, 13, 14, 16}));
    const IdSet lines = cardinalLines();
    for (const ElementId id : lines) {
        const GCurve& curve = *project.get<StructCardinalLine>(id).getCurve();
        EXPECT_NEAR(std::abs(curve.getEnd(1).x - curve.getEnd(0).x), 20, 1e-6);
        EXPECT_LE(std::abs(curve.getEnd(0).y), 0.5 + 1e-9);
    }
    EXPECT_EQ(project.get<StructCardinalLine>(*lines.begin()).getName(), "Top left");
    // A display type without a name is refused, and the line keeps what it had.
    const ElementId first = *lines.begin();
    const GCurve& other = *project.get<StructCardinalLine>(*lines.rbegin()).getCurve();
    EXPECT_TRUE(refuses<ArgumentOutOfRangeException>(
        [&] {
            project.edit("Set", [&] {
                doc().require<StructCardinalLine>(first).set(girder, other, 16, true, CardinalLineDisplayType{3});
            });
        },
        "Please refer to CardinalLineDisplayType."));
    EXPECT_EQ(project.get<StructCardinalLine>(first).getTag(), 1);
    EXPECT_EQ(project.get<StructCardinalLine>(first).getDisplayType(), CardinalLineDisplayType::Line);
    EXPECT_STREQ(getNameAsConstChar(CardinalLineDisplayType::Point), "Point");
    EXPECT_EQ(getNameAsConstChar(CardinalLineDisplayType{3}), nullptr);

    select(project, joist);
    Map<MovePart, int> parts;
    for (const LocationCurveMoveControl* control : controlsOfClass<LocationCurveMoveControl>(project)) {
        ++parts[control->getPart()];
    }
    EXPECT_EQ(parts, (Map<MovePart, int>{{MovePart::Direction, 3}, {MovePart::Plane, 3}, {MovePart::Center, 1}}));

    toggleConnectivityReference(project);
    EXPECT_EQ(mode().getActiveState()->type, LocationLineOffsetType::OwnAxes);
    EXPECT_TRUE(visibleTags().empty());
    toggleConnectivityReference(project);
    EXPECT_EQ(mode().getActiveState()->type, LocationLineOffsetType::WorldAxes);
    toggleConnectivityReference(project);
    EXPECT_EQ(cardinalLines(), lines);
    EXPECT_EQ(visibleTags().size(), 9u);

    finishConnectivityEdit(project);
    EXPECT_FALSE(isInConnectivityEdit(project));
    EXPECT_TRUE(cardinalLines().empty());
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().back(), "Edit structural connectivity");
    EXPECT_THROW(cancelConnectivityEdit(project), InvalidOperationException);
}

// Lines made while the active view looks along the girder are points there; an update leaves each view to decide,
// so a plan draws them as lines. A hidden line is still drawn, as hidden.
TEST_F(ConnectivityEdit, CardinalLinesSeenEndOnArePoints) {
    const ElementId along = addSection(project, "Along", {-10, 0, 0}, kXAxis);
    activateView(project, along);
    startConnectivityEdit(project, joist, 0);
    const IdSet lines = cardinalLines();
    ASSERT_EQ(lines.size(), 9u);
    const auto drawn = [&](ElementId viewId, ElementId lineId) {
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(viewId).getGRep(lineId);
        std::pair<int, int> counts{0, 0};
        if (graphics) {
            counts = {static_cast<int>(parseForGNodes<GCurve>(*graphics).size()),
                      static_cast<int>(parseForGNodes<GBitmap>(*graphics).size())};
        }
        return counts;
    };
    for (const ElementId id : lines) {
        EXPECT_EQ(project.get<StructCardinalLine>(id).getDisplayType(), CardinalLineDisplayType::Point);
        EXPECT_EQ(drawn(plan, id), (std::pair{0, 1}));
    }
    // Own axes hide the lines, the next joined reference shows them again through an update.
    toggleConnectivityReference(project);
    for (const ElementId id : lines) {
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(along).getGRep(id);
        ASSERT_TRUE(graphics);
        EXPECT_EQ(parseForGNodes<GBitmap>(*graphics).at(0).node->getVisibleType(), VisibleType::Hidden);
    }
    toggleConnectivityReference(project);
    toggleConnectivityReference(project);
    for (const ElementId id : lines) {
        EXPECT_EQ(project.get<StructCardinalLine>(id).getDisplayType(), CardinalLineDisplayType::Auto);
        EXPECT_EQ(drawn(plan, id), (std::pair{1, 0}));
        EXPECT_EQ(drawn(along, id), (std::pair{0, 1}));
    }
    finishConnectivityEdit(project);
}

// The move controls at the active end: each axis after the planes it makes with those before it, then the centre.
// A plane takes the style of the axis it lacks; in the world's frame the axes have no style.
TEST_F(ConnectivityEdit, TheMoveControlsComeInOrderWithTheirStyles) {
    namespace C = CategoryId;
    struct Expected {
        MovePart part;
        int axis;
        int otherAxis;
        ElementId style;
    };
    const auto controlsAtTheEnd = [&] {
        clearSelection(project);
        select(project, joist);
        Arr<Expected> found;
        for (const LocationCurveMoveControl* control : controlsOfClass<LocationCurveMoveControl>(project)) {
            found.push_back(
                {control->getPart(), control->getAxis(), control->getOtherAxis(), control->getStyleCategoryId()});
        }
        return found;
    };
    const auto matches = [](const Arr<Expected>& found, const Arr<Expected>& expected) {
        return found.size() == expected.size() &&
               std::ranges::equal(found, expected, [](const Expected& a, const Expected& b) {
                   return a.part == b.part && a.axis == b.axis && a.otherAxis == b.otherAxis && a.style == b.style;
               });
    };
    startConnectivityEdit(project, joist, 0);
    EXPECT_TRUE(matches(controlsAtTheEnd(), {{MovePart::Direction, 0, 0, C::xDirectionControls},
                                             {MovePart::Direction, 1, 1, C::yDirectionControls},
                                             {MovePart::Plane, 0, 1, C::zDirectionControls},
                                             {MovePart::Direction, 2, 2, C::zDirectionControls},
                                             {MovePart::Plane, 1, 2, C::xDirectionControls},
                                             {MovePart::Plane, 0, 2, C::yDirectionControls},
                                             {MovePart::Center, 0, 0, kInvalidId}}));
    toggleConnectivityReference(project);
    toggleConnectivityReference(project);
    ASSERT_EQ(mode().getActiveState()->type, LocationLineOffsetType::WorldAxes);
    EXPECT_TRUE(matches(controlsAtTheEnd(), {{MovePart::Direction, 0, 0, kInvalidId},
                                             {MovePart::Direction, 1, 1, kInvalidId},
                                             {MovePart::Plane, 0, 1, C::zDirectionControls},
                                             {MovePart::Direction, 2, 2, kInvalidId},
                                             {MovePart::Plane, 1, 2, C::xDirectionControls},
                                             {MovePart::Plane, 0, 2, C::yDirectionControls},
                                             {MovePart::Center, 0, 0, kInvalidId}}));
    // A member whose end is not the active one gets none; its location line is still shown.
    clearSelection(project);
    select(project, girder);
    EXPECT_TRUE(controlsOfClass<LocationCurveMoveControl>(project).empty());
    EXPECT_TRUE(controlsOfClass<StructLocationCurveMultiDirControl>(project).empty());
    EXPECT_EQ(controlsOfClass<StructLocationLineControl>(project).size(), 1u);
    finishConnectivityEdit(project);
}

TEST_F(ConnectivityEdit, HiddenLocationLinesShowUntilTheFinish) {
    project.edit("Hide location lines", [&] {
        DBView& view = doc().require<DBView>(plan);
        ExclusionMgr exclusions = view.getExclusionMgr();
        exclusions.tempInvisible.insert(CategoryId::framingLocationLines);
        view.setExclusionMgr(exclusions);
    });
    startConnectivityEdit(project, joist, 0);
    EXPECT_FALSE(project.get<DBView>(plan).isCategoryHidden(CategoryId::framingLocationLines));
    finishConnectivityEdit(project);
    EXPECT_TRUE(project.get<DBView>(plan).isCategoryHidden(CategoryId::framingLocationLines));
}

// The mode shows the framing in every view while it lasts, also where a view hides it; other categories keep what
// the view says.
TEST_F(ConnectivityEdit, ShowsTheFramingWhileItLasts) {
    const ElementId wall = placeWall(project, addWallType(project, "Block", 0.5), {0, 30, 0}, {20, 30, 0}, 10);
    setCategoryHidden(project, plan, CategoryId::structuralFraming, true);
    setCategoryHidden(project, plan, CategoryId::walls, true);
    const auto isShown = [&](ElementId id) { return project.get<DBView>(plan).isElementVisible(id); };
    ASSERT_FALSE(isShown(girder) || isShown(wall));
    startConnectivityEdit(project, joist, 0);
    EXPECT_TRUE(isShown(girder) && isShown(joist));
    EXPECT_FALSE(isShown(wall));
    {
        const TempDisableTempVisMgr asTheViewSays;
        EXPECT_FALSE(isShown(girder));
    }
    finishConnectivityEdit(project);
    EXPECT_FALSE(isShown(girder) || isShown(wall));
}

TEST_F(ConnectivityEdit, TellsTheFrameworkWhenTheModeStartsAndEnds) {
    Arr<int> startValues;
    const EventObserver<OnStartEditingEvent> hearStarts{
        "HearConnectivityStarts", [&](OnStartEditingEvent& event) { startValues.push_back(event.commandValue); }};
    Arr<std::pair<int, int>> notices;
    const EventObserver<FrameworkNotification> hearNotices{
        "HearConnectivityNotices",
        [&](FrameworkNotification& event) { notices.emplace_back(event.command, event.argument); }};
    startConnectivityEdit(project, joist, 0);
    EXPECT_EQ(startValues, (Arr<int>{54186}));
    EXPECT_TRUE(notices.empty());
    finishConnectivityEdit(project);
    EXPECT_EQ(notices, (Arr<std::pair<int, int>>{{32776, 0}}));
    startConnectivityEdit(project);
    cancelConnectivityEdit(project);
    EXPECT_EQ(startValues, (Arr<int>{54186, 54186}));
    EXPECT_EQ(notices, (Arr<std::pair<int, int>>{{32776, 0}, {32776, 0}}));
}

// In a shared project the mode leaves alone a locked view, one that another user has, and one that the user has but
// has not open; it shows the lines in a view that nobody has, and in one that the user has open.
TEST_F(ConnectivityEdit, ASharedProjectShowsTheLinesOnlyInViewsThatTheUserMayChange) {
    waive(Check::undoAndRedo, "the project goes on as a local copy of its central");
    const ElementId locked = addPlan(project, ground);
    const ElementId theirs = addPlan(project, ground);
    const ElementId mineClosed = addPlan(project, ground);
    const ElementId mineOpen = addPlan(project, ground);
    project.edit("Hide location lines", [&] {
        for (const ElementId id : {plan, locked, theirs, mineClosed, mineOpen}) {
            DBView& view = doc().require<DBView>(id);
            ExclusionMgr exclusions = view.getExclusionMgr();
            exclusions.tempInvisible.insert(CategoryId::framingLocationLines);
            exclusions.locked = id == locked;
            view.setExclusionMgr(exclusions);
        }
    });
    const TestCentral central(project, "Connectivity");
    Project other = createLocalCopy(central);
    continueWith(createLocalCopy(central));
    checkOut(other, {theirs});
    // Checking out, this copy hears of what the other has.
    checkOut(project, {mineClosed, mineOpen});
    activateView(project, plan);
    GView::of(project.get<DBView>(mineOpen));
    ASSERT_FALSE(GView::isOpen(project.get<DBView>(mineClosed)));
    startConnectivityEdit(project, joist, 0);
    const auto isHidden = [&](ElementId id) {
        return project.get<DBView>(id).isCategoryHidden(CategoryId::framingLocationLines);
    };
    EXPECT_FALSE(isHidden(plan));
    EXPECT_FALSE(isHidden(mineOpen));
    EXPECT_TRUE(isHidden(locked));
    EXPECT_TRUE(isHidden(theirs));
    EXPECT_TRUE(isHidden(mineClosed));
    finishConnectivityEdit(project);
    for (const ElementId id : {plan, locked, theirs, mineClosed, mineOpen}) {
        EXPECT_TRUE(isHidden(id));
    }
}

TEST_F(ConnectivityEdit, ACancelDiscardsADrag) {
    startConnectivityEdit(project, joist, 1);
    toggleConnectivityReference(project);
    select(project, joist);
    drag(project, moveControl(MovePart::Center), {12, 14, 0});
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {12, 14, 0}));
    cancelConnectivityEdit(project);
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {10, 12, 0}));
    EXPECT_FALSE(isInConnectivityEdit(project));
}

// Dragging the end of the joist up onto the top of the girder moves its location line, and with it the joist, while
// the drive curve stays joined where it ends. The location line shows a point only where it leaves the drive curve.
TEST_F(ConnectivityEdit, ADragOffsetsTheLocationLineAndTheJoinStays) {
    startConnectivityEdit(project, joist, 0);
    select(project, joist);
    ASSERT_EQ(endPoints(joist), Arr<XYZ>{});
    // In the plane of the girder's length and up only, however far the pointer strays across.
    drag(project, moveControl(MovePart::Plane, 0, 2), {10.25, 3, 0.5});
    const StructCurveDriverBase& driver = *instance(joist).getStructCurveDriverBase();
    EXPECT_TRUE(isNear(instance(joist).getEnds()[0], {10, 0, 0}));
    EXPECT_TRUE(isNear(locationEnd(joist, 0), {10.25, 0, 0.5}));
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {10, 12, 0}));
    EXPECT_TRUE(isNear(driver.getInsertionCurve().getEnd(0), {10.25, 0, 0.5}));
    EXPECT_EQ(GeomPosUtil::getJoinedElemsAtEnd(instance(joist), 0), Arr<ElementId>{girder});
    const Arr<XYZ> points = endPoints(joist);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(isNear(points[0], {10.25, 0, 0.5}));
    // A stick drawn on the location line follows it.
    project.set(joist, ParamId::stickSymbolLocation, static_cast<int>(StickSymbolLocation::LocationLine));
    EXPECT_TRUE(isNear(data(joist).getCutStickSymbolCurve(nullptr)->getEnd(0), {10.25, 0, 0.5}));
    // The move controls stand at the moved end now.
    const auto* multi = controlsOfClass<StructLocationCurveMultiDirControl>(project).at(0);
    EXPECT_TRUE(isNear(multi->makeControlInfo()->origin, {10.25, 0, 0.5}));
    finishConnectivityEdit(project);

    // Turned round, the joist keeps its location line where it was.
    select(project, joist);
    ASSERT_EQ(controlsOfClass<StructFramingFlipControl>(project).size(), 1u);
    click(project, controlsOfClass<StructFramingFlipControl>(project)[0]->getId(), CoreId::FlipEnds);
    EXPECT_TRUE(isNear(instance(joist).getEnds()[1], {10, 0, 0}));
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {10.25, 0, 0.5}));
    EXPECT_TRUE(isNear(locationEnd(joist, 0), {10, 12, 0}));
    reopen();
    activateView(project, plan);
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {10.25, 0, 0.5}));
    // A member turned about the vertical turns each offset with its end, also when the ends change places.
    project.rotate({joist}, {10, 6, 0}, kPi);
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {9.75, 12, 0.5}));
    EXPECT_TRUE(isNear(locationEnd(joist, 0), {10, 0, 0}));
    project.rotate({joist}, {10, 6, 0}, kPi / 2);
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {4, 5.75, 0.5}));
    {
        select(project, joist);
        EXPECT_EQ(endPoints(joist).size(), 1u);
        ScopedDebugMode off{DebugModes::EnableLocationLineOffsetting, false};
        EXPECT_EQ(endPoints(joist), Arr<XYZ>{});
        // The line itself is still drawn.
        const auto* control = controlsOfClass<StructLocationLineControl>(project).at(0);
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(control->getId());
        ASSERT_TRUE(graphics);
        const auto lines = parseForGNodes<GCurve>(*graphics);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(isNear(lines[0].copyInPlace()->getEnd(1), {4, 5.75, 0.5}));
    }
}

// The solid and its outlines follow the location line; the analytical model and the joins stay where the drive curve
// ends. Raised by half a foot at both ends, the 1 x 1 joist fills z 0 to 1 from the girder's near face at y = 0.5 to
// its free end at y = 12.
TEST_F(ConnectivityEdit, TheSolidFollowsTheLocationLineAndTheAnalyticalModelStaysOnTheDriveCurve) {
    startConnectivityEdit(project, joist, 0);
    select(project, joist);
    drag(project, moveControl(MovePart::Direction, 2, 2), {10, 0, 0.5});
    finishConnectivityEdit(project);
    startConnectivityEdit(project, joist, 1);
    select(project, joist);
    drag(project, moveControl(MovePart::Center), {10, 12, 0.5});
    finishConnectivityEdit(project);
    EXPECT_TRUE(isNear(instance(joist).getEnds()[0], {10, 0, 0}));
    EXPECT_TRUE(isNear(instance(joist).getEnds()[1], {10, 12, 0}));
    for (const XYZ& corner : {XYZ{10.5, 0.5, 1}, XYZ{9.5, 0.5, 0}, XYZ{10.5, 12, 1}, XYZ{9.5, 12, 0}}) {
        EXPECT_TRUE(hasCorner(joist, corner)) << corner;
    }
    EXPECT_NEAR(volume(joist), 11.5, kExact);
    const OwnerArr<GCurve> outline = instance(joist).getStructCurveDriverBase()->getBoundingCurves();
    ASSERT_EQ(outline.size(), 4u);
    for (const Owner<GCurve>& edge : outline) {
        const double z = edge->getEnd(0).z;
        EXPECT_TRUE(std::abs(z) < kExact || std::abs(z - 1) < kExact) << edge->getEnd(0);
    }
    // So does the location line among the member's graphics.
    Arr<std::array<XYZ, 2>> drawnLines;
    for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*instance(joist).getGRep())) {
        if (placed.node->getVisibleType() == VisibleType::WhenSelected) {
            drawnLines.push_back(placed.copyInPlace()->getEnds());
        }
    }
    ASSERT_EQ(drawnLines.size(), 1u);
    EXPECT_TRUE(isNear(drawnLines[0][0], {10, 0, 0.5}) && isNear(drawnLines[0][1], {10, 12, 0.5}));
    EXPECT_EQ(GeomPosUtil::getJoinedElemsAtEnd(instance(joist), 0), Arr<ElementId>{girder});
    const GCurve* analytical = project.get(joist).getAnalyticalModel()->getCurve();
    ASSERT_TRUE(analytical);
    EXPECT_NEAR(analytical->getEnd(0).z, 0, kExact);
    EXPECT_NEAR(analytical->getEnd(1).z, 0, kExact);
}

// A copy, a paste into another project and a mirror image take the offsets along: each end keeps its own, turned as
// the member is, also where the mirror puts the ends in each other's place.
TEST_F(ConnectivityEdit, CopiesAndMirrorImagesKeepTheOffsets) {
    startConnectivityEdit(project, joist, 0);
    select(project, joist);
    drag(project, moveControl(MovePart::Plane, 0, 2), {10.25, 3, 0.5});
    finishConnectivityEdit(project);
    const ElementId copy = project.copy(joist, {0, 40, 0});
    EXPECT_TRUE(isNear(locationEnd(copy, 0), {10.25, 40, 0.5}));
    EXPECT_TRUE(isNear(locationEnd(copy, 1), {10, 52, 0}));

    Project other = app.newProject();
    const ElementId pasted = other.paste(project, {joist}, {5, 0, 0}).at(joist);
    const GCurve& inOther = *GeomPosUtil::getLocationCurve(*other.get(pasted).getCurveDriver());
    EXPECT_TRUE(isNear(inOther.getEnd(0), {15.25, 0, 0.5}));
    EXPECT_TRUE(isNear(inOther.getEnd(1), {15, 12, 0}));

    project.mirror({copy}, {30, 0, 0}, kXAxis);
    EXPECT_TRUE(isNear(locationEnd(copy, 0), {49.75, 40, 0.5}));
    // Across the joist's middle: the start now lies where the end was.
    project.mirror({joist}, {0, 6, 0}, kYAxis);
    EXPECT_TRUE(isNear(instance(joist).getEnds()[0], {10, 12, 0}));
    EXPECT_TRUE(isNear(locationEnd(joist, 0), {10.25, 12, 0.5}));
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {10, 0, 0}));
}

// A split member keeps each offset at the end that had it; at the cut the location line meets the drive curve.
TEST_F(ConnectivityEdit, ASplitKeepsEachOffsetAtItsEnd) {
    startConnectivityEdit(project, joist, 0);
    select(project, joist);
    drag(project, moveControl(MovePart::Direction, 2, 2), {10, 0, 0.5});
    finishConnectivityEdit(project);
    const ElementId piece = splitMember(project, joist, {10, 6, 0});
    EXPECT_TRUE(isNear(locationEnd(joist, 0), {10, 0, 0.5}));
    EXPECT_TRUE(isNear(locationEnd(joist, 1), {10, 6, 0}));
    EXPECT_TRUE(isNear(locationEnd(piece, 0), {10, 6, 0}));
    EXPECT_TRUE(isNear(locationEnd(piece, 1), {10, 12, 0}));
}

TEST_F(ConnectivityEdit, AWholeDocumentStartLeavesOutWhatIsNotJoinedFraming) {
    const ElementId wall = placeWall(project, addWallType(project, "Block", 0.5), {0, 30, 0}, {20, 30, 0}, 10);
    const ElementId alone = beam({0, 50, 0}, {10, 50, 0});
    startConnectivityEdit(project, joist, 0);
    EXPECT_FALSE(mode().isOutOfModeElement(project.get(wall)));
    finishConnectivityEdit(project);

    startConnectivityEdit(project);
    EXPECT_FALSE(mode().isSingleEndEditMode());
    EXPECT_TRUE(mode().isOutOfModeElement(project.get(wall)));
    EXPECT_TRUE(mode().isOutOfModeElement(project.get(alone)));
    EXPECT_FALSE(mode().isOutOfModeElement(project.get(joist)));
    finishConnectivityEdit(project);
}

// In the whole-document mode the user picks the end to work on: only an end that is joined to something.
TEST_F(ConnectivityEdit, TheActiveEndIsPickedAmongJoinedEnds) {
    const ElementId alone = beam({0, 50, 0}, {10, 50, 0});
    startConnectivityEdit(project);
    EXPECT_FALSE(mode().getActiveState());
    EXPECT_TRUE(visibleTags().empty());
    EXPECT_THROW(setConnectivityActiveEnd(project, alone, 0), InvalidOperationException);
    EXPECT_THROW(setConnectivityActiveEnd(project, girder, 0), InvalidOperationException);
    setConnectivityActiveEnd(project, joist, 0);
    EXPECT_EQ(mode().getActiveElementId(), joist);
    ASSERT_TRUE(mode().getActiveState());
    EXPECT_EQ(mode().getActiveState()->refId, girder);
    EXPECT_EQ(visibleTags(), (Arr<int>{1, 2, 4, 5, 6, 8, 13, 14, 16}));
    finishConnectivityEdit(project);
}

TEST_F(ConnectivityEdit, RefusesAStartOnAColumnOrABadEnd) {
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 40, 0}, 10);
    const ElementId wall = placeWall(project, addWallType(project, "Block", 0.5), {0, 30, 0}, {20, 30, 0}, 10);
    const std::size_t steps = doc().getUndoMgr().getUndoTexts().size();
    const std::pair<ElementId, int> starts[]{{joist, 2}, {joist, -1}, {column, 0}, {wall, 0}};
    for (const auto& [id, end] : starts) {
        EXPECT_THROW(startConnectivityEdit(project, id, end), InvalidOperationException);
        EXPECT_FALSE(isInConnectivityEdit(project));
    }
    expectDebugWarning("Invalid end index.");
    expectDebugWarning("Beam or brace expected.");
    expectDebugWarning("Could not get FamilyInstance.");
    // A failed start leaves no step to undo.
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().size(), steps);
}

// The start opens the mode's group before it looks at the end that it is given. Refused, it takes that group back
// itself, whoever asked, and the mode's own record is left at the end of the edit before, so that the next start goes
// through.
TEST_F(ConnectivityEdit, ARefusedStartTakesBackTheGroupThatItOpened) {
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {0, 40, 0}, 10);
    startConnectivityEdit(project, joist, 1);
    finishConnectivityEdit(project);
    const Arr<AString> undoTexts = doc().getUndoMgr().getUndoTexts();
    const std::pair<ElementId, int> refused[]{{girder, 2}, {girder, -1}, {column, 0}};
    for (const auto& [id, end] : refused) {
        EXPECT_EQ(StructConnectivityEditModeMgr::startEditing(doc(), id, end), Err::Failed);
        EXPECT_FALSE(isInConnectivityEdit(project));
        EXPECT_FALSE(mode().isPersistentTransactionGroupOpen()) << "a start on " << id.value() << " at end " << end;
        EXPECT_EQ(mode().getActiveElementId(), joist);
        EXPECT_EQ(mode().getActiveEnd(), 1);
        EXPECT_EQ(doc().getUndoMgr().getUndoTexts(), undoTexts);
    }
    expectDebugWarning("Invalid end index.");
    expectDebugWarning("Beam or brace expected.");
    EXPECT_EQ(StructConnectivityEditModeMgr::startEditing(doc(), joist, 0), Err::Ok);
    EXPECT_EQ(mode().getActiveEnd(), 0);
    cancelConnectivityEdit(project);
}

// Undo and redo inside the mode take its frame of reference back and forth; the cardinal lines, drawn in the plan,
// show the frame that the document then holds: the girder's while the joist's end refers to the girder, none otherwise.
TEST_F(ConnectivityEdit, UndoAndRedoInsideTheModeShowTheLinesOfTheFrameThatTheyRestore) {
    const Arr<int> allNine{1, 2, 4, 5, 6, 8, 13, 14, 16};
    const auto drawnVisible = [&] {
        std::size_t visible = 0;
        for (const ElementId id : doc().getTemporaryElementIds()) {
            const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(id);
            if (project.document().get<StructCardinalLine>(id) && graphics) {
                for (const auto& placed : parseForGNodes<GCurve>(*graphics)) {
                    visible += placed.node->getVisibleType() == VisibleType::Visible;
                }
            }
        }
        return visible;
    };
    const auto linesInDocument = [&] {
        return std::ranges::count_if(doc().getTemporaryElementIds(),
                                     [&](ElementId id) { return project.document().get<StructCardinalLine>(id); });
    };

    // A toggle to the joist's own axes hides the girder's lines.
    startConnectivityEdit(project, joist, 0);
    ASSERT_EQ(visibleTags(), allNine);
    toggleConnectivityReference(project);
    ASSERT_TRUE(visibleTags().empty());
    project.undo();
    EXPECT_EQ(mode().getActiveState()->refId, girder);
    EXPECT_EQ(visibleTags(), allNine);
    EXPECT_EQ(drawnVisible(), 9u);
    project.redo();
    EXPECT_EQ(mode().getActiveState()->type, LocationLineOffsetType::OwnAxes);
    EXPECT_TRUE(visibleTags().empty());
    EXPECT_EQ(drawnVisible(), 0u);
    finishConnectivityEdit(project);

    // Picking an end makes the lines; undo takes the pick back, and with it the lines out of sight, and redo brings
    // the same nine back.
    startConnectivityEdit(project);
    setConnectivityActiveEnd(project, joist, 0);
    const IdSet made = cardinalLines();
    ASSERT_EQ(visibleTags(), allNine);
    project.undo();
    EXPECT_FALSE(mode().getActiveState());
    EXPECT_TRUE(visibleTags().empty());
    EXPECT_EQ(drawnVisible(), 0u);
    project.redo();
    EXPECT_EQ(cardinalLines(), made);
    EXPECT_EQ(visibleTags(), allNine);
    EXPECT_EQ(linesInDocument(), 9);

    // The lines go with the girder; undo brings the girder back, and lines along it, 20 feet long as it is.
    project.remove(girder);
    ASSERT_TRUE(cardinalLines().empty());
    project.undo();
    EXPECT_EQ(visibleTags(), allNine);
    for (const ElementId id : cardinalLines()) {
        const GCurve& curve = *project.get<StructCardinalLine>(id).getCurve();
        EXPECT_NEAR(std::abs(curve.getEnd(1).x - curve.getEnd(0).x), 20, 1e-6);
    }
    EXPECT_EQ(drawnVisible(), 9u);
    EXPECT_EQ(linesInDocument(), 9);

    // Cancelling takes all back, and leaves no line behind.
    cancelConnectivityEdit(project);
    EXPECT_EQ(linesInDocument(), 0);
}

TEST_F(ConnectivityEdit, LinesThatDiedWithTheirMemberAreForgotten) {
    startConnectivityEdit(project, joist, 0);
    ASSERT_EQ(cardinalLines().size(), 9u);
    project.remove(girder);
    EXPECT_TRUE(cardinalLines().empty());
    toggleConnectivityReference(project);
    EXPECT_TRUE(cardinalLines().empty());
    finishConnectivityEdit(project);
}

}  // namespace
}  // namespace trabeon
