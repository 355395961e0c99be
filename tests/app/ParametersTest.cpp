/*
 * Builds a small model with several kinds of members, then walks all elements of the document and
 * their parameters, comparing each value with its definition and feeding the displayed text back
 * to that definition.
 */
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "database/parameters/ParamTable.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using ListedParameters = ModelTest;

TEST_F(ListedParameters, AreOfTheKindOfTheirDefinitionWhichReadsItsOwnText) {
    const ElementId framing = addRectangularType(project, MemberKind::Framing, 1, 1);
    const ElementId column = addRectangularType(project, MemberKind::Column, 1, 1);
    addLevel(project, "Deck", 3);
    placeColumn(project, column, {0, 0, 0}, 10);
    // This column runs 3 across and 4 up, so its length is 5.
    placeSlantedColumn(project, column, {30, 0, 0}, {33, 0, 4});
    placeBeam(project, framing, {0, 0, 10}, {20, 0, 10});
    placeBrace(project, framing, {0, 0, 0}, {10, 0, 10});
    placeFooting(project, addFootingType(project, 3, 3, 1), {0, 0, 0});

    for (const ElementId id : doc().getAllElementIds()) {
        const Element& element = project.get(id);
        for (const ElementId paramId : element.getParameterIds()) {
            SCOPED_TRACE(testing::Message() << element.debugGetClassName() << " " << paramId);
            const ParamDef* def = getParamDef(doc(), paramId);
            const ParameterValue value = element.getParameterValue(paramId);
            // Without a definition or a value there is nothing to compare, so such parameters are
            // passed over.
            if (def && value.hasValue()) {
                EXPECT_EQ(value.getStorageType(), def->getStorageType());
                // Only text of a modifiable parameter has to be readable again; element ids are
                // checked for their storage type alone.
                if (element.isParameterModifiable(paramId) && !value.isElementId()) {
                    EXPECT_TRUE(def->scanString(element, element.getParameterText(paramId)));
                }
            }
        }
    }
}

}  // namespace
}  // namespace trabeon
