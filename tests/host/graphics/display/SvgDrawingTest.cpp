/*
 * Draws sample solids, curves, controls and text into SVG and checks the text that comes out. Most
 * tests go through draw, which makes a fresh drawing for a camera, adds one node and writes it;
 * the result is then either searched for exact fragments or measured by inkOf, which adds up the
 * stroked lines and counts the arcs. Comparing total ink lets hidden-line cases be checked without
 * fixing the order in which strokes are written. Tests of names, styles and crops use the drawing
 * itself, as they add several nodes or write it more than once.
 */
#include "graphics/display/SvgDrawing.h"

#include <sstream>

#include "foundation/Exceptions.h"
#include "graphics/GBitmap.h"
#include "graphics/GInstance.h"
#include "graphics/GPoint.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/GText.h"
#include "graphics/display/SvgCanvas.h"
#include "host/geometry/solids/SampleSolids.h"

namespace brelm::samples {
namespace {

// At this scale a foot is a millimetre.
constexpr double kFootToMillimetre = 1 / kMillimetresPerFoot;
constexpr Camera kPlan{.scale = kFootToMillimetre};
constexpr Camera kFromSouth{.up = kZAxis, .scale = kFootToMillimetre};
// The axes need not be of unit length. Right cross up points along (1, -1, 1), towards the viewer,
// so the three model axes are foreshortened alike.
constexpr Camera kIsometric{.right = {1, 1, 0}, .up = {-1, 1, 2}, .scale = kFootToMillimetre};

// Straight is a length in the drawing's own millimetres, which at the scale above equals feet in
// the model; arcs is a plain count.
struct Ink {
    double straight = 0;
    int arcs = 0;
};

/// What the stroked paths of a drawing hold.
Ink inkOf(const AString& svg) {
    Ink ink;
    // The match needs stroke to be the first attribute of the path, which passes over filled
    // areas. If the writer changed the order of its attributes, the ink would silently come out as
    // 0.
    for (size_t at = svg.find("<path stroke"); at != AString::npos; at = svg.find("<path stroke", at + 1)) {
        std::istringstream data(svg.substr(svg.find(" d=\"", at) + 4));
        XYZ position;
        for (char command; data >> command && command != '"';) {
            XYZ next;
            // An arc has seven numbers, the last two being its end. The loop overwrites x six
            // times, so that the sixth is what remains, and y follows: "A25.4 25.4 0 0 0 0 -25.4"
            // ends at (0, -25.4). A move or a line has just x and y. Each point must have its own
            // letter.
            for (int number = 0; number < (command == 'A' ? 6 : 1); ++number) {
                data >> next.x;
            }
            data >> next.y;
            // A move changes the position without adding length.
            ink.straight += command == 'L' ? vecDist(position, next) : 0;
            ink.arcs += command == 'A';
            position = next;
        }
    }
    return ink;
}

AString draw(const Camera& camera, const GNode& graphics, const DrawOptions& options = {}) {
    SvgDrawing drawing(camera);
    drawing.add(graphics, options);
    return drawing.toSvg();
}

template <class... Nodes>
Owner<GGroup> together(Owner<Nodes>... nodes) {
    // The nodes keep the order of the arguments, and the group takes them over.
    auto group = std::make_unique<GGroup>();
    (group->attachSubNode(std::move(nodes)), ...);
    return group;
}

bool holds(const AString& svg, std::string_view text) {
    return svg.find(text) != AString::npos;
}

TEST(SvgDrawing, DrawsJustTheLinesThatCanBeSeen) {
    // An edge along any axis makes the same angle with the isometric view and appears at about
    // 0.816 of its length. Nine of a block's twelve edges are visible, three in each direction,
    // hence three times the sum of its sides, 16.
    const double foreshortening = std::sqrt(2. / 3);
    const Camera fromSouthEast{.right = {1, 1, 0}, .up = kZAxis, .scale = kFootToMillimetre};
    const struct {
        const char* name;
        Camera camera;
        Owner<GNode> graphics;
        double straight;
        int arcs;
    } cases[] = {
        {"nine edges of a block", kIsometric, block(), 3 * 16 * foreshortening, 0},
        {"a flange hides the web", kFromSouth, iColumn(), 24, 0},
        {"a pipe from above", kPlan, pipe(), 0, 8},
        {"a pipe whose seams are its silhouettes", kFromSouth, pipe(), 28, 0},
        {"a pipe whose seams are not", fromSouthEast, pipe(), 28, 0},
        {"a beam passing under a slab", kPlan,
         together(createBox({{0, 0, 1}, {4, 4, 2}}), createBox({{-2, 1, 0}, {6, 2, 1}})), 16 + 2 * 5, 0},
        {"a beam under the joint of two slabs", kPlan,
         together(createBox({{0, 0, 1}, {4, 4, 2}}), createBox({{4, 0, 1}, {8, 4, 2}}),
                  createBox({{3, 1, 0}, {4, 3, 1}})),
         28, 0},
        {"a plate behind a pipe", kFromSouth, together(pipe(), createBox({{-5, 3, 4}, {5, 4, 6}})), 28 + 2 * 8, 0},
        {"a beam seen through a hole", kPlan, together(tube(), createBox({{-1.5, -0.5, -2}, {1.5, 0.5, -1}})), 24 + 4,
         0},
    };
    // Both side views of the pipe give a rectangle 4 by 10, so 28: a seam is not drawn where it is
    // no silhouette, nor twice where it is. The beam under the slab shows 2 + 1 + 2 at either end.
    // The two slabs have 32 of outline but share a side of 4, drawn once, and the beam below must
    // not show through the joint. Through the hole, 2 wide, two edges of the beam are seen.
    for (const auto& [name, camera, graphics, straight, arcs] : cases) {
        SCOPED_TRACE(name);
        const AString svg = draw(camera, *graphics);
        EXPECT_NEAR(inkOf(svg).straight, straight, 0.02) << svg;
        EXPECT_EQ(inkOf(svg).arcs, arcs);
        // A copy must give the same text to the last character, so the output may not depend on
        // which objects in memory it was drawn from.
        EXPECT_EQ(draw(camera, *graphics->copyNode()), svg);
    }
}

TEST(SvgDrawing, HidesCurvesOnlyWhenAsked) {
    const Owner<GGroup> graphics = together(block(), std::make_unique<GLine>(XYZ{-5, 0, 5}, XYZ{5, 0, 5}));
    EXPECT_NEAR(inkOf(draw(kPlan, *graphics)).straight, 12 + 10, 0.01);
    // The line runs through the block, which is 2 wide here. By default all 10 of it are drawn;
    // with the option the 2 inside are hidden.
    EXPECT_NEAR(inkOf(draw(kPlan, *graphics, {.solidsHideCurves = true})).straight, 12 + 8, 0.01);
}

// A stroke that would write the same numbers as one already made, either way round, is left out; one that differs
// by a thousandth of a millimetre on paper is not.
TEST(SvgDrawing, DrawsAStrokeOnceThatItWouldWriteTheSame) {
    const struct {
        const char* name;
        XYZ start;
        XYZ end;
        double straight;
    } cases[] = {
        {"the same line", kOrigin, {10, 0, 0}, 10},
        {"the same line backwards", {10, 0, 0}, kOrigin, 10},
        {"an end short of it by less than the written digits", kOrigin, {10 - 1e-7, 1e-7, 0}, 10},
        {"an end a thousandth further", kOrigin, {10.001, 0, 0}, 10 + 10.001},
    };
    for (const auto& [name, start, end, straight] : cases) {
        SCOPED_TRACE(name);
        const Owner<GGroup> graphics =
            together(std::make_unique<GLine>(kOrigin, XYZ{10, 0, 0}), std::make_unique<GLine>(start, end));
        // The tolerance is far below a thousandth, so that losing the slightly longer line, or
        // drawing the same one twice, fails the test.
        EXPECT_NEAR(inkOf(draw(kPlan, *graphics)).straight, straight, 1e-6);
    }
}

TEST(SvgDrawing, DrawsToScaleWithTheStylesPens) {
    GGroup graphics;
    graphics.setGStyleId(ElementId(1));
    graphics.add<GArc>(XYZ{8, 0, 0}, 8, 0, kHalfPi);
    graphics.add<GLine>(kOrigin, XYZ{100, 0, 0}).setGStyleId(ElementId(2));
    graphics.add<GLine>(kOrigin, XYZ{0, 100, 0}).setVisibleType(VisibleType::WhenSelected);
    const auto lineStyle = [](ElementId style, bool) {
        // Style 2 has no pen, so its line is not drawn. At 100 feet it would also have stretched
        // the view box that is checked below.
        return style == ElementId(1) ? std::optional(GStyle{4, 0xc00000, LinePattern::Dashed}) : std::nullopt;
    };
    // With the origin at the arc's centre, 8 feet at 1:96 are 25.4 mm, and the quarter fills x 0
    // to 25.4 and y -25.4 to 0, since y runs down in SVG. A margin of 5 mm on every side makes
    // 35.4.
    SvgDrawing drawing({.origin = {8, 0, 0}, .scale = 1.0 / 96}, {lineStyle});
    drawing.add(graphics, {.name = "Beam <1>"});

    const AString svg = drawing.toSvg();
    EXPECT_TRUE(holds(svg, R"(width="35.4mm" height="35.4mm" viewBox="-5 -30.4 35.4 35.4")")) << svg;
    EXPECT_TRUE(holds(svg, R"(<g data-name="Beam &lt;1&gt;">)"));
    EXPECT_TRUE(holds(
        svg, R"(stroke="#c00000" stroke-width="0.5" stroke-dasharray="3 1.5" d="M25.4 0A25.4 25.4 0 0 0 0 -25.4")"));
    // Selecting brings in the line shown just then. No styles are passed here, so the other line
    // is drawn too: 100 + 100, with the arc not counted as straight.
    EXPECT_NEAR(inkOf(draw(kPlan, graphics, {.selected = true})).straight, 200, 0.01);

    // The crop is in model units measured from the camera's origin, not from the model's: 0 to 16
    // feet become 0 to 50.8 mm. Unlike the fitted view it gets no margin.
    drawing.setCrop({{0, 0, 0}, {16, 8, 0}});
    EXPECT_TRUE(holds(drawing.toSvg(), R"(viewBox="0 -25.4 50.8 25.4")"));
    // Up along the default right leaves no direction to look in.
    EXPECT_THROW(SvgDrawing({.up = kXAxis}), ArgumentException);
    EXPECT_THROW(SvgDrawing({.scale = 0}), ArgumentException);
}

// A crop 16 by 8 mm: what lies wholly outside it is not written, what reaches into it is, a pen's half width too.
TEST(SvgDrawing, LeavesOutWhatItsCropHides) {
    // The second line reaches 14 past the crop. The third lies 0.05 mm beyond its edge, less than
    // half a pen's width, so its stroke still reaches in.
    const Owner<GGroup> inside = together(std::make_unique<GLine>(XYZ{2, 2, 0}, XYZ{6, 2, 0}),
                                          std::make_unique<GLine>(XYZ{10, 4, 0}, XYZ{30, 4, 0}),
                                          std::make_unique<GLine>(XYZ{16.05, 0, 0}, XYZ{16.05, 8, 0}));
    const Owner<GGroup> outside =
        together(std::make_unique<GLine>(XYZ{20, 20, 0}, XYZ{30, 20, 0}), std::make_unique<GPoint>(XYZ{40, 40, 0}),
                 std::make_unique<GText>("Far", XYZ{40, -40, 0}, TextFormat{}, 1.0 / 96));
    SvgDrawing drawing(kPlan);
    drawing.add(*inside, {.name = "Inside"});
    drawing.add(*outside, {.name = "Outside"});
    const AString whole = drawing.toSvg();
    // Everything has to be there before cropping, or its absence afterwards would prove nothing.
    EXPECT_TRUE(holds(whole, R"(data-name="Outside")") && holds(whole, "<path fill=") && holds(whole, ">Far<"));

    drawing.setCrop({{0, 0, 0}, {16, 8, 0}});
    const AString cropped = drawing.toSvg();
    // Strokes are kept whole rather than trimmed at the crop: the second line still counts 20, not
    // 6.
    EXPECT_NEAR(inkOf(cropped).straight, 4 + 20 + 8, 0.01) << cropped;
    // A named group with nothing left in it is not written either.
    EXPECT_FALSE(holds(cropped, R"(data-name="Outside")")) << cropped;
    EXPECT_FALSE(holds(cropped, "<path fill=") || holds(cropped, ">Far<")) << cropped;
}

TEST(SvgDrawing, FillsSectionsAndDrawsThemHeavy) {
    // The lower part of the tube is kept, so its section faces up, towards the plan's viewer.
    const PlaneCut cut = tube()->cutWithPlane(Plane(-kZAxis, {0, 0, 4}), {.section = true});
    const AString svg = draw(kPlan, *cut.piece);
    EXPECT_TRUE(holds(svg, R"(<path fill="#c8c8c8")") && holds(svg, R"(fill-rule="evenodd")"));
    // The outer loop and the hole are closed in turn, and the even-odd rule keeps the inner one
    // unfilled.
    EXPECT_EQ(std::ranges::count(svg, 'Z'), 2) << "the hole stays open";
    EXPECT_TRUE(holds(svg, R"(stroke-width="0.35")"));
    EXPECT_FALSE(holds(svg, R"(stroke-width="0.18")"));
    // With up reversed and right unchanged the camera looks from below, where the section faces
    // away and must not be filled.
    EXPECT_FALSE(holds(draw({.up = -kYAxis}, *cut.piece), "#c8c8c8")) << "seen from below";
}

TEST(SvgDrawing, KeepsControlsAtTheirSizeOnPaper) {
    GGroup controls;
    controls.add<GBitmap>(BitmapType::Locked, XYZ{3, 4, 0});
    // Inside the placer 0.1 foot is a size on paper, 30.48 mm. Drawn as model geometry at this
    // scale it would be 0.1 mm.
    controls.add<GScreenPlacer>(XYZ{3, 4, 0}).add<GLine>(kOrigin, XYZ{0.1, 0, 0});
    const double ink = inkOf(draw(kPlan, controls)).straight;
    EXPECT_GT(ink, 30.48);
    // Neither the slanted view nor an instance that enlarges ninefold may change the amount of
    // ink.
    EXPECT_NEAR(inkOf(draw(kIsometric, GInstance(controls.copyNode(), Trf::scaling(9)))).straight, ink, 0.01);
}

TEST(SvgDrawing, DrawsAPointAsAFilledDiscOneMillimetreAcrossAtAnyScale) {
    const GPoint point(XYZ{3, 4, 0});
    // The rim starts on the right of the point's place on paper, and is 0.5 mm from it at either scale.
    const std::pair<double, std::string_view> cases[] = {
        {kFootToMillimetre, "M3.5 -4A0.5 0.5 0 0 0 3 -4.5"},
        {kFootToMillimetre / 50, "M0.56 -0.08A0.5 0.5 0 0 0 0.06 -0.58"}};
    // At the first scale the point falls on (3, -4), at the second on (0.06, -0.08). Just the
    // centre moves; the radius of 0.5 stays. The same rim is checked as a fill and as a stroke.
    for (const auto& [scale, rim] : cases) {
        const AString svg = draw({.scale = scale}, point);
        EXPECT_TRUE(holds(svg, AString(R"(<path fill="#000000" d=")") + AString(rim))) << svg;
        EXPECT_TRUE(holds(svg, AString(R"(stroke-width="0.25" d=")") + AString(rim))) << svg;
    }
}

TEST(SvgDrawing, EscapesText) {
    const std::pair<AString, AString> cases[] = {
        {"<a href=\"x\">&", "&lt;a href=&quot;x&quot;&gt;&amp;"},
        {"Ø 20 – 柱", "Ø 20 – 柱"},
        {"bell\a", "bell\uFFFD"},
        {"cut \xe2\x80", "cut \uFFFD\uFFFD"},
        {"\xc0\xbc\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // Characters that are valid stay as they are, even outside ASCII. A control character is
    // replaced, and bad UTF-8 is replaced byte by byte: two stray bytes give two marks, five give
    // five.
    for (const auto& [text, escaped] : cases) {
        EXPECT_EQ(escapeXml(text), escaped);
    }
    // A line break in the text gives two text elements, each with its own content escaped.
    const AString svg = draw({}, GText("W12 <A>\nS355", kOrigin, {}, 1.0 / 96));
    EXPECT_TRUE(holds(svg, ">W12 &lt;A&gt;</text>") && holds(svg, ">S355</text>")) << svg;
}

}  // namespace
}  // namespace brelm::samples
