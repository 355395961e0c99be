/*
 * Checks that joins between members follow from where their ends lie, and that solids, dependent
 * ends and warnings follow from the joins. The tests place beams, braces and columns, edit them
 * through the project, and compare the lists of joined ends and the volumes left after cutting.
 * Ends that meet are listed on each of them, while columns and beams that carry an end are read as
 * its structural references. Two cells defined here add regeneration steps of their own to a
 * member, to move it or to report its end as apart in the middle of regeneration.
 */
#include "MemberTest.h"
#include "database/regeneration/RegenObserver.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/datums/DatumPlane.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "essentials/joins/JoinErrors.h"
#include "families/FamilyFailures.h"
#include "families/positioning/JoinGeometry.h"

namespace trabeon {
namespace {

class Joins : public MemberTest {
protected:
    using Ends = Arr<EndInfo>;
    // Copies the driver's list into a plain array, so that it can be compared with an expected
    // one. A joined end lists itself among the others, and a free end gives an empty list.
    Ends joinAt(ElementId id, int end) const {
        const EndJoin& joined = driver(id).getElemsAtControlJoin(end);
        return {joined.begin(), joined.end()};
    }
};

TEST_F(Joins, FollowFromGeometryAfterEveryEdit) {
    const ElementId a = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const ElementId b = placeBeam(project, beamType, {10, 0, 0}, {10, 8, 0});
    const Ends corner{{a, 1}, {b, 0}};
    EXPECT_EQ(joinAt(a, 1), corner);
    EXPECT_EQ(joinAt(b, 0), corner);
    EXPECT_EQ(joinAt(a, 0), Ends{});
    // The first beam stops at the near face of the second, at x = 9.5.
    EXPECT_NEAR(volume(a), 9.5, kExact);
    EXPECT_NEAR(getJoinAngle(driver(a), 1, driver(b), 0).angle, kHalfPi, kExact);

    // The second beam now starts at (6, 0, 0), within the length of the first. It joins that
    // beam's side, and the first beam's own end becomes free.
    project.move(b, {-4, 0, 0});
    EXPECT_EQ(joinAt(a, 1), Ends{});
    EXPECT_EQ(joinAt(b, 0), (Ends{{a, kLeftSide}, {b, 0}}));
    EXPECT_EQ(driver(a).getSideJoins(), (Ends{{b, 0}}));
    EXPECT_TRUE(driver(b).isAttachedToBeam(0));
    // Resting on the first beam makes the second its child, next to its analytical model.
    EXPECT_EQ(doc().getChildren(a), (Arr<ElementId>{instance(a).getAnalyticalModelId(), b}));
    EXPECT_NEAR(volume(a), 10, kExact);
    // The carrying beam stays whole, and the one that lands on it loses the 0.5 up to its face.
    EXPECT_NEAR(volume(b), 7.5, kExact);

    // With the axes a foot apart the end no longer meets the beam, so the join goes and the full
    // length of 8 returns.
    project.move(a, {0, -1, 0});
    EXPECT_EQ(joinAt(b, 0), Ends{});
    EXPECT_EQ(driver(a).getNumSideJoins(), 0);
    EXPECT_NEAR(volume(b), 8, kExact);

    // Undo restores the join, so that the file is opened and the beam removed while the two are
    // still joined.
    project.undo();
    reopen();
    project.remove(a);
    EXPECT_FALSE(driver(b).isStructJoinedAtEnd(0));
    EXPECT_NEAR(volume(b), 8, kExact);
}

TEST_F(Joins, ANoJoinFlagTakesOnlyThatEndOut) {
    const ElementId a = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const ElementId b = placeBeam(project, beamType, {10, 0, 0}, {10, 8, 0});
    const ElementId c = placeBeam(project, beamType, {20, 0, 0}, {10, 0, 0});
    setJoinAllowed(project, b, 0, false);
    // The two beams in line still join past the end that was taken out. Nothing is cut: 10 + 8 +
    // 10 = 28.
    EXPECT_EQ(joinAt(a, 1), (Ends{{a, 1}, {c, 1}}));
    EXPECT_EQ(joinAt(b, 0), Ends{});
    EXPECT_NEAR(volume(a) + volume(b) + volume(c), 28, kExact);

    setJoinAllowed(project, b, 0, true);
    EXPECT_EQ(joinAt(c, 1), (Ends{{a, 1}, {b, 0}, {c, 1}}));
    project.edit("Detach", [&] {
        detachEntEnd(doc().require(a), 1);
        // Within the edit the end is really out of the list. When the edit closes, regeneration
        // finds it in the same place and joins it again, giving three.
        EXPECT_EQ(joinAt(c, 1), (Ends{{b, 0}, {c, 1}}));
    });
    EXPECT_EQ(joinAt(c, 1).size(), 3);
}

TEST_F(Joins, CopiesJoinEachOtherAndWhatTheyLandOn) {
    const ElementId a = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const ElementId b = placeBeam(project, beamType, {10, 0, 0}, {10, 8, 0});
    const Map<ElementId, ElementId> copies = project.copy({a, b}, {0, 0, 12});
    // The copies name each other and not the beams they were made from.
    EXPECT_EQ(joinAt(copies.at(a), 1), (Ends{{copies.at(a), 1}, {copies.at(b), 0}}));

    // The copy's far end lands on (10, 8, 0), the free end of the second beam, and joins it there.
    // The corner at the other end keeps its two members.
    const ElementId third = project.copy(a, {0, 8, 0});
    EXPECT_EQ(joinAt(third, 1), (Ends{{b, 1}, {third, 1}}));
    EXPECT_EQ(joinAt(b, 0), (Ends{{a, 1}, {b, 0}}));
}

TEST_F(Joins, ABeamStopsAtTheFacesOfItsColumns) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    const ElementId upper = placeColumn(project, columnType, {0, 0, 12}, 20);
    const ElementId lower = placeColumn(project, columnType, {0, 0, 0}, 12);
    // The lower column comes first though it was placed last. Columns appear as references of the
    // end and not in its list of joined ends.
    EXPECT_EQ(driver(beam).getReferencedElements(0), (Arr<ElementId>{lower, upper}));
    EXPECT_EQ(joinAt(beam, 0), Ends{});
    EXPECT_TRUE(driver(beam).blocksEndExtension(0));
    EXPECT_NEAR(volume(beam), 19.5, kExact);

