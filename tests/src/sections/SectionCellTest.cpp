#include "SectionTest.h"
#include "database/files/StoredDocument.h"
#include "sections/StructuralSectionCell.h"

namespace trabeon {
namespace {

class SectionCell : public SectionTest {
protected:
    double cachedWeb(ElementId beam) {
        const StructuralSectionCell* cell = getStructuralSectionCell(&instance(beam).getComputedSymbol());
        if (!cell) {
            return -1;
        }
        Owner<StructuralSection> section;
        SectionTransformation placement;
        if (cell->getSectionAndTrf(&section, &placement) != StructuralSectionErrorCode::Success) {
            return -1;
        }
        return as<StructuralSectionGeneralI>(section).getWebThickness();
    }
    const FamilyInstance& instance(ElementId id) const { return project.get<FamilyInstance>(id); }
    static std::size_t cellsOf(const FamilySymbol& symbol) {
        return std::ranges::count_if(symbol.getCells(), [](const Owner<Cell>& cell) {
            return dynamic_cast<const StructuralSectionCell*>(cell.get()) != nullptr;
        });
    }

    // Kept to the end, so that the closing checks see the cache as the test did.
    const ScopedDebugMode m_cache{UseStructuralSectionCache, true};
};

TEST_F(SectionCell, AComputedSymbolKeepsItsRecognisedSection) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    const ElementId beam = placeBeam(project, type, {0, 0, 12}, {20, 0, 12});
    const FamilySymbol& computed = instance(beam).getComputedSymbol();
    ASSERT_TRUE(computed.isSecondary());
    EXPECT_EQ(cellsOf(computed), 1);
    EXPECT_NEAR(cachedWeb(beam), 0.03, kExact);
    EXPECT_NEAR(as<StructuralSectionGeneralI>(sectionOf(project, beam)).getWebThickness(), 0.03, kExact);

    project.set(type, familyParameter(project, type, "tw"), 0.035);
    EXPECT_NEAR(cachedWeb(beam), 0.035, kExact);
    project.undo();
    EXPECT_NEAR(cachedWeb(beam), 0.03, kExact);
    project.redo();
    reopen();
    EXPECT_NEAR(cachedWeb(beam), 0.035, kExact);

    // Opening reads the cell as it was kept: a stored web that the profile would never give stays, so no
    // recognition ran. The next change of the profile recognises it afresh.
    StoredDocument file(doc());
    const Arr<StoredObject*> kept = file.objects<StructuralSectionGeneralI>();
    ASSERT_EQ(kept.size(), 1);
    kept.front()->set("m_webThickness", 0.05);
    continueWith(file.open());
    EXPECT_NEAR(cachedWeb(beam), 0.05, kExact);
    project.set(type, familyParameter(project, type, "tw"), 0.04);
    EXPECT_NEAR(cachedWeb(beam), 0.04, kExact);

    // A type is no computed symbol, and has no cell to read.
    expectDebugWarning("No StructuralSectionCell.");
    EXPECT_FALSE(sectionOf(project, type));
}

TEST_F(SectionCell, AnOlderFileGivesTheComputedMembersTheirCells) {
    const ElementId beamType = addType(project, iFamily(MemberKind::Framing));
    const ElementId columnType = addType(project, iFamily(MemberKind::Column));
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    const ElementId column = placeColumn(project, columnType, {0, 0, 0}, 12.0);
    StoredDocument file(doc());
    file.dropUpgrade("addStructSectionCellUpgrader").removeObjects<StructuralSectionCell>();
    // An unplaced symbol is upgraded like any other.
    file.element(instance(column).getComputedSymbol().getId()).set("m_unplacedOwnerId", column);
    continueWith(file.open());

    EXPECT_EQ(cellsOf(instance(beam).getComputedSymbol()), 1);
    EXPECT_EQ(cellsOf(instance(column).getComputedSymbol()), 1);
    EXPECT_EQ(cellsOf(project.get<FamilySymbol>(beamType)), 0);
    EXPECT_EQ(cellsOf(project.get<FamilySymbol>(columnType)), 0);
    EXPECT_NEAR(cachedWeb(beam), 0.03, kExact);
}

TEST_F(SectionCell, AnUnrecognisedProfileKeepsItsCodeAndNoSection) {
    // A tube whose hole lies off centre is no section that recognition knows.
    const auto ring = [](double diameter, double shift) {
        return ProfileLoop{{diameter / 2 + shift, 0, 0, kPi}, {-diameter / 2 + shift, 0, 0, kPi}};
    };
    const ElementId type =
        addType(project, profileFamily(MemberKind::Column, "Off centre", {ring(0.5, 0), ring(0.46, 0.005)}, {}));
    const ElementId column = placeColumn(project, type, {0, 0, 0}, 12.0);
    const StructuralSectionCell* cell = getStructuralSectionCell(&instance(column).getComputedSymbol());
    ASSERT_TRUE(cell);
    Owner<StructuralSection> section;
    SectionTransformation placement;
    // Handed on as it is, and without the warning of a cell that was never filled.
    EXPECT_EQ(cell->getSectionAndTrf(&section, &placement), StructuralSectionErrorCode::ShapeNotRecognized);
    EXPECT_FALSE(section);
    EXPECT_EQ(placement, SectionTransformation());
}

}  // namespace
}  // namespace trabeon

namespace trabeon {
namespace {

using UncachedSectionCell = SectionTest;

TEST_F(UncachedSectionCell, ACellThatWasNeverFilledReadsAsAFailure) {
    const ElementId type = addType(project, iFamily(MemberKind::Framing));
    const ElementId beam = placeBeam(project, type, {0, 0, 12}, {20, 0, 12});
    const StructuralSectionCell* cell =
        getStructuralSectionCell(&project.get<FamilyInstance>(beam).getComputedSymbol());
    ASSERT_TRUE(cell);
    Owner<StructuralSection> section;
    SectionTransformation placement;
    expectDebugWarning("Where if the section ?");
    EXPECT_EQ(cell->getSectionAndTrf(&section, &placement), StructuralSectionErrorCode::Failure);
    EXPECT_FALSE(section);
    EXPECT_EQ(placement, SectionTransformation());
    // Without the cache, the section is recognised afresh.
    EXPECT_TRUE(sectionOf(project, beam));
    EXPECT_FALSE(StructuralSectionCell::createCell(&const_cast<FamilySymbol&>(project.get<FamilySymbol>(type))));
}

}  // namespace
}  // namespace trabeon
