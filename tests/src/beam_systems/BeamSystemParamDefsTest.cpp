// The choices of a beam system's tagging view and the text of its beam type.
#include "app/Datums.h"
#include "app/Families.h"
#include "app/Views.h"
#include "beam_systems/BeamSystemParamDefs.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemAttr.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/PlaneRef.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// Checks what two parameter definitions of a beam system offer and print for its tagging view and
// its beam type. The fixture makes two levels with their plans; a test lays empty systems on a
// level or plane with systemOn and hands their ids to choices. Whole arrays are compared, so the
// order of the offered ids counts as well as which ones are there.
class BeamSystemParamDefs : public ModelTest {
protected:
    /// An empty system whose sketch lies on the datum.
    ElementId systemOn(ElementId datumId, ElementId taggingViewId = {}) {
        return project.edit("System", [&] {
            ADocument& document = doc();
            const Sketch& sketch = createSketch(document, std::make_unique<DatumPlaneRef>(datumId));
            // The system takes the sketch's id, so the sketch has to be made first within the same
            // edit.
            return document
                .addElement(std::make_unique<JoistSystem>(
                    document, sketch.getId(), JoistSystemAttr::getDefaultTypeId(document), taggingViewId, ElementId{}))
                .getId();
        });
    }

    // Keeps the order of the choice list and unwraps its values to plain ids.
    Arr<ElementId> choices(const Arr<ElementId>& systems) const {
        Arr<ElementId> ids;
        for (const ParameterValue& value : ParamDefJoistSystemTagNewMemViewCombo(ParamId::beamSystemTaggingView)
                                               .getChoiceList(project.document(), systems)) {
            ids.push_back(value.asElementId());
        }
        return ids;
    }

    // Fields are initialised in the order they are declared, so the levels must stay above the
    // plans that take their ids.
    const ElementId first = addLevel(project, "First", 10);
    const ElementId second = addLevel(project, "Second", 20);
    const ElementId firstPlan = addPlan(project, first);
    const ElementId secondPlan = addPlan(project, second);
    const ElementId firstCeiling = addCeilingPlan(project, first);
    const ElementId otherFirstPlan = addPlan(project, first);
};

TEST_F(BeamSystemParamDefs, TaggingViewsAreThePlansOfTheCommonLevelThenTheCurrentView) {
    const ElementId onFirst = systemOn(first, secondPlan);
    // The ceiling plan is no plan of view type 1; the second level's plan is the system's own choice.
    EXPECT_EQ(choices({onFirst}), (Arr<ElementId>{kInvalidId, firstPlan, otherFirstPlan, secondPlan}));

    const ElementId onSecond = systemOn(second, secondPlan);
    // With no level in common, firstPlan and otherFirstPlan drop out; secondPlan stays as the view
    // both systems already have.
    EXPECT_EQ(choices({onFirst, onSecond}), (Arr<ElementId>{kInvalidId, secondPlan}));

    const ElementId untagged = systemOn(second);
    // secondPlan is both a plan of the common level and the view of onSecond, yet it is listed
    // once.
    EXPECT_EQ(choices({onSecond, untagged}), (Arr<ElementId>{kInvalidId, secondPlan}));
    // With no system at all the list is empty, without even the entry for none.
    EXPECT_EQ(choices({}), Arr<ElementId>{});
}

TEST_F(BeamSystemParamDefs, OnAPlaneOfNoLevelOnlyNoneAndTheCurrentViewAreOffered) {
    const ElementId plane = addReferencePlane(project, {0, 0, 0}, {10, 0, 0});
    // otherFirstPlan is on the same level as firstPlan but is not offered: only the system's own
    // view gets in.
    EXPECT_EQ(choices({systemOn(plane, firstPlan)}), (Arr<ElementId>{kInvalidId, firstPlan}));
}

TEST_F(BeamSystemParamDefs, APickThatIsNoBeamSystemOffersOnlyNone) {
    expectDebugWarning("none JoistSystem passed in");
    // The second pick is a level. It is enough to take away the plans that the real system beside
    // it would offer.
    EXPECT_EQ(choices({systemOn(first), first}), Arr<ElementId>{kInvalidId});
}

TEST_F(BeamSystemParamDefs, ViewsAndTypesAreNamedPlainly) {
    const ParamDefJoistSystemTagNewMemViewCombo views(ParamId::beamSystemTaggingView);
    EXPECT_EQ(views.getChoiceText(doc(), ElementId{}), "None");
    EXPECT_EQ(views.getChoiceText(doc(), firstPlan), project.get<DBView>(firstPlan).getTitle());
    // A level is no view, so it has no text at all, which differs from the "None" of an empty id.
    EXPECT_EQ(views.getChoiceText(doc(), first), std::nullopt);

    const ElementId w12 = addIShapedType(project, MemberKind::Framing, "W12x26", {0.541, 1.017, 0.032, 0.019});
    const ParamDefJoistSysTypeNoFamName types(ParamId::beamSystemBeamTypeName, CategoryId::structuralFraming,
                                              "IDS_DEFAULT");
    EXPECT_EQ(types.getChoiceText(doc(), w12), "W12x26");
    // The empty id that reads "None" for a view reads "Default" for a type.
    EXPECT_EQ(types.getChoiceText(doc(), ElementId{}), "Default");
}

}  // namespace
}  // namespace trabeon
