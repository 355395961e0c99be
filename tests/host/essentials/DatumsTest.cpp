/*
 * Covers levels, grids, grid chains, sketch planes, design options and groups through the project
 * commands, together with the limits on what may refer to what. Most checks change a datum and
 * then read positions, heights or names back from the document by id. For grids the tests also
 * look at which atoms an edit reports: a regeneration callback gathers them in a set shared by the
 * whole file, and the fixture filters that set for one grid. Group editing is checked as a mode
 * that is entered, limits locking, selection and undo, and has to be finished.
 */
#include "app/Datums.h"
#include "app/Selecting.h"

#include "Pad.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenPreparation.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/gridnet/GridNetUtils.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/options/ElementGroup.h"
#include "essentials/options/GroupEditModeMgr.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// Lives outside the fixture because the callback below captures nothing and can reach only static
// data. Its content outlasts a test, so it has to be cleared before each use.
Set<Atom> reportedAtoms;
// Adds to the set instead of replacing it, so that atoms from several calls during one command are
// kept together.
const RegenPreparation kNoteReportedAtoms{
    "NoteReportedAtoms", [](ADocument&, const Arr<Atom>& atoms) { reportedAtoms.insert(atoms.begin(), atoms.end()); }};

class Datums : public ModelTest {
protected:
    /// Which of a grid's own atoms the command changes.
    Arr<AtomKind> changedBy(ElementId gridId, const std::function<void()>& command) {
        // Drops what earlier commands left behind, such as the creation of the grid itself.
        reportedAtoms.clear();
        command();
        Arr<AtomKind> kinds;
        for (const Atom& atom : reportedAtoms) {
            // Atoms of other elements and the general element and appearance atoms are left out.
            // The kinds come in the order of the set, which the expected lists have to follow.
            if (atom.getElementId() == gridId && atom.getKind() != AtomKind::element &&
                atom.getKind() != AtomKind::appearance) {
                kinds.push_back(atom.getKind());
            }
        }
        return kinds;
    }
};

TEST_F(Datums, ALevelCarriesItsSketchPlaneThroughMovesCopiesAndDeletion) {
    const ElementId level = addLevel(project, "Level 9", 10);
    const auto planeHeight = [&](ElementId id) {
        return project.get<SketchPlane>(project.get<Level>(id).getSketchPlaneId()).getOrigin().z;
    };

    // Only the 2 in z shows in the height of the plane, which goes from 10 to 12.
    project.move(level, {3, 4, 2});
    EXPECT_EQ(planeHeight(level), 12);
    const ElementId copy = project.copy(level, {0, 0, 10});
    // The number at the end of the name is counted on as a number, from 9 to 10.
    EXPECT_EQ(project.get(copy).getName(), "Level 10");
    EXPECT_EQ(planeHeight(copy), 22);
    EXPECT_EQ(planeHeight(level), 12);

    const ElementId plane = project.get<Level>(copy).getSketchPlaneId();
    // The plane goes with its level, though removing the plane by itself is refused in the last
    // test.
    EXPECT_EQ(project.remove(copy), (IdSet{copy, plane}));
    reopen();
    project.set(level, ParamId::levelElevation, 7.0);
    EXPECT_EQ(planeHeight(level), 7);
}

TEST_F(Datums, ALevelShowsItsElevationFromTheReferenceHeightOfItsType) {
    const ElementId level = addLevel(project, "Roof", 12);
    setReferenceHeight(project, BaseElevationType::Project, 2);
    setReferenceHeight(project, BaseElevationType::Shared, -100);
    // The level stays at 12; the value shown is 12 - 2 = 10. Once its type uses the shared base,
    // it is 12 - (-100) = 112.
    EXPECT_EQ(project.parameter(level, ParamId::levelElevation).asDouble(), 10);

    project.set(project.get(level).getTypeId(), ParamId::levelElevationBase, BaseElevationType::Shared);
    EXPECT_EQ(project.parameter(level, ParamId::levelElevation).asDouble(), 112);
    // Setting the parameter works backwards through the same base: 120 + (-100) gives an elevation
    // of 20.
    project.set(level, ParamId::levelElevation, 120.0);
    EXPECT_EQ(project.get<Level>(level).getElevation(), 20);
}

