/*
 * Checks that marks written on steel connections, their parts, members and plates read back as
 * written, turn into the invalid-mark text once the marked steel changes, and return on undo.
 * Marks go in through writeMarks and are read back by three routes: the element's parameter, a
 * Pick handed to SteelMarksUtils, and the SteelMarksCell itself. The tests share a fixture that
 * installs the steel model and then builds one connection. A test that changes something first
 * writes its marks, since an element without marks has nothing to invalidate.
 */
#include "addins/steel_model/SteelModel.h"
#include "app/Building.h"
#include "app/SteelMarks.h"
#include "app/SteelParts.h"
#include "app/SteelProxies.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionSettings.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "foundation/Resources.h"
#include "geometry/curves/GLine.h"
#include "src/steel/SteelTest.h"
#include "steel/SteelMarksCell.h"
#include "steel/SteelMarksUtils.h"
#include "support/DetailedConnections.h"

namespace trabeon {
namespace {

/// With the steel model installed, the clip K1 on C and B1, whose parts are the plate 3, the bolts 7 and the weld 9.
class SteelMarks : public ProviderFirst, public SteelTest {
protected:
    ElementId connect(const Arr<ElementId>& members) {
        return project.edit("Connect", [&] {
            return createDetailedConnection(doc(), members, steel_model::ConnectionTypeIds::clip).getId();
        });
    }
    // The factory's result is dereferenced unchecked, so the key must name a part that the
    // connection still has. The pick is a copy and can outlive its part.
    Pick partPick(int key) { return *SteelSubelementFactory::getFactory()->getSubelementPick(cellOf(k1), key); }
    AString markOf(const Pick& pick) { return SteelMarksUtils::getMarkData(std::make_unique<Pick>(pick), &doc()); }
    AString markParameter(ElementId id) { return project.get(id).getParameterValue(ParamId::steelMark).asString(); }
    // Null when the element carries no marks cell, which the tests on empty and removed marks rely
    // on.
    const SteelMarksCell* marksOf(ElementId id) { return SteelMarksCell::of(project.get(id)); }

    static AString invalid() { return loadString("String_Structural_InvalidMark"); }

    steel_model::SteelModel model;
    // Members are initialised in the order of declaration, so this flag exists to run install()
    // after the model is constructed and before k1 is connected. Moved below k1, the connection
    // would be created with no model installed.
    const bool installed = (model.install(), true);
    const ElementId k1 = connect({c, b1});
};

TEST_F(SteelMarks, MarksWrittenInTheWindowStayValidUntilWhatTheyMarkChanges) {
    writeMarks(project, {{Pick(k1), "A"}, {partPick(3), "P"}, {Pick(b1), "B"}});
    // writeMarks has closed the update window again by the time it returns, so the edits that
    // follow are ordinary changes and count against the marks.
    EXPECT_FALSE(SteelMarksCell::isDocumentInUpdateWindow(&doc()));
    EXPECT_EQ(markParameter(k1), "A");
    EXPECT_EQ(markParameter(b1), "B");
    EXPECT_EQ(markOf(partPick(3)), "P");
    EXPECT_FALSE(project.get(k1).isParameterModifiable(ParamId::steelMark));
    EXPECT_FALSE(project.get(b1).isParameterModifiable(ParamId::steelMark));
    // The parameter only shows the mark: an ordinary set is refused with an exception, and marks
    // are written through writeMarks instead.
    EXPECT_THROW(project.set(b1, ParamId::steelMark, "X"), ArgumentException);
    for (const ElementId paramId : {ParamId::steelMark, ParamId::steelSinglePartMark}) {
        const ParamDef* def = ParamTable::get().findParamDef(paramId);
        ASSERT_TRUE(def && def->isReadOnly());
        EXPECT_EQ(def->getStorageType(), StorageType::String);
    }

    // Opening, the connection settings and an edit of something else run none of the marks' steps.
    reopen();
    project.edit("Settings", [&] {
        StructuralConnectionSettings::getStructuralConnectionSettings(doc())->setIncludeWarningControls(false);
    });
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), {40, 40, 0}, {60, 40, 0}, 10);
    project.move(wall, {0, 5, 0});
    EXPECT_EQ(markParameter(k1), "A");
    EXPECT_EQ(markParameter(b1), "B");
    EXPECT_EQ(markOf(partPick(3)), "P");

