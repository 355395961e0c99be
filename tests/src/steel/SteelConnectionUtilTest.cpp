/*
 * Exercises the helpers of SteelConnectionUtil: the signal that holds idle work, connections made
 * from picks, the graphics of an input point, and the questions about custom connections being
 * edited. The helpers come in forms that take references and forms that take pointers; the pointer
 * forms refuse null by throwing an exception that names the argument. The tests work on the beams
 * and the column that SteelTest provides.
 */
#include "connections/ConnectionInputPoint.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/events/DocumentEvents.h"
#include "database/records/PreviewTempElementsTracking.h"
#include "foundation/Events.h"
#include "geometry/curves/GLine.h"
#include "graphics/GRep.h"
#include "graphics/Pick.h"
#include "src/steel/SteelTest.h"
#include "steel/SteelConnectionUtil.h"

namespace trabeon {
namespace {

using namespace SteelConnectionUtil;

using SteelConnectionUtilTest = SteelTest;

// Two questions are kept apart here. isIdleBlockedSignaled reports just the signal set for this
// document, while isIdleBlocked is also true for other reasons, such as a preview or a change
// under way.
TEST_F(SteelConnectionUtilTest, TheIdleSignalIsTheDocumentsOwnAndGoesWithIt) {
    // Clearing a signal that was not set is allowed and leaves it unset.
    signalIdleBlocked(doc(), false);
    EXPECT_FALSE(isIdleBlockedSignaled(doc()));
    EXPECT_FALSE(isIdleBlocked(doc()));
    signalIdleBlocked(doc(), true);
    EXPECT_TRUE(isIdleBlockedSignaled(doc()));
    EXPECT_TRUE(isIdleBlocked(doc()));
    signalIdleBlocked(doc(), false);
    EXPECT_FALSE(isIdleBlocked(doc()));
    {
        // The block ends the preview before the next step, so that it cannot be what holds idle
        // work there.
        const PreviewScope preview(doc());
        EXPECT_TRUE(isIdleBlocked(doc()));
        EXPECT_FALSE(isIdleBlockedSignaled(doc()));
    }
    // The host holds idle work while any open document is in the middle of a change, this one or another.
    {
        ADocument other;
        // Declared after the document it belongs to, so it is destroyed first, while that document
        // still exists.
        const TransactionGroup changing(other);
        EXPECT_TRUE(isIdleBlocked(doc()));
    }
    EXPECT_FALSE(isIdleBlocked(doc()));
    signalIdleBlocked(doc(), true);
    // The event is raised by hand, so the document stays alive and can still be asked about its
    // signal.
    DocumentClosing closing{doc()};
    raiseEvent(closing);
    EXPECT_FALSE(isIdleBlockedSignaled(doc())) << "a document opened later at this address starts without";
}

// As another module makes and reads it, through the forms that take pointers.
TEST_F(SteelConnectionUtilTest, AConnectionMadeFromPicksHasTheirMembersInTheDefaultOrder) {
    // This connection is made just for its type, which the one under test then uses.
    const ElementId typeId = project.edit("Connect", [&] {
        return StructuralConnectionHandler::createGenericConnection(doc(), {c, b2})->getTypeId();
    });
    const ElementId made = project.edit("Connect", [&] {
        OwnerArr<Pick> picks;
        // The beam is picked before the column, the reverse of the order expected below, so a
        // result that merely echoed the picks would fail.
        picks.push_back(std::make_unique<Pick>(b1));
        picks.push_back(std::make_unique<Pick>(c));
        return createStructuralConnectionHandler(&doc(), picks, typeId, {}, {})->getId();
    });
    const auto& connection = project.get<StructuralConnectionHandler>(made);
    // The column comes first, as connections order their members.
    EXPECT_EQ(getInputElementIds(&connection), (Arr<ElementId>{c, b1}));
    const OwnerArr<Pick> picks = getInputMemberInfos(&connection);
    ASSERT_EQ(picks.size(), 2u);
    // The infos are objects made for the caller, so they are compared by value and not by address.
    EXPECT_EQ(*picks[0], Pick(c));
    EXPECT_EQ(*picks[1], Pick(b1));
    EXPECT_FALSE(isComponentOfEditedCustomConnection(&doc(), b1));
}

TEST_F(SteelConnectionUtilTest, AnInputPointIsDrawnWithAGuideToItsFootOnTheMember) {
    GRep graphics;
    attachTemporaryGraphicsForInputPoint(graphics, doc(), {b1, -1}, {10, 2, 10});
    // Node 0 is the guide and node 1 the drawing of the point. The count is asserted first because
    // both are then fetched by index.
    ASSERT_EQ(graphics.numSubNodes(), 2);
    const auto* guide = dynamic_cast<const GLine*>(graphics.getSubNode(0));
    ASSERT_TRUE(guide);
    EXPECT_TRUE(vecAlmostEqual(guide->getEnd(0), {10, 2, 10}));
    // The point {10, 2, 10} lies 2 away from the beam in y, so its foot is {10, 0, 10}: x and z
    // stay and only y changes.
    EXPECT_TRUE(vecAlmostEqual(guide->getEnd(1), {10, 0, 10}));
    EXPECT_TRUE(dynamic_cast<const GRep*>(graphics.getSubNode(1)));

    GRep none;
    // An id that finds no element leaves the graphics empty and throws nothing.
    attachTemporaryGraphicsForInputPoint(none, doc(), {ElementId{999999}, -1}, {10, 2, 10});
    EXPECT_EQ(none.numSubNodes(), 0);
}

TEST_F(SteelConnectionUtilTest, ThePublicFormsRefuseNullsInArgumentOrderAndPresetTheEditedId) {
    const XYZ point{10, 2, 10};
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] {
            // Both pointers are null and the exception names gRep, the first. The next call passes
            // graphics and gets as far as doc.
            attachTemporaryGraphicsForInputPoint(nullptr, nullptr, {b1, -1}, point);
        },
        "\"gRep\""));
    GRep graphics;
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] {
            attachTemporaryGraphicsForInputPoint(&graphics, nullptr, {b1, -1}, point);
        },
        "\"doc\""));
    attachTemporaryGraphicsForInputPoint(&graphics, &doc(), {b1, -1}, point);
    EXPECT_EQ(graphics.numSubNodes(), 2);

    EXPECT_TRUE(throws<ArgumentNullException>([&] { isCustomConnectionInEditMode(&doc(), nullptr); }, "\"id\""));
    // The cast gives the null a type, which selects the form that takes a pointer.
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] { isCustomConnectionInEditMode(static_cast<const ADocument*>(nullptr), nullptr); }, "\"doc\""));
    // Starts as a valid id to show that the function resets its output even when it answers false.
    ElementId edited = b1;
    EXPECT_FALSE(isCustomConnectionInEditMode(&doc(), &edited));
    EXPECT_EQ(edited, kInvalidId);
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] { getInputElementIds(static_cast<const StructuralConnectionHandler*>(nullptr)); }, "\"conn\""));
    EXPECT_TRUE(throws<ArgumentNullException>(
        [&] { createStructuralConnectionHandler(static_cast<ADocument*>(nullptr), {}, kInvalidId, {}, {}); },
        "\"doc\""));
    EXPECT_TRUE(throws<ArgumentNullException>([&] { isIdleBlocked(static_cast<ADocument*>(nullptr)); }, "\"doc\""));

    signalIdleBlocked(&doc(), true);
    EXPECT_TRUE(isIdleBlockedSignaled(&doc()));
    EXPECT_TRUE(isIdleBlocked(&doc()));
    signalIdleBlocked(&doc(), false);
    EXPECT_FALSE(isIdleBlocked(&doc()));
}

}  // namespace
}  // namespace trabeon
