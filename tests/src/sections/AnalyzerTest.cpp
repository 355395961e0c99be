/*
 * Draws steel profiles as loops of corners, makes column types of them and checks which section
 * class the recognition picks and what it measures. The path is the same throughout: loops go into
 * columnTypeOf, and sectionOf or recogniseSection then reads the type. Where a profile has
 * roundings, the type gets a sharp outline for medium detail and a rounded one for fine detail, so
 * the fillets show only in the second. Beside accepted profiles stand near misses, changed in one
 * respect, that must end in an error code.
 */
#include "SectionTest.h"

namespace trabeon {
namespace {

using Code = StructuralSectionErrorCode;

/// How the back of a sigma 0.25 by 0.8 with a wall of 0.01 bends at the top or the bottom: it runs `straight` from the
/// end and then `depth` inward over a drop of `drop`, by default 0.2 and then 0.06 at 45 degrees.
struct SigmaBend {
    // Heights count from the nearer end of the section: by default the back leaves its outer plane
    // at 0.2 and reaches its full inset of 0.06 at 0.26.
    double straight = 0.2;
    double depth = 0.06;
    double drop = 0.06;

    /// Where the inner face meets the offset of the diagonal: on the straight part and on the middle part.
    std::pair<double, double> innerCorners() const {
        // The diagonal leaves the outer face at (0, straight), and its inner face lies t to the
        // side of it, on the line y = straight + (x * drop - t * length) / depth. The two results
        // are that line at x = t, the inner face of the straight part, and at x = depth + t, the
        // inner face of the middle part. depth is a divisor and must not be 0.
        constexpr double t = 0.01;
        const double length = std::hypot(depth, drop);
        // By default length is 0.084853, which gives 0.2 - 0.007071 + 0.002929 = 0.195858: the
        // inner face turns a little before the outer one does at 0.2.
        const double lower = straight - t * depth / length + t * (length - drop) * drop / (depth * length);
        // By default 0.2 - 0.007071 + 0.062929 = 0.255858. Between two such bends the middle part
        // is 0.8 - 2 * 0.255858 = 0.288284 long, the length expected wherever the bends are the
        // default ones.
        const double middle = straight - t * depth / length + drop * (depth + t - t * drop / length) / depth;
        return {lower, middle};
    }
};

/// That sigma, whose inner flange corners are rounded at 0.015 and whose outer ones at `outer`.
Arr<SectionCorner> sigmaOf(const SigmaBend& top, const SigmaBend& bottom, double outer = 0.025) {
    // Both ends are worked out from their own edge, so a height y of the top bend is placed at 0.8
    // - y.
    const auto [topLow, topMid] = top.innerCorners();
    const auto [bottomLow, bottomMid] = bottom.innerCorners();
    // Runs anticlockwise from the outer bottom corner: bottom flange, inner face upwards, top
    // flange, then the back downwards. A test changes corners by their index, so the order
    // matters: 2 and 3 are the inner side of the bottom flange, 9 and 10 the tip of the top one.
    Arr<SectionCorner> corners{
        {0, 0, outer},
        {0.25, 0},
        {0.25, 0.01},
        {0.01, 0.01, 0.015},
        {0.01, bottomLow},
        {bottom.depth + 0.01, bottomMid},
        {top.depth + 0.01, 0.8 - topMid},
        {0.01, 0.8 - topLow},
        {0.01, 0.79, 0.015},
        {0.25, 0.79},
        {0.25, 0.8},
        {0, 0.8, outer},
        {0, 0.8 - top.straight},
        {top.depth, 0.8 - top.straight - top.drop},
        {bottom.depth, bottom.straight + bottom.drop},
        {0, bottom.straight},
    };
    // Moves the middle of the 0.25 by 0.8 box to the origin. Code that sets a corner afterwards
    // has to subtract the same 0.125 and 0.4.
    for (SectionCorner& corner : corners) {
        corner.x -= 0.125;
        corner.y -= 0.4;
    }
    return corners;
}

class Analyzers : public SectionTest {
protected:
    // Fits an outer box of 0.4 by 0.6 with corners rounded at 0.05: the sides and the top leave a
    // wall of 0.025, and the radius of the hole is the outer one less that wall. Only the wall at
    // the bottom varies.
    static Arr<SectionCorner> tubeHole(double bottomWall) {
        return {{-0.175, -0.3 + bottomWall, 0.025},
                {0.175, -0.3 + bottomWall, 0.025},
                {0.175, 0.275, 0.025},
                {-0.175, 0.275, 0.025}};
    }
    // Takes the corners by value, so the caller keeps its rounded list and can draw both outlines
    // from it.
    static Arr<SectionCorner> sharpened(Arr<SectionCorner> corners) {
        for (SectionCorner& corner : corners) {
            corner.fillet = 0;
        }
        return corners;
    }
    // Two vertices at opposite ends of the diameter, each with a half turn of kPi, close the
    // circle. shift moves both along x, so circle(0.46, 0.005) runs from -0.225 to 0.235.
    static ProfileLoop circle(double diameter, double shift = 0) {
        return {{diameter / 2 + shift, 0, 0, kPi}, {-diameter / 2 + shift, 0, 0, kPi}};
    }
};

TEST_F(Analyzers, ATubeOfConstantWall) {
    const Arr<SectionCorner> outer{{-0.2, -0.3, 0.05}, {0.2, -0.3, 0.05}, {0.2, 0.3, 0.05}, {-0.2, 0.3, 0.05}};
    const ElementId tube = columnTypeOf("Tube", {loopOf(sharpened(outer)), loopOf(sharpened(tubeHole(0.025)))},
                                        {loopOf(outer), loopOf(tubeHole(0.025))});
    const auto& h = as<StructuralSectionGeneralH>(sectionOf(project, tube));
    EXPECT_NEAR(h.getWidth(), 0.4, kExact);
    EXPECT_NEAR(h.getHeight(), 0.6, kExact);
    // 0.2 - 0.175 at the sides and 0.3 - 0.275 at the top and bottom; the two fillets differ by
    // the same 0.025.
    EXPECT_NEAR(h.getWallNominalThickness(), 0.025, kExact);
    EXPECT_NEAR(h.getOuterFillet(), 0.05, 1e-6);
    EXPECT_NEAR(h.getInnerFillet(), 0.025, 1e-6);

    // A bottom wall of 0.03 against 0.025 elsewhere leaves no single thickness to report, so the
    // shape is refused rather than averaged.
    const ElementId thickBottom =
        columnTypeOf("Thick bottom", {loopOf(sharpened(outer)), loopOf(sharpened(tubeHole(0.03)))},
                     {loopOf(outer), loopOf(tubeHole(0.03))});
    EXPECT_EQ(recogniseSection(project, thickBottom).code, Code::ShapeNotRecognized);
}

TEST_F(Analyzers, ARoundTubeAndABar) {
    const ElementId tube = columnTypeOf("Round tube", {circle(0.5), circle(0.46)});
    const auto& r = as<StructuralSectionGeneralR>(sectionOf(project, tube));
    EXPECT_NEAR(r.getDiameter(), 0.5, 1e-6);
    // (0.5 - 0.46) / 2, which is the wall all round only while the two circles share a centre.
    EXPECT_NEAR(r.getWallNominalThickness(), 0.02, 1e-6);

    // A shift of 0.005 leaves walls of 0.015 and 0.025 on opposite sides.
    EXPECT_EQ(recogniseSection(project, columnTypeOf("Off centre", {circle(0.5), circle(0.46, 0.005)})).code,
              Code::ShapeNotRecognized);
    // One circle without a hole is a solid bar, answered by another class than the tube.
    EXPECT_NEAR(as<StructuralSectionGeneralS>(sectionOf(project, columnTypeOf("Bar", {circle(0.3)}))).getDiameter(),
                0.3, 1e-6);
}

TEST_F(Analyzers, ATeeIsMeasuredWhereTheRoundingsOfItsStemEnd) {
    // The stem points down and is 0.04 wide; the flange above it is 0.05 thick. Only the two
    // corners at the foot of the stem are rounded.
    const Arr<SectionCorner> rounded{{-0.02, -0.25, 0.01}, {0.02, -0.25, 0.01}, {0.02, 0.2}, {0.2, 0.2},
                                     {0.2, 0.25},          {-0.2, 0.25},        {-0.2, 0.2}, {-0.02, 0.2}};
    const ElementId tee = columnTypeOf("Tee", {loopOf(sharpened(rounded))}, {loopOf(rounded)});
    const auto& t = as<StructuralSectionGeneralT>(sectionOf(project, tee));
    EXPECT_NEAR(t.getWebThickness(), 0.04, 1e-6);
    // The roundings of 0.01 end 0.01 above the foot, and from there on the stem has its full width
    // of 0.04.
    EXPECT_NEAR(t.getWebThicknessLocation(), 0.01, 1e-6);
    EXPECT_NEAR(t.getFlangeThickness(), 0.05, 1e-6);
    // The stem meets the flange in sharp corners, so this 0.01 can only come from the roundings at
    // the foot.
    EXPECT_NEAR(t.getTopWebFillet(), 0.01, 1e-6);
    EXPECT_EQ(recogniseSection(project, tee).placement.getBasePoint(), SectionBasePoint::Top);
}

TEST_F(Analyzers, ASigmaProfileFollowsTheBendRule) {
    // The outer radius of 0.025 is the inner 0.015 plus the wall of 0.01, as in sheet bent at a
    // constant thickness. That sum is the bend rule.
    const ElementId type = columnTypeOf("Sigma", {loopOf(sharpened(sigmaOf({}, {})))}, {loopOf(sigmaOf({}, {}))});
    const auto& s = as<StructuralSectionSigmaProfile>(sectionOf(project, type));
    EXPECT_NEAR(s.getBendWidth(), 0.06, 1e-6);
    EXPECT_NEAR(s.getTopBendLength(), 0.2, 1e-6);
    EXPECT_NEAR(s.getMiddleBendLength(), 0.288284, 1e-6);
    EXPECT_NEAR(s.getWallNominalThickness(), 0.01, 1e-6);
    EXPECT_NEAR(s.getInnerFillet(), 0.015, 1e-6);

    // An outer radius of 0.03 no longer equals 0.015 + 0.01; nothing else differs from the
    // accepted sigma.
    const ElementId wrongBend =
        columnTypeOf("Wrong sigma", {loopOf(sharpened(sigmaOf({}, {}, 0.03)))}, {loopOf(sigmaOf({}, {}, 0.03))});
    EXPECT_EQ(recogniseSection(project, wrongBend).code, Code::ShapeNotRecognized);

    // Flanges of two widths, and a bottom flange thicker than the rest of the wall.
    const std::function<void(Arr<SectionCorner>&)> unlike[]{
        // Brings the tip of the top flange in to 0.2 while the bottom one stays 0.25 wide. The
        // 0.125 taken off is the shift that sigmaOf has already applied.
        [](Arr<SectionCorner>& corners) { corners[9].x = corners[10].x = 0.2 - 0.125; },
        [](Arr<SectionCorner>& corners) { corners[2].y = corners[3].y = 0.02 - 0.4; },
    };
    // Numbers the types from 1, which keeps their names apart and identifies the failing case in
    // the message.
    int index = 0;
    for (const auto& deform : unlike) {
        // Each round starts from a fresh sigma, so the two changes are tested apart and do not add
        // up.
        Arr<SectionCorner> corners = sigmaOf({}, {});
        deform(corners);
        const ElementId type =
            columnTypeOf("Unlike sigma " + std::to_string(++index), {loopOf(sharpened(corners))}, {loopOf(corners)});
        EXPECT_EQ(recogniseSection(project, type).code, Code::ShapeNotRecognized) << index;
    }
}

TEST_F(Analyzers, ASigmaIsMeasuredOnSteeperDiagonalsButNotOnUnequalBends) {
    // Diagonals that drop 0.08 over a run of 0.06 are about 0.14 rad steeper than 45 degrees. Half a wall in from the
    // outside, the inner face of the back turns straight at 0.2 - 0.006 + 0.08 * 0.062 / 0.06 = 0.276667 from each end.
    const SigmaBend steep{0.2, 0.06, 0.08};
    const Arr<SectionCorner> steeper = sigmaOf(steep, steep);
    const auto& s = as<StructuralSectionSigmaProfile>(
        sectionOf(project, columnTypeOf("Steep sigma", {loopOf(sharpened(steeper))}, {loopOf(steeper)})));
    // Only the drop of the diagonals has changed, so the width and the top length stay as they
    // were, while the middle shrinks from 0.288284 to 0.246667.
    EXPECT_NEAR(s.getBendWidth(), 0.06, 1e-6);
    EXPECT_NEAR(s.getTopBendLength(), 0.2, 1e-6);
    EXPECT_NEAR(s.getMiddleBendLength(), 0.8 - 2 * 0.276667, 1e-6);

    // The control for the cases below: with equal bends the same construction is accepted, so
    // their refusal comes from the inequality.
    const Arr<SectionCorner> same = sigmaOf({}, {});
    EXPECT_NEAR(as<StructuralSectionSigmaProfile>(
                    sectionOf(project, columnTypeOf("Even sigma", {loopOf(sharpened(same))}, {loopOf(same)})))
                    .getMiddleBendLength(),
                0.288284, 1e-6);
    // Each pair is the top bend and then the bottom one. The first bottom bend starts at 0.25
    // instead of 0.2. The second is 0.05 deep instead of 0.06, which also makes the middle of the
    // back lean from 0.05 to 0.06.
    const std::pair<SigmaBend, SigmaBend> uneven[]{
        {{0.2, 0.06, 0.06}, {0.25, 0.06, 0.06}},
        {{0.2, 0.06, 0.06}, {0.2, 0.05, 0.05}},
    };
    int index = 0;
    for (const auto& [top, bottom] : uneven) {
        const Arr<SectionCorner> corners = sigmaOf(top, bottom);
        const ElementId type =
            columnTypeOf("Uneven sigma " + std::to_string(++index), {loopOf(sharpened(corners))}, {loopOf(corners)});
        EXPECT_EQ(recogniseSection(project, type).code, Code::ShapeNotRecognized) << index;
    }
}

TEST_F(Analyzers, ASigmaProfileWithLips) {
    // The binding holds copies, 0.195858 and 0.255858, so it does not matter that the SigmaBend is
    // a temporary.
    const auto [lowInner, midInner] = SigmaBend{}.innerCorners();
    // Unlike the result of sigmaOf this outline is not centred: its back stands at x = 0 and its
    // foot at y = 0. The order is the same, with the corners of each lip added at the tip of its
    // flange.
    const Arr<SectionCorner> corners{
        {0, 0, 0.025},
        {0.25, 0, 0.025},
        {0.25, 0.05},
        {0.24, 0.05},
        {0.24, 0.01, 0.015},
        {0.01, 0.01, 0.015},
        {0.01, lowInner},
        {0.07, midInner},
        {0.07, 0.8 - midInner},
        {0.01, 0.8 - lowInner},
        {0.01, 0.79, 0.015},
        {0.24, 0.79, 0.015},
        {0.24, 0.75},
        {0.25, 0.75},
        {0.25, 0.8, 0.025},
        {0, 0.8, 0.025},
        {0, 0.6},
        {0.06, 0.54},
        {0.06, 0.26},
        {0, 0.2},
    };
    const ElementId type = columnTypeOf("Sigma with lips", {loopOf(sharpened(corners))}, {loopOf(corners)});
    const auto& s = as<StructuralSectionSigmaProfileWithLips>(sectionOf(project, type));
    // Measured over the outside, from the face of the flange at 0 to the tip of the lip at 0.05,
    // so the wall of 0.01 is included.
    EXPECT_NEAR(s.getLipLength(), 0.05, 1e-6);
    EXPECT_NEAR(s.getBendWidth(), 0.06, 1e-6);
    EXPECT_NEAR(s.getTopBendLength(), 0.2, 1e-6);
    EXPECT_NEAR(s.getMiddleBendLength(), 0.288284, 1e-6);
    // Asked of recogniseSection because sectionOf gives the section but not how it is placed.
    EXPECT_EQ(recogniseSection(project, type).placement.getBasePoint(), SectionBasePoint::Left);

    // The top lip 0.04 long against the bottom one's 0.05.
    Arr<SectionCorner> shortTopLip = corners;
    // Corners 12 and 13 are the tip of the top lip. The section has one lip length for both ends,
    // so 0.8 - 0.76 = 0.04 and 0.05 cannot both be told.
    shortTopLip[12].y = 0.76;
    shortTopLip[13].y = 0.76;
    const ElementId uneven =
        columnTypeOf("Sigma with uneven lips", {loopOf(sharpened(shortTopLip))}, {loopOf(shortTopLip)});
    EXPECT_EQ(recogniseSection(project, uneven).code, Code::ShapeNotRecognized);
}

TEST_F(Analyzers, ASigmaProfileWithLipsAndFolds) {
    const auto [lowInner, midInner] = SigmaBend{}.innerCorners();
    // The outer radius is again the inner one plus the wall of 0.01, but from 0.005 instead of
    // 0.015. Changing one without the other breaks the bend rule.
    constexpr double kIn = 0.005;
    constexpr double kOut = 0.015;
    // At the end of each lip the sheet turns inwards once more, from x = 0.25 back to 0.22. The
    // corners of its cut edge there stay sharp, as they are no bends.
    const Arr<SectionCorner> corners{
        {0, 0, kOut},      {0.25, 0, kOut},    {0.25, 0.05, kOut},     {0.22, 0.05},
        {0.22, 0.04},      {0.24, 0.04, kIn},  {0.24, 0.01, kIn},      {0.01, 0.01, kIn},
        {0.01, lowInner},  {0.07, midInner},   {0.07, 0.8 - midInner}, {0.01, 0.8 - lowInner},
        {0.01, 0.79, kIn}, {0.24, 0.79, kIn},  {0.24, 0.76, kIn},      {0.22, 0.76},
        {0.22, 0.75},      {0.25, 0.75, kOut}, {0.25, 0.8, kOut},      {0, 0.8, kOut},
        {0, 0.6},          {0.06, 0.54},       {0.06, 0.26},           {0, 0.2},
    };
    const ElementId type = columnTypeOf("Sigma with folds", {loopOf(sharpened(corners))}, {loopOf(corners)});
    const auto& s = as<StructuralSectionSigmaProfileWithFold>(sectionOf(project, type));
    // 0.25 - 0.22, taken over the outside of the bend like the lip of 0.05.
    EXPECT_NEAR(s.getFoldWidth(), 0.03, 1e-6);
    EXPECT_NEAR(s.getLipLength(), 0.05, 1e-6);
    EXPECT_NEAR(s.getBendWidth(), 0.06, 1e-6);
    EXPECT_NEAR(s.getMiddleBendLength(), 0.288284, 1e-6);
    EXPECT_NEAR(s.getInnerFillet(), kIn, 1e-6);
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

// Lets a bent profile be given by one list of rounded corners, from which typeOf draws both levels
// of detail.
class ColdFormed : public SectionTest {
protected:
    /// Sharp at medium detail, rounded as given at fine detail.
    ElementId typeOf(const AString& name, const Arr<SectionCorner>& corners) {
        // A copy is sharpened, since the list is needed as given for the fine outline.
        Arr<SectionCorner> sharp = corners;
        for (SectionCorner& corner : sharp) {
            corner.fillet = 0;
        }
        return columnTypeOf(name, {loopOf(sharp)}, {loopOf(corners)});
    }
};

// Sheet 0.01 thick, bent with an inner radius of 0.01 and so an outer one of 0.02.
constexpr double kIn = 0.01;
// The sheet thickness is written into the outlines below as plain coordinates, so these radii can
// only change together with them.
constexpr double kOut = 0.02;

// In each outline only the bends are rounded, and the cut edges of the sheet stay sharp. The lips
// of this angle, one at the end of each leg, are both 0.05 long and are reported as one length.
TEST_F(ColdFormed, EachProfileIsMeasuredByItsAnalyser) {
    const auto& la = as<StructuralSectionGeneralLA>(sectionOf(project, typeOf("Angle with lips", {{0, 0, kOut},
                                                                                                  {0.2, 0, kOut},
                                                                                                  {0.2, 0.05},
                                                                                                  {0.19, 0.05},
                                                                                                  {0.19, 0.01, kIn},
                                                                                                  {0.01, 0.01, kIn},
                                                                                                  {0.01, 0.29, kIn},
                                                                                                  {0.05, 0.29},
                                                                                                  {0.05, 0.3},
                                                                                                  {0, 0.3, kOut}})));
    EXPECT_NEAR(la.getLipLength(), 0.05, 1e-6);
    EXPECT_NEAR(la.getWallNominalThickness(), 0.01, 1e-6);
    EXPECT_NEAR(la.getInnerFillet(), kIn, 1e-6);

    // Open to the right, 0.1 wide and 0.2 high. The lips end at 0.03 and at 0.17, so each is 0.03
    // long over the outside.
    const auto& c = as<StructuralSectionGeneralC>(sectionOf(project, typeOf("Channel with lips", {{0, 0, kOut},
                                                                                                  {0.1, 0, kOut},
                                                                                                  {0.1, 0.03},
                                                                                                  {0.09, 0.03},
                                                                                                  {0.09, 0.01, kIn},
                                                                                                  {0.01, 0.01, kIn},
                                                                                                  {0.01, 0.19, kIn},
                                                                                                  {0.09, 0.19, kIn},
                                                                                                  {0.09, 0.17},
                                                                                                  {0.1, 0.17},
                                                                                                  {0.1, 0.2, kOut},
                                                                                                  {0, 0.2, kOut}})));
    EXPECT_NEAR(c.getLipLength(), 0.03, 1e-6);
    EXPECT_NEAR(c.getWidth(), 0.1, 1e-6);

    // The lips of 0.05 turn inwards once more, and each fold runs from x = 0.1 back to 0.07, which
    // makes 0.03.
    const auto& folded =
        as<StructuralSectionGeneralCEx>(sectionOf(project, typeOf("Channel with folds", {{0, 0, kOut},
                                                                                         {0.1, 0, kOut},
                                                                                         {0.1, 0.05, kOut},
                                                                                         {0.07, 0.05},
                                                                                         {0.07, 0.04},
                                                                                         {0.09, 0.04, kIn},
                                                                                         {0.09, 0.01, kIn},
                                                                                         {0.01, 0.01, kIn},
                                                                                         {0.01, 0.19, kIn},
                                                                                         {0.09, 0.19, kIn},
                                                                                         {0.09, 0.16, kIn},
                                                                                         {0.07, 0.16},
                                                                                         {0.07, 0.15},
                                                                                         {0.1, 0.15, kOut},
                                                                                         {0.1, 0.2, kOut},
                                                                                         {0, 0.2, kOut}})));
    EXPECT_NEAR(folded.getLipLength(), 0.05, 1e-6);
    EXPECT_NEAR(folded.getFoldLength(), 0.03, 1e-6);

    // The Z takes the length of its bottom flange from the flange at its top.
    const auto& z = as<StructuralSectionGeneralLZ>(sectionOf(project, typeOf("Z", {{0, 0},
                                                                                   {0.06, 0, kOut},
                                                                                   {0.06, 0.19, kIn},
                                                                                   {0.11, 0.19},
                                                                                   {0.11, 0.2},
                                                                                   {0.05, 0.2, kOut},
                                                                                   {0.05, 0.01, kIn},
                                                                                   {0, 0.01}})));
    // The bottom flange runs from 0 to 0.06 and the top one from 0.05 to 0.11, so both give 0.06;
    // the web stands where they overlap.
    EXPECT_NEAR(z.getBottomFlangeLength(), 0.06, 1e-6);
    // One class answers for the plain Z and the lipped one, and a lip length of exactly 0 marks
    // the plain one.
    EXPECT_EQ(z.getLipLength(), 0);

    const auto& lipped = as<StructuralSectionGeneralLZ>(sectionOf(project, typeOf("Z with lips", {{0, 0, kOut},
                                                                                                  {0.09, 0, kOut},
                                                                                                  {0.09, 0.19, kIn},
                                                                                                  {0.16, 0.19, kIn},
                                                                                                  {0.16, 0.17},
                                                                                                  {0.17, 0.17},
                                                                                                  {0.17, 0.2, kOut},
                                                                                                  {0.08, 0.2, kOut},
                                                                                                  {0.08, 0.01, kIn},
                                                                                                  {0.01, 0.01, kIn},
                                                                                                  {0.01, 0.03},
                                                                                                  {0, 0.03}})));
    // 0 to 0.09 at the bottom and 0.08 to 0.17 at the top. The lips at 0 to 0.03 and 0.17 to 0.2
    // are equal as well.
    EXPECT_NEAR(lipped.getBottomFlangeLength(), 0.09, 1e-6);
    EXPECT_NEAR(lipped.getLipLength(), 0.03, 1e-6);
}

TEST_F(ColdFormed, AnAngleIsBentOnlyWhenItsHeelFollowsTheBendRule) {
    // A sharp heel with legs 0.02 and 0.03 thick is no bent sheet, so the angle goes to another
    // class, which reports the two thicknesses apart.
    const auto& rolled = as<StructuralSectionGeneralW>(sectionOf(
        project, typeOf("Rolled angle", {{0, 0}, {0.2, 0}, {0.2, 0.02}, {0.03, 0.02, 0.01}, {0.03, 0.3}, {0, 0.3}})));
    EXPECT_NEAR(rolled.getFlangeThickness(), 0.02, 1e-6);
    EXPECT_NEAR(rolled.getWebThickness(), 0.03, 1e-6);
    EXPECT_NEAR(rolled.getWebFillet(), 0.01, 1e-6);

    // The heel of 0.03 is the inner 0.01 plus the wall of 0.02, so this is a bent sheet and shares
    // the class of the angle with lips.
    const auto& bent = as<StructuralSectionGeneralLA>(sectionOf(
        project,
        typeOf("Bent angle", {{0, 0, 0.03}, {0.2, 0}, {0.2, 0.02}, {0.02, 0.02, 0.01}, {0.02, 0.3}, {0, 0.3}})));
    EXPECT_NEAR(bent.getWallNominalThickness(), 0.02, 1e-6);
    EXPECT_NEAR(bent.getInnerFillet(), 0.01, 1e-6);

    // The warning is announced before the call that raises it. A heel of 0.04 against 0.01 + 0.02
    // ends in Failure, not in the ShapeNotRecognized that the sigmas give.
    expectDebugWarning("Where is the section ?");
    EXPECT_EQ(recogniseSection(project,
                               typeOf("Wrong heel",
                                      {{0, 0, 0.04}, {0.2, 0}, {0.2, 0.02}, {0.02, 0.02, 0.01}, {0.02, 0.3}, {0, 0.3}}))
                  .code,
              Code::Failure);

    // A single outline without roundings needs no separate one for fine detail.
    const auto& bar = as<StructuralSectionRectangleParameterized>(
        sectionOf(project, columnTypeOf("Bar 0.3 x 0.5", {rectangleLoop(0.3, 0.5)})));
    EXPECT_NEAR(bar.getWidth(), 0.3, kExact);
    EXPECT_NEAR(bar.getHeight(), 0.5, kExact);
}

}  // namespace
}  // namespace trabeon
