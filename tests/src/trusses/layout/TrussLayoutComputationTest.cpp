/*
 * Lays out trusses from small hand-built families and checks the members, tags and findings that
 * computeTrussLayout gives back. A family is drawn in a plane of its own, x along the truss from
 * its middle and y up, and its members come out in model space along a base line. The fixture's
 * two helpers fill a TrussLayoutInput, one with a chord profile and one without, drop the earlier
 * results and run the computation; the tests then find members in the rows by their end points.
 * The tag store lives through a whole test, so tags from two layouts can be compared.
 */
#include "trusses/layout/TrussLayoutComputation.h"

#include <gtest/gtest.h>

#include "geometry/curves/GLine.h"

namespace trabeon {

namespace {

// How far a laid out end may lie from the expected point.
constexpr double kLaidOut = 1e-9;

// One line of a family in the family's own plane, where y is the height and z stays 0. The tag
// goes onto the GLine made from it.
struct FamilyLine {
    int tag;
    XYZ start;
    XYZ end;
};

/// The family of the chords, a post and two diagonals, at a length and height.
struct PostTruss {
    // The lines are centred on x = 0: a length of 20 puts the chord ends at -10 and 10 and the
    // post at 0.
    double length = 20;
    double height = 6;

    FamilyLine bottom() const { return {100, {-length / 2, 0, 0}, {length / 2, 0, 0}}; }
    FamilyLine top() const { return {101, {-length / 2, height, 0}, {length / 2, height, 0}}; }
    FamilyLine post() const { return {102, {0, 0, 0}, {0, height, 0}}; }
    // The diagonals run left to right, up to the post's top and down again. The direction matters,
    // since members are later compared start to start and end to end.
    FamilyLine left() const { return {103, {-length / 2, 0, 0}, {0, height, 0}}; }
    FamilyLine right() const { return {104, {0, height, 0}, {length / 2, 0, 0}}; }
};

void add(OwnerArr<GCurve>& curves, const FamilyLine& line) {
    curves.push_back(std::make_unique<GLine>(line.start, line.end, line.tag));
}

// Sorts the lines into the four lists of a family. Length and height describe the frame on their
// own and are not measured from the lines, so a test can pass a chord that is shorter than its
// frame.
TrussFamilyCurves familyOf(const Arr<FamilyLine>& bottom, const Arr<FamilyLine>& top, const Arr<FamilyLine>& websA,
                           const Arr<FamilyLine>& websB, double length, double height) {
    TrussFamilyCurves family;
    // The first entry spells out std::pair so that the list's type can be deduced; the other
    // braces convert to it. Pointers are used so that the loop fills the family's own arrays.
    for (const auto& [lines, curves] :
         {std::pair{&bottom, &family.bottom}, {&top, &family.top}, {&websA, &family.websA}, {&websB, &family.websB}}) {
        for (const FamilyLine& line : *lines) {
            add(*curves, line);
        }
    }
    // Opposite corners of the frame, lower left and upper right: for 20 by 6 they are (-10, 0) and
    // (10, 6). With a height of 0 or less the second is no longer above the first.
    family.refPoints[0] = {-length / 2, 0, 0};
    family.refPoints[1] = {length / 2, height, 0};
    family.originX = 0;
    return family;
}

TrussFamilyCurves postTruss(double length, double height = 6) {
    const PostTruss f{length, height};
    return familyOf({f.bottom()}, {f.top()}, {f.post()}, {f.left(), f.right()}, length, height);
}

// Joins neighbouring corners by lines, so n corners give n - 1 curves, and fewer than two give an
// empty loop.
Owner<CurveLoop> loopThrough(const Arr<XYZ>& corners) {
    auto loop = std::make_unique<CurveLoop>();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        loop->append(std::make_unique<GLine>(corners[i - 1], corners[i]));
    }
    return loop;
}

/// Tags from histories, as a geometry step hands them out: the same history, the same tag.
class Histories {
public:
    // A tag is 1000 plus the history's place in the list: the first history gets 1000, the next
    // new one 1001, and the first asked for again gets 1000. Starting there keeps these tags apart
    // from the ones written in the families here, which lie between 100 and 301.
    int tagOf(const CurveHist& history) {
        const auto found = std::ranges::find(m_histories, history);
        if (found != m_histories.end()) {
            return 1000 + static_cast<int>(found - m_histories.begin());
        }
        m_histories.push_back(history);
        return 1000 + static_cast<int>(m_histories.size()) - 1;
    }