    // The wider column decides: its face lies at x = 1, and the cutback of 0.25 moves the beam's
    // end to 1.25.
    project.changeType(lower, addRectangularType(project, MemberKind::Column, 2, 2));
    project.set(beam, ParamId::startJoinCutback, 0.25);
    EXPECT_TRUE(fills(beam, {1.25, -0.5, 11.5}, {20, 0.5, 12.5}));
    // The length runs from end to end of the axis and ignores the cut, just as the point on the
    // column's axis still counts as in the member.
    EXPECT_NEAR(number(beam, ParamId::instanceLength), 20, kExact);
    EXPECT_TRUE(isPointInMember(instance(beam), {0, 0, 12}));

    // The end holds on to the column that is left. Once that moves away too, the beam has its full
    // 20 again, and the cutback does not shorten the free end.
    project.remove(lower);
    EXPECT_EQ(driver(beam).getStructRef(0), upper);
    project.move(upper, {0, 3, 0});
    EXPECT_FALSE(driver(beam).isStructJoinedAtEnd(0));
    EXPECT_NEAR(volume(beam), 20, kExact);
}

TEST_F(Joins, ABraceRestsOnItsBeamAtARatio) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    const ElementId brace = placeBrace(project, beamType, {-4, 0, 0}, {5, 0, 12});
    EXPECT_EQ(driver(brace).getStructRef(1), beam);
    // The end lies 5 along a beam of 20.
    EXPECT_NEAR(number(brace, ParamId::endAttachmentRatio), 0.25, kExact);
    // Its upper corner, 0.3 above its axis, stops at the beam's underside.
    EXPECT_NEAR(volume(brace), 15 - (0.5 + 0.3) / 0.8, kExact);

    // Distance and ratio are both measured from the beam's far end now: 20 - 4 = 16 and 4 / 20 =
    // 0.2.
    project.set(brace, ParamId::endAttachmentMeasuringEnd, 1);
    project.set(brace, ParamId::endAttachmentDistance, 4.0);
    EXPECT_TRUE(isNear(endOf(brace, 1), {16, 0, 12}));
    EXPECT_NEAR(number(brace, ParamId::endAttachmentRatio), 0.2, kExact);
    // The beam rises with its level and takes the brace's end with it, at the same place along the
    // beam.
    project.move(roof, {0, 0, 2});
    EXPECT_TRUE(isNear(endOf(brace, 1), {16, 0, 14}));
    EXPECT_EQ(driver(brace).getStructRef(1), beam);
}

