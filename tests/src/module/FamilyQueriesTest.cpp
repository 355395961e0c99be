#include "app/Families.h"
#include "app/Members.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using FamilyQueries = ModelTest;

TEST_F(FamilyQueries, AnswerForMembersByTheirFamily) {
    const auto beamOf = [&](StructuralMaterialType material, double y) {
        return placeBeam(project, addRectangularType(project, MemberKind::Framing, 1, 1, material), {0, y, 0},
                         {9, y, 0});
    };
    const ElementId wood = beamOf(StructuralMaterialType::Wood, 0);
    const ElementId concrete = beamOf(StructuralMaterialType::Concrete, 5);
    const ElementId steel = placeColumn(project, addRectangularType(project, MemberKind::Column, 1, 1), {20, 0, 0}, 10);
    const ElementId footing = placeFooting(project, addFootingType(project, 3, 3, 1), {40, 0, 0});
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();

    EXPECT_TRUE(module.matchesStructuralMaterialKind(doc(), wood, 1));
    EXPECT_TRUE(module.matchesStructuralMaterialKind(doc(), steel, 1));
    EXPECT_FALSE(module.matchesStructuralMaterialKind(doc(), concrete, 1));
    EXPECT_FALSE(module.matchesStructuralMaterialKind(doc(), steel, 2));

    EXPECT_NE(module.getFamilyIntParameterByCategory(doc(), wood), -1);
    EXPECT_NE(module.getFamilyIntParameterByCategory(doc(), steel), -1);
    EXPECT_EQ(module.getFamilyIntParameterByCategory(doc(), footing), -1);
    EXPECT_EQ(module.getFamilyIntParameterByCategory(doc(), kInvalidId), -1);
}

}  // namespace
}  // namespace trabeon