    // The callback holds a pointer to this object, so the object must stay where it is for as long
    // as the callback may be called.
    auto tagger() {
        return [this](GCurve& curve, const CurveHist& history) { curve.setTag(tagOf(history)); };
    }

private:
    // Grows only. Removing or reordering entries would change the tags of histories already seen.
    Arr<CurveHist> m_histories;
};

// An expected member, with its ends in model space and in the order in which the layout should run
// them.
struct Member {
    ElementTypeKey kind;
    XYZ start;
    XYZ end;
};

// A member that runs the other way does not match, even on the same line.
bool sameMember(const ElemSystemCurve& entry, const Member& member) {
    return entry.getElemType() == member.kind && vecAlmostEqual(entry.getCurve()->getEnd(0), member.start, kLaidOut) &&
           vecAlmostEqual(entry.getCurve()->getEnd(1), member.end, kLaidOut);
}

/// Whether the layout has exactly these members, in any order.
testing::AssertionResult hasMembers(const Arr<Arr<ElemSystemCurve>>& rows, const Arr<Member>& members) {
    // The counts are compared first. With as many members as expected and each expected one found,
    // there is no room for an extra one, provided the expected ones differ from each other: one
    // listed twice would match the same entry both times.
    std::size_t count = 0;
    for (const Arr<ElemSystemCurve>& row : rows) {
        count += row.size();
    }
    if (count != members.size()) {
        return testing::AssertionFailure() << count << " members";
    }
    for (const Member& member : members) {
        const bool found = std::ranges::any_of(rows, [&](const Arr<ElemSystemCurve>& row) {
            return std::ranges::any_of(row, [&](const ElemSystemCurve& entry) { return sameMember(entry, member); });
        });
        if (!found) {
            return testing::AssertionFailure()
                   << "no member of kind " << int(member.kind) << " from " << member.start << " to " << member.end;
        }
    }
    return testing::AssertionSuccess();
}

/// The tag of the member that runs between the two points.
int tagOf(const Arr<Arr<ElemSystemCurve>>& rows, const XYZ& start, const XYZ& end) {
    // The kind is not compared, so where two members share both ends the first one in row order
    // gives the tag. The direction counts here too.
    for (const Arr<ElemSystemCurve>& row : rows) {
        for (const ElemSystemCurve& entry : row) {
            if (vecAlmostEqual(entry.getCurve()->getEnd(0), start, kLaidOut) &&
                vecAlmostEqual(entry.getCurve()->getEnd(1), end, kLaidOut)) {
                return entry.getCurveTag();
            }
        }
    }
    // Tests use this value to tell that no member runs between the points.
    return kNoTag;
}

constexpr auto kTop = ElementTypeKey::TopChord;
constexpr auto kBottom = ElementTypeKey::BottomChord;
constexpr auto kPost = ElementTypeKey::VerticalWeb;
constexpr auto kDiagonal = ElementTypeKey::DiagonalWeb;

class TrussLayoutComputation : public testing::Test {
protected:
    // Lays out the family on the base line alone and leaves the profile fields at their defaults.
    // The input keeps only a pointer to the base line, which has to live until the call returns; a
    // temporary in the call does.
    Err layOut(const GLine& base, TrussFamilyCurves family, double horizOffset = 0) {
        TrussLayoutInput input;
        input.baseLine = &base;
        input.horizOffset = horizOffset;
        input.familyResult = Err::Ok;
        input.family = std::move(family);
        input.tagCurve = histories.tagger();
        // Cleared before the run, so that what a test finds afterwards, or finds missing after a
        // failure, belongs to this layout.
        rows.clear();
        findings = {};
        return computeTrussLayout(input, rows, findings);
    }

    // As layOut, but with chords given by a profile. They are handed over and used up, so each
    // call needs new loops.
    Err layOutOnProfile(const GLine& base, TrussFamilyCurves family, Owner<CurveLoop> bottom, Owner<CurveLoop> top,
                        double horizOffset = 0) {
        TrussLayoutInput input;
        input.baseLine = &base;
        input.horizOffset = horizOffset;
        input.familyResult = Err::Ok;
        input.family = std::move(family);
        input.profileResult = Err::Ok;
        // The bottom loop goes first.
        input.profile = {std::move(bottom), std::move(top)};
        input.tagCurve = histories.tagger();
        rows.clear();
        findings = {};
        return computeTrussLayout(input, rows, findings);
    }

