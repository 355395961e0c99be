// Gives the isolated foundations of older documents their structural data.

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/upgrades/Upgrades.h"
#include "families/instances/FamilyInstance.h"
#include "foundations/StructFootingUserData.h"

namespace trabeon {

namespace {

// Both upgrades visit family instances, but from different ends. The first sets new data on each
// instance of the foundation category, whatever it held before. The second goes through the
// sub-components of each instance and fills in only footings that have no data yet.
void upgradeStructFootingUserData(FamilyInstance& instance) {
    if (instance.getCategoryId() == CategoryId::structuralFoundations) {
        instance.setFamInstUserData(DLLAccess_Trabeon::getInstance().createStructFootingUserData(instance));
    }
}

void addDataToNestedFootings(FamilyInstance& instance) {
    for (const ElementId id : instance.getSubComponentIds()) {
        auto* part = instance.getDocument().get<FamilyInstance>(id);
        // The test for existing data keeps a nested footing's attachments and model link from
        // being replaced by an empty set. The part may also be null, if its id leads to no family
        // instance.
        if (part && !part->getFamInstUserData() && part->getStructType() == StructType::Footing) {
            part->setFamInstUserData(std::make_unique<StructFootingUserData>(*part));
        }
    }
}

const NumberedUpgrade kUpgradeStructFootingUserData{1084, forEachElement<FamilyInstance>(upgradeStructFootingUserData)};
const NamedUpgrade kUpgradeStructFootingUserDataForNestedFamiliesUpgrader{
    {"UpgradeStructFootingUserDataForNestedFamilies", ReleaseVersion{9}, "61EDBAE2-475A-47D3-B269-576E90664BAE"},
    forEachElement<FamilyInstance>(addDataToNestedFootings)};

}  // namespace

}  // namespace trabeon
