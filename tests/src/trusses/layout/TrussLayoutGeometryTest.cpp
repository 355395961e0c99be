/*
 * Checks the geometry steps of a truss layout one by one: finding a chord's break points, trimming
 * and cutting the chords, placing family points on a bay, and testing, joining and refitting chord
 * curves. Most inputs are chains of lines in the plane y = 0, written as (x, z) pairs, so the
 * expected points can be worked out by hand. Several tests run a table of cases, with a trace that
 * names the case that fails.
 */
#include "trusses/layout/TrussLayoutGeometry.h"

#include <gtest/gtest.h>

#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "trusses/layout/TrussElemTypeInfos.h"

namespace trabeon {

namespace {

constexpr double kClose = 1e-9;

/// A chain of lines through the points (x, z) at y = 0.
Owner<CurveLoop> chord(const Arr<std::pair<double, double>>& corners) {
    // Starts at the second corner and joins each to the one before, so the corner order sets the
    // direction of the chain.
    auto loop = std::make_unique<CurveLoop>();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        loop->append(std::make_unique<GLine>(XYZ{corners[i - 1].first, 0, corners[i - 1].second},
                                             XYZ{corners[i].first, 0, corners[i].second}));
    }
    return loop;
}

void expectPoint(const XYZ& actual, const XYZ& expected) {
    EXPECT_NEAR(actual.x, expected.x, kClose);
    EXPECT_NEAR(actual.y, expected.y, kClose);
    EXPECT_NEAR(actual.z, expected.z, kClose);
}

// The kinds in point order, as plain numbers to compare with a table.
Arr<int> kindsOf(const OwnerArr<ChordBreakPoint>& points) {
    Arr<int> kinds;
    for (const auto& point : points) {
        kinds.push_back(point->kind);
    }
    return kinds;
}

}  // namespace