    // Not reset between layouts, unlike the two results below.
    Histories histories;
    Arr<Arr<ElemSystemCurve>> rows;
    TrussLayoutFindings findings;
};

}  // namespace

TEST_F(TrussLayoutComputation, AFamilyIsPlacedRigidlyOnALevelLineAndByBaysOnASlopedOne) {
    const GLine level({0, 0, 0}, {20, 0, 0});
    ASSERT_EQ(layOut(level, postTruss(20)), Err::Ok);
    ASSERT_EQ(rows.size(), 2);
    // The family's middle lands on x = 10 and its y becomes z, so the post from (0, 0) to (0, 6)
    // runs from (10, 0, 0) to (10, 0, 6).
    EXPECT_TRUE(hasMembers(rows, {{kBottom, {0, 0, 0}, {20, 0, 0}},
                                  {kTop, {0, 0, 6}, {20, 0, 6}},
                                  {kPost, {10, 0, 0}, {10, 0, 6}},
                                  {kDiagonal, {0, 0, 0}, {10, 0, 6}},
                                  {kDiagonal, {10, 0, 6}, {20, 0, 0}}}));
    // The rigid placement leaves this finding unset, which is different from false.
    EXPECT_FALSE(findings.nonJoinedWebs.has_value());
    const int topTag = tagOf(rows, {0, 0, 6}, {20, 0, 6});
    const int postTag = tagOf(rows, {10, 0, 0}, {10, 0, 6});

    const GLine sloped({0, 0, 0}, {20, 0, 5});
    ASSERT_EQ(layOut(sloped, postTruss(20)), Err::Ok);
    ASSERT_EQ(rows.size(), 2);
    // The line has risen 2.5 at its middle, so the post stands from 2.5 to 8.5. It stays vertical
    // and 6 high, and the top chord ends at 5 + 6 = 11; a rigid turn would have tilted the post.
    EXPECT_TRUE(hasMembers(rows, {{kBottom, {0, 0, 0}, {20, 0, 5}},
                                  {kTop, {0, 0, 6}, {20, 0, 11}},
                                  {kPost, {10, 0, 2.5}, {10, 0, 8.5}},
                                  {kDiagonal, {0, 0, 0}, {10, 0, 8.5}},
                                  {kDiagonal, {10, 0, 8.5}, {20, 0, 5}}}));
    // Both ways of placing must give a member the same history, or its tag would change when the
    // base line is tilted.
    EXPECT_EQ(tagOf(rows, {0, 0, 6}, {20, 0, 11}), topTag);
    EXPECT_EQ(tagOf(rows, {10, 0, 2.5}, {10, 0, 8.5}), postTag);
    // An empty optional does not equal false, so these lines also require that the findings were
    // set.
    EXPECT_EQ(findings.nonJoinedWebs, false);
    EXPECT_EQ(findings.membersOverlap, false);
}

TEST_F(TrussLayoutComputation, AHorizontalOffsetMovesTheOtherChordAndWhatStandsOnIt) {
    const GLine base({0, 0, 0}, {20, 0, 0});
    ASSERT_EQ(layOut(base, postTruss(20), 2), Err::Ok);
    // The base line carries the bottom chord, which stays. The offset of 2 moves the top chord to
    // y = -2, to the right of a line along +X, and web ends on it go along, so the post leans from
    // y = 0 to y = -2.
    EXPECT_TRUE(hasMembers(rows, {{kBottom, {0, 0, 0}, {20, 0, 0}},
                                  {kTop, {0, -2, 6}, {20, -2, 6}},
                                  {kPost, {10, 0, 0}, {10, -2, 6}},
                                  {kDiagonal, {0, 0, 0}, {10, -2, 6}},
                                  {kDiagonal, {10, -2, 6}, {20, 0, 0}}}));
}

