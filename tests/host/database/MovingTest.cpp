/*
 * Moves, turns, mirrors and drags blocks, and checks how far a class can bend that motion through
 * its MoveHelper. A helper registered for a class may cut down the direction, forbid or suppress a
 * transform, or hand the work to a regeneration step that gets the desired position. Requests
 * enter through moveElements, transformElements, dragPick or the block's own move. A request that
 * cannot be carried out for one element throws and leaves the others where they were.
 */
#include "database/moving/Moving.h"

#include <numbers>

#include "BlockFixture.h"
#include "database/helpers/MoveHelper.h"
#include "database/moving/ElemTrfRegenStep.h"

namespace brelm::blocks {
namespace {

using Moving = BlockFixture;

/// Stays upright, slides only in plan, and rides on its host.
class Rider : public Block {
public:
    static const PersistentClass<Rider, Block> kClass;
    using Block::Block;
};

const PersistentClass<Rider, Block> Rider::kClass{"Rider", Version{1}, {}};

// Keeps only the part of a move that lies in plan, refuses to be turned over, and leaves the rider
// alone when its host is moved in the same request.
class RiderMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    bool allowMirrorOrRotateZ() const override { return false; }
    XYZ getActualMoveDir(const XYZ& delta) const override { return {delta.x, delta.y, 0}; }
    bool shouldSuppressGenTrf(TrfInfo& info) const override { return info.movesToo(getElement<Rider>().hostId); }
};

// Registered for as long as the program runs, so that the helper is in place before the first test
// asks for it.
const HelperFactory<MoveHelper, Rider, RiderMoveHelper> kRiderMoveHelper;

// A direct move knows of no other moving elements and keeps both neighbours. moveElements passes
// on the set, and the block drops behind, which is not in it.
TEST_F(Moving, OnlyTheUsersMoveTellsOfTheSelection) {
    const ElementId along = add().getId();
    const ElementId behind = add().getId();
    Block& block = addNextTo({along, behind});

    edit([&] { block.move({1, 0, 0}); });
    EXPECT_EQ(block.neighbourIds, (IdSet{along, behind}));
    edit([&] { moveElements(doc, {block.getId(), along}, {0, 2, 0}); });
    EXPECT_EQ(block.neighbourIds, IdSet{along});
    EXPECT_EQ(block.position, (XYZ{1, 2, 0}));
}

TEST_F(Moving, AHelperRestrictsOrSuppressesTheMotion) {
    const ElementId hostId = add().getId();
    const auto& rider = add<Rider>({1, 0, 0}, [&](Rider& block) { block.hostId = hostId; });

    // The z part is dropped: {1, 0, 5} becomes {1, 0, 0}, and the rider goes from x = 1 to x = 2.
    edit([&] { moveElements(doc, {rider.getId()}, {1, 0, 5}); });
    EXPECT_EQ(rider.position, (XYZ{2, 0, 0}));
    // The host is in the set too, so the rider's own motion is suppressed and it stays at x = 2.
    edit([&] { moveElements(doc, {rider.getId(), hostId}, {1, 0, 0}); });
    EXPECT_EQ(rider.position, (XYZ{2, 0, 0}));
    // A quarter turn about z keeps the rider upright and is allowed; a mirror whose normal is z
    // would turn it upside down and throws.
    edit([&] { transformElements(doc, {rider.getId()}, Trf::rotation(kZAxis, std::numbers::pi / 2)); });
    EXPECT_EQ(rider.position, (XYZ{0, 2, 0}));
    EXPECT_THROW(edit([&] { transformElements(doc, {rider.getId()}, Trf::mirror(kOrigin, kZAxis)); }),
                 ArgumentException);
}

// The movable id comes first in each list, so a move that checked elements one at a time while
// moving them would change the state before it threw.
TEST_F(Moving, ARefusedMoveMovesNothing) {
    const ElementId id = add().getId();
    const ElementId pinned = add().getId();
    edit([&] {
        setElementPinned(doc, pinned, true);
        const ElementId placeless = doc.addElement(std::make_unique<BlockType>("Large")).getId();
        // Taken after the pinning and the new type, so that the comparison covers the refused
        // moves alone.
        const AString before = stateOf(doc);
        EXPECT_THROW(moveElements(doc, {id, pinned}, kXAxis), ArgumentException);
        EXPECT_THROW(moveElements(doc, {id, placeless}, kXAxis), ArgumentException);
        EXPECT_THROW(moveElements(doc, {id, ElementId{99}}, kXAxis), ArgumentException);
        EXPECT_THROW(moveElements(doc, {id}, {std::nan(""), 0, 0}), ArgumentException);
        EXPECT_THROW(transformElements(doc, {id}, Trf::scaling(2)), ArgumentException);
        EXPECT_TRUE(stateOf(doc) == before);
    });
}

/// Its place is set by a step, which knows nothing of the block's sub-elements.
class Stepped : public Block {
public:
    static const PersistentClass<Stepped, Block> kClass;
    using Block::Block;
    // Fails on purpose: if the block were moved this way instead of by its step, the tests would
    // notice.
    Err transform(const Trf&, Arr<Atom>*) override { return Err::Failed; }
};

const PersistentClass<Stepped, Block> Stepped::kClass{"Stepped", Version{1}, {}};

class PlaceBlockStep : public ElemTrfRegenStep {
public:
    using ElemTrfRegenStep::ElemTrfRegenStep;
    // Serves two calls: given a list it only reports parents, of which it has none, and without
    // one it does the work.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            return Err::Ok;
        }
        // Takes the origin alone, so a rotation changes where the block stands but not how it is
        // turned. With no desired position, at throws.
        doc.require<Block>(getElementId()).setPosition(getDesiredPositions().at(0).position.origin);
        return Err::Ok;
    }
};

class SteppedMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    std::optional<Trf> getCurrentPosition(const Pick*) const override {
        return Trf::translation(getElement<Stepped>().position);
    }
    // A step is offered only when no pick is given, which is why dragging a sub-element is
    // refused.
    Owner<ElemTrfRegenStep> getElemTrfRegenStep(const Pick* pick) const override {
        return pick ? nullptr : std::make_unique<PlaceBlockStep>(AtomKind::steelTransform, getElement().getId());
    }
};

const HelperFactory<MoveHelper, Stepped, SteppedMoveHelper> kSteppedMoveHelper;

TEST_F(Moving, ATransformStepGetsTheDesiredPosition) {
    auto& block = add<Stepped>({1, 0, 0});
    Arr<Atom> atoms;
    // Given a list, the move only names the step to run. The block stays at {1, 0, 0}, as the
    // final position confirms.
    block.move(kXAxis, &atoms);
    EXPECT_EQ(atoms, Arr<Atom>{Atom(AtomKind::steelTransform, block.getId())});

    edit([&] {
        // The turn takes {1, 0, 0} to {0, 1, 0}, and the drag must build on that place to reach
        // {0, 1, 3}.
        transformElements(doc, {block.getId()}, Trf::rotation(kZAxis, std::numbers::pi / 2));
        dragPick(doc, Pick(block.getId()), {0, 0, 3});
    });
    EXPECT_EQ(block.position, (XYZ{0, 1, 3}));

    Pick part(block.getId());
    part.setSubelement();
    EXPECT_THROW(edit([&] { dragPick(doc, part, kXAxis); }), ArgumentException);
}

TEST(TrfInfo, TellsTheKindsOfMotionApart) {
    // The plane lies off the origin, so this transform has a translation part too and must still
    // be told as a mirror. The normal has length 1, as 0.36 + 0.64 = 1.
    const Trf mirror = Trf::mirror({3, 0, 0}, {0.6, 0.8, 0});
    EXPECT_EQ(TrfInfo(Trf::translation(kXAxis)).type, MoveType::translation);
    EXPECT_EQ(TrfInfo(Trf::rotation(kZAxis, std::numbers::pi)).type, MoveType::rotation);
    EXPECT_EQ(TrfInfo(mirror).type, MoveType::mirror);
    // The shift along z runs within the mirror plane, as the normal has no z part. The product is
    // a glide, which no single mirror can express.
    EXPECT_EQ(TrfInfo(Trf::translation(kZAxis) * mirror).type, MoveType::general);
    EXPECT_TRUE(vecIsNull(TrfInfo(mirror).getMirrorNormal() - XYZ{0.6, 0.8, 0}));
}

}  // namespace
}  // namespace brelm::blocks