TEST_F(Joins, AnEndReferenceCutsBackFromTheChosenFace) {
    const ElementId girder = placeBeam(project, beamType, {0, 0, 0}, {20, 0, 0});
    const ElementId beam = placeBeam(project, beamType, {12, 0, 0}, {12, 8, 0});
    // The beam leaves the girder towards positive y, so the face that looks towards negative y is
    // the far one.
    const Pick farSide = pickFace(project, girder, -kYAxis);
    // The top face is no face to cut back from, and end 1 does not meet the girder, so both picks
    // are turned down.
    EXPECT_FALSE(FamInstCurveDriver::isEndReferencePickValid(instance(beam), pickFace(project, girder, kZAxis), 0));
    EXPECT_FALSE(FamInstCurveDriver::isEndReferencePickValid(instance(beam), farSide, 1));
    ASSERT_TRUE(FamInstCurveDriver::isEndReferencePickValid(instance(beam), farSide, 0));

    project.edit("Refer",
                 [&] { doc().require<FamilyInstance>(beam).getFamInstCurveDriverForWrite()->setEndRef(0, farSide); });
    // The reference must outlast a change of the girder's length and type. With a width of 3 the
    // far face lies at y = -1.5, so the beam measures 8 + 1.5 = 9.5.
    moveEnd(project, girder, 1, {25, 0, 0});
    project.changeType(girder, addRectangularType(project, MemberKind::Framing, 3, 1));
    EXPECT_NEAR(volume(beam), 9.5, kExact);
    // Once the girder has left the end there is nothing to refer to: the reference is dropped with
    // one warning, and the beam is 8 long again.
    project.move(girder, {0, -5, 0});
    EXPECT_EQ(reported(FamilyFailures::EndReferenceRemovedWarning).size(), 1);
    EXPECT_NEAR(volume(beam), 8, kExact);
}

/// Keeps a column on a reference plane's x, as an attachment to a grid does.
class FollowPlaneCell : public Cell {
public:
    static const PersistentClass<FollowPlaneCell, Cell> kClass;
    ElementId planeId;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override {
        steps.push_back(std::make_unique<Step>(*this));
    }

private:
    struct Step : RegenStep {
        explicit Step(const FollowPlaneCell& cell)
            : RegenStep(AtomKind::attachment, cell.getElementId(), 7), planeId(cell.planeId) {}
        // Serves two calls: given a list it only names the parents, and given null it does the
        // work. The plane is named as a parent, so moving it runs the step.
        Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
            if (parents) {
                parents->emplace_back(AtomKind::datumPlane, planeId);
                return Err::Ok;
            }
            FamilyInstance& column = doc.require<FamilyInstance>(getElementId());
            // Moves by the difference in x alone, so a column already on the plane does not move.
            return column.move(
                {doc.require<DatumPlane>(planeId).getPlane()->getOrigin().x - column.getInstanceOrigin().x, 0, 0});
        }
        ElementId planeId;
    };
};
const PersistentClass<FollowPlaneCell, Cell> FollowPlaneCell::kClass{"FollowPlaneCell",
                                                                     {field("planeId", &FollowPlaneCell::planeId)}};

TEST_F(Joins, AFrameFollowsColumnsThatTheModelMoves) {
    const ElementId plane = addReferencePlane(project, {20, -5, 0}, {20, 30, 0});
    for (const double y : {0, 20}) {
        const ElementId column = placeColumn(project, columnType, {20, y, 0}, 12);
        project.edit("Tie",
                     [&] { doc().require(column).addCell(std::make_unique<FollowPlaneCell>()).planeId = plane; });
    }
    const ElementId girder = placeBeam(project, beamType, {20, 0, 12}, {20, 20, 12});
    const ElementId joist = placeBeam(project, beamType, {0, 8, 12}, {20, 8, 12});
    const ElementId distant = placeBeam(project, beamType, {0, 50, 12}, {20, 50, 12});

    const StepTrace trace(doc());
    // The columns go to x = 25. The girder follows them and ends at their faces, 0.5 and 19.5, and
    // the joist stretches to the girder's near face at 24.5.
    project.move(plane, {5, 0, 0});
    EXPECT_TRUE(fills(girder, {24.5, 0.5, 11.5}, {25.5, 19.5, 12.5}));
    EXPECT_TRUE(fills(joist, {0, 7.5, 11.5}, {24.5, 8.5, 12.5}));
    EXPECT_EQ(driver(joist).getStructRef(1), girder);
    // Regeneration must stay with what depends on the plane; the beam at y = 50 touches none of
    // it.
    EXPECT_FALSE(trace.ranStepOf(distant));
}

