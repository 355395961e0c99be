/*
 * Checks how a truss is laid out from a profile, a sketch of top and bottom chord lines, instead
 * of from its family's own shape of 20 by 6. Points written as (x, z) become owned lines, then
 * borrowed pointers, then a profile on the truss; other tests change the sketch line by line
 * through an editor. The results are read back as members in the model, as sketch lines sorted by
 * chord, and as the length of the hidden family instance behind the layout. Refused profiles are
 * checked for their error and, where a truss already has a layout, for what it keeps.
 */
#include <algorithm>

#include "app/Building.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/Splitting.h"
#include "app/Trusses.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/moving/Moving.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchEditor.h"
#include "families/definition/StockFamilies.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "src/trusses/TrussTest.h"
#include "trusses/TrussElement.h"
#include "trusses/TrussFailures.h"
#include "trusses/TrussProfile.h"

namespace trabeon {
namespace {

/// A line through each pair of neighbouring points, (x, z) at y = 0.
OwnerArr<GCurve> polyline(const Arr<std::pair<double, double>>& points) {
    OwnerArr<GCurve> lines;
    // Starting at 1 pairs each point with the one before it: n points give n - 1 lines, and a
    // single point or none gives an empty chord.
    for (size_t i = 1; i < points.size(); ++i) {
        // Both lines at an inner point are built from the same numbers, so a chord made here has
        // no gaps. A test that needs a gap must add a separate line.
        lines.push_back(std::make_unique<GLine>(XYZ(points[i - 1].first, 0, points[i - 1].second),
                                                XYZ(points[i].first, 0, points[i].second)));
    }
    return lines;
}

// The result borrows from the given curves and keeps their order, so the owning array must outlive
// it. Callers therefore hold the owner in a named local instead of passing a temporary.
Arr<const GCurve*> pointers(const OwnerArr<GCurve>& curves) {
    Arr<const GCurve*> out;
    for (const Owner<GCurve>& curve : curves) {
        out.push_back(curve.get());
    }
    return out;
}

class TrussProfile : public TrussTest {
protected:
    // Reads the length from the hidden instance, not from the truss. The two can differ: under a
    // profile with its peak off the middle, the instance is longer than the truss.
    double hiddenLength() const {
        return project.get<FamilyInstance>(theTruss().getLayoutFamilyInstanceId())
            .getParameterValue(ParamId::trussLength)
            .asDouble();
    }

    void setProfile(const Arr<std::pair<double, double>>& top, const Arr<std::pair<double, double>>& bottom) {
        const OwnerArr<GCurve> topLines = polyline(top);
        const OwnerArr<GCurve> bottomLines = polyline(bottom);
        setTrussProfile(project, truss, pointers(topLines), pointers(bottomLines));
    }

    /// The profile and its sketch are gone, and the truss has the members that its family lays out: the chords, the
    /// post and the two diagonals.
    void expectTheFamilysLayout(ElementId sketch) const {
        // The caller has to fetch this id while the profile still exists, because the truss is
        // expected to have no profile sketch by now.
        EXPECT_FALSE(project.contains(sketch));
        EXPECT_FALSE(theTruss().hasProfileSketch());
        EXPECT_EQ(members().size(), 5);
        EXPECT_TRUE(hasMember({0, 0, 0}, {20, 0, 0}));
        EXPECT_TRUE(hasMember({0, 0, 6}, {20, 0, 6}));
        EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 6}));
        EXPECT_TRUE(hasMember({0, 0, 0}, {10, 0, 6}));
        EXPECT_TRUE(hasMember({10, 0, 6}, {20, 0, 0}));
    }

    /// The lines of the profile sketch of the chord.
    Arr<ElementId> chordLines(ElementId category) const {
        Arr<ElementId> found;
        const Sketch* sketch = theTruss().getProfileSketch();
        // Without a profile the sketch is null and the loop runs over an empty array, so the
        // result is empty rather than a crash.
        for (const CurveElem* line : sketch ? sketch->getCurveElems() : Arr<const CurveElem*>()) {
            // A sketch line carries its chord in its user data, not in its position, so a line
            // lying at the bottom still counts as top chord until its kind is changed.
            if (trussChordCategoryOf(line->getUserData()) == category) {
                found.push_back(line->getId());
            }
        }
        return found;
    }
};

