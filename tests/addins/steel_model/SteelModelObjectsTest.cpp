/*
 * Checks the steel model through a real project: fabrication data, connections and parameters go
 * in by project edits, and the results are read back through object handles, drawn outlines and
 * the document's steel records. The link from an element to its model object is a GUID, so most
 * tests take that GUID first and then ask whether it still leads to the same object after an edit,
 * an undo or a reopening. Apart from the first test and the new project of the counter test, they
 * start from the fixture's column and beam with its model already installed.
 */
#include "SteelModelTest.h"
#include "app/Views.h"
#include "database/ids/ParamId.h"
#include "database/records/SteelModelInfo.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/views/DBView.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace trabeon {
namespace {

// Uses no fixture, because the fixture's constructor installs a model and the manager would then
// not start out empty.
TEST(SteelModelManager, AnswersNothingWhileNoModelIsInstalled) {
    SteelModelManager& manager = SteelModelManager::getInstance();
    EXPECT_EQ(manager.getModelCallback(), nullptr);
    EXPECT_EQ(manager.getExtModelLibrary(), nullptr);
    {
        // The model is never uninstalled by hand here: leaving the block destroys it, and that
        // alone must clear both pointers in the manager, which would otherwise dangle.
        SteelModel model;
        model.install();
        EXPECT_EQ(manager.getModelCallback(), &model);
        EXPECT_EQ(manager.getExtModelLibrary(), &model);
    }
    EXPECT_EQ(manager.getModelCallback(), nullptr);
    EXPECT_EQ(manager.getExtModelLibrary(), nullptr);
}

TEST_F(SteelModelTest, AFabricatedBeamIsItsProfileAlongItsLineAndFollowsIt) {
    const GUIDvalue g = fabricate(b1);
    ASSERT_TRUE(g.isValid());
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(b1))->getUniqueID(), g);
    EXPECT_EQ(object(g).getObjectType(), GeomObjectType::profile);
    const Arr<ElementId> params = object(g).listParams();
    EXPECT_NE(std::ranges::find(params, ParamId::steelMemberFinish), params.end());
    EXPECT_EQ(object(g).getParameterValue(ParamId::cutLength), ParameterValue(20.0));
    // The I-section 0.5 wide and 1 deep with a web 0.05 thick has a perimeter of 4 * 0.5 + 2 * 1 - 2 * 0.05 = 3.9,
    // not the 3 of its bounding box.
    EXPECT_NEAR(object(g).getParameterValue(ParamId::surfaceArea)->asDouble(), 3.9 * 20, 1e-9);

    // End 1 moves from x = 20 to x = 25 without a second fabrication, so the new length, area (3.9
    // * 25 = 97.5) and solid must come from the model following the element. The section is 1 deep
    // about a line at z = 10, which puts its underside at 9.5.
    moveEnd(project, b1, 1, {25, 0, 10});
    EXPECT_EQ(object(g).getParameterValue(ParamId::cutLength), ParameterValue(25.0));
    EXPECT_NEAR(object(g).getParameterValue(ParamId::surfaceArea)->asDouble(), 3.9 * 25, 1e-9);
    EXPECT_DOUBLE_EQ(drawnOutline(g).getMaximumPoint().x, 25);
    EXPECT_DOUBLE_EQ(drawnOutline(g).getMinimumPoint().z, 9.5);

    // The reference is taken before the undo on purpose: the handle outlives its object, and must
    // then report itself invalid and give no values.
    ISteelElement& kept = object(g);
    // Two steps are taken back, first the move of the end and then the fabrication, so the object
    // itself goes. The two redos below must bring it back under the same GUID and with the later
    // length.
    project.undo();
    project.undo();
    EXPECT_EQ(model.countObjects(doc()), 0U);
    EXPECT_EQ(model.openObject(doc(), g), nullptr);
    EXPECT_FALSE(kept.isValid());
    EXPECT_FALSE(kept.getParameterValue(ParamId::cutLength));
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(b1)), nullptr);
    project.redo();
    project.redo();
    EXPECT_EQ(objectOf(b1), g);
    EXPECT_EQ(object(g).getParameterValue(ParamId::cutLength), ParameterValue(25.0));

    reopen();
    EXPECT_EQ(objectOf(b1), g);
    EXPECT_DOUBLE_EQ(drawnOutline(g).getMaximumPoint().x, 25);
}

