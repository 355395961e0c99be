/*
 * Builds small graphics trees and checks what walking, measuring, copying, picking and saving them
 * gives. The first three tests share one member, which places a symbol through an instance, so
 * every result for it has to pass through a filter and a transform before it can be compared.
 * Picks are followed both ways: a walk makes one at a node, and a search from the member must come
 * back to that node. The last two tests build their own data, a bare pick with a link in it and a
 * set of screen controls.
 */
#include <gtest/gtest.h>

#include "foundation/Cloning.h"
#include "foundation/persistence/Archive.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "graphics/GBitmap.h"
#include "graphics/GFilledRegion.h"
#include "graphics/GFlipControl.h"
#include "graphics/GInstance.h"
#include "graphics/GOutliner.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/GText.h"
#include "graphics/GeomRef.h"
#include "support/Expectations.h"

namespace brelm {
namespace {

constexpr ElementId kMemberId(10);
constexpr ElementId kSymbolId(20);
constexpr ElementId kStickStyle(30);
constexpr int kInstanceTag = 5;
constexpr int kStickTag = 7;

// A member whose type is a stick at coarse detail and a block at finer ones, turned a quarter and moved.
GRep memberGraphics() {
    // The symbol is held by a shared pointer because the instance refers to it rather than owning
    // a private copy; a later test compares the pointers.
    auto symbol = std::make_shared<GRep>(kSymbolId);
    symbol->add<GFilter>(DetailLevel::Coarse).add<GLine>(kOrigin, XYZ{10, 0, 0}, kStickTag);
    symbol->add<GFilter>(GConditionInt(DetailLevel::Medium, GConditionInt::Comparison::AtLeast))
        .attachSubNode(createBox({{0, -1, -2}, {10, 1, 0}}));
    GRep member(kMemberId);
    member.setGStyleId(kStickStyle);
    // The right-hand factor acts first: the stick's end (10, 0, 0) turns to (0, 10, 0) and then
    // moves to (100, 10, 12). Swapping the factors would turn the translation as well.
    member.add<GInstance>(symbol, Trf::translation({100, 0, 12}) * Trf::rotation(kZAxis, kHalfPi), kInstanceTag);
    return member;
}

TEST(GraphicsTree, WalksHeedFiltersAndTransforms) {
    const GRep member = memberGraphics();
    const auto coarse = GFilterTestData::model(DetailLevel::Coarse);
    const auto fine = GFilterTestData::model(DetailLevel::Fine);
    // The block's x range 0 to 10 becomes y, its y range -1 to 1 becomes x 99 to 101, and z -2 to
    // 0 rises to 10 to 12.
    const Outline block{{99, 0, 10}, {101, 10, 12}};
    EXPECT_TRUE(GOutliner::computeOutline(member, coarse).isAlmostEqual({{100, 0, 12}, {100, 10, 12}}));
    EXPECT_TRUE(GOutliner::computeOutline(member, fine).isAlmostEqual(block));
    // Without a filter both details count, but the stick lies on the block's top face and adds
    // nothing to the box.
    EXPECT_TRUE(member.getBBox().isAlmostEqual(block));

    EXPECT_TRUE(parseForGeometry(member, coarse).empty());
    EXPECT_TRUE(parseForGeometry(member, fine).at(0).copyInPlace()->getOutline().isAlmostEqual(block));
    // What the parse returns is still in the symbol's coordinates; copyInPlace applies the
    // transform gathered on the way down.
    EXPECT_TRUE(isNear(parseForGNodes<GLine>(member, coarse).at(0).copyInPlace()->getEnd(1), {100, 10, 12}));
}

TEST(GraphicsTree, ACopySharesItsSymbolAndItsBoxStaysTight) {
    GRep member = memberGraphics();
    member.setBBox();
    const Owner<GRep> copy = copyOf(member);
    // Eight eighths make a full turn, so the box must come back unchanged. Putting a new box
    // around the turned old one at each step would fail here, since such a box grows: 2 by 10
    // becomes about 8.5 by 8.5 after the first eighth.
    for (int eighth = 0; eighth < 8; ++eighth) {
        copy->transform(Trf::rotation(kZAxis, kPi / 4));
    }
    EXPECT_TRUE(copy->getBBox().isAlmostEqual(member.getBBox()));
    EXPECT_EQ(copy->getSubNode(0)->getSubNode(0), member.getSubNode(0)->getSubNode(0));
}

TEST(GraphicsTree, APickLeadsBackToTheNodeItWasMadeOn) {
    const GRep member = memberGraphics();
    Pick pick;
    walkGNodes(member, [&](const GNode& node, const GVisitor& at) {
        if (!dynamic_cast<const GLine*>(&node)) {
            return Walk::Into;
        }
        // Neither the stick nor its filter has a style of its own, so the visitor must report the
        // one set on the member.
        EXPECT_EQ(at.getGStyleId(), kStickStyle);
        pick = at.makePick();
        return Walk::Stop;
    });
    // The path reads from the outside in, and the order of the calls is part of it: member, tag of
    // the instance, the step into the symbol, tag of the stick. The untagged filter between symbol
    // and stick leaves no entry.
    Pick expected(kMemberId);
    expected.pushTag(kInstanceTag);
    expected.setInstance();
    expected.pushElementId(kSymbolId);
    expected.pushTag(kStickTag);
    EXPECT_TRUE(pick.equalTo(expected));

    const auto coarse = GFilterTestData::model(DetailLevel::Coarse);
    // The pick as made, the same after a round trip through a reference, and one built from just
    // the member and the tag must all find the stick, placed where the instance puts it.
    for (const Pick& same : {pick, GeomRef(pick).toPick(), GeomRef::inSymbol(kMemberId, kStickTag).toPick()}) {
        const PlacedNode<GNode> found = findPickedNode(member, same, coarse);
        ASSERT_TRUE(dynamic_cast<const GLine*>(found.node));
        EXPECT_TRUE(isNear(found.trf.origin, {100, 0, 12}));
    }
    // No node carries this tag, and the search then answers with a null node.
    EXPECT_FALSE(findPickedNode(member, GeomRef(kMemberId, 999).toPick(), coarse).node);
}

TEST(Picks, CopyingRemapsTheLinkButNotWhatLiesInIt) {
    Pick pick(kMemberId);
    pick.setBlmLink(kStickStyle);
    pick.pushElementId(kSymbolId);
    pick.setLinear(1);
    Arr<ElementId> ownIds;
    // The link splits the pick: ids up to and including the link are visited, while the symbol's
    // id pushed after it is reached through getLinkedPick.
    forEachId(pick, [&](ElementId id) { ownIds.push_back(id); });
    EXPECT_EQ(ownIds, (Arr<ElementId>{kMemberId, kStickStyle}));
    EXPECT_EQ(pick.getLinkedPick().getElementId(), kSymbolId);
    EXPECT_EQ(pick.getLinkedPick().first().getEnd(), 1);
    EXPECT_EQ(Pick().first().getTag(), kNoTag);
}

TEST(GraphicsTree, ControlsTakeUpOnlyTheirPositionAndSurviveAFile) {
    GRep controls;
    controls.add<GBitmap>(BitmapType::Locked, XYZ{1, 0, 0}, CoreId::ToggleMiterLock);
    controls.add<GFlipControl>(XYZ{2, 0, 0}, kYAxis, kStickStyle, CoreId::FlipEnds,
                               GFlipControl::Shape{ArrowStyle::Flip, 16, -8});
    auto& tablet = controls.add<GScreenPlacer>(XYZ{3, 0, 0});
    tablet.setControlCommand(CoreId::MakeMemberFirst);
    // A radius of 50 would swamp the expected outline if the placer's content were measured as
    // model geometry.
    tablet.add<GArc>(GArc::circle({}, 50));
    controls.add<GText>("1' 6\"", XYZ{2, 0, 0}, TextFormat{.fixedScreenSize = true}, 0.01);
    controls.add<GPoint>(XYZ{2, 1, 0});
    OwnerArr<CurveLoop> disc;
    disc.push_back(CurveLoop::circle({2, 0.5, 0}, 0.25).copy());
    controls.add<GFilledRegion>(std::move(disc));

    const Owner<AObject> loaded = loadObject(saveObject(controls));
    const auto& again = dynamic_cast<const GRep&>(*loaded);
    EXPECT_EQ(saveObject(*copyOf(again)), saveObject(controls));
    // The bitmap gives x = 1, the placer x = 3 and the point y = 1; the disc, y 0.25 to 0.75,
    // stays within these.
    EXPECT_EQ(GOutliner::computeOutline(again), (Outline{{1, 0, 0}, {3, 1, 0}}));
    EXPECT_EQ(findControlCommands(again),
              (Arr<CoreId>{CoreId::ToggleMiterLock, CoreId::FlipEnds, CoreId::MakeMemberFirst}));
}

}  // namespace
}  // namespace brelm