    project.move({c, b1}, {5, 0, 0});
    EXPECT_EQ(markParameter(k1), invalid());
    EXPECT_EQ(markParameter(b1), invalid());
    EXPECT_EQ(markOf(partPick(3)), invalid());
    // Part 7 was never marked, so it reads as empty and not as invalid: only a mark that was
    // written can lose its validity.
    EXPECT_EQ(markOf(partPick(7)), "");
    project.undo();
    EXPECT_EQ(markParameter(k1), "A");
    EXPECT_EQ(markParameter(b1), "B");
    EXPECT_EQ(markOf(partPick(3)), "P");
}

TEST_F(SteelMarks, DeletingAConnectionInvalidatesTheMarksOfItsMembersAndUndoBringsAllBack) {
    writeMarks(project, {{Pick(k1), "A"}, {partPick(3), "P"}, {Pick(b1), "B"}});
    // Read before the removal, because the cell that holds the GUID goes with the connection.
    const GUIDvalue guid = cellOf(k1)->getExtId();
    project.remove(k1);
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), ElementId());
    EXPECT_EQ(markParameter(b1), invalid());
    project.undo();
    EXPECT_EQ(SteelElementCell::getBrelmId(&doc(), guid), k1);
    EXPECT_EQ(markParameter(k1), "A");
    EXPECT_EQ(markOf(partPick(3)), "P");
    EXPECT_EQ(markParameter(b1), "B");
}

TEST_F(SteelMarks, TheFirstWriteAfterAChangeStartsFromNoMarks) {
    // The third field set to true writes the single-part mark, so b1 carries both kinds: the mark
    // B and the single-part mark b.
    writeMarks(project, {{Pick(b1), "B"}, {Pick(b1), "b", true}});
    EXPECT_EQ(project.get(b1).getParameterValue(ParamId::steelSinglePartMark).asString(), "b");
    project.move(b1, {0, 1, 0});
    ASSERT_TRUE(marksOf(b1)->isInvalid());
    // Even in an invalid cell, a key with no mark gives an empty string; the invalid text stands
    // in for marks that were written, as for key -1, the element itself.
    EXPECT_EQ(marksOf(b1)->getMark(5), "");
    EXPECT_EQ(marksOf(b1)->getSinglePartMark(-1), invalid());

    // This write makes the cell valid again, and the old marks must not come back with it: B is
    // dropped although only the single-part mark is written.
    writeMarks(project, {{Pick(b1), "c", true}});
    EXPECT_FALSE(marksOf(b1)->isInvalid());
    const Owner<Pick> beam = std::make_unique<Pick>(b1);
    EXPECT_FALSE(SteelMarksUtils::hasMarkData(beam, &doc()));
    EXPECT_TRUE(SteelMarksUtils::hasSinglePartMarkData(beam, &doc()));
    EXPECT_EQ(SteelMarksUtils::getSinglePartMarkData(beam, &doc()), "c");
    EXPECT_EQ(marksOf(b1)->getMark(-1), "");
    EXPECT_EQ(marksOf(b1)->getSinglePartMark(-1), "c");
    const Arr<ElementId> listed = project.get(b1).getParameterIds();
    EXPECT_EQ(std::ranges::count(listed, ParamId::steelMark), 0);
    EXPECT_EQ(std::ranges::count(listed, ParamId::steelSinglePartMark), 1);
}

TEST_F(SteelMarks, EmptyMarksRemoveAndNeverCreateTheCell) {
    // C has no cell yet, and writing an empty mark must not leave an empty one behind.
    writeMarks(project, {{Pick(c), ""}});
    EXPECT_EQ(marksOf(c), nullptr);

    writeMarks(project, {{Pick(k1), "A"}, {partPick(3), "P"}});
    writeMarks(project, {{partPick(3), ""}});
    ASSERT_NE(marksOf(k1), nullptr);
    EXPECT_EQ(markOf(partPick(3)), "");
    // The part's mark is already emptied, so A is the last mark in the cell, and removing it takes
    // the cell away too.
    project.edit("Remove marks", [&] { SteelMarksUtils::removeMarkData(std::make_unique<Pick>(k1), &doc()); });
    EXPECT_EQ(marksOf(k1), nullptr);
}

