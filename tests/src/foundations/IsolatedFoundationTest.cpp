/*
 * Checks what a footing placed as a family instance reports and how it behaves: elevations read
 * from its solids, sizes, its analytical line, and the moves that bring that line onto a picked
 * element. Footings are built from small families whose solids have known heights, so expected
 * values follow from the extrusion limits. The pile cap, a cap with a pile nested in it, serves
 * both for elevations that span the two and for the tests on nested instances. Two tests go
 * further and edit the document directly or reopen a stored copy of it.
 */
#include "analysis/steps/AnalyticalGStep.h"
#include "app/Building.h"
#include "database/failures/HostFailures.h"
#include "database/files/StoredDocument.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "database/regeneration/RegenStep.h"
#include "foundations/StructFootingUserData.h"
#include "geometry/curves/GArc.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

class IsolatedFoundation : public ColumnTest {
protected:
    /// A cap from 0 to -1.5 on a pile that reaches -20.
    ElementId pileCap() {
        FamilyDefinition pile{"Pile", CategoryId::structuralFoundations};
        // The pile is 18.5 long with its top at its own origin. Nested at -1.5, under a cap 1.5
        // thick, it ends at -1.5 - 18.5 = -20.
        pile.geometry.solids = {{{circleLoop(1)}, Axis::Z, -18.5, 0}};
        FamilyDefinition cap = rectangularFootingFamily();
        cap.geometry.nested = {{addType(project, pile), {0, 0, -1.5}}};
        return placeFooting(project, addType(project, cap, "Cap", {{"Thickness", 1.5}}), {0, 0, 0});
    }

    ElementId pad(const XYZ& top) { return placeFooting(project, addFootingType(project, 3, 5, 1), top); }
};

TEST_F(IsolatedFoundation, ItsElevationsReachDownToThePile) {
    setReferenceHeight(project, BaseElevationType::Shared, 100);
    const ElementId id = pileCap();
    // The shared values are the plain ones less the reference height of 100: 0 becomes -100 and
    // -20 becomes -120.
    for (const auto& [paramId, expected] : {std::pair{ParamId::elevationAtTop, 0.0},
                                            {ParamId::elevationAtBottom, -20.0},
                                            {ParamId::sharedElevationAtTop, -100.0},
                                            {ParamId::sharedElevationAtBottom, -120.0}}) {
        EXPECT_NEAR(number(id, paramId), expected, 1e-9);
        // The elevations are results of the geometry, so setting one by hand is refused with an
        // exception.
        EXPECT_TRUE(refuses<ArgumentException>([&] { project.set(id, paramId, 3.0); }));
    }

    // The footing goes down with its level, so its bottom is now at -20 - 2 = -22.
    project.set(ground, ParamId::levelElevation, -2.0);
    EXPECT_NEAR(number(id, ParamId::elevationAtBottom), -22, 1e-9);

    FamilyTraits traits = instance(id).getFamily().getTraits();
    // With this trait the bottom is no longer taken from the pile's tip at -22. It is read at -2,
    // where the top of the cap lies.
    traits.bottomFromTopFaces = true;
    setFamilyTraits(project, familyOf(project, id), traits);
    EXPECT_NEAR(number(id, ParamId::elevationAtBottom), -2, 1e-9);
}

TEST_F(IsolatedFoundation, AnElevationNeedsALevelFace) {
    FamilyDefinition log{"Log", CategoryId::structuralFoundations};
    // Extruded along X, the log has a curved side and no flat face above or below. Its top is
    // still answered, with 1, while its bottom has no value.
    log.geometry.solids = {{{circleLoop(2)}, Axis::X, 0, 4}};
    const ElementId round = placeFooting(project, addType(project, log), {0, 0, 0});
    EXPECT_NEAR(number(round, ParamId::elevationAtTop), 1, 1e-9);
    EXPECT_EQ(project.parameter(round, ParamId::elevationAtBottom).getErr(), Err::NoValue);

    FamilyDefinition stepped{"Stepped", CategoryId::structuralFoundations};
    // The upper block has its top at 0, and the wider lower one leaves a ledge facing up at -1.
    // With two heights to choose from, the strict query gives no value; the other takes the
    // outermost face, which for the bottom is at -2.
    stepped.geometry.solids = {{{rectangleLoop(2, 2)}, Axis::Z, -1, 0}, {{rectangleLoop(4, 4)}, Axis::Z, -2, -1}};
    const Element& steps = project.get(placeFooting(project, addType(project, stepped), {10, 0, 0}));
    double elevation = 0;
    EXPECT_EQ(StructFootingUserData::getTopOrBottomElevation(steps, elevation, true), Err::NoValue);
    EXPECT_EQ(StructFootingUserData::getTheMostTopBottomElevation(steps, elevation, false), Err::Ok);
    EXPECT_NEAR(elevation, -2, 1e-9);
}

TEST_F(IsolatedFoundation, ItShowsTheSizeOfItsTypeOrItsOwn) {
    const ElementId byType = pad({0, 0, 0});
    EXPECT_EQ(number(byType, ParamId::foundationWidth), 3);
    EXPECT_EQ(number(byType, ParamId::foundationLength), 5);

    FamilyDefinition family = rectangularFootingFamily();
    family.name = "Any width";
    // Relies on the width being the first parameter of the rectangular family. Made an instance
    // parameter, it can be set on the footing itself, and the width shown is then 7 instead of the
    // type's value.
    family.parameters.at(0).isInstance = true;
    const ElementId own = placeFooting(project, addType(project, family), {10, 0, 0});
    project.set(own, ParamId::foundationTypeWidth, 7.0);
    EXPECT_EQ(number(own, ParamId::foundationWidth), 7);
}

