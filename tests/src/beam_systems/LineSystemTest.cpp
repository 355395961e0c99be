// The layout of parallel lines across boundary loops, and their trimming to the loops, on small loops in the XY
// plane. Positions are measured along x from the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>

#include "beam_systems/LineSystem.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/loops/CurveLoops.h"

namespace trabeon {
namespace {

/// Collects the debug warnings raised while it lives.
class WarningLog {
public:
    WarningLog() : m_former(setDebugWarningSink([this](const DebugWarning& w) { m_texts.push_back(w.message); })) {}
    ~WarningLog() { setDebugWarningSink(m_former); }
    const Arr<AString>& texts() const { return m_texts; }

private:
    Arr<AString> m_texts;
    DebugWarningSink m_former;
};

OwnerArr<CurveLoop> loopsOf(const Arr<Arr<XYZ>>& polygons) {
    OwnerArr<CurveLoop> loops;
    int tag = 0;
    for (const Arr<XYZ>& corners : polygons) {
        CurveLoop loop = CurveLoop::polygon(corners);
        for (GCurve& curve : loop) {
            curve.setTag(tag++);
        }
        loops.push_back(std::make_unique<CurveLoop>(std::move(loop)));
    }
    EXPECT_FALSE(failed(checkAndFlipCurveLoops(loops, kZAxis).error));
    return loops;
}

OwnerArr<CurveLoop> box(double x0, double y0, double x1, double y1) {
    return loopsOf({{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}});
}

struct Layout {
    Err error = Err::Ok;
    Arr<double> positions;
    LineSystemLayout info;
};

Layout lay(const OwnerArr<CurveLoop>& loops, LineSystemLayoutRule rule, double width = 0, LegacyLayout legacy = {},
           XYZ origin = kOrigin) {
    OwnerArr<GCurve> lines;
    Layout result;
    result.error = makeLineSystem(loops, origin, kYAxis, kXAxis, rule, width, lines, &result.info, nullptr, legacy);
    for (const Owner<GCurve>& line : lines) {
        result.positions.push_back(std::round((line->evaluate(0).x - origin.x) * 1e6) / 1e6);
    }
    return result;
}

LineSystemLayoutRule rule(LineSystem::RuleType type, LineSystem::JustifyType justify, double spacing, int lines = 0,
                          bool includeEnds = false) {
    LineSystemLayoutRule made(type, justify, spacing, lines);
    made.setIncludeEnds(includeEnds);
    return made;
}

using enum LineSystem::RuleType;
using enum LineSystem::JustifyType;

TEST(LineSystemLayout, EachRuleLaysItsLines) {
    const OwnerArr<CurveLoop> span10 = box(0, 0, 10, 6);
    const OwnerArr<CurveLoop> span9 = box(0, 0, 9, 6);
    const double third = 9.5 / 3;
    struct Case {
        const char* name;
        const OwnerArr<CurveLoop>& loops;
        LineSystemLayoutRule rule;
        double width;
        LegacyLayout legacy;
        Arr<double> positions;
    };
    const Case cases[] = {
        {"fixed, centred", span10, rule(FixedDistance, Center, 2), 0, {}, {1, 3, 5, 7, 9}},
        {"fixed, from the begin: none on the far edge", span10, rule(FixedDistance, Begin, 2.5), 0, {}, {2.5, 5, 7.5}},
        {"fixed, from the end", span10, rule(FixedDistance, End, 3), 0, {}, {1, 4, 7}},
        {"a number", span10, rule(FixedNumber, Center, 0, 4), 0, {}, {2, 4, 6, 8}},
        {"a number with the ends",
         span10,
         rule(FixedNumber, Center, 0, 4, true),
         0.5,
         {},
         {0.25, 0.25 + third, 0.25 + 2 * third, 9.75}},
        {"a maximum that divides the span", span9, rule(MaximumSpacing, Center, 3), 0, {}, {3, 6}},
        {"a maximum under the legacy ceiling",
         span9,
         rule(MaximumSpacing, Center, 3),
         0,
         {false, true, false},
         {2.25, 4.5, 6.75}},
        {"a clear gap from the begin",
         span10,
         rule(ClearSpacing, Begin, 1),
         0.5,
         {},
         {1.25, 2.75, 4.25, 5.75, 7.25, 8.75}},
        {"a clear gap from the end", span10, rule(ClearSpacing, End, 1), 0.5, {}, {1.25, 2.75, 4.25, 5.75, 7.25, 8.75}},
        {"a number of none", span10, rule(FixedNumber, Center, 0, 0), 0, {}, {}},
        {"a spacing of none", span10, rule(FixedDistance, Center, 0), 0, {}, {}},
    };
    for (const Case& c : cases) {
        const Layout laid = lay(c.loops, c.rule, c.width, c.legacy);
        EXPECT_EQ(laid.error, Err::Ok) << c.name;
        ASSERT_EQ(laid.positions.size(), c.positions.size()) << c.name;
        for (std::size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_NEAR(laid.positions[i], c.positions[i], 1e-6) << c.name;
        }
    }
}

TEST(LineSystemLayout, ClearSpacingTellsItsReferenceLineAndShift) {
    const Layout begin = lay(box(0, 0, 10, 6), rule(ClearSpacing, Begin, 1), 0.5);
    EXPECT_EQ(begin.info.refIndex, 0);
    EXPECT_EQ(begin.info.shift, 0.0);
    EXPECT_DOUBLE_EQ(begin.info.span, 10);
    const Layout centre = lay(box(0, 0, 10, 6), rule(ClearSpacing, Center, 1), 0.5, {}, {5, 0, 0});
    EXPECT_EQ(centre.positions, (Arr<double>{-4.5, -3, -1.5, 0, 1.5, 3, 4.5}));
    EXPECT_EQ(centre.info.refIndex, 3);
    EXPECT_EQ(centre.info.shift, 0.5);
}

TEST(LineSystemLayout, TheDirectionLineIsTheReferenceOrTheFirstMultipleBeyondTheNearEdge) {
    // The direction line crosses the extent: lines stand on it and at multiples of the spacing, none on the edge.
    EXPECT_EQ(lay(box(0, 0, 10, 6), rule(FixedDistance, DirectionCurve, 3), 0, {}, {4, 0, 0}).positions,
              (Arr<double>{-3, 0, 3}));
    // The extent lies wholly beyond it: the first line is the first multiple inside, moved in off an edge it hits.
    EXPECT_EQ(lay(box(2, 0, 10, 6), rule(FixedDistance, DirectionCurve, 3)).positions, (Arr<double>{3, 6, 9}));
    EXPECT_EQ(lay(box(3, 0, 10, 6), rule(FixedDistance, DirectionCurve, 3)).positions, (Arr<double>{6, 9}));
    EXPECT_EQ(lay(box(-10, 0, -3, 6), rule(FixedDistance, DirectionCurve, 3)).positions, (Arr<double>{-9, -6}));
}

TEST(LineSystemLayout, WhatCannotBeLaidIsAnError) {
    WarningLog log;
    EXPECT_EQ(lay({}, rule(FixedDistance, Center, 2)).error, Err::Failed);
    EXPECT_EQ(lay(box(0, 0, 10, 6), rule(FixedNumber, Center, 0, 1, true)).error, Err::Failed);
    EXPECT_EQ(lay(box(0, 0, 10, 6), rule(MaximumSpacing, Center, 0)).error, Err::Failed);
    EXPECT_EQ(lay(box(0, 0, 10, 6), rule(ClearSpacing, Center, 0)).error, Err::Failed);
    EXPECT_EQ(lay(box(0, 0, 10, 6), rule(static_cast<LineSystem::RuleType>(5), Center, 2)).error, Err::Failed);
    EXPECT_EQ(lay(box(0, 0, 10, 6), rule(FixedDistance, static_cast<LineSystem::JustifyType>(0), 2)).error,
              Err::Failed);
    EXPECT_EQ(log.texts(), (Arr<AString>{"Illegal param", "Illegal param"}));
}

// With the ends included, a fixed distance and a clear gap put a beam flush with each edge and lay their own lines
// between, measured from the justified edge line, the middle or the direction line; a line whose beam would reach into
// an edge beam is left out.
TEST(LineSystemLayout, FixedAndClearRulesPutBeamsOnBothEdges) {
    WarningLog log;
    const OwnerArr<CurveLoop> span10 = box(0, 0, 10, 6);
    const OwnerArr<CurveLoop> span9 = box(0, 0, 9, 6);
    const OwnerArr<CurveLoop> span8half = box(0, 0, 8.5, 6);
    const OwnerArr<CurveLoop> beyond = box(3, 0, 10, 6);
    struct Case {
        const char* name;
        const OwnerArr<CurveLoop>& loops;
        LineSystemLayoutRule rule;
        double width;
        Arr<double> positions;
        int refIndex;
        std::optional<double> shift = std::nullopt;
        LegacyLayout legacy = {};
        XYZ origin = kOrigin;
    };
    const auto fixed = [](LineSystem::JustifyType justify, double spacing) {
        return rule(FixedDistance, justify, spacing, 0, true);
    };
    const auto clear = [](LineSystem::JustifyType justify, double gap) {
        return rule(ClearSpacing, justify, gap, 0, true);
    };
    const Case cases[] = {
        // A fixed distance with no width: the lines on the edges, and those that would fall on them only once.
        {"fixed 2 from the begin", span10, fixed(Begin, 2), 0, {0, 2, 4, 6, 8, 10}, 0},
        {"fixed 2 from the end", span10, fixed(End, 2), 0, {0, 2, 4, 6, 8, 10}, 5},
        {"fixed 2 about the middle", span10, fixed(Center, 2), 0, {0, 1, 3, 5, 7, 9, 10}, 3},
        {"fixed 3 from the begin: the short bay at the end", span10, fixed(Begin, 3), 0, {0, 3, 6, 9, 10}, 0},
        {"fixed 3 from the end: the short bay at the begin", span10, fixed(End, 3), 0, {0, 1, 4, 7, 10}, 4},
        {"fixed 3 about the middle", span10, fixed(Center, 3), 0, {0, 2, 5, 8, 10}, 2},
        {"fixed 3 from the end, as older systems", span10, fixed(End, 3), 0, {0, 2, 5, 8, 10}, 4, {}, {true}},
        {"fixed 3, width 0.8, from the end, as older systems",
         span10,
         fixed(End, 3),
         0.8,
         {0.4, 2.4, 5.4, 8.4, 9.6},
         4,
         {},
         {true}},
        {"fixed 3, width 0.8, from the end", span10, fixed(End, 3), 0.8, {0.4, 3.6, 6.6, 9.6}, 3},
        {"fixed 2 from the begin, lines reversed",
         span10,
         fixed(Begin, 2),
         0,
         {0, 2, 4, 6, 8, 10},
         0,
         {},
         {false, false, true}},
        // With a width the edge beams are flush with the edges and the lines are measured from them.
        {"fixed 3, width 1, dividing the room", span10, fixed(Begin, 3), 1, {0.5, 3.5, 6.5, 9.5}, 0},
        {"fixed 2.5, width 1, from the begin", span10, fixed(Begin, 2.5), 1, {0.5, 3, 5.5, 8, 9.5}, 0},
        {"fixed 2.5, width 1, from the end", span10, fixed(End, 2.5), 1, {0.5, 2, 4.5, 7, 9.5}, 4},
        {"fixed 2.5, width 1, about the middle", span10, fixed(Center, 2.5), 1, {0.5, 2.5, 5, 7.5, 9.5}, 2},
        {"fixed 2.5, width 1: a beam half a width from the edge beam is left out",
         span9,
         fixed(Begin, 2.5),
         1,
         {0.5, 3, 5.5, 8.5},
         0},
        // The direction line is the reference, or the first multiple inside, moved off the edge it falls on.
        {"fixed 3 from the direction line",
         span10,
         fixed(DirectionCurve, 3),
         0,
         {-4, -3, 0, 3, 6},
         2,
         {},
         {},
         {4, 0, 0}},
        {"fixed 3 beyond the direction line", beyond, fixed(DirectionCurve, 3), 0, {3, 6, 9, 10}, 0},
        // A direction line along an edge lays from that edge's beam, as the justification from that edge does.
        {"fixed 3, width 0.5, from a direction line on the minimum edge",
         box(3, 0, 10.2, 6),
         fixed(DirectionCurve, 3),
         0.5,
         {3.25, 6.25, 9.25, 9.95},
         0},
        {"fixed 3, width 0.5, beyond a direction line not on the edge",
         box(3.5, 0, 10.2, 6),
         fixed(DirectionCurve, 3),
         0.5,
         {3.75, 6, 9, 9.95},
         1},
        {"fixed 2, width 1, on too narrow a bay", box(0, 0, 1.5, 6), fixed(Begin, 2), 1, {0.75}, 0},
        // A clear gap of 1.5 between beams 0.5 wide: the pitch is 2.
        {"clear from the begin", span10, clear(Begin, 1.5), 0.5, {0.25, 2.25, 4.25, 6.25, 8.25, 9.75}, 0, 0.0},
        {"clear from the end", span10, clear(End, 1.5), 0.5, {0.25, 1.75, 3.75, 5.75, 7.75, 9.75}, 5, 1.0},
        {"clear about the middle", span10, clear(Center, 1.5), 0.5, {0.25, 1, 3, 5, 7, 9, 9.75}, 3, 0.5},
        {"clear, dividing the room, from the begin",
         span8half,
         clear(Begin, 1.5),
         0.5,
         {0.25, 2.25, 4.25, 6.25, 8.25},
         0,
         0.0},
        {"clear, dividing the room, about the middle",
         span8half,
         clear(Center, 1.5),
         0.5,
         {0.25, 2.25, 4.25, 6.25, 8.25},
         2,
         0.5},
        {"clear from the direction line",
         span10,
         clear(DirectionCurve, 1.5),
         0.5,
         {-3.75, -2, 0, 2, 4, 5.75},
         2,
         0.4,
         {},
         {4, 0, 0}},
        {"clear from a direction line on the minimum edge",
         box(3, 0, 10.2, 6),
         clear(DirectionCurve, 1),
         0.5,
         {3.25, 4.75, 6.25, 7.75, 9.25, 9.95},
         0,
         0.0},
        {"clear from a direction line on the maximum edge",
         box(-10.2, 0, -3, 6),
         clear(DirectionCurve, 1),
         0.5,
         {-9.95, -9.25, -7.75, -6.25, -4.75, -3.25},
         5,
         1.0},
        {"clear with no width from the begin", span9, clear(Begin, 2), 0, {0, 2, 4, 6, 8, 9}, 0, 0.0},
        {"clear with no width from the end", span9, clear(End, 2), 0, {0, 1, 3, 5, 7, 9}, 5, 1.0},
        {"clear with no width about the middle", span9, clear(Center, 2), 0, {0, 0.5, 2.5, 4.5, 6.5, 8.5, 9}, 3, 0.5},
        {"clear on too narrow a bay", box(0, 0, 0.8, 6), clear(Begin, 1), 0.5, {0.4}, 0, 0.0},
        {"clear: two edge beams face to face", box(0, 0, 1, 6), clear(Begin, 1), 0.5, {0.25, 0.75}, 0, 0.0},
    };
    for (const Case& c : cases) {
        OwnerArr<GCurve> lines;
        LineSystemLayout info;
        ASSERT_EQ(makeLineSystem(c.loops, c.origin, kYAxis, kXAxis, c.rule, c.width, lines, &info, nullptr, c.legacy),
                  Err::Ok)
            << c.name;
        ASSERT_EQ(lines.size(), c.positions.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_NEAR(lines[i]->evaluate(0).x - c.origin.x, c.positions[i], 1e-9) << c.name << " line " << i;
            EXPECT_EQ(lines[i]->getTag(), static_cast<int>(i)) << c.name;
            EXPECT_EQ(lines[i]->evaluate(1).y < lines[i]->evaluate(0).y, c.legacy.reversedLines) << c.name;
        }
        EXPECT_EQ(info.refIndex, c.refIndex) << c.name;
        EXPECT_EQ(info.shift.has_value(), c.shift.has_value()) << c.name;
        if (c.shift && info.shift) {
            EXPECT_NEAR(*info.shift, *c.shift, 1e-12) << c.name;
        }
        EXPECT_DOUBLE_EQ(info.spacing,
                         c.rule.m_ruleType == ClearSpacing ? c.rule.m_spacing + c.width : c.rule.m_spacing)
            << c.name;
        EXPECT_TRUE(info.minEdgeTight && info.maxEdgeTight) << c.name;
        EXPECT_EQ(info.lineCount, static_cast<double>(c.positions.size())) << c.name;
    }
    EXPECT_TRUE(log.texts().empty());
}

// Over many extents, spacings and widths, the lines with the ends included hold what the mode promises: a beam flush
// with each edge, the lines between on one grid of the spacing through the justified edge line or the middle, none
// overlapping another or left out while it would have kept clear of both edge beams.
TEST(LineSystemLayout, LinesOnTheEdgesHoldForAnyExtent) {
    std::mt19937 random(23);
    const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    for (int run = 0; run < 2000; ++run) {
        const double min = between(-20, 20);
        const double max = min + between(0.1, 30);
        const double width = run % 3 == 0 ? 0 : between(0.05, 2);
        const bool clearGap = run % 2 == 1;
        const double spacing = clearGap ? between(0, 4) : between(0.2, 5);
        const double pitch = clearGap ? spacing + width : spacing;
        const auto justify = static_cast<LineSystem::JustifyType>(1 + run / 2 % 3);
        const Layout laid =
            lay(box(min, 0, max, 6), rule(clearGap ? ClearSpacing : FixedDistance, justify, spacing, 0, true), width);
        const AString name =
            formatString("run %d: %s, extent %.9g to %.9g, spacing %.9g, width %.9g, justified %d", run,
                         clearGap ? "clear" : "fixed", min, max, spacing, width, static_cast<int>(justify));
        ASSERT_EQ(laid.error, Err::Ok) << name;
        const Arr<double>& at = laid.positions;
        const double low = min + width / 2;
        const double high = max - width / 2;
        if (high - low + 1e-6 < std::max(width, 1e-6)) {
            ASSERT_EQ(at.size(), 1u) << name;
            EXPECT_NEAR(at[0], (min + max) / 2, 1e-6) << name;
            continue;
        }
        ASSERT_GE(at.size(), 2u) << name;
        EXPECT_NEAR(at.front(), low, 1e-6) << name;
        EXPECT_NEAR(at.back(), high, 1e-6) << name;
        // An edge beam keeps clear of its neighbour; the lines between keep the pitch, which a fixed distance
        // below the width makes overlap as it would without the ends.
        for (std::size_t i = 1; i < at.size(); ++i) {
            if (i == 1 || i + 1 == at.size()) {
                EXPECT_GE(at[i] - at[i - 1], width - 1e-5) << name << " line " << i;
                EXPECT_GT(at[i] - at[i - 1], 0) << name << " line " << i;
            } else {
                EXPECT_NEAR(at[i] - at[i - 1], pitch, 1e-5) << name << " line " << i;
            }
        }
        const double reference = justify == Begin ? low : justify == End ? high : (min + max) / 2;
        const auto keepsClear = [&](double x) {
            return x - low > 1e-5 && x - low >= width + 1e-5 && high - x > 1e-5 && high - x >= width + 1e-5;
        };
        if (at.size() == 2) {
            // No line of the grid keeps clear of both edge beams.
            const double first = reference + std::ceil((low - reference) / pitch) * pitch;
            for (double x = first; x <= high; x += pitch) {
                EXPECT_FALSE(keepsClear(x)) << name << " at " << x;
            }
            continue;
        }
        const double steps = (at[1] - reference) / pitch;
        EXPECT_NEAR(steps, std::round(steps), 1e-4) << name;
        EXPECT_FALSE(keepsClear(at[1] - pitch)) << name;
        EXPECT_FALSE(keepsClear(at[at.size() - 2] + pitch)) << name;
    }
}

TEST(LineSystemLayout, WithTheEndsIncludedWhatLaysNothingOrFailsStillDoes) {
    const OwnerArr<CurveLoop> loops = box(0, 0, 10, 6);
    EXPECT_TRUE(lay(loops, rule(FixedDistance, Begin, 0, 0, true)).positions.empty());
    EXPECT_EQ(lay(loops, rule(ClearSpacing, Begin, 0, 0, true)).error, Err::Failed);
    // A spacing that is no number, or one too fine for positions that large to tell apart, fails and returns.
    EXPECT_EQ(lay(loops, rule(FixedDistance, Begin, std::nan(""), 0, true)).error, Err::Failed);
    EXPECT_EQ(lay(box(0, 0, 1e17, 6), rule(FixedDistance, End, 1, 0, true), 0, {true}).error, Err::Failed);
    WarningLog log;
    EXPECT_EQ(lay(loops, rule(FixedDistance, static_cast<LineSystem::JustifyType>(5), 2, 0, true)).error, Err::Failed);
    EXPECT_EQ(lay(loops, rule(ClearSpacing, static_cast<LineSystem::JustifyType>(0), 1, 0, true), 0.5).error,
              Err::Failed);
    EXPECT_EQ(log.texts(), (Arr<AString>{"Illegal param", "Illegal param"}));
}

TEST(LineSystemLayout, LinesAreCountedBeforeAnyIsMade) {
    const OwnerArr<CurveLoop> loops = box(0, 0, 10, 6);
    OwnerArr<GCurve> lines;
    LineSystemLayout counted;
    counted.countOnly = true;
    ASSERT_EQ(makeLineSystem(loops, kOrigin, kYAxis, kXAxis, rule(FixedDistance, Center, 2e-9), 0, lines, &counted),
              Err::Ok);
    EXPECT_TRUE(lines.empty());
    EXPECT_GT(counted.lineCount, 4.9e9);
    LineSystemLayout countedWithEnds;
    countedWithEnds.countOnly = true;
    ASSERT_EQ(makeLineSystem(loops, kOrigin, kYAxis, kXAxis, rule(FixedDistance, Center, 2e-9, 0, true), 0, lines,
                             &countedWithEnds),
              Err::Ok);
    EXPECT_TRUE(lines.empty());
    EXPECT_GT(countedWithEnds.lineCount, 4.9e9);
    EXPECT_EQ(lay(loops, rule(FixedDistance, Center, 2e-9, 0, true)).error, Err::Failed);
    // Made, that many lines would not even fit the count of a line's index.
    EXPECT_EQ(lay(loops, rule(FixedDistance, Center, 2e-9)).error, Err::Failed);
    // A spacing of next to nothing lays nothing at all.
    EXPECT_TRUE(lay(loops, rule(FixedDistance, Center, 1e-10)).positions.empty());
}

struct Pieces {
    Arr<Interval> spans;
    Arr<LineEndIdentity> ends;
};

Pieces trim(const GLine& line, const OwnerArr<CurveLoop>& loops, bool inside = true,
            const LineEndIdentity* lineEnds = nullptr) {
    OwnerArr<GCurve> pieces;
    Pieces result;
    int id = 100;
    trimLineToLoops(line, lineEnds, loops, inside, kZAxis, pieces, &id, &result.ends);
    for (const Owner<GCurve>& piece : pieces) {
        const auto rounded = [](double v) { return std::round(v * 1e6) / 1e6; };
        result.spans.push_back(Interval::between(rounded(piece->getEnd(0).y), rounded(piece->getEnd(1).y)));
    }
    return result;
}

GLine vertical(double x) {
    return GLine::unbound({x, 0, 0}, kYAxis);
}

TEST(LineSystemTrimming, AConvexLoopGivesOnePieceThatNamesItsSides) {
    const Pieces pieces = trim(vertical(4), box(0, 0, 10, 6));
    ASSERT_EQ(pieces.spans, (Arr<Interval>{{0, 6}}));
    // It enters through the bottom side (tag 0) at 0.4 of its length and leaves through the top (tag 2) at 0.6.
    EXPECT_EQ(pieces.ends[0].ends[0].curveIds, (Arr<int>{0}));
    EXPECT_NEAR(pieces.ends[0].ends[0].params[0], 0.4, 1e-9);
    EXPECT_EQ(pieces.ends[0].ends[1].curveIds, (Arr<int>{2}));
    EXPECT_NEAR(pieces.ends[0].ends[1].params[0], 0.6, 1e-9);
}

TEST(LineSystemTrimming, CornersEdgesAndTouches) {
    WarningLog log;
    // Through two corners of a diamond: each corner is one crossing that names both of its sides.
    const OwnerArr<CurveLoop> diamond = loopsOf({{{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}}});
    const Pieces throughCorners = trim(vertical(5), diamond);
    ASSERT_EQ(throughCorners.spans, (Arr<Interval>{{0, 10}}));
    EXPECT_EQ(throughCorners.ends[0].ends[0].curveIds.size(), 2u);
    // Touching the diamond's side corner from outside gives nothing.
    EXPECT_TRUE(trim(vertical(10), diamond).spans.empty());
    // Touching the corner of a hole from inside splits the piece there.
    const OwnerArr<CurveLoop> withHole =
        loopsOf({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{5, 3, 0}, {7, 5, 0}, {5, 7, 0}, {3, 5, 0}}});
    EXPECT_EQ(trim(vertical(7), withHole).spans, (Arr<Interval>{{0, 5}, {5, 10}}));
    // A side along the line is no piece; what lies on either side of it is.
    const OwnerArr<CurveLoop> notched =
        loopsOf({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {6, 10, 0}, {6, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}}});
    EXPECT_EQ(trim(vertical(4), notched).spans, (Arr<Interval>{{0, 4}}));
    // Near the sharp corner of a triangle a piece of the shortest kept length or less is dropped.
    const OwnerArr<CurveLoop> triangle = loopsOf({{{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}});
    EXPECT_TRUE(trim(vertical(9.999), triangle).spans.empty());
    EXPECT_EQ(trim(vertical(9.99), triangle).spans.size(), 1u);
    EXPECT_TRUE(log.texts().empty());
}

TEST(LineSystemTrimming, ALineTangentToAnArcIsSplitOnlyFromInside) {
    // A half disc, flat side down: the line along its top touches it from outside.
    OwnerArr<GCurve> curves;
    curves.push_back(std::make_unique<GLine>(XYZ{-5, 0, 0}, XYZ{5, 0, 0}, 0));
    curves.push_back(std::make_unique<GArc>(XYZ{0, 0, 0}, 5, 0, kPi, kXAxis, kYAxis, 1));
    OwnerArr<CurveLoop> loops;
    loops.push_back(std::make_unique<CurveLoop>(std::move(curves)));
    ASSERT_FALSE(failed(checkAndFlipCurveLoops(loops, kZAxis).error));
    EXPECT_TRUE(trim(GLine::unbound({0, 5, 0}, kXAxis), loops).spans.empty());
    EXPECT_EQ(trim(GLine::unbound({0, 2, 0}, kXAxis), loops).spans.size(), 1u);
}

TEST(LineSystemTrimming, OutsideTheLoopsABoundLineKeepsItsOwnEnds) {
    WarningLog log;
    const OwnerArr<CurveLoop> loops = box(0, 2, 10, 6);
    LineEndIdentity own;
    own.ends[0] = {{0.0}, {7}};
    own.ends[1] = {{1.0}, {8}};
    const Pieces outside = trim(GLine({4, 0, 0}, {4, 10, 0}), loops, false, &own);
    EXPECT_EQ(outside.spans, (Arr<Interval>{{0, 2}, {6, 10}}));
    EXPECT_EQ(outside.ends[0].ends[0].curveIds, (Arr<int>{7}));
    EXPECT_EQ(outside.ends[0].ends[1].curveIds, (Arr<int>{0}));
    EXPECT_EQ(outside.ends[1].ends[1].curveIds, (Arr<int>{8}));
    // An unbounded line has no outside to end at.
    EXPECT_TRUE(trim(vertical(4), loops, false).spans.empty());
    EXPECT_EQ(log.texts(), (Arr<AString>{"Unimplemented: intersection of unbounded line with unbounded region"}));
}

TEST(LineSystemTrimming, AListOfLinesIsReplacedByItsPieces) {
    const OwnerArr<CurveLoop> loops = box(0, 0, 10, 6);
    OwnerArr<GCurve> lines;
    lines.push_back(std::make_unique<GLine>(vertical(2)));
    lines.push_back(std::make_unique<GLine>(vertical(20)));
    lines.push_back(std::make_unique<GLine>(vertical(8)));
    Arr<LineEndIdentity> identities(3);
    int id = 0;
    ASSERT_EQ(trimLinesToLoops(loops, true, kZAxis, &id, lines, &identities), Err::Ok);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(identities.size(), 2u);
    EXPECT_EQ(lines[1]->getTag(), 1);
    Arr<LineEndIdentity> unequal(1);
    EXPECT_EQ(trimLinesToLoops(loops, true, kZAxis, &id, lines, &unequal), Err::BadArguments);
}

}  // namespace
}  // namespace trabeon
