// Which documents have a hubs tracker, and what opening makes of a missing or misplaced one.

#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubsTracker.h"
#include "database/Transaction.h"
#include "database/copying/Copying.h"
#include "database/files/StoredDocument.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

using HubsTrackers = TrackerTest;

Arr<const HubsTracker*> hubsTrackers(const ADocument& doc) {
    return doc.getAll<HubsTracker>();
}

TEST_F(HubsTrackers, AProjectHasOneUnderItsKey) {
    ASSERT_EQ(hubsTrackers(doc()).size(), 1u);
    EXPECT_EQ(HubsTracker::getHubsTracker(doc()), hubsTrackers(doc()).front());
    EXPECT_EQ(UniqueElementHelper::getUniqueElementId(doc(), UniqueKey::hubsTracker), hubsTrackers(doc())[0]->getId());
    EXPECT_TRUE(HubsTracker::getHubsTracker(doc())->isRegistered());
    EXPECT_EQ(HubsTracker::getHubsTracker(doc())->getADoc(), &doc());
}

TEST_F(HubsTrackers, WhatIsPastedIsMatchedOnlyOnceThePasteIsOver) {
    IdSet models;
    {
        Transaction transaction(doc(), "Paste");
        const PasteModeScope pasting(doc());
        models = {beam({0, 0, 10}, {10, 0, 10}), beam({10, 0, 10}, {10, 10, 10})};
        ASSERT_EQ(transaction.commit(), TransactionStatus::committed);
    }
    const HubsTracker& tracker = *HubsTracker::getHubsTracker(doc());
    EXPECT_TRUE(doc().getAll<Hub>().empty());
    EXPECT_FALSE(tracker.isInEndOfTransaction());
    EXPECT_EQ(tracker.getElementsToUpdate().toSet(), models);

    // The next transaction matches them.
    beam({50, 0, 10}, {60, 0, 10});
    ASSERT_EQ(doc().getAll<Hub>().size(), 1u);
    EXPECT_TRUE(tracker.getElementsToUpdate().empty());
}

TEST_F(HubsTrackers, AProjectWithoutOneGetsOneOnOpening) {
    // The beam starts on the column's top, and so a node joins them.
    IdSet modelsAndHubs{column(10, 10), beam({10, 10, 10}, {30, 10, 10})};
    ASSERT_EQ(doc().getAll<Hub>().size(), 1u);
    modelsAndHubs.insert(doc().getAll<Hub>()[0]->getId());
    StoredDocument file(doc());
    file.removeElements<HubsTracker>();

    // Recovered, it starts from the analytical models and hubs that are there.
    continueWith(file.open());
    ASSERT_EQ(hubsTrackers(doc()).size(), 1u);
    EXPECT_EQ(HubsTracker::getHubsTracker(doc())->getTrackedElements().toSet(), modelsAndHubs);

    // Added by the upgrade, it starts empty.
    StoredDocument older(doc());
    older.removeElements<HubsTracker>().dropUpgrade("AddHubsTracker");
    continueWith(older.open());
    ASSERT_EQ(hubsTrackers(doc()).size(), 1u);
    EXPECT_TRUE(HubsTracker::getHubsTracker(doc())->getTrackedElements().empty());
}

TEST_F(HubsTrackers, AFamilyLosesItsOwn) {
    StoredDocument file(doc());
    file.dropUpgrade("RemoveHubsTrackerFromFamilies").header().kind = DocumentKind::family;
    EXPECT_TRUE(hubsTrackers(*file.open()).empty());
}

}  // namespace
}  // namespace trabeon