TEST_F(SteelModelTest, AFabricatedColumnShowsItsSolidInACoarsePlanAndABeamOnlyItsOwnStick) {
    const ElementId plan = addPlan(project, ground);
    setDetailLevel(project, plan, DetailLevel::Coarse);
    fabricate(c);
    const GUIDvalue beamObject = fabricate(b1);

    // The plan draws the section where it cuts the solid, which is "C1", 1 by 1 about the column's axis.
    const std::shared_ptr<const GRep> drawn = project.get<DBView>(plan).getGRep(c);
    ASSERT_TRUE(drawn);
    Outline solids;
    for (const PlacedNode<Geometry>& placed : parseForGNodes<Geometry>(*drawn)) {
        solids.add(placed.copyInPlace()->getOutline());
    }
    // Heights are flattened to zero because only the extent in plan is compared.
    EXPECT_TRUE(vecAlmostEqual(solids.getMinimumPoint().withZ(0), {-0.5, -0.5, 0})) << solids;
    EXPECT_TRUE(vecAlmostEqual(solids.getMaximumPoint().withZ(0), {0.5, 0.5, 0})) << solids;

    // The beam's own stick symbol stands for it, stopping short of the column; the model draws no second stick that
    // runs on into the column.
    SteelElementGeometryData beamGraphics;
    ASSERT_TRUE(object(beamObject).getGraphics(false, beamGraphics));
    EXPECT_TRUE(beamGraphics.coarse.empty());
    EXPECT_FALSE(beamGraphics.medium.empty());
    // The beam lies at the top of the column, so it is looked at in a plan of that level.
    const ElementId framingPlan = addPlan(project, top);
    setDetailLevel(project, framingPlan, DetailLevel::Coarse);
    const std::shared_ptr<const GRep> beamDrawn = project.get<DBView>(framingPlan).getGRep(b1);
    ASSERT_TRUE(beamDrawn);
    Arr<std::array<XYZ, 2>> sticks;
    for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*beamDrawn)) {
        // Lines that are not drawn are left out, so the count below is of visible sticks only.
        if (const Owner<GLine> line = placed.copyInPlace(); line->isDrawn()) {
            sticks.push_back(line->getEnds());
        }
    }
    ASSERT_EQ(sticks.size(), 1u);
    // The column reaches 0.5 from its axis, so the near end must lie beyond that. Taking the
    // smaller and larger x makes the check independent of the line's direction.
    EXPECT_GT(std::min(sticks[0][0].x, sticks[0][1].x), 0.5);
    EXPECT_NEAR(std::max(sticks[0][0].x, sticks[0][1].x), 20, 1e-9);
}

TEST_F(SteelModelTest, NewObjectsTakeTheirGuidsFromACounterThatTheProjectKeeps) {
    const GUIDvalue first = fabricate(b1);
    // Reopening between the two fabrications shows that the count is stored with the project: if
    // it began again, the second beam would be given the first one's GUID.
    reopen();
    const ElementId b2 = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    const GUIDvalue second = fabricate(b2);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second.isValid());
    EXPECT_EQ(objectOf(b1), first);
    // The same commands on a new project give the same GUIDs.
    continueWith(app.newProject());
    model.install();
    const ElementId type = addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    // This project gets a beam but no column, so the equal GUID below rests on the order of
    // fabrication and not on the other members present.
    const ElementId beam = placeBeam(project, type, {0, 0, 10}, {20, 0, 10});
    EXPECT_EQ(fabricate(beam), first);
}