TEST_F(TrussLayoutComputation, AProfileIsLaidOutBayByBay) {
    const GLine base({0, 0, 0}, {20, 0, 0});
    // One peak: the family is sized to twice the longer piece, 14.
    ASSERT_EQ(layOutOnProfile(base, postTruss(28), loopThrough({{0, 0, 0}, {20, 0, 0}}),
                              loopThrough({{0, 0, 2}, {6, 0, 8}, {20, 0, 2}})),
              Err::Ok);
    // The family's middle goes to the peak at x = 6, not to the middle of the truss. The left
    // diagonal would start at 6 - 14 = -8, before the truss begins, and is held at 0; the right
    // one ends at 6 + 14 = 20.
    EXPECT_TRUE(hasMembers(rows, {{kBottom, {0, 0, 0}, {20, 0, 0}},
                                  {kTop, {0, 0, 2}, {6, 0, 8}},
                                  {kTop, {6, 0, 8}, {20, 0, 2}},
                                  {kPost, {6, 0, 0}, {6, 0, 8}},
                                  {kDiagonal, {0, 0, 0}, {6, 0, 8}},
                                  {kDiagonal, {6, 0, 8}, {20, 0, 0}}}));
    EXPECT_EQ(findings.topChordNotSimple, false);

    // Two peaks, two bays whose members differ by their bay.
    ASSERT_EQ(layOutOnProfile(base, postTruss(10), loopThrough({{0, 0, 0}, {20, 0, 0}}),
                              loopThrough({{0, 0, 2}, {5, 0, 6}, {10, 0, 2}, {15, 0, 6}, {20, 0, 2}})),
              Err::Ok);
    std::size_t count = 0;
    for (const Arr<ElemSystemCurve>& row : rows) {
        count += row.size();
    }
    // One bottom chord, four top chord lines, and a post and two diagonals in each of the two
    // bays: 1 + 4 + 2 + 4.
    EXPECT_EQ(count, 11);
    EXPECT_NE(tagOf(rows, {5, 0, 0}, {5, 0, 6}), kNoTag);
    // Both posts come from the same family line, so the bay has to be part of the history.
    EXPECT_NE(tagOf(rows, {15, 0, 0}, {15, 0, 6}), tagOf(rows, {5, 0, 0}, {5, 0, 6}));
}

TEST_F(TrussLayoutComputation, AWebThatStopsOnAnotherFollowsItWhereverItComesInTheFamily) {
    // The second diagonal stops halfway up the post; the first stops halfway along the second, though it comes first.
    const PostTruss f{20, 6};
    // At x = -3 the line below has risen to 1.5, halfway from 0 to 3, which is where this one
    // ends.
    const FamilyLine onSecond{200, {-6, 6, 0}, {-3, 1.5, 0}};
    const FamilyLine onPost{201, {-6, 0, 0}, {0, 3, 0}};
    const GLine base({0, 0, 0}, {20, 0, 0});
    ASSERT_EQ(layOutOnProfile(base, familyOf({f.bottom()}, {f.top()}, {f.post()}, {onSecond, onPost}, 20, 6),
                              loopThrough({{0, 0, 0}, {20, 0, 0}}), loopThrough({{0, 0, 6}, {20, 0, 6}})),
              Err::Ok);
    // Family x is shifted by 10: -6 becomes 4 and -3 becomes 7. The web listed first can only be
    // placed right once the one it stops on has been placed.
    EXPECT_TRUE(hasMembers(rows, {{kBottom, {0, 0, 0}, {20, 0, 0}},
                                  {kTop, {0, 0, 6}, {20, 0, 6}},
                                  {kPost, {10, 0, 0}, {10, 0, 6}},
                                  {kDiagonal, {4, 0, 0}, {10, 0, 3}},
                                  {kDiagonal, {4, 0, 6}, {7, 0, 1.5}}}));
    EXPECT_EQ(findings.nonJoinedWebs, false);

    // Ends at (-2, 2), which lies between the chords and short of the post, so that end touches
    // nothing. The layout still returns Ok and only reports it.
    const FamilyLine loose{202, {-6, 0, 0}, {-2, 2, 0}};
    ASSERT_EQ(layOutOnProfile(base, familyOf({f.bottom()}, {f.top()}, {f.post()}, {loose}, 20, 6),
                              loopThrough({{0, 0, 0}, {20, 0, 0}}), loopThrough({{0, 0, 6}, {20, 0, 6}})),
              Err::Ok);
    EXPECT_EQ(findings.nonJoinedWebs, true);
}