TEST_F(IsolatedFoundation, ItOutlivesItsAnalyticalModelButNotItsCategory) {
    const ElementId id = pad({0, 0, 0});
    // Deletes only the model. The footing is still there to be queried, and its model id turns
    // invalid.
    project.remove(instance(id).getAnalyticalModelId());
    EXPECT_EQ(instance(id).getAnalyticalModelId(), kInvalidId);

    EXPECT_TRUE(failsWith(FamilyFailures::CannotChangeCategory,
                          [&] { setFamilyCategory(project, familyOf(project, id), CategoryId::structuralFraming); }));
}

TEST_F(IsolatedFoundation, ItKeepsItsAnalyticalLineWhenItTurnsTransient) {
    const ElementId id = pad({2, 3, 0});
    // Both changes are made within one edit, so the model meets a footing that is permanent again
    // but was transient in between. Its step has to have noticed that, and the line must still
    // start at the footing's point.
    project.edit("Preview", [&] {
        doc().require(id).setTransient(true);
        doc().require(id).makePermanent();
    });
    const AnalyticalModel& model = *instance(id).getAnalyticalModel();
    EXPECT_TRUE(model.getGeomSteps()->find<AnalyticalIsolatedFoundationGStep>()->isNoLongerTransient());
    EXPECT_TRUE(isNear(model.getCurve()->getEnd(0), {2, 3, 0}));
}

TEST_F(IsolatedFoundation, AnAnalyticalEndMovesOntoWhatIsPicked) {
    addLevel(project, "Ten", 10);
    const ElementId id = pad({0, 1, 0});
    const ElementId level = beam({4, -5, 10}, {4, 5, 10});
    // The expected values are displacements from the pad's point {0, 1, 0}, not positions. The
    // nearest point of the level beam is {4, 1, 10}, which gives {4, 0, 10}; its end 0 at {4, -5,
    // 10} gives {4, -6, 10}.
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(level), {4, 0, 10}));
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(level, 0), {4, -6, 10}));
    // The sloping beam is nearest to the pad at its lower end {8, -5, 10}, hence {8, -6, 10}.
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(beam({8, 5, 20}, {8, -5, 10})), {8, -6, 10}));
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(column({20, 4, 0})), {20, 3, 0}));
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(pad({-20, 1, -3})), {-20, 0, -3}));

    // There is no analytical end 2. The call has to answer an error and leave the caller's point
    // as it was.
    XYZ kept{1, 2, 3};
    EXPECT_EQ(instance(id).getFamInstUserData()->determineNewAdjustments(pickAnalytical(level), 2, kept),
              Err::BadArguments);
    EXPECT_TRUE(isNear(kept, {1, 2, 3}));
}

TEST_F(IsolatedFoundation, ItMovesOntoTheCurveOfAWallAndNotItsBox) {
    const double diagonal = 5 / std::sqrt(2.0);
    // A quarter circle of radius 5 about the origin. The pad at {6, 8, 0} is 10 away from the
    // centre, so the nearest point of the arc is {3, 4, 0} and the move {-3, -4, 0}. Picking the
    // end at {0, 5, 0} gives {-6, -3, 0}.
    const GArc arc = GArc::throughPoints({5, 0, 0}, {diagonal, diagonal, 0}, {0, 5, 0}).value();
    const ElementId wall = placeWall(project, addWallType(project, "Wall", 1), arc, 12.0);
    const ElementId id = pad({6, 8, 0});
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(wall), {-3, -4, 0}));
    EXPECT_TRUE(adjusts(id, 0, pickAnalytical(wall, -1, 1), {-6, -3, 0}));
}

TEST_F(IsolatedFoundation, ANestedOneGoesWhereTheInstanceThatHoldsItPutsIt) {
    const ElementId under = column({30, 0, 0});
    const ElementId cap = pileCap();
    const ElementId pile = instance(cap).getSubComponentIds().at(0);
    project.edit("Attach", [&] {
        // Cap and pile are attached to the same column, so a difference in their steps comes from
        // the pile being nested and not from what they are attached to.
        for (const ElementId id : {cap, pile}) {
            DLLAccess_Trabeon::getInstance().attachInstanceToInstance(doc().require(id), doc().require(under));
        }
    });
    const auto stepsOf = [&](ElementId id) {
        OwnerArr<RegenStep> steps;
        instance(id).getFamInstUserData()->getDetermRegenSteps(steps);
        return steps.size();
    };
    EXPECT_GT(stepsOf(cap), 0u);
    EXPECT_EQ(stepsOf(pile), 0u);
}

TEST_F(IsolatedFoundation, ANestedOneOfAnOldDocumentGetsItsData) {
    const ElementId pile = instance(pileCap()).getSubComponentIds().at(0);
    // The pile need not have a model of its own, so only a valid id is removed.
    if (const ElementId modelId = instance(pile).getAnalyticalModelId(); modelId.isValid()) {
        project.remove(modelId);
    }
    StoredDocument file(doc());
    // Takes the pile's user data out of the stored copy. The elevations below can be read only if
    // opening the copy has given the pile new data. The ids have to survive this, since the pile
    // is looked up by its old one.
    file.setUpgradeNumber(1800).element(pile).remove("m_userData");
    continueWith(file.open());
    EXPECT_NEAR(number(pile, ParamId::elevationAtTop), -1.5, 1e-9);
    EXPECT_NEAR(number(pile, ParamId::elevationAtBottom), -20, 1e-9);
}

}  // namespace
}  // namespace trabeon
