/*
 * Checks what DLLAccess_Trabeon answers about family members placed in a test project. The module
 * is one shared instance, so each question passes either a document with an element id or the
 * element itself. The first test compares members of different materials and families; the second
 * follows one beam while its usage changes and compares it with a column.
 */
#include "app/Families.h"
#include "app/Members.h"
#include "database/ids/ParamId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/AtomKind.h"
#include "families/instances/FamilyInstance.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using FamilyQueries = ModelTest;

TEST_F(FamilyQueries, AnswerForMembersByTheirFamily) {
    // Each call adds a type of its own, so the material belongs to one beam alone, and y keeps the
    // beams 5 apart.
    const auto beamOf = [&](StructuralMaterialType material, double y) {
        return placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1, material), {0, y, 0},
                         {9, y, 0});
    };
    const ElementId wood = beamOf(StructuralMaterialType::Wood, 0);
    const ElementId concrete = beamOf(StructuralMaterialType::Concrete, 5);
    // No material is passed, so the default one decides that this column matches kind 1 and not
    // kind 2.
    const ElementId steel = placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {20, 0, 0}, 10);
    const ElementId footing = placeFooting(project, addFootingType(project, 3, 3, 1), {40, 0, 0});
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();

    // Kind 1 takes in both wood and steel, so a match does not tell the two apart.
    EXPECT_TRUE(module.matchesStructuralMaterialKind(doc(), wood, 1));
    EXPECT_TRUE(module.matchesStructuralMaterialKind(doc(), steel, 1));
    EXPECT_FALSE(module.matchesStructuralMaterialKind(doc(), concrete, 1));
    EXPECT_FALSE(module.matchesStructuralMaterialKind(doc(), steel, 2));

    EXPECT_NE(module.getFamilyIntParameterByCategory(doc(), wood), -1);
    EXPECT_NE(module.getFamilyIntParameterByCategory(doc(), steel), -1);
    // -1 stands for no answer, both for the family of a footing and for an id without an element.
    EXPECT_EQ(module.getFamilyIntParameterByCategory(doc(), footing), -1);
    EXPECT_EQ(module.getFamilyIntParameterByCategory(doc(), kInvalidId), -1);
}

// What other host libraries ask of a beam through the interface: the sub-category of its usage, whether it joins by
// the present rules, and which atoms hold the state of its ends.
TEST_F(FamilyQueries, AnswerForABeamsUsageJoinsAndEndAtoms) {
    const ElementId beam =
        placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1), {0, 0, 0}, {9, 0, 0});
    const ElementId column =
        placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {20, 0, 0}, 10);
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();

    const std::pair<StructuralInstanceUsage, std::int64_t> subCategories[] = {
        {StructuralInstanceUsage::Girder, -2001322},
        {StructuralInstanceUsage::Joist, -2001323},
        {StructuralInstanceUsage::Purlin, -2001324},
        {StructuralInstanceUsage::Other, -2001321}};
    for (const auto& [usage, subCategory] : subCategories) {
        project.set(beam, ParamId::structuralUsage, static_cast<int>(usage));
        // The beam is fetched again after each change, so the answer follows the usage just
        // stored.
        EXPECT_EQ(module.getSubCategoryId(project.get(beam)), ElementId{subCategory}) << static_cast<int>(usage);
    }
    EXPECT_EQ(module.getSubCategoryId(project.get(column)), kInvalidId);

    EXPECT_TRUE(module.isNewJoinInst(project.get<FamilyInstance>(beam)));
    EXPECT_FALSE(module.isNewJoinInst(project.get<FamilyInstance>(column)));

    // Runs two kinds past each end of 541 to 543, so a range that is too wide or shifted by one
    // fails.
    for (int kind = 539; kind <= 545; ++kind) {
        EXPECT_EQ(module.isBeamExtensionAtomType(project.get(beam), static_cast<AtomKind>(kind)),
                  kind >= 541 && kind <= 543)
            << kind;
    }
}

}  // namespace
}  // namespace trabeon