TEST_F(TrussLayoutComputation, OfTwoWebsOnOneLineOneStays) {
    const PostTruss f{20, 6};
    // The same line as the post, but in the list of the other webs.
    const FamilyLine diagonalPost{300, {0, 0, 0}, {0, 6, 0}};
    const GLine base({0, 0, 0}, {20, 0, 0});
    ASSERT_EQ(layOut(base, familyOf({f.bottom()}, {f.top()}, {f.post()}, {diagonalPost}, 20, 6), 1), Err::Ok);
    std::size_t webs = 0;
    for (const Arr<ElemSystemCurve>& row : rows) {
        for (const ElemSystemCurve& entry : row) {
            if (entry.getElemType() == kPost || entry.getElemType() == kDiagonal) {
                ++webs;
                // The web that stays is the diagonal, and the post gives way.
                EXPECT_EQ(entry.getElemType(), kDiagonal);
            }
        }
    }
    EXPECT_EQ(webs, 1);
    EXPECT_EQ(findings.membersOverlap, false);

    // A web along a chord is no duplicate of a web, so both stay and overlap.
    const FamilyLine alongBottom{301, {-10, 0, 0}, {-5, 0, 0}};
    ASSERT_EQ(layOut(base, familyOf({f.bottom()}, {f.top()}, {f.post()}, {alongBottom}, 20, 6), 1), Err::Ok);
    EXPECT_EQ(findings.membersOverlap, true);
}

TEST_F(TrussLayoutComputation, AMisalignedBottomChordTiltsInTheTrussesOwnPlane) {
    // The family's bottom chord stops 2 short of each end; the truss runs along +Y and rises 5 in 20.
    const PostTruss f{20, 6};
    const FamilyLine shortBottom{100, {-8, 0, 0}, {8, 0, 0}};
    const GLine base({0, 0, 0}, {0, 20, 5});
    ASSERT_EQ(layOut(base, familyOf({shortBottom}, {f.top()}, {f.post()}, {}, 20, 6)), Err::Ok);
    // Cosine and sine of the slope. The chord's ends are 2 and 18 along the sloped line, at about
    // (1.94, 0.49) and (17.46, 4.37) in y and z; measured level, they would be at y = 2 and y =
    // 18.
    const double c = 20 / std::hypot(20, 5);
    const double s = 5 / std::hypot(20, 5);
    EXPECT_NE(tagOf(rows, {0, 2 * c, 2 * s}, {0, 18 * c, 18 * s}), kNoTag);

    // A profile's bottom chord is its own, also where an offset keeps the truss from being flat.
    const GLine level({0, 0, 0}, {20, 0, 0});
    ASSERT_EQ(layOutOnProfile(level, familyOf({shortBottom}, {f.top()}, {f.post()}, {}, 20, 6),
                              loopThrough({{0, 0, 0}, {20, 0, 0}}), loopThrough({{0, 0, 6}, {20, 0, 8}}), 1),
              Err::Ok);
    // The full length from 0 to 20 comes from the profile, although the family's own chord stops 2
    // short at each end.
    EXPECT_NE(tagOf(rows, {0, 0, 0}, {20, 0, 0}), kNoTag);
}

TEST_F(TrussLayoutComputation, EveryBearingValueButTheTopIsTheBottomChord) {
    const GLine sloped({0, 0, 0}, {20, 0, 5});
    // Filled by hand, since the helpers do not set the bearing.
    TrussLayoutInput input;
    input.baseLine = &sloped;
    input.bearing = static_cast<UseTopBottomChordEnum>(2);
    input.familyResult = Err::Ok;
    input.family = postTruss(20);
    input.tagCurve = histories.tagger();
    ASSERT_EQ(computeTrussLayout(input, rows, findings), Err::Ok);
    // The top chord lies 6 above the base line and the post stands on that line, as on the same
    // slope with the bearing left at its default.
    EXPECT_NE(tagOf(rows, {0, 0, 6}, {20, 0, 11}), kNoTag);
    EXPECT_NE(tagOf(rows, {10, 0, 2.5}, {10, 0, 8.5}), kNoTag);
}

TEST_F(TrussLayoutComputation, ADegenerateBaseLineOrFamilyLaysOutNothing) {
    // A vertical base line has no level run to lay a truss along.
    EXPECT_EQ(layOut(GLine({0, 0, 0}, {0, 0, 10}), postTruss(20)), Err::Failed);
    EXPECT_TRUE(rows.empty());
    // The slope of 1 in 20 leads to the placement by bays. Heights of 0 and -6 leave no room
    // between the frame's corners, and the family is blamed, not the line.
    EXPECT_EQ(layOut(GLine({0, 0, 0}, {20, 0, 1}), postTruss(20, 0)), Err::BadFamily);
    EXPECT_EQ(layOut(GLine({0, 0, 0}, {20, 0, 1}), postTruss(20, -6)), Err::BadFamily);
}

}  // namespace trabeon