TEST_F(TrussProfile, ATrussWithOnePeakLaysItsBayOutUnderThePeak) {
    setProfile({{0, 2}, {6, 8}, {20, 2}}, {{0, 0}, {20, 0}});
    EXPECT_TRUE(theTruss().hasProfileSketch());
    // Two top chord lines, one bottom line, the post and two diagonals make 6, one more than the
    // family's own 5, since the peak breaks the top chord in two.
    EXPECT_EQ(members().size(), 6);
    // The peak at x = 6 lies 14 from the far end and 6 from the near one. Twice the longer side
    // gives 28, although the truss itself is 20 long.
    EXPECT_DOUBLE_EQ(hiddenLength(), 28);
    EXPECT_TRUE(hasMember({6, 0, 0}, {6, 0, 8}));
    EXPECT_TRUE(hasMember({0, 0, 0}, {6, 0, 8}));
    EXPECT_TRUE(hasMember({6, 0, 8}, {20, 0, 0}));
    EXPECT_TRUE(hasMember({0, 0, 2}, {6, 0, 8}));
    EXPECT_TRUE(hasMember({6, 0, 8}, {20, 0, 2}));
    // The profile fixes the heights here, 2 at the ends and 8 at the peak, so the height parameter
    // is closed until the profile is removed.
    EXPECT_FALSE(project.get<Element>(truss).isParameterModifiable(ParamId::trussHeight));
    // The point lies well inside the span, so it is the profile that makes the split fail.
    EXPECT_THROW(splitMember(project, truss, {10, 0, 0}), ArgumentException);
}

TEST_F(TrussProfile, TheProfileGoesWithTheTrussAndGivesItsSpan) {
    // The top chord runs past the bottom one by 2 at both ends, from -2 to 22, so a span of 24 can
    // come only from the top chord; the bottom one would give 20.
    setProfile({{-2, 2}, {6, 8}, {22, 2}}, {{0, 0}, {20, 0}});
    // From the start of the top chord to its end, along the base line.
    EXPECT_NEAR(project.get<Element>(truss).getParameterValue(ParamId::trussSpan).asDouble(), 24, 1e-9);
    project.move(truss, {0, 5, 0});
    EXPECT_TRUE(hasMember({6, 5, 0}, {6, 5, 8}));
    EXPECT_TRUE(hasMember({0, 5, 0}, {20, 5, 0}));
}

TEST_F(TrussProfile, ATrussWithTwoPeaksHasABayUnderEach) {
    setProfile({{0, 2}, {5, 6}, {10, 2}, {15, 6}, {20, 2}}, {{0, 0}, {20, 0}});
    // Four top lines, one bottom line, and a post with two diagonals for each of the two bays make
    // 11.
    EXPECT_EQ(members().size(), 11);
    // The valley at x = 10 parts the bays. Each peak stands 5 from both ends of its bay, so the
    // hidden instance is 10 long, half the truss.
    EXPECT_DOUBLE_EQ(hiddenLength(), 10);
    EXPECT_TRUE(hasMember({5, 0, 0}, {5, 0, 6}));
    EXPECT_TRUE(hasMember({15, 0, 0}, {15, 0, 6}));
}

TEST_F(TrussProfile, AProfileWithoutABottomChordIsRefusedButKeepsItsLines) {
    const OwnerArr<GCurve> top = polyline({{0, 2}, {6, 8}, {20, 2}});
    const Arr<const GCurve*> topPointers = pointers(top);
    // The element is called directly because the refusal is wanted as an error code; the helper
    // behind setProfile throws instead. The edit itself ends normally, which is why the two top
    // lines are still there afterwards.
    project.edit("Set profile", [&] {
        TrussElement& edited = project.document().require<TrussElement>(truss);
        EXPECT_EQ(edited.apiSetProfile(&project.document(), &topPointers, nullptr), Err::Failed);
    });
    EXPECT_EQ(chordLines(CategoryId::trussTopChordCurves).size(), 2);
    EXPECT_TRUE(chordLines(CategoryId::trussBottomChordCurves).empty());

    // The chord that the sketch does not draw lies on the base line.
    OwnerArr<GCurve> topCurves;
    OwnerArr<GCurve> bottomCurves;
    ASSERT_EQ(theTruss().getProfile(&topCurves, &bottomCurves), Err::Ok);
    ASSERT_EQ(topCurves.size(), 2);
    ASSERT_EQ(bottomCurves.size(), 1);
    EXPECT_TRUE(vecAlmostEqual(bottomCurves[0]->getEnd(0), {0, 0, 0}));
    EXPECT_TRUE(vecAlmostEqual(bottomCurves[0]->getEnd(1), {20, 0, 0}));
}