TEST_F(Datums, AFamilyDocumentHasNoPhasesAndNoReferenceHeightToSet) {
    // From here on the fixture's project is a family document.
    continueWith(app.newFamilyDocument());
    const ElementId level = addLevel(project, "Top", 12);
    EXPECT_TRUE(phases(project).empty());
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { setReferenceHeight(project, BaseElevationType::Project, 10); },
                                                   "only be done in a project"));
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { addPhase(project, "Later"); }));
    EXPECT_TRUE(refuses<InvalidOperationException>([&] { setPhases(project, level, ElementId{}); }));
}

TEST_F(Datums, TheBestLevelIsTheNearestAndOfTwoTheLower) {
    EXPECT_FALSE(findBestMatchingLevel(doc(), 0));
    // The upper level is added first, so the lower one cannot win the tie just by coming first.
    const ElementId upper = addLevel(project, "Upper", 10);
    const ElementId lower = addLevel(project, "Lower", 0);
    // The offset is the height minus the elevation of the level found. 5 is as far from 0 as from
    // 10 and goes to the lower level; 6 is nearer to 10 and gives -4.
    for (const auto& [height, level, offset] : {std::tuple{-3.0, lower, -3.0}, {5.0, lower, 5.0}, {6.0, upper, -4.0}}) {
        EXPECT_EQ(findBestMatchingLevel(doc(), height)->levelId, level);
        EXPECT_EQ(findBestMatchingLevel(doc(), height)->offset, offset);
    }
}

TEST_F(Datums, EachEditOfAGridTouchesItsOwnAtoms) {
    using Kinds = Arr<AtomKind>;
    const ElementId grid = addGrid(project, "A", {0, 0, 0}, {40, 0, 0}, {0, 30});
    // An edit of the ends or of the heights reports both kinds, even if just one of them changes.
    const Kinds extents{AtomKind::gridExtents, AtomKind::gridHeights};

    EXPECT_EQ(changedBy(grid, [&] { project.move(grid, {0, 5, 0}); }), Kinds{AtomKind::datumPlane});
    // The turn about (0, 5) puts the grid on x 0, running from y 5 to y 45.
    EXPECT_EQ(changedBy(grid, [&] { project.rotate({grid}, {0, 5, 0}, kHalfPi); }), Kinds{AtomKind::datumPlane});
    // The point is brought onto the line of the grid: y becomes -5, while the 7 in x and the 9 in
    // z are dropped.
    EXPECT_EQ(changedBy(grid, [&] { setGridEnd(project, grid, 0, {7, -5, 9}); }), extents);
    EXPECT_EQ(changedBy(grid, [&] { setGridHeights(project, grid, {-2, 20}); }), extents);
    EXPECT_EQ(changedBy(grid, [&] { rename(project, grid, "AZ"); }), Kinds{AtomKind::parameter});

    const Owner<Surface> surface = project.get<Grid>(grid).getSurface();
    // Corner 0 is the start at the lower height and corner 2 the end at the upper one, so together
    // they check the move, the turn, the new end and the new heights.
    EXPECT_TRUE(isNear(surface->evaluate(surface->getEnvelope().getCorner(0)), {0, -5, -2}));
    EXPECT_TRUE(isNear(surface->evaluate(surface->getEnvelope().getCorner(2)), {0, 45, 20}));
    // Names count on like letters of a column: after AZ comes BA.
    EXPECT_EQ(project.get(project.copy(grid, {10, 0, 0})).getName(), "BA");
}