TEST_F(SteelModelTest, AModelOnlyChangeIsAnUndoStepAndARollbackTakesItBack) {
    const ElementId clip = connect({c, b1}, ConnectionTypeIds::clip);
    ISteelElement& body = object(objectOf(clip));
    const std::size_t steps = doc().getUndoMgr().getUndoTexts().size();

    // The edit changes a value held by the model and no element directly, yet it must add exactly
    // one undo step.
    project.edit("Thickness", [&] { EXPECT_TRUE(body.setParameterValue(ParamId::steelThickness, 0.1)); });
    EXPECT_EQ(doc().getUndoMgr().getUndoTexts().size(), steps + 1);
    EXPECT_EQ(body.getParameterValue(ParamId::steelThickness), ParameterValue(0.1));
    // The plate starts at the column's face at x = 0.5, so its far side is at 0.5 + 0.1 = 0.6.
    // With the default thickness it is at 0.5625, as checked after the undo.
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMaximumPoint().x, 0.6);

    {
        Transaction transaction(doc(), "Thinner");
        EXPECT_TRUE(body.setParameterValue(ParamId::steelThickness, 0.05));
        transaction.rollBack();
    }
    EXPECT_EQ(body.getParameterValue(ParamId::steelThickness), ParameterValue(0.1));
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMaximumPoint().x, 0.6);

    // A single undo reaches the default thickness because the transaction rolled back above left
    // no step of its own.
    project.undo();
    EXPECT_EQ(body.getParameterValue(ParamId::steelThickness), ParameterValue(kDefaultPlateThickness));
    EXPECT_DOUBLE_EQ(outlineOfPart(clip, 3).getMaximumPoint().x, 0.5625);
    EXPECT_FALSE(body.setParameterValue(ParamId::steelThickness, 0.0));
}

TEST_F(SteelModelTest, WithoutTheModelItsDataIsCarriedAlongUntouched) {
    const GUIDvalue beam = fabricate(b1);
    const ElementId clip = connect({c, b1}, ConnectionTypeIds::clip);
    const GUIDvalue body = objectOf(clip);
    // The whole list is kept for comparison, so an object lost, added or put in another order
    // while no model is installed would show.
    const Arr<GUIDvalue> kept = doc().getSteelModelInfo()->getObjectIds();
    EXPECT_EQ(doc().getSteelModelInfo()->getExtModelId().empty(), false);

    model.uninstall();
    // The links record notes each commit that finds no model to tell.
    allowDebugWarning("Could not get external callback.");
    reopen();
    // Raising the top level changes the connected members, which is the kind of change that would
    // make an installed model rebuild the connection.
    project.move(top, {0, 0, 1});
    EXPECT_EQ(doc().getSteelModelInfo()->getObjectIds(), kept);
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(b1))->getUniqueID(), beam);
    // No model means no object lost: the moved connection keeps its link, which the model will need again.
    EXPECT_EQ(objectOf(clip), body);

    model.install();
    reopen();
    // Both links are checked before anything is edited, so they must come from the stored data and
    // not from a rebuild.
    EXPECT_EQ(objectOf(b1), beam);
    EXPECT_EQ(objectOf(clip), body);
    // The next change of its members has the model build the same connection again.
    project.move(top, {0, 0, -1});
    EXPECT_EQ(objectOf(clip), body);
    EXPECT_EQ(part(clip, 3).m_type, GeomObjectType::plate);
}

TEST_F(SteelModelTest, TheLibraryOffersTextAndIntegerKeys) {
    // The keys are asked for with no objects selected, so the lists do not depend on a selection.
    const Arr<GUIDvalue> none;
    EXPECT_EQ(model.getKeys(SteelElementParamType{0}, doc(), none), (Arr<AString>{"8.8", "10.9"}));
    EXPECT_EQ(model.getIntKeys(SteelElementParamType{15}, doc(), none), (Arr<int>{12, 16, 20, 24}));
    EXPECT_EQ(model.getParamDescription(SteelElementParamType{0}, AString("10.9")), "Grade 10.9");
    EXPECT_EQ(model.getParamDescription(SteelElementParamType{15}, 16), "M16");
    // 17 is not among the integer keys offered, so it gets an empty description and not a made-up
    // "M17".
    EXPECT_EQ(model.getParamDescription(SteelElementParamType{15}, 17), "");
    EXPECT_TRUE(model.getKeys(SteelElementParamType{24}, doc(), none).empty());
}

}  // namespace
}  // namespace trabeon