TEST_F(TrussProfile, ATrussWithoutAProfileGivesNoChordsOfItsOwn) {
    OwnerArr<GCurve> top;
    OwnerArr<GCurve> bottom;
    // Having no profile is not an error: the call succeeds with both lists empty. The base line
    // stands in for a missing chord only when there is a sketch that lacks it.
    ASSERT_EQ(theTruss().getProfile(&top, &bottom), Err::Ok);
    EXPECT_TRUE(top.empty());
    EXPECT_TRUE(bottom.empty());
}

TEST_F(TrussProfile, ChordsThatMakeNoTrussAreRefused) {
    const ElementId sketchless = truss;
    EXPECT_THROW(setProfile({{0, -6}, {20, -6}}, {{0, 0}, {20, 0}}), ArgumentException);
    EXPECT_FALSE(project.get<TrussElement>(sketchless).hasProfileSketch());

    // Worked out from the chords: a gap, a closed chord, chords side by side, crossing and swapped ones.
    const struct {
        Arr<std::pair<double, double>> top;
        Arr<std::pair<double, double>> bottom;
        Err expected;
    } cases[] = {
        {{{0, 2}, {8, 6}}, {{0, 0}, {20, 0}}, Err::Ok},
        {{{0, 6}, {20, 6}}, {{0, 0}, {20, 0}}, Err::Ok},
        {{{0, 6}, {20, 6}, {20, 8}, {0, 8}, {0, 6}}, {{0, 0}, {20, 0}}, Err::ClosedLoop},
        {{{0, 6}, {8, 6}}, {{10, 0}, {20, 0}}, Err::ShiftedCurves},
        {{{0, 6}, {20, -2}}, {{0, 0}, {20, 0}}, Err::CrossingCurves},
        {{{0, -6}, {20, -6}}, {{0, 0}, {20, 0}}, Err::SwappedCurves},
    };
    // The first case passes because the chords share x from 0 to 8; unequal lengths are allowed.
    // The shifted pair spans 0 to 8 and 10 to 20 and shares nothing. The crossing top chord falls
    // from 6 to -2 and meets z = 0 at x = 15, inside the span.
    for (const auto& c : cases) {
        const OwnerArr<GCurve> top = polyline(c.top);
        const OwnerArr<GCurve> bottom = polyline(c.bottom);
        const Arr<const GCurve*> topPointers = pointers(top);
        const Arr<const GCurve*> bottomPointers = pointers(bottom);
        EXPECT_EQ(theTruss().apiProfileChordsCheck(&topPointers, &bottomPointers), c.expected) << c.top.size();
    }
    // The first line stops at x = 8 and the next starts at x = 10, so the top chord comes in two
    // pieces.
    const OwnerArr<GCurve> gap = polyline({{0, 6}, {8, 6}});
    Arr<const GCurve*> gapped = pointers(gap);
    const GLine rest({10, 0, 6}, {20, 0, 6});
    // The array now mixes pointers into the owned lines with one to a local, and both must live
    // until the check has run.
    gapped.push_back(&rest);
    const OwnerArr<GCurve> bottom = polyline({{0, 0}, {20, 0}});
    const Arr<const GCurve*> bottomPointers = pointers(bottom);
    EXPECT_EQ(theTruss().apiProfileChordsCheck(&gapped, &bottomPointers), Err::NotOneLoop);
    // A chord that is missing altogether, like one that leaves the plane y = 0 below, gives the
    // general failure and not one of the specific errors.
    EXPECT_EQ(theTruss().apiProfileChordsCheck(nullptr, &bottomPointers), Err::Failed);
    const GLine skew({0, 1, 6}, {20, 0, 6});
    const Arr<const GCurve*> skewed{&skew};
    EXPECT_EQ(theTruss().apiProfileChordsCheck(&skewed, &bottomPointers), Err::Failed);
}