TEST_F(Datums, TheAnglesOfAnArcGridTurnWithItAndStayWhenItsEndsChange) {
    const ElementId grid = addArcGrid(project, "R", {0, 0, 0}, 10, 0, kHalfPi, {0, 30});
    const auto pointAtEighthTurn = [&] {
        // The arc is cut at height 3, and the parameter is an angle in radians, not a fraction of
        // the arc's length.
        return ArcRef(GeomRef(grid)).getCurveSeg(doc(), Plane(kZAxis, {0, 0, 3}))->evaluate(kPi / 4);
    };
    const double side = 10 / std::sqrt(2.0);

    // The point lies straight below the centre, so the start goes to -90 degrees and the arc
    // becomes a half turn of length 10 * pi. The angle of 45 degrees must still give the same
    // point, so it does not count from the start.
    setGridEnd(project, grid, 0, {0, -99, 0});
    EXPECT_NEAR(project.get<Grid>(grid).getCurve().length(), 10 * kPi, 1e-9);
    EXPECT_TRUE(isNear(pointAtEighthTurn(), {side, side, 3}));
    // The quarter turn takes the point from 45 to 135 degrees, and the mirroring then flips its y.
    project.rotate({grid}, {0, 0, 0}, kHalfPi);
    EXPECT_TRUE(isNear(pointAtEighthTurn(), {-side, side, 3}));
    project.mirror({grid}, {0, 0, 0}, kYAxis);
    EXPECT_TRUE(isNear(pointAtEighthTurn(), {-side, -side, 3}));

    // After the turn the arc spans the half circle above the x axis, and the mirroring puts it
    // below, hence y from -10 to 0.
    const Outline box = project.get<Grid>(grid).get3dBBox();
    EXPECT_TRUE(isNear(box.min, {-10, -10, 0}));
    EXPECT_TRUE(isNear(box.max, {10, 0, 30}));
}

TEST_F(Datums, TwoGridsCrossAtOnePointWhicheverIsAskedFirst) {
    // The slanted grid rises 4 over 64, so at x 48, 56 from its start, it meets the upright one at
    // y 3.5.
    const Grid& slanted = project.get<Grid>(addGrid(project, "S", {-8, 0, 0}, {56, 4, 0}));
    const Grid& upright = project.get<Grid>(addGrid(project, "U", {48, -8, 0}, {48, 56, 0}));
    const Arr<GridIntersection> one = GridNetUtils::getGridIntersections(slanted, upright);
    ASSERT_EQ(one.size(), 1u);
    // Compared exactly and without a tolerance: the order of the arguments must make no difference
    // at all.
    EXPECT_EQ(one, GridNetUtils::getGridIntersections(upright, slanted));
}

TEST_F(Datums, AChainLivesAsLongAsOneOfItsGrids) {
    const ElementId a = addGrid(project, "A", {0, 0, 0}, {10, 0, 0});
    const ElementId b = addGrid(project, "B", {10, 0, 0}, {20, 5, 0});
    const ElementId chain = chainGrids(project, {a, b});
    // A copy of a chained grid does not join the chain.
    const ElementId copy = project.copy(a, {0, 9, 0});
    EXPECT_TRUE(GridChain::areGridsInSameGridChain(project.get<Grid>(a), project.get<Grid>(b)));
    EXPECT_FALSE(GridChain::areGridsInSameGridChain(project.get<Grid>(a), project.get<Grid>(copy)));

    // The chain stays while one grid is left and goes with the last.
    EXPECT_EQ(project.remove(a), IdSet{a});
    EXPECT_EQ(project.remove(b), (IdSet{b, chain}));
}

TEST_F(Datums, ASketchPlaneFollowsItsGridOrFace) {
    const ElementId level = addLevel(project, "Ground", 0);
    const ElementId grid = addGrid(project, "A", {0, 0, 0}, {10, 0, 0});
    const ElementId pad = Pad::add(project, level, rectangle(0, 0, 4, 4));
    const ElementId onGrid = addSketchPlane(project, GeomRef(grid));
    const ElementId underPad = addSketchPlane(project, GeomRef(pad, 1));

    // The pad itself is not moved but follows its level. Its underside starts at -1 and so ends at
    // 4, with its normal pointing down.
    project.move({grid, level}, {0, 3, 5});
    EXPECT_NEAR(project.get<SketchPlane>(onGrid).getOrigin().y, 3, 1e-9);
    EXPECT_NEAR(project.get<SketchPlane>(underPad).getOrigin().z, 4, 1e-9);
    EXPECT_TRUE(isNear(project.get<SketchPlane>(underPad).getZVector(), -kZAxis));
    EXPECT_TRUE(project.remove(pad).contains(underPad));
}

