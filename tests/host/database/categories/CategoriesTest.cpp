/*
 * Checks that the category table and the elements behind it agree after categories are created,
 * removed, restyled and rolled back. The fixture commits the built-in categories in a transaction
 * of its own, so the edits of a test, and a rollback of them, start from a complete table. The
 * tests read styles both through the table and from the elements, and compare ids to tell a kept
 * style from a new one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/categories/BuiltInCategories.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/categories/MaterialElem.h"
#include "database/ids/CategoryId.h"
#include "foundation/Exceptions.h"

namespace brelm {
namespace {

class Categories : public testing::Test {
protected:
    Categories() {
        Transaction setUp(doc, "Set up");
        createCategories(doc);
        setUp.commit();
    }

    CategoryTable& table() { return doc.getCategoryTable(); }

    ADocument doc;
};

TEST_F(Categories, ANewDocumentKnowsAllButTheRetired) {
    for (const ElementId id : getBuiltInCategoryIds()) {
        // Asserted, not just expected, because the next line dereferences the style element found
        // for this id.
        ASSERT_TRUE(table().hasCategory(id)) << id;
        EXPECT_EQ(table().getGStyleElem(id)->getStyledCategoryId(), id);
        EXPECT_EQ(table().getGStyleId(id, GStyleType::Cut).isValid(), isCategoryCuttable(id));
        EXPECT_TRUE(!getParentCategoryId(id).isValid() || table().hasCategory(getParentCategoryId(id)));
    }
    EXPECT_FALSE(table().hasCategory(CategoryId::retiredSteelParts));
    EXPECT_EQ(getParentCategoryId(CategoryId::kickerBracing), CategoryId::structuralFraming);
}

TEST_F(Categories, RemovingOneIsUndoneWithItsStyles) {
    const ElementId cutStyle = table().getGStyleId(CategoryId::steelPlates, GStyleType::Cut);
    Transaction transaction(doc, "Remove");
    table().removeCategory(CategoryId::steelPlates);
    EXPECT_FALSE(table().hasCategory(CategoryId::steelPlates));
    EXPECT_FALSE(doc.isElementValid(cutStyle));

    // Adding a style to a removed category does not bring the category back, and the new style
    // gets a higher id than the deleted one.
    table().addNewGStyles(CategoryId::steelPlates, GStyleType::Cut);
    EXPECT_FALSE(table().hasCategory(CategoryId::steelPlates));
    EXPECT_GT(table().getGStyleId(CategoryId::steelPlates, GStyleType::Cut), cutStyle);

    transaction.rollBack();
    EXPECT_EQ(table().getGStyleId(CategoryId::steelPlates, GStyleType::Cut), cutStyle);
}

TEST_F(Categories, ReloadingKeepsTheStyleAndItsMaterialUntilThatIsDeleted) {
    Transaction transaction(doc, "Restyle");
    MaterialElem& steel = doc.addElement(std::make_unique<MaterialElem>("Steel"));
    EXPECT_THROW(steel.setDensity(NAN), ArgumentException);
    GStyleElem& style = *table().getGStyleElem(CategoryId::steelBolts);
    // Taken as a copy, since the element itself is restyled next and then reloaded.
    const GStyle original = style.getGStyle();
    style.setGStyle({9, 0xff0000, LinePattern::Dotted});
    style.setMaterialId(steel.getId());

    table().reloadGStyles(CategoryId::steelBolts);
    EXPECT_EQ(style.getGStyle(), original);
    EXPECT_EQ(table().getMaterialId(CategoryId::steelBolts, GStyleType::Projection), steel.getId());

    // The style outlives its material and drops the reference to it.
    doc.deleteElementAndChildren(steel.getId());
    EXPECT_EQ(table().getGStyleElem(CategoryId::steelBolts)->getMaterialId(), kInvalidId);
}

}  // namespace
}  // namespace brelm