TEST(TrussLayoutGeometry, AChordBreaksAtItsPeaksAndTroughs) {
    struct Case {
        const char* shape;
        Arr<std::pair<double, double>> corners;
        Arr<int> kinds;
        XYZ firstInner;
    };
    // In these cases 1 and 2 mark the chord's ends, 3 a peak or the middle of a single slope, 4 a
    // trough and 5 the middle of a level stretch. A corner alone is no break: the two level lines
    // meet at x = 8 but break at 10, and the flat top breaks at 10 between its corners at 5 and
    // 15.
    const Case cases[] = {
        {"straight", {{0, 6}, {20, 6}}, {1, 5, 2}, {10, 0, 6}},
        {"single slope", {{0, 6}, {20, 11}}, {1, 3, 2}, {10, 0, 8.5}},
        {"two level lines", {{0, 6}, {8, 6}, {20, 6}}, {1, 5, 2}, {10, 0, 6}},
        {"gable", {{0, 2}, {6, 8}, {20, 2}}, {1, 3, 2}, {6, 0, 8}},
        {"M", {{0, 2}, {5, 6}, {10, 2}, {15, 6}, {20, 2}}, {1, 3, 4, 3, 2}, {5, 0, 6}},
        {"flat top", {{0, 2}, {5, 6}, {15, 6}, {20, 2}}, {1, 5, 2}, {10, 0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        OwnerArr<ChordBreakPoint> points;
        ASSERT_EQ(getChordBreakPoints(chord(c.corners), &points), Err::Ok);
        EXPECT_EQ(kindsOf(points), c.kinds);
        expectPoint(points[1]->point, c.firstInner);
    }
}

TEST(TrussLayoutGeometry, BothChordsAreCutIntoPiecesBelowTheOtherChordsPeaks) {
    // The straight bearing chord has no peak of its own. The other one breaks at x = 5, 10 and 15,
    // so both come out in four pieces, each 5 long in x.
    ChordLoops loops{chord({{0, 0}, {20, 0}}), chord({{0, 2}, {5, 6}, {10, 2}, {15, 6}, {20, 2}})};
    OwnerArr<CurveLoop> bearing;
    OwnerArr<CurveLoop> other;
    ASSERT_EQ(cutLoopsIntoPanels(loops, enTrfType::Vertical, &bearing, &other), Err::Ok);
    ASSERT_EQ(bearing.size(), 4);
    ASSERT_EQ(other.size(), 4);
    for (int piece = 0; piece < 4; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_NEAR(getLoopLength(bearing[piece], enTrfType::Vertical), 5, kClose);
        expectPoint(bearing[piece]->getEnd(0), {5.0 * piece, 0, 0});
        // Pieces 0 and 2 end on a peak at 6, pieces 1 and 3 at a height of 2.
        expectPoint(other[piece]->getEnd(1), {5.0 * (piece + 1), 0, piece % 2 == 0 ? 6.0 : 2.0});
    }
    // Twice the longest piece, so that a family centred on a peak reaches across the pieces on
    // both sides.
    EXPECT_NEAR(getDoubledMaxLoopLength(bearing, enTrfType::Vertical), 10, kClose);
}

TEST(TrussLayoutGeometry, TheLongerChordIsTrimmedToTheOther) {
    // The first chord sticks out by 2 at each end, and the second runs backwards. Both must come
    // out running from x = 0.
    ChordLoops loops{chord({{-2, 0}, {22, 0}}), chord({{20, 6}, {0, 6}})};
    ASSERT_EQ(trimLoopsToCommonExtent(loops, enTrfType::Vertical), Err::Ok);
    expectPoint(loops[0]->getEnd(0), {0, 0, 0});
    expectPoint(loops[0]->getEnd(1), {20, 0, 0});
    expectPoint(loops[1]->getEnd(0), {0, 0, 6});

    // One ends at x = 10 and the other starts at 12, so there is no common stretch to trim to.
    ChordLoops apart{chord({{0, 0}, {10, 0}}), chord({{12, 6}, {20, 6}})};
    EXPECT_EQ(trimLoopsToCommonExtent(apart, enTrfType::Vertical), Err::Failed);
}

TEST(TrussLayoutGeometry, ACutAtACurvesEndLeavesNoCurveOfNoLength) {
    const Owner<CurveLoop> loop = chord({{0, 0}, {5, 0}, {10, 0}});
    Owner<CurveLoop> before;
    Owner<CurveLoop> after;
    // The cut falls on the joint of the two lines, and each side gets one whole line. A leftover
    // of no length would make a count 2.
    ASSERT_EQ(cutLoopByPointOnTheCurve(loop, {5, 0, 0}, before, &after), Err::Ok);
    EXPECT_EQ(before->numCurves(), 1);
    EXPECT_EQ(after->numCurves(), 1);

    // Now the second line is split, into 5 to 7 and 7 to 10.
    ASSERT_EQ(cutLoopByPointOnTheCurve(loop, {7, 0, 0}, before, &after), Err::Ok);
    EXPECT_EQ(before->numCurves(), 2);
    expectPoint(after->getEnd(0), {7, 0, 0});

    // This point is 3 above the chord, not on it. That is no error: the whole chord goes into the
    // first part and the second stays empty, which is what tells this from the cut before.
    ASSERT_EQ(cutLoopByPointOnTheCurve(loop, {7, 0, 3}, before, &after), Err::Ok);
    EXPECT_EQ(before->numCurves(), 2);
    EXPECT_TRUE(after->isEmpty());
}

TEST(TrussLayoutGeometry, AFamilyPointIsPlacedOnItsBay) {
    // A bay of a sloped truss: the bearing chord from x 0 to 20 with its cut point at 10, the top 6 above it.
    const Owner<CurveLoop> before = chord({{0, 0}, {10, 5}});
    const Owner<CurveLoop> after = chord({{10, 5}, {20, 10}});
    const Owner<CurveLoop> top = chord({{0, 6}, {20, 16}});
    const XYZ offset{0, -2, 0};
    struct Case {
        double distance;
        double ratio;
        UseTopBottomChordEnum bearing;
        bool addOffset;
        XYZ expected;
    };
    // The distance runs along x from the cut point at 10, and the ratio goes from the bearing
    // chord at 0 to the other at 1. So (-10, 0.5) is at x = 0, halfway from 0 to 6. For a
    // top-bearing family the ratio runs the other way: at x = 15 the bearing line is at 7.5 and
    // the other at 13.5, and ratio 1 gives 7.5. The offset is added only when asked for.
    const Case cases[] = {
        {0, 0, UseTopBottomChordEnum::Bottom, false, {10, 0, 5}},
        {0, 1, UseTopBottomChordEnum::Bottom, true, {10, -2, 11}},
        {-10, 0.5, UseTopBottomChordEnum::Bottom, false, {0, 0, 3}},
        {-15, 0, UseTopBottomChordEnum::Bottom, false, {0, 0, 0}},   // beyond the bay: its start
        {25, 0, UseTopBottomChordEnum::Bottom, false, {20, 0, 10}},  // and its end
        {5, 1, UseTopBottomChordEnum::Top, false, {15, 0, 7.5}},     // on the bearing line of a top-bearing family
        {5, 0, UseTopBottomChordEnum::Top, false, {15, 0, 13.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << ", " << c.ratio);
        const double in[2] = {c.distance, c.ratio};
        XYZ out;
        ASSERT_EQ(transformFromFamilyToLayout(offset, before, after, top, enTrfType::Vertical, c.addOffset, c.bearing,
                                              in, &out),
                  Err::Ok);
        expectPoint(out, c.expected);
    }
    // A distance that was never set must fail and not be taken for a place far outside the bay,
    // which would be held at its end.
    const double unset[2] = {kTrussUnset, 0};
    XYZ out;
    EXPECT_EQ(transformFromFamilyToLayout(offset, before, after, top, enTrfType::Vertical, false,
                                          UseTopBottomChordEnum::Bottom, unset, &out),
              Err::Failed);
}

TEST(TrussLayoutGeometry, AnOrthogonalFamilyMeasuresAlongTheChord) {
    // Two lines of length 5, 10 along the chord but only 6 in x.
    const Owner<CurveLoop> loop = chord({{0, 0}, {3, 4}, {6, 8}});
    XYZ out;
    ASSERT_EQ(getLoopPointAtDistance(loop, enTrfType::Orthogonal, 7.5, &out), Err::Ok);
    // 7.5 along is halfway up the second line: (3, 4) plus half of (3, 4).
    expectPoint(out, {4.5, 0, 6});
    EXPECT_EQ(getLoopPointAtDistance(loop, enTrfType::Orthogonal, 11, &out), Err::NotFound);
    // Measured in x the chord ends at 6. A distance past it by 1e-4 still gives the end point, one
    // past it by 0.01 does not.
    ASSERT_EQ(getLoopPointAtDistance(loop, enTrfType::Vertical, 6 + 1e-4, &out), Err::Ok);
    expectPoint(out, {6, 0, 8});
    EXPECT_EQ(getLoopPointAtDistance(loop, enTrfType::Vertical, 6.01, &out), Err::NotFound);
}

TEST(TrussLayoutGeometry, ChordLoopsAreCheckedAgainstTheBaseLine) {
    const GLine base({0, 0, 0}, {20, 0, 0});
    struct Case {
        const char* what;
        Arr<std::pair<double, double>> top;
        Arr<std::pair<double, double>> bottom;
        Err code;
    };
    // The top may touch the bottom at the ends but not in between: the crossing one falls from 2
    // to -2 and meets it at x = 10. The shifted one ends at x = 8, before the bottom starts at 10,
    // and the last one turns back from 12 to 8.
    const Case cases[] = {
        {"sound", {{0, 2}, {6, 8}, {20, 2}}, {{0, 0}, {20, 0}}, Err::Ok},
        {"meeting at their ends", {{0, 0}, {10, 6}, {20, 0}}, {{0, 0}, {20, 0}}, Err::Ok},
        {"swapped", {{0, -4}, {20, -4}}, {{0, 0}, {20, 0}}, Err::SwappedCurves},
        {"crossing", {{0, 2}, {20, -2}}, {{0, 0}, {20, 0}}, Err::CrossingCurves},
        {"side by side", {{0, 2}, {8, 2}}, {{10, 0}, {20, 0}}, Err::ShiftedCurves},
        {"doubling back", {{0, 2}, {12, 2}, {8, 4}}, {{0, 0}, {20, 0}}, Err::OverlappingCurves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The top loop comes before the bottom one here.
        EXPECT_EQ(checkChordLoops(&base, chord(c.top), chord(c.bottom)), c.code);
    }
    EXPECT_EQ(checkChordLoops(nullptr, chord({{0, 2}, {20, 2}}), chord({{0, 0}, {20, 0}})), Err::Failed);
}

TEST(TrussLayoutGeometry, ProfileCurvesBecomeOneLoopThatRunsWithTheBaseLine) {
    const GLine base({0, 0, 0}, {20, 0, 0});
    OwnerArr<GCurve> curves;
    // Drawn from the far end back to the peak and listed first, so the curves need both sorting
    // and turning.
    curves.push_back(std::make_unique<GLine>(XYZ{20, 0, 2}, XYZ{6, 0, 8}));
    curves.push_back(std::make_unique<GLine>(XYZ{0, 0, 2}, XYZ{6, 0, 8}));
    Owner<CurveLoop> loop;
    ASSERT_EQ(makeChordLoop(&base, curves, &loop), Err::Ok);
    expectPoint(loop->getEnd(0), {0, 0, 2});
    expectPoint(loop->getEnd(1), {20, 0, 2});

    // Starts 10 beyond the end of the others, so the three make no single chain.
    curves.push_back(std::make_unique<GLine>(XYZ{30, 0, 2}, XYZ{40, 0, 2}));
    EXPECT_EQ(makeChordLoop(&base, curves, &loop), Err::Failed);
}

TEST(TrussLayoutGeometry, AChordKeepsItsShapeOnNewEndsOfTheSameDistance) {
    // An arched chord from (0, 0, 6) over (5, 0, 7) to (10, 0, 6), carried onto ends 10 further on and running back.
    const std::optional<GArc> arch = GArc::throughPoints({0, 0, 6}, {5, 0, 7}, {10, 0, 6});
    ASSERT_TRUE(arch);
    struct Case {
        const char* what;
        XYZ end0;
        XYZ end1;
        Err result;
        XYZ middle;
    };
    // The arch spans 10, and new ends must be 10 apart too; 12 is refused, not stretched. With the
    // ends swapped the arch must still rise to 7 and not hang down to 5.
    const Case cases[] = {
        {"moved along", {10, 0, 6}, {20, 0, 6}, Err::Ok, {15, 0, 7}},
        {"turned round", {10, 0, 6}, {0, 0, 6}, Err::Ok, {5, 0, 7}},
        {"too long", {0, 0, 6}, {12, 0, 6}, Err::Failed, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fit changes the curve it is given, so each case works on a fresh copy.
        Owner<GCurve> chord = arch->copy();
        EXPECT_EQ(fitChordCurveToEnds(kXAxis, c.end1 - c.end0, c.end0, c.end1, chord.get()), c.result);
        if (c.result == Err::Ok) {
            expectPoint(chord->getEnd(0), c.end0);
            expectPoint(chord->getEnd(1), c.end1);
            // The ends alone would not show a flattened or overturned arch; the middle point does.
            expectPoint(chord->evaluateNormalized(0.5), c.middle);
        }
    }
}

}  // namespace trabeon