TEST_F(Datums, OptionsAndGroupsLimitWhatMayBeReferredTo) {
    // An invalid id stands for the main model, outside of any option.
    const ElementId main;
    const ElementId primary = addDesignOption(project, "Steel", true);
    const ElementId other = addDesignOption(project, "Concrete");
    // An option may refer to the main model and to itself. The main model may refer to the primary
    // option but to no other, and one option may not refer to another.
    for (const auto& [from, to, allowed] : {std::tuple{other, main, true},
                                            {other, other, true},
                                            {main, primary, true},
                                            {main, other, false},
                                            {other, primary, false}}) {
        EXPECT_EQ(canReferenceOneWayGivenDesignOptionRules(doc(), from, to), allowed) << from << " to " << to;
    }
    // New elements belong to the active option, so the grid added next goes with it. Removing the
    // active option makes the main model active again.
    setActiveDesignOption(project, other);
    const ElementId optional = addGrid(project, "C", {0, 9, 0}, {10, 9, 0});
    EXPECT_TRUE(project.remove(other).contains(optional));
    EXPECT_EQ(getActiveDesignOption(doc()), main);

    const ElementId a = addGrid(project, "A", {0, 0, 0}, {10, 0, 0});
    const ElementId b = addGrid(project, "B", {0, 5, 0}, {10, 5, 0});
    const ElementId grouped = group(project, {a});
    // The rule works one way: a member may not refer to something outside its group, but an
    // outsider may refer to a member.
    EXPECT_FALSE(canReferenceOneWayGivenGroupRules(project.get(a), project.get(b)));
    EXPECT_TRUE(canReferenceOneWayGivenGroupRules(project.get(b), project.get(a)));
    ungroup(project, grouped);
    EXPECT_FALSE(project.get(a).isGatherixMember());
}

TEST_F(Datums, WhileAGroupIsEditedOnlyItsMembersTakePartAndOtherGroupsKeepAsTheyAre) {
    const ElementId a = addGrid(project, "A", {0, 0, 0}, {10, 0, 0});
    const ElementId b = addGrid(project, "B", {0, 5, 0}, {10, 5, 0});
    const ElementId c = addGrid(project, "C", {0, 9, 0}, {10, 9, 0});
    const ElementId edited = group(project, {a});
    const ElementId other = group(project, {b});
    const auto locked = [&](ElementId id) { return project.get(id).isLockedForRegenByGroupMembership(); };
    EXPECT_FALSE(locked(a) || locked(b) || locked(c));

    editGroup(project, edited);
    EXPECT_FALSE(locked(a));
    // Only the member of the other group is locked; a grid in no group stays free, though it
    // cannot be selected during the edit.
    EXPECT_TRUE(locked(b));
    EXPECT_FALSE(locked(c));
    select(project, {a, b, c});
    EXPECT_EQ(selection(project), IdSet{a});
    // Edits do not nest: a second group is refused while one is open.
    EXPECT_THROW(editGroup(project, other), InvalidOperationException);

    finishGroupEdit(project);
    EXPECT_FALSE(locked(b));
    select(project, {a, b, c});
    EXPECT_EQ(selection(project), (IdSet{a, b, c}));
    EXPECT_THROW(finishGroupEdit(project), InvalidOperationException);
    // The id is that of a grid and not of a group, so the argument is at fault and not the state.
    EXPECT_THROW(editGroup(project, a), ArgumentException);
}

