// Chains in a shared project: the chains that each local copy forms, and what they are once the copies synchronise.
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/chains/AnalyticalChain.h"
#include "analytical/chains/AnalyticalChainRef.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "app/Splitting.h"
#include "app/Worksharing.h"
#include "database/ids/CategoryId.h"
#include "support/AnalysisTest.h"

namespace trabeon {
namespace {

class SharedChains : public AnalysisTest {
protected:
    SharedChains() { waive(Check::undoAndRedo, "synchronising clears the undo list"); }
    ~SharedChains() override {
        std::filesystem::remove(central);
        std::filesystem::remove(central.string() + ".lock");
    }

    /// Whether the chains of the copy, its members' chain ids and the records that their cells keep agree on the chain
    /// and its leader. A record's members may lag behind, since only a new leader makes a cell take the chain anew.
    static testing::AssertionResult agree(const Project& copy) {
        const ADocument& doc = copy.document();
        const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        std::ostringstream faults;
        for (const AnalyticalModel* model : doc.getAll<AnalyticalModel>()) {
            const ElementId id = model->getId();
            const AnalyticalCell* cell = AnalyticalCell::getCell(model);
            const AnalyticalChainRef* ref = cell ? cell->getChainRef() : nullptr;
            const int chainId = tracker.getChainId(id);
            const AnalyticalChain* chain = tracker.getChain(chainId);
            const IdSet members = chain ? chain->getMemberIds() : IdSet{};
            if (chainId >= 0 && (!chain || !members.contains(id))) {
                faults << id << " has chain " << chainId << ", which does not hold it; ";
            }
            if (ref && (!chain || ref->getChainTag() != chainId || ref->getChainLeaderId() != chain->getLeaderId())) {
                faults << id << " keeps the record of chain " << ref->getChainTag() << " led by "
                       << ref->getChainLeaderId() << ", but is in chain " << chainId << "; ";
            }
        }
        return faults.str().empty() ? testing::AssertionSuccess() : testing::AssertionFailure() << faults.str();
    }

    /// The one chain of the copy's columns, which every column's cell records: empty when they are not all in it.
    static IdSet stackOf(const Project& copy) {
        const ADocument& doc = copy.document();
        const AnalyticalAutofixTracker& tracker = *AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
        IdSet models;
        for (const ElementId id : doc.getIdsOfCategory(CategoryId::structuralColumns)) {
            if (copy.get(id).getTypeId().isValid()) {
                models.insert(analyticalModel(copy, id).getId());
            }
        }
        const AnalyticalChain* chain = tracker.getChain(tracker.getChainId(*models.begin()));
        const bool recorded = std::ranges::all_of(models, [&](ElementId id) {
            const AnalyticalChainRef* ref = AnalyticalCell::getCell(doc, id)->getChainRef();
            return ref && ref->getChainTag() == tracker.getChainId(id);
        });
        return chain && recorded && chain->getMemberIds() == models ? models : IdSet{};
    }

    const std::filesystem::path central = testing::TempDir() + "Chains" + std::to_string(getpid()) + ".brelm";
    const bool shared = (makeCentral(project, central), true);
    Project first = createLocalCopy(central);
    Project second = createLocalCopy(central);
};

TEST_F(SharedChains, AColumnStackThatACopySplitsKeepsItsChainWhenTheSynchronisationRenumbersIt) {
    // The second copy synchronises first, so that the first's new elements take ids that the central has given away.
    placeBeam(second, beamType, {8, 24, 0}, {16, 24, 0});
    synchronise(second);
    const ElementId column = placeColumn(first, columnType, {48, 32, 0}, 12);
    const ElementId upper = splitMember(first, column, {48, 32, 6});
    splitMember(first, upper, {48, 32, 9});
    ASSERT_TRUE(agree(first));
    ASSERT_EQ(stackOf(first).size(), 3U);

    synchronise(first);
    EXPECT_TRUE(agree(first));
    EXPECT_EQ(stackOf(first).size(), 3U);
    // The next edit finds every piece of the stack where its chain says.
    placeBeam(first, beamType, {0, 0, 12}, {8, 0, 12});
    EXPECT_TRUE(agree(first));
    synchronise(second);
    EXPECT_TRUE(agree(second));
    EXPECT_EQ(stackOf(second), stackOf(first));
}

}  // namespace
}  // namespace trabeon