TEST_F(TrussProfile, FinishingAProfileThatMakesNoTrussNamesWhatIsWrong) {
    setProfile({{0, 2}, {6, 8}, {20, 2}}, {{0, 0}, {20, 0}});
    // The edits below rely on the order of the lines: the first id is the line from x = 0 to 6,
    // the second the one from 6 to 20.
    const Arr<ElementId> top = chordLines(CategoryId::trussTopChordCurves);
    ASSERT_EQ(top.size(), 2);
    EXPECT_TRUE(failsWith(SketchFailures::TrussSwappedReferences, [&] {
        editTrussProfile(project, truss, [&](SketchEditor& editor) {
            // Both lines go below the bottom chord and still meet at (6, -1), so the chords are
            // swapped but have no gap that could be reported instead.
            editor.setCurve(top[0], GLine({0, 0, -2}, {6, 0, -1}));
            editor.setCurve(top[1], GLine({6, 0, -1}, {20, 0, -2}));
        });
    }));
    // This counts on the refused edit having left the first line ending at (6, 8). The second now
    // starts at (7, 8), which opens a gap of 1.
    EXPECT_TRUE(failsWith(SketchFailures::TrussSegmentedReference, [&] {
        editTrussProfile(project, truss, [&](SketchEditor& editor) {
            editor.setCurve(top[1], GLine({7, 0, 8}, {20, 0, 2}));
        });
    }));
    EXPECT_EQ(members().size(), 6);
}

// A line of the profile moved on its own, below the bottom chord, leaves chords that make no truss: the move is
// refused with the offer to remove the profile, and taking it lays the family out again.
TEST_F(TrussProfile, AProfileLineMovedSoThatTheChordsMakeNoTrussOffersToRemoveTheProfile) {
    setProfile({{0, 2}, {6, 8}, {20, 2}}, {{0, 0}, {20, 0}});
    // Fetched now, because accepting the offer deletes the sketch and the truss can no longer name
    // it.
    const ElementId sketch = theTruss().getElevationSketchId();
    const ElementId line = chordLines(CategoryId::trussTopChordCurves).front();
    // The line from (0, 2) to (6, 8) would land at (0, -8) to (6, -2), under the bottom chord at z
    // = 0.
    EXPECT_TRUE(failsWith(TrussFailures::RemoveTrussSketch, [&] { project.move(line, {0, 0, -10}); }));
    EXPECT_TRUE(theTruss().hasProfileSketch());
    EXPECT_EQ(members().size(), 6);

    // As when the profile is removed: a chord's end is judged in the same pass that deletes it.
    allowDebugWarning("invalid family instance");
    // The same move again, this time with the offered resolution taken: the line is not moved, but
    // goes with the whole profile.
    project.editResolving("Move", [&] { moveElements(doc(), {line}, {0, 0, -10}); });
    expectTheFamilysLayout(sketch);
}

TEST_F(TrussProfile, ALineDrawnIntoTheProfileIsATopChordLine) {
    // No profile has been set here: opening the editor supplies a default one, whose top chord is
    // a single line.
    editTrussProfile(project, truss, [&](SketchEditor& editor) {
        const Arr<ElementId> top = chordLines(CategoryId::trussTopChordCurves);
        ASSERT_EQ(top.size(), 1);
        editor.removeCurve(top[0]);
        editor.addCurve(GLine({0, 0, 2}, {10, 0, 7}));
        editor.addCurve(GLine({10, 0, 7}, {20, 0, 2}));
    });
    EXPECT_EQ(chordLines(CategoryId::trussTopChordCurves).size(), 2);
    EXPECT_EQ(chordLines(CategoryId::trussBottomChordCurves).size(), 1);
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 7}));
}