/// While armed, its step finds the members at the member's far end apart, once, as a member's own steps can.
class FindEndApartCell : public Cell {
public:
    static const PersistentClass<FindEndApartCell, Cell> kClass;
    ElementId planeId;
    // Shared by all cells of this kind and not registered as a field, so the test can arm the step
    // without editing the document.
    static inline bool armed = false;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override {
        steps.push_back(std::make_unique<Step>(*this));
    }

private:
    struct Step : RegenStep {
        explicit Step(const FindEndApartCell& cell)
            : RegenStep(AtomKind::attachment, cell.getElementId(), 8), planeId(cell.planeId) {}
        Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
            if (parents) {
                // With both the member's curve and the plane as parents, the test can run the step
                // by moving either of them.
                parents->emplace_back(AtomKind::curve, getElementId());
                parents->emplace_back(AtomKind::datumPlane, planeId);
                return Err::Ok;
            }
            // Disarms before it goes on, so that a second run within the same regeneration finds
            // nothing apart.
            if (!std::exchange(armed, false)) {
                return Err::Ok;
            }
            const EndInfo end{getElementId(), 1};
            IdSet joined;
            for (const EndInfo& info : doc.require(end.id).getCurveDriver()->getElemsAtControlJoin(end.end)) {
                joined.insert(info.id);
            }
            // Both ways of unjoining are handed over together, since this step does not decide
            // which one applies.
            postUnjoinCallback(doc, end, joined, std::make_unique<SilentUnjoin>(end),
                               std::make_unique<UnjoinWalls>(Arr<EndInfo>{end}));
            return Err::Ok;
        }
        ElementId planeId;
    };
};
const PersistentClass<FindEndApartCell, Cell> FindEndApartCell::kClass{"FindEndApartCell",
                                                                       {field("planeId", &FindEndApartCell::planeId)}};

// Six ends at one point are more than the list of an end keeps in itself; it keeps all of them through undo and
// opening, and back to four.
TEST_F(Joins, SixEndsAtOnePointStayJoinedThroughUndoOpeningAndDeletion) {
    Arr<ElementId> beams;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * kPi / 3;
        // The beams start 60 degrees apart on a circle of radius 10, and each has its end 1 at the
        // centre.
        beams.push_back(placeBeam(project, beamType, {10 * std::cos(angle), 10 * std::sin(angle), 0}, {0, 0, 0}));
    }
    const auto meeting = [&](const Arr<ElementId>& ids) {
        Ends ends;
        for (const ElementId id : ids) {
            ends.push_back({id, 1});
        }
        // The expected list is sorted because the lists of joined ends are compared in order.
        std::ranges::sort(ends);
        return ends;
    };
    const auto expectJoinedAtCentre = [&](const Arr<ElementId>& ids) {
        for (const ElementId id : ids) {
            EXPECT_EQ(joinAt(id, 1), meeting(ids));
        }
    };
    expectJoinedAtCentre(beams);

    project.move(beams[0], {0, 0, 5});
    EXPECT_EQ(joinAt(beams[0], 1), Ends{});
    // Lifting one beam out must leave the other five joined to each other.
    expectJoinedAtCentre({beams.begin() + 1, beams.end()});
    project.undo();
    expectJoinedAtCentre(beams);

    reopen();
    expectJoinedAtCentre(beams);
    project.remove(IdSet{beams[4], beams[5]});
    expectJoinedAtCentre({beams.begin(), beams.begin() + 4});
}

// Whether the end is let go without asking is decided in the pass that finds it apart: so it is when the edit moved the
// member itself, and otherwise all that meet there are warned of.
TEST_F(Joins, AnEndFoundApartIsLetGoWithoutAskingOnlyWhenItsMemberWasMoved) {
    const ElementId plane = addReferencePlane(project, {0, 30, 0}, {10, 30, 0});
    const ElementId a = placeBeam(project, beamType, {0, 0, 0}, {10, 0, 0});
    const ElementId b = placeBeam(project, beamType, {10, 0, 0}, {10, 8, 0});
    project.edit("Watch", [&] { doc().require(a).addCell(std::make_unique<FindEndApartCell>()).planeId = plane; });
    ASSERT_EQ(joinAt(a, 1), (Ends{{a, 1}, {b, 0}}));

    FindEndApartCell::armed = true;
    // The plane's move runs the step though neither beam was moved, so one warning names both and
    // the join stays.
    project.move(plane, {0, 1, 0});
    EXPECT_FALSE(FindEndApartCell::armed);
    const Arr<FailureMessage> warned = reported(JoinElementsFailures::JoinedEndsApart);
    ASSERT_EQ(warned.size(), 1);
    EXPECT_EQ(warned[0].getFailingElements(), (IdSet{a, b}));
    EXPECT_EQ(joinAt(a, 1), (Ends{{a, 1}, {b, 0}}));

    FindEndApartCell::armed = true;
    // Here the edit moves the member itself, so the end is let go without a warning. Both beams
    // move alike, so the ends still meet.
    project.move(IdSet{a, b}, {0, -1, 0});
    EXPECT_FALSE(FindEndApartCell::armed);
    EXPECT_TRUE(reported(JoinElementsFailures::JoinedEndsApart).empty());
    // Unjoined, the end is joined again to what it still meets.
    EXPECT_EQ(joinAt(a, 1), (Ends{{a, 1}, {b, 0}}));
}

}  // namespace
}  // namespace trabeon
