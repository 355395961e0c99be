// The document's list of connection types in a shared project.

#include <unistd.h>

#include <filesystem>

#include "addins/steel_model/SteelModel.h"
#include "app/Worksharing.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "src/connections/ConnectionTest.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

class ConnectionTypesShared : public ProviderFirst, public ConnectionTest {
protected:
    ~ConnectionTypesShared() override { std::filesystem::remove(central); }

    const std::filesystem::path central =
        std::filesystem::path(testing::TempDir()) / ("types-" + std::to_string(getpid()) + ".brelm");
};

// A type that the copy deleted while the central still lists it stays deleted when the copy synchronises, and so it
// stays out of the copy's list too.
TEST_F(ConnectionTypesShared, ATypeThatTheCopyDeletedStaysOutOfItsListWhenItSynchronises) {
    const GUIDvalue clip = steel_model::ConnectionTypeIds::clip;
    const ElementId clipType = loadConnectionTypes(project, {clip}).at(0);
    makeCentral(project, central);
    Project copy = createLocalCopy(central);
    copy.remove(clipType);
    synchronise(copy);
    EXPECT_FALSE(copy.contains(clipType));
    const StructuralConnectionStyleInfo* entry =
        copy.document().getAppInfo<StructuralConnectionHandlerTypeTracking>()->getCacheEntry(clip);
    EXPECT_TRUE(!entry || !entry->getTypeIdSet().contains(clipType));
}

}  // namespace
}  // namespace trabeon