// A line drawn into the profile is made a bottom chord line; only a truss's lines have such kinds.
TEST_F(TrussProfile, ALineOfTheProfileIsMadeALineOfTheBottomChord) {
    editTrussProfile(project, truss, [&](SketchEditor& editor) {
        const Arr<ElementId> bottom = chordLines(CategoryId::trussBottomChordCurves);
        ASSERT_EQ(bottom.size(), 1);
        editor.removeCurve(bottom[0]);
        // A new line starts as top chord, so its kind can be set only once it exists and has an
        // id.
        const ElementId first = editor.addCurve(GLine({0, 0, 0}, {10, 0, 1})).getId();
        const ElementId second = editor.addCurve(GLine({10, 0, 1}, {20, 0, 0})).getId();
        editor.setTrussLineKind(first, CategoryId::trussBottomChordCurves);
        editor.setTrussLineKind(second, CategoryId::trussBottomChordCurves);
        // Structural framing is not a chord category. The refusal must leave the line as it was,
        // which the count of two bottom lines below confirms.
        EXPECT_THROW(editor.setTrussLineKind(second, CategoryId::structuralFraming), ArgumentException);
    });
    EXPECT_EQ(chordLines(CategoryId::trussBottomChordCurves).size(), 2);
    EXPECT_EQ(chordLines(CategoryId::trussTopChordCurves).size(), 1);
    // The top chord stays at z = 6 while the bottom one rises to 1 in the middle, so the post is 5
    // long. A bend in the bottom chord places it just as a peak in the top one does.
    EXPECT_TRUE(hasMember({10, 0, 1}, {10, 0, 6}));

    const ElementId floorType = addFloorType(project, "Slab", 1);
    const ElementId floor = placeFloor(project, floorType, XYZ(-5, -5, 9), XYZ(25, 5, 9));
    project.edit("Sketch", [&] {
        SketchEditor editor(project.document().require<Element>(floor));
        const CurveElem* line = editor.getSketch().getCurveElems().front();
        // The category is one that a truss line accepts, so it is the floor's sketch that causes
        // the refusal.
        EXPECT_THROW(editor.setTrussLineKind(line->getId(), CategoryId::trussBottomChordCurves), ArgumentException);
    });
}

TEST_F(TrussProfile, TheDefaultProfileIsTheTrussAsItStandsAndFollowsItsLine) {
    // Opening and finishing the editor without a change is enough to give the truss a lasting
    // profile, complete with datum planes and dimensions.
    editTrussProfile(project, truss, [](SketchEditor&) {});
    const Sketch* sketch = theTruss().getProfileSketch();
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->getDatumPlaneIds().size(), 2);
    EXPECT_EQ(sketch->getDimIds().size(), 4);
    EXPECT_EQ(members().size(), 5);
    EXPECT_TRUE(hasMember({10, 0, 0}, {10, 0, 6}));
}

TEST_F(TrussProfile, RemovingTheProfileLaysTheFamilyOutAgain) {
    // Taken before the profile is set, so that the check at the end shows the same instance
    // surviving both the setting and the removal, with its length back from 28 to 20.
    const ElementId hidden = theTruss().getLayoutFamilyInstanceId();
    setProfile({{0, 2}, {6, 8}, {20, 2}}, {{0, 0}, {20, 0}});
    const ElementId sketch = theTruss().getElevationSketchId();
    // The end of the second top chord was judged in the same pass that deletes it.
    allowDebugWarning("invalid family instance");
    removeTrussProfile(project, truss);
    expectTheFamilysLayout(sketch);
    EXPECT_DOUBLE_EQ(hiddenLength(), 20);
    EXPECT_TRUE(project.contains(hidden));
    EXPECT_TRUE(project.get<Element>(truss).isParameterModifiable(ParamId::trussHeight));
}

TEST_F(TrussProfile, TheHiddenInstanceIsDeletedWithTheProfileSketch) {
    const ElementId hidden = theTruss().getLayoutFamilyInstanceId();
    // The id must be listed exactly once: being filed twice under the same parent fails as well as
    // not being filed.
    const auto isChildOf = [&](ElementId parent) { return std::ranges::count(doc().getChildren(parent), hidden) == 1; };
    // Filed now, so that what follows must file it anew.
    EXPECT_TRUE(isChildOf(truss));
    // The profile keeps the truss's height and length, so the hidden instance's parameters stay as they are.
    setProfile({{0, 6}, {20, 6}}, {{0, 0}, {20, 0}});
    EXPECT_DOUBLE_EQ(hiddenLength(), 20);
    const ElementId sketch = theTruss().getElevationSketchId();
    EXPECT_TRUE(isChildOf(sketch));
    // Undo takes the profile away and must also withdraw the child entry under the sketch; redo
    // must bring it back under the same sketch id.
    project.undo();
    EXPECT_FALSE(isChildOf(sketch));
    project.redo();
    EXPECT_TRUE(isChildOf(sketch));
}

}  // namespace
}  // namespace trabeon