TEST_F(Datums, AGroupEditIsOneUndoStepAndUndoInsideItStopsAtItsStart) {
    const ElementId a = addGrid(project, "A", {0, 0, 0}, {10, 0, 0});
    const ElementId b = addGrid(project, "B", {0, 5, 0}, {10, 5, 0});
    const ElementId edited = group(project, {a});
    group(project, {b});
    const auto y = [&] { return project.get<Grid>(a).getCurve().getEnd(0).y; };
    const auto inEdit = [&] { return GroupEditModeMgr::getEditedGroupId(project.document()).isValid(); };

    editGroup(project, edited);
    // Earlier steps such as adding the grids exist, but they are out of reach while the group is
    // edited.
    EXPECT_FALSE(project.canUndo());
    project.move(a, {0, 2, 0});
    // Takes back the move alone. The mode stays on, and the step can be redone inside it.
    project.undo();
    EXPECT_TRUE(inEdit());
    EXPECT_FALSE(project.canUndo());
    project.redo();
    finishGroupEdit(project);
    EXPECT_DOUBLE_EQ(y(), 2);

    // Undo takes back the whole edit: the move and the mode with it, so that no other group stays locked.
    project.undo();
    EXPECT_FALSE(inEdit());
    EXPECT_DOUBLE_EQ(y(), 0);
    EXPECT_FALSE(project.get(b).isLockedForRegenByGroupMembership());
    EXPECT_THROW(finishGroupEdit(project), InvalidOperationException);
    // Redo brings back the result of the edit without entering the mode again.
    project.redo();
    EXPECT_FALSE(inEdit());
    EXPECT_DOUBLE_EQ(y(), 2);
    // The group can be edited again, which shows that undo and redo left no open edit behind.
    editGroup(project, edited);
    finishGroupEdit(project);
}

TEST_F(Datums, BadInputIsRefusedAndChangesNothing) {
    const ElementId level = addLevel(project, "Ground", 0);
    const ElementId grid = addGrid(project, "A", {0, 0, 0}, {10, 0, 0});
    // Takes the name B, which the renaming below then tries to give to the first grid.
    addGrid(project, "B", {0, 5, 0}, {10, 5, 0});
    const std::function<void()> commands[] = {
        [&] { addLevel(project, "Ground", 5); },
        [&] { addLevel(project, "", 5); },
        [&] { addLevel(project, "Roof", NAN); },
        [&] {
            addGrid(project, "A", {0, 9, 0}, {10, 9, 0});
        },
        [&] {
            // The ends differ only in z, so the grid would have no length in plan.
            addGrid(project, "C", {1, 1, 0}, {1, 1, 8});
        },
        [&] {
            addGrid(project, "C", {NAN, 1, 0}, {1, 1, 0});
        },
        [&] {
            // Lower and upper height are equal, which leaves the grid no extent.
            addGrid(project, "C", {0, 1, 0}, {9, 1, 0}, {5, 5});
        },
        [&] { addArcGrid(project, "C", {}, 0, 0, 1); },
        [&] { addArcGrid(project, "C", {}, 5, 1, 1 + 2 * kPi); },
        [&] {
            // End 1 would pass beyond the start at x 0 and turn the grid around.
            setGridEnd(project, grid, 1, {-4, 0, 0});
        },
        [&] {
            // A level has no grid ends to set.
            setGridEnd(project, level, 1, {4, 0, 0});
        },
        [&] { project.set(grid, ParamId::datumName, "B"); },
        [&] {
            // A mirror plane with a tilted normal would tip the upright grid out of the vertical.
            project.mirror({grid}, {}, {0, 1, 1});
        },
        [&] { project.remove(project.get<Level>(level).getSketchPlaneId()); },
        [&] { addSketchPlane(project, GeomRef(ElementId{987654})); },
        [&] { setPhases(project, grid, phases(project)[1], phases(project)[0]); },
    };
    for (const auto& command : commands) {
        EXPECT_TRUE(refuses<ArgumentException>(command)) << "command " << &command - commands;
    }
}

}  // namespace
}  // namespace trabeon