TEST_F(SteelMarks, APickOfAPartThatIsGoneNamesNothing) {
    writeMarks(project, {{Pick(k1), "A"}});
    // Taken while the part exists, since partPick could not produce it after the deletion.
    const Pick bolts = partPick(7);
    ASSERT_TRUE(project.edit("Delete part",
                             [&] { return SteelSubelementFactory::getFactory()->deleteSubelement(cellOf(k1), 7); }));
    expectDebugWarning("Subelement not found");
    writeMarks(project, {{bolts, "X"}});
    writeMarks(project, {{bolts, ""}});
    EXPECT_EQ(markOf(bolts), "");
    EXPECT_EQ(markParameter(k1), "A");
}

TEST_F(SteelMarks, TheWindowDoesNotNestAndEndsWithItsDocument) {
    SteelMarksUtils::startMarkUpdateWindow(&doc());
    // Starting twice is not counted, so the single end below closes the window.
    SteelMarksUtils::startMarkUpdateWindow(&doc());
    SteelMarksUtils::endMarkUpdateWindow(&doc());
    EXPECT_FALSE(SteelMarksCell::isDocumentInUpdateWindow(&doc()));

    SteelMarksUtils::startMarkUpdateWindow(&doc());
    const ADocument* before = &doc();
    reopen();
    EXPECT_FALSE(SteelMarksCell::isDocumentInUpdateWindow(before));
    EXPECT_FALSE(SteelMarksCell::isDocumentInUpdateWindow(&doc()));
    EXPECT_THROW(SteelMarksUtils::startMarkUpdateWindow(nullptr), ArgumentNullException);
    EXPECT_THROW(SteelMarksUtils::getMarkData(nullptr, nullptr), ArgumentNullException);
    // A null pick with a valid document gives an empty mark, whereas a null document throws.
    EXPECT_EQ(SteelMarksUtils::getMarkData(nullptr, &doc()), "");
}

TEST_F(SteelMarks, TheMarkOfAPlateFollowsItsObject) {
    const auto square = [](SketchEditor& sketch) {
        const Arr<XYZ> corners{{0, 0, 10}, {2, 0, 10}, {2, 2, 10}, {0, 2, 10}};
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // The modulo closes the loop: for i = 3 the line runs from corner 3 back to corner 0.
            sketch.addCurve(GLine(corners[i], corners[(i + 1) % corners.size()]));
        }
    };
    // The sketch plane lies at z = 10, the height of the square's corners.
    const ElementId plate =
        sketchSteelObject(project, GeomObjectType::plate, {}, Plane(kZAxis, {0, 0, 10}), square).getElementId();
    writeMarks(project, {{Pick(plate), "PL1"}});
    EXPECT_EQ(markParameter(plate), "PL1");
    project.move(plate, {5, 0, 0});
    EXPECT_EQ(markParameter(plate), invalid());
    project.undo();
    EXPECT_EQ(markParameter(plate), "PL1");
}

/// A value given to a part changes its connection: what was marked of the connection and its members no longer holds,
/// and the value is kept.
TEST_F(SteelMarks, AValueGivenToAPartOfAConnectionInvalidatesTheMarksOfTheConnection) {
    writeMarks(project, {{Pick(k1), "A"}, {partPick(3), "P"}, {Pick(b1), "B"}});
    // ParamId::mark is an ordinary value of the part, distinct from the read-only steelMark that
    // the fixture reads.
    setPartParameter(project, {partPick(7)}, ParamId::mark, ParameterValue("A1"));
    EXPECT_EQ(markParameter(k1), invalid());
    EXPECT_EQ(markParameter(b1), invalid());
    EXPECT_EQ(markOf(partPick(3)), invalid());
    const Owner<SubelementHelper> helper = SubelementHelper::createHelper(project.get(k1));
    // Asserted first, as the next line dereferences the optional result.
    ASSERT_TRUE(helper->getParameterValue(7, ParamId::mark));
    EXPECT_EQ(*helper->getParameterValue(7, ParamId::mark), ParameterValue("A1"));
    project.undo();
    EXPECT_EQ(markParameter(k1), "A");
    EXPECT_EQ(markOf(partPick(3)), "P");
}

}  // namespace
}  // namespace trabeon
