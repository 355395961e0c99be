/*
 * Checks the geometry behind a slab's deck on small shapes whose lengths and areas can be worked
 * out by hand: trimming and cutting loops, making panels, mapping profile points and editing
 * faces. Loops come mostly from polyline as owned pointers, and the functions that trim or cut
 * take the owner's address. The face tests build a sheet or a box, let editFaceAlongLoop swap a
 * stretch of boundary for a piece, and then read area, edges and styles from the same face. The
 * tests share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "deck/DeckGeometry.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {
namespace {

// Joins each point to the next by a line, so n points give n - 1 curves. The loop stays open, as
// no line leads back to the first point, and fewer than two points give an empty loop.
Owner<CurveLoop> polyline(const Arr<XYZ>& points) {
    auto loop = std::make_unique<CurveLoop>();
    for (std::size_t i = 1; i < points.size(); ++i) {
        loop->append(std::make_unique<GLine>(points[i - 1], points[i]));
    }
    return loop;
}

TEST(DeckLoops, EndsAreTrimmedUntilTheyRunAlongTheSection) {
    // Down across the section, along it, then a quarter turn up: the line goes, the arc is cut back.
    Owner<CurveLoop> loop = polyline({{0, 0, 0}, {0, 0, -1}, {10, 0, -1}});
    // Centred at (10, 0, 0) with radius 1, from -90 to 0 degrees in the plane of X and Z: the arc
    // begins at (10, 0, -1), where the last line ends, heading along X, and finishes at (11, 0, 0)
    // heading along Z.
    loop->append(std::make_unique<GArc>(XYZ{10, 0, 0}, 1, -kHalfPi, 0, kXAxis, kZAxis));
    bool flags[2]{true, true};
    XYZ tangents[2];
    fixOrientedCurveLoopEnds(&loop, kXAxis, 0.5, flags, tangents);

    ASSERT_EQ(loop->numCurves(), 2);
    EXPECT_EQ(loop->getEnd(0), (XYZ{0, 0, -1}));
    EXPECT_FALSE(flags[0]);
    EXPECT_FALSE(flags[1]);
    EXPECT_TRUE(vecIsNull(tangents[0])) << "the start was fixed by removing a line";
    const XYZ end = loop->getEnd(1);
    const XYZ tangent = loop->last()->getEndTangent(1);
    EXPECT_NEAR(vecDist(end, {10, 0, 0}), 1, 1e-9);
    EXPECT_GT(tangent.dot(kXAxis), 0.5) << "the first point from the end whose tangent runs along";
    // At d degrees before its end the arc's tangent has an X part of sin(d). Going back by steps
    // of 5 degrees, 30 gives just 0.5, which is not above the limit, so the stop may come as late
    // as 35, with about 0.574.
    EXPECT_LT(tangent.dot(kXAxis), std::sin(degreesToRadians(30) + kPi / 36) + 1e-9) << "within one step of 5 degrees";
    EXPECT_NEAR(tangents[1].dot(tangent), 1, 1e-9);

    Owner<CurveLoop> across = polyline({{0, 0, 0}, {0, 0, -1}});
    fixOrientedCurveLoopEnds(&across, kXAxis, 0.5, flags, tangents);
    EXPECT_TRUE(across->isEmpty());
}

TEST(DeckLoops, PanelsFollowSmoothStretchesOfBothBorders) {
    // Two lines of 5, the second turned upwards by the given angle. The bottom border stays
    // straight, so the angle alone decides whether the top counts as one smooth stretch.
    const auto kinked = [](double degrees) {
        const double a = degreesToRadians(degrees);
        return polyline({{0, 0, 0}, {5, 0, 0}, {5 + 5 * std::cos(a), 0, 5 * std::sin(a)}});
    };
    const bool extend[2]{true, false};
    for (const auto& [degrees, count] : Arr<std::pair<double, int>>{{0.5, 1}, {2, 0}}) {
        Owner<CurveLoop> borders[2]{kinked(degrees), polyline({{0, 0, -1}, {10, 0, -1}})};
        OwnerArr<DeckPanel> panels;
        EXPECT_EQ(makeDeckPanels(borders, 1, &panels, extend), count) << degrees;
        if (count == 1) {
            // The recorded corners stay at the borders' own ends, although the panel's top loop
            // has been lengthened to begin at x = -4.
            EXPECT_EQ(panels[0]->topStart, (XYZ{0, 0, 0}));
            EXPECT_EQ(panels[0]->bottomEnd, (XYZ{10, 0, -1}));
            EXPECT_NEAR(panels[0]->top->length(), 10 + 4, 1e-9) << "lengthened at the start only";
            EXPECT_NEAR(panels[0]->bottom->length(), 10 + 5, 1e-9);
            EXPECT_EQ(panels[0]->top->getEnd(0), (XYZ{-4, 0, 0}));
        }
    }
}

TEST(DeckLoops, TheProfileSpansThePanelFromBottomToTop) {
    DeckPanel panel{polyline({{0, 0, 0}, {10, 0, 0}}), polyline({{0, 0, -1}, {10, 0, -1}}), {}, {}, {}, {}};
    const XYZ corners[2]{{0, 0, 0}, {1, 0.25, 0}};
    // The profile is 0.25 high and the panel reaches from z = -1 to 0, so a height of 0.125, half
    // the profile, lands at -0.5. Along the panel, 2 and the point's own 0.5 add up to x = 2.5.
    for (const auto& [y, z] : Arr<std::pair<double, double>>{{0, -1}, {0.25, 0}, {0.125, -0.5}}) {
        XYZ mapped;
        ASSERT_TRUE(mapProfilePointToPanel(panel, corners, 2, {0.5, y, 0}, &mapped, 1e-6)) << y;
        EXPECT_TRUE(vecAlmostEqual(mapped, {2.5, 0, z}, 1e-12)) << mapped;
    }
    XYZ beyond;
    EXPECT_FALSE(mapProfilePointToPanel(panel, corners, 10, {0.5, 0, 0}, &beyond, 1e-6));
    const XYZ flat[2]{{0, 0, 0}, {1, 0, 0}};
    // Corners of equal height leave no height to scale by, so the mapping has to refuse.
    EXPECT_FALSE(mapProfilePointToPanel(panel, flat, 0, {0.5, 0, 0}, &beyond, 1e-6));
}

TEST(DeckLoops, ALoopIsCutIntoThePiecesWithinTheRuns) {
    const Arr<XYZ> ends{{5, 0, 0}, {10, 0, 0}, {20, 0, 0}, {25, 0, 0}};
    // Takes the loop by value, since the cut works on the owner's pointer, and returns the x of
    // each piece's start and end in the order the pieces come out.
    const auto lengthsOf = [&](Owner<CurveLoop> loop) {
        OwnerArr<CurveLoop> pieces;
        EXPECT_EQ(cutLoopByFragms(&loop, nullptr, ends, kXAxis, &pieces, 1e-6), Err::Ok);
        Arr<std::pair<double, double>> spans;
        for (const Owner<CurveLoop>& piece : pieces) {
            spans.emplace_back(piece->getEnd(0).x, piece->getEnd(1).x);
        }
        return spans;
    };
    using Spans = Arr<std::pair<double, double>>;
    EXPECT_EQ(lengthsOf(polyline({{0, 0, 0}, {30, 0, 0}})), (Spans{{5, 10}, {20, 25}}));
    EXPECT_EQ(lengthsOf(polyline({{6, 0, 0}, {8, 0, 0}})), (Spans{{6, 8}})) << "wholly within a run";
    EXPECT_EQ(lengthsOf(polyline({{0, 0, 0}, {10, 0, 0}})), (Spans{{5, 10}})) << "ending where a run ends";
    EXPECT_EQ(lengthsOf(polyline({{11, 0, 0}, {19, 0, 0}})), Spans{}) << "between runs";
}

TEST(DeckLoops, APlaneMeetsALoopAtAnEndOrNowhere) {
    const Owner<CurveLoop> loop = polyline({{0, 0, 0}, {1, 0, 0}});
    XYZ at;
    EXPECT_EQ(intersectPlaneWithLoop(Plane(kXAxis, {1, 0, 0}), loop, &at, 1e-6), Err::Ok);
    EXPECT_EQ(at, (XYZ{1, 0, 0}));
    EXPECT_EQ(intersectPlaneWithLoop(Plane(kXAxis, {2, 0, 0}), loop, &at, 1e-6), Err::NotFound);
    EXPECT_EQ(intersectPlaneWithLoop(Plane(kXAxis, {2, 0, 0}), nullptr, &at, 1e-6), Err::Failed);
}

TEST(DeckFaces, AStretchOfTheBoundaryFollowsThePiece) {
    // The piece and the stretch from 1 to 3 enclose a triangle with base 2 and height 1. A tip
    // below the square adds that area, 16 + 1, and a tip inside it takes it away, 16 - 1.
    for (const auto& [tip, area] : Arr<std::pair<XYZ, double>>{{{2, -1, 0}, 17}, {{2, 1, 0}, 15}}) {
        Geometry sheet;
        Face& face = *createFaceByCurveLoop(sheet, CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}));
        Owner<CurveLoop> piece = polyline({{1, 0, 0}, tip, {3, 0, 0}});
        const XYZ ends[2]{{1, 0, 0}, {3, 0, 0}};
        ASSERT_EQ(editFaceAlongLoop(&face, piece.get(), &sheet, ends, 1e-6), Err::Ok);
        EXPECT_NEAR(face.area(), area, 1e-12);
        EXPECT_EQ(face.getEdges().size(), 7u) << "the bottom kept on both sides, and the two of the piece";
    }
    Geometry sheet;
    Face& face = *createFaceByCurveLoop(sheet, CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}));
    Owner<CurveLoop> piece = polyline({{1, 0, 0}, {1, -1, 0}});
    const XYZ same[2]{{1, 0, 0}, {1, 0, 0}};
    // The piece leads away to (1, -1, 0), but equal ends span no stretch, so the call succeeds
    // without an edit.
    EXPECT_EQ(editFaceAlongLoop(&face, piece.get(), &sheet, same, 1e-6), Err::Ok);
    EXPECT_NEAR(face.area(), 16, 1e-12) << "both ends at one point change nothing";
    EXPECT_EQ(face.getEdges().size(), 4u);
}

TEST(DeckFaces, TheStretchThatTheLoopReplacesStaysWithTheFaceBeyondIt) {
    // The front of a box 4 wide and 4 high, notched from below: the middle of its bottom edge is also the bottom
    // face's, which keeps it.
    Owner<Geometry> box = createBox({{0, 0, 0}, {4, 1, 4}});
    ASSERT_TRUE(box);
    // Finds the first face whose edges have both ends where the condition holds, or null if there
    // is none. Testing the ends is enough for a box, whose edges are straight.
    const auto faceWhere = [&](const std::function<bool(const XYZ&)>& holds) -> Face* {
        for (Face* face : box->getFaces()) {
            if (std::ranges::all_of(face->getEdges(), [&](const Edge* edge) {
                    return holds(edge->getEndsXyz()[0]) && holds(edge->getEndsXyz()[1]);
                })) {
                return face;
            }
        }
        return nullptr;
    };
    Face* front = faceWhere([](const XYZ& p) { return p.y == 0; });
    Face* bottom = faceWhere([](const XYZ& p) { return p.z == 0; });
    ASSERT_TRUE(front && bottom);
    for (Edge* edge : box->getEdges()) {
        setStyleField(*edge, 5);
    }
    const double bottomArea = bottom->area();
    Owner<CurveLoop> piece = polyline({{1, 0, 0}, {2, 0, 1}, {3, 0, 0}});
    const XYZ ends[2]{{1, 0, 0}, {3, 0, 0}};
    ASSERT_EQ(editFaceAlongLoop(front, piece.get(), box.get(), ends, 1e-6), Err::Ok);

    EXPECT_NEAR(front->area(), 15, 1e-12);
    Arr<int> looks;
    for (const Edge* edge : front->getEdges()) {
        looks.push_back(getStyleField(*edge));
    }
    std::ranges::sort(looks);
    EXPECT_EQ(looks, (Arr<int>{0, 0, 5, 5, 5, 5, 5})) << "the two new edges drawn, the others as they were";
    const Edge* stretch = nullptr;
    for (const Edge* edge : bottom->getEdges()) {
        if (vecAlmostEqual(edge->getCurve().pointAt(0.5), {2, 0, 0})) {
            stretch = edge;
        }
    }
    ASSERT_TRUE(stretch);
    // Here -1 means that the front no longer lies on either side of this edge; the bottom is the
    // one face left on it.
    EXPECT_EQ(stretch->getSideOf(*front), -1);
    EXPECT_EQ(stretch->numFaces(), 1);
    EXPECT_EQ(getStyleField(*stretch), 5) << "neither hidden nor drawn anew";
    EXPECT_NEAR(bottom->area(), bottomArea, 1e-12);
}

TEST(DeckFaces, EditingTheBoundaryLeavesTheLooksOfAHole) {
    Geometry sheet;
    const Owner<CurveLoop> outer = CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}).copy();
    const Owner<CurveLoop> hole = CurveLoop::polygon({{1, 2, 0}, {1, 3, 0}, {3, 3, 0}, {3, 2, 0}}).copy();
    Face& face = *sheet.addFace(Arr<const CurveLoop*>{outer.get(), hole.get()}, Plane(kZAxis, kOrigin));
    Arr<const Edge*> holeEdges;
    for (Edge* edge : face.getEdges()) {
        setStyleField(*edge, 7);
        const XYZ middle = edge->getCurve().pointAt(0.5);
        // The outer edges have their middles on the square's border, at 0 or 4 in x or y, so the
        // window catches just the edges of the hole.
        if (middle.x > 0.5 && middle.x < 3.5 && middle.y > 1.5 && middle.y < 3.5) {
            holeEdges.push_back(edge);
        }
    }
    ASSERT_EQ(holeEdges.size(), 4u);
    Owner<CurveLoop> piece = polyline({{1, 0, 0}, {2, 1, 0}, {3, 0, 0}});
    const XYZ ends[2]{{1, 0, 0}, {3, 0, 0}};
    ASSERT_EQ(editFaceAlongLoop(&face, piece.get(), &sheet, ends, 1e-6), Err::Ok);
    EXPECT_NEAR(face.area(), 16 - 2 - 1, 1e-12);
    for (const Edge* edge : face.getEdges()) {
        // Edges are matched by pointer, so the hole must keep its very edge objects, not just
        // equal ones. The outer border is expected at 0 throughout, also on the sides the piece
        // does not touch.
        const bool onHole = std::ranges::count(holeEdges, edge) > 0;
        EXPECT_EQ(getStyleField(*edge), onHole ? 7 : 0) << edge->getCurve().pointAt(0.5);
    }

    // A piece from the boundary to the hole has no stretch of one loop to replace.
    Owner<CurveLoop> across = polyline({{0.5, 0, 0}, {1, 2.5, 0}});
    const XYZ apart[2]{{0.5, 0, 0}, {1, 2.5, 0}};
    EXPECT_EQ(editFaceAlongLoop(&face, across.get(), &sheet, apart, 1e-6), Err::Failed);
    EXPECT_NEAR(face.area(), 13, 1e-12);
}

TEST(DeckFaces, SidesOfAPlane) {
    Geometry sheet;
    const Face& face = *createFaceByCurveLoop(sheet, CurveLoop::polygon({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}));
    EXPECT_TRUE(isFaceOnPositiveSide(&face, Plane(kXAxis, {-1, 0, 0}), 1e-6));
    EXPECT_FALSE(isFaceOnPositiveSide(&face, Plane(kXAxis, {5, 0, 0}), 1e-6));
    EXPECT_FALSE(isFaceOnPositiveSide(&face, Plane(kZAxis, {0, 0, 0}), 1e-6)) << "all on the plane";

    XYZ projected;
    StructUtil::projectPntOntoPlaneAlongDir({1, 2, 3}, {1, 0, -1}, kZAxis, kOrigin, &projected);
    EXPECT_EQ(projected, (XYZ{4, 2, 0}));
    // A direction within the plane does not lead to it, so the point comes back unmoved.
    StructUtil::projectPntOntoPlaneAlongDir({1, 2, 3}, kXAxis, kZAxis, kOrigin, &projected);
    EXPECT_EQ(projected, (XYZ{1, 2, 3})) << "parallel to the plane";
}

}  // namespace
}  // namespace trabeon
