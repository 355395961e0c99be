// The beam-system type that every project starts with.
#include "beam_systems/JoistSystemAttr.h"

#include "app/Datums.h"
#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "database/records/SymbolIdMgr.h"
#include "database/records/Worksharing.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// Checks the beam system type a project carries: a new project has exactly one, opening a stored
// file that lacks it supplies it, the default refuses other ids, and worksharing files the type
// and its copies under their family. The tests read the fixture's document through doc() and
// change it inside named project.edit calls. The upgrade test instead alters a stored copy and
// carries on with the reopened document.
class JoistSystemAttrTest : public ModelTest {};

TEST_F(JoistSystemAttrTest, aNewProjectHasOneDefaultBeamSystemType) {
    const ElementId typeId = JoistSystemAttr::getDefaultTypeId(doc());
    const auto* type = doc().get<JoistSystemAttr>(typeId);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getName(), "Beam System 1");
    EXPECT_EQ(type->getFamilyName(), "Beam System");
    EXPECT_EQ(type->getCategoryId(), CategoryId::beamSystems);
    EXPECT_EQ(doc().getAll<JoistSystemAttr>().size(), 1u);
}

TEST_F(JoistSystemAttrTest, aProjectFromBeforeBeamSystemTypesGetsTheDefaultOne) {
    StoredDocument file(doc());
    file.removeElements<JoistSystemAttr>();
    // Both changes are made to the stored copy before open(), so the type found afterwards can
    // only come from opening it.
    file.setUpgradeNumber(930);
    continueWith(file.open());
    const auto types = doc().getAll<JoistSystemAttr>();
    // Stops the test here on an empty list, since types[0] is read next.
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0]->getName(), "Beam System 1");
    EXPECT_EQ(JoistSystemAttr::getDefaultTypeId(doc()), types[0]->getId());
}

TEST_F(JoistSystemAttrTest, onlyABeamSystemTypeIsAcceptedAsTheDefault) {
    const ElementId typeId = JoistSystemAttr::getDefaultTypeId(doc());
    const ElementId levelId = addLevel(project, "Level 2", 10);
    // One id names no element, the other an existing element of the wrong kind.
    for (const ElementId refused : {kInvalidId, levelId}) {
        EXPECT_TRUE(refuses<ArgumentException>([&] {
            project.edit("Set the default", [&] { SymbolIdMgr::setDefaultElementTypeId(doc(), 54, refused); });
        }));
    }
    EXPECT_EQ(JoistSystemAttr::getDefaultTypeId(doc()), typeId);
}

TEST_F(JoistSystemAttrTest, aSharedProjectKeepsBeamSystemTypesInThePartitionOfTheirFamily) {
    const ElementId typeId = JoistSystemAttr::getDefaultTypeId(doc());
    project.edit("Share", [&] { doc().getOrAddAppInfo<Worksharing>()->setEnabled(true); });
    const ElementId copyId = project.edit(
        "Copy", [&] { return doc().require<JoistSystemAttr>(typeId).duplicate("Beam System 2")->getId(); });
    // The partition carries the family name, so the copy named "Beam System 2" is expected in the
    // same one.
    const Partition expected{64, false, "Beam System"};
    for (const ElementId id : {typeId, copyId}) {
        EXPECT_EQ(doc().getAppInfo<Worksharing>()->getPartition(id), expected);
    }

    const auto& type = project.get<JoistSystemAttr>(typeId);
    const Owner<PartitionHelper> helper = type.getPartitionHelper();
    ASSERT_NE(dynamic_cast<const JoistSystemAttrPartitionHelper*>(helper.get()), nullptr);
    // Starting from -1 shows that a false result leaves this output untouched.
    PartitionType partitionType = -1;
    TransferProjectStandardsOptions options;
    EXPECT_FALSE(
        static_cast<const ElementTypePartitionHelper&>(*helper).goesToSystemPartition(&partitionType, &options));
    EXPECT_EQ(partitionType, -1);
    type.getFamilyNameAndPartitionType(nullptr, nullptr, &options);
    EXPECT_EQ(options.scope, 0);
    EXPECT_EQ(options.mode, 1);
}

}  // namespace
}  // namespace trabeon
