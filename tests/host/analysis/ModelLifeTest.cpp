// Analytical models come and go with their members, and lie where these do.
#include "analysis/AnalyticalModelSurface.h"
#include "analysis/AnalyticalShape.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "database/files/StoredDocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/GeomStep.h"
#include "database/regeneration/GeomStepList.h"
#include "foundation/Options.h"
#include "framing/StructFramUserData.h"
#include "geometry/curves/GArc.h"
#include "geometry/solids/Face.h"
#include "support/AnalysisTest.h"
#include "support/FailingSteps.h"

namespace trabeon {
namespace {

using AnalyticalModels = AnalysisTest;

// Each row makes one member and tells the category, the use in analysis and the extreme corners of
// its model. The members stand well apart, so that none is joined to another and has its model
// pulled away from its own place.
TEST_F(AnalyticalModels, EachKindOfMemberGetsItsOwn) {
    const ElementId footingType = addFootingType(project, 4, 4, 2);
    const ElementId matType = addFloorType(project, "Mat", 2, FloorKind::FoundationSlab);
    const struct {
        ElementId member, category;
        AnalyzeAs analyzeAs;
        XYZ low, high;
    } rows[] = {
        {beam({0, 0, 10}, {20, 0, 10}), CategoryId::analyticalBeams, AnalyzeAs::Gravity, {0, 0, 10}, {20, 0, 10}},
        {brace({0, 20, 0}, {8, 20, 6}), CategoryId::analyticalBraces, AnalyzeAs::Lateral, {0, 20, 0}, {8, 20, 6}},
        {column(40, 0), CategoryId::analyticalColumns, AnalyzeAs::Gravity, {40, 0, 0}, {40, 0, 10}},
        {placeFooting(project, footingType, {60, 0, 0}),
         CategoryId::analyticalIsolatedFoundations,
         AnalyzeAs::Mat,
         {60, 0, -2},
         {60, 0, 0}},
        {wall({0, 40, 0}, {20, 40, 0}),
         CategoryId::analyticalWalls,
         AnalyzeAs::GravityLateral,
         {0, 40, 0},
         {20, 40, 10}},
        {slab({0, 60, 10}, {20, 70, 10}),
         CategoryId::analyticalFloors,
         AnalyzeAs::SlabOneWay,
         {0, 60, 10},
         {20, 70, 10}},
        {placeFloor(project, matType, XYZ{0, 80, 0}, XYZ{20, 90, 0}),
         CategoryId::analyticalFoundationSlabs,
         AnalyzeAs::Mat,
         {0, 80, 0},
         {20, 90, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.category.value());
        EXPECT_EQ(model(row.member).getCategoryId(), row.category);
        EXPECT_EQ(model(row.member).getAnalyzeAs(), row.analyzeAs);
        // The addresses are compared: the parent found from the model has to be the very member
        // that led to the model.
        EXPECT_EQ(AnalyticalModel::getAnalyticalModelParent(&model(row.member)), &project.get(row.member));
        EXPECT_TRUE(spans(row.member, row.low, row.high));
        // With a tolerance of 0 even the smallest distance between model and member would count as
        // a discrepancy.
        EXPECT_FALSE(model(row.member).checkAnalyticalPhysicalDiscrepancy(0));
    }
    // The corners in the table do not tell a direction. The footing's line runs downwards from its
    // top at z 0 by the type's thickness of 2.
    EXPECT_TRUE(runs(rows[3].member, {60, 0, 0}, {60, 0, -2}));
    // The slots are counted with the empty ones, so a beam without any rigid link still has three.
    EXPECT_EQ(model(rows[0].member).getCurves(AnalyticalCurveType::Slots).size(), 3u);
    EXPECT_EQ(model(rows[1].member).getCellInterface(), nullptr);
    // An architectural wall carries nothing and gets no model.
    EXPECT_EQ(project.get(placeWall(project, wallType, XYZ{0, 99, 0}, XYZ{9, 99, 0}, 10, Use::architectural))
                  .getAnalyticalModel(),
              nullptr);
}

TEST_F(AnalyticalModels, FollowTheirMembersThroughEveryEdit) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    const ElementId original = modelId(girder);
    // Set before the copy is made, so that the copy's model can be seen to take the release over.
    setRelease(project, girder, 0, ReleaseType::Fixed);
    project.move(girder, {0, 5, 0});
    EXPECT_TRUE(runs(girder, {0, 5, 10}, {20, 5, 10}));

    const ElementId copy = project.copy(girder, {0, 30, 0});
    // The copy needs a model of its own; one shared with the original would move with both
    // members.
    EXPECT_NE(modelId(copy), original);
    EXPECT_EQ(model(copy).getElementId(), copy);
    EXPECT_TRUE(runs(copy, {0, 35, 10}, {20, 35, 10}));
    EXPECT_EQ(project.parameter(modelId(copy), ParamId::startReleaseType), ParameterValue(ReleaseType::Fixed));

    const ElementId later = addPhase(project, "Later");
    setPhases(project, girder, later);
    EXPECT_EQ(model(girder).getCreatedPhaseId(), later);

    // Only the member is named, but the ids returned have to include its model, which goes with
    // it.
    EXPECT_TRUE(project.remove(girder).contains(original));
    project.undo();
    // The model has to survive both the undo and the way through a file, still at y 5, where the
    // move had put it.
    reopen();
    EXPECT_TRUE(runs(girder, {0, 5, 10}, {20, 5, 10}));
}

// A model keeps where its main and adjust steps and its shape lie, so every way in which its steps change must reach
// it: after undo, for one, the steps that it found last lie in the undo list.
TEST_F(AnalyticalModels, FindTheirStepsWhereTheirListHoldsThem) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // Compares addresses as well as ids, since a remembered pointer may be stale while the id
    // still fits. The size is tested first so that front and back are not asked of an empty list,
    // and the cast comes last, after the adjust step was found to be the last one. The shape must
    // be the one inside that step, not an equal one.
    const auto findsItsSteps = [&](ElementId member) {
        const AnalyticalModel& found = model(member);
        const OwnerArr<GeomStep>& steps = found.getGeomSteps()->getSteps();
        return steps.size() == 2 && found.getMainGeomStep() == steps.front().get() &&
               found.getMainGeomStepId() == steps.front()->getId() && found.getAdjustGeomStep() == steps.back().get() &&
               found.getAdjustGeomStepId() == steps.back()->getId() &&
               &found.getShape() == &static_cast<const AnalyticalAdjustGStep&>(*steps.back()).getShape();
    };
    EXPECT_TRUE(findsItsSteps(girder));
    const int firstAdjustment = model(girder).getAdjustGeomStepId();
    project.edit("Edit", [&] {
        GeomStepList& steps = doc().getElement(modelId(girder))->getGeomStepsForWrite();
        // Between the removal and the new step the model has no adjustment. It must then return
        // null and fall back to its base shape, instead of reaching into the step that is gone.
        steps.removeGStep(firstAdjustment);
        EXPECT_EQ(model(girder).getAdjustGeomStep(), nullptr);
        EXPECT_EQ(&model(girder).getShape(), &model(girder).getBaseShape());
        steps.addGStep(std::make_unique<AnalyticalAdjustGStep>());
    });
    const int secondAdjustment = model(girder).getAdjustGeomStepId();
    // The new step gets a new id, which later tells the two adjustments apart after an undo or a
    // redo.
    EXPECT_NE(secondAdjustment, firstAdjustment);
    EXPECT_TRUE(findsItsSteps(girder));
    // An adjustment that lets its shape go, as a pasted copy's does, leaves the model with its base shape.
    project.edit("Edit", [&] {
        GeomStep* step = doc().getElement(modelId(girder))->getGeomStepsForWrite().findGStepForWrite(secondAdjustment);
        // The shapes are compared before and after the clearing. The step stays in the list
        // throughout, so a model that watched only for added and removed steps would miss this
        // change.
        EXPECT_NE(&model(girder).getShape(), &model(girder).getBaseShape());
        static_cast<AnalyticalAdjustGStep&>(*step).clearAnalyticalCurves();
        EXPECT_EQ(&model(girder).getShape(), &model(girder).getBaseShape());
    });
    // Takes back only the clearing. The replaced step stays, so the history now ends with the edit
    // that put in the second adjustment.
    project.undo();
    EXPECT_TRUE(findsItsSteps(girder));

    project.move(girder, {0, 5, 0});
    EXPECT_TRUE(runs(girder, {0, 5, 10}, {20, 5, 10}));
    project.undo();
    EXPECT_TRUE(findsItsSteps(girder));
    EXPECT_TRUE(runs(girder, {0, 0, 10}, {20, 0, 10}));
    // The first undo took back the move; this one takes back the replacement, and the first
    // adjustment must be found again, under its old id.
    project.undo();
    EXPECT_TRUE(findsItsSteps(girder));
    EXPECT_EQ(model(girder).getAdjustGeomStepId(), firstAdjustment);
    // The two redos replay the replacement and then the move, so the second adjustment is back and
    // the girder lies at y 5.
    project.redo();
    project.redo();
    EXPECT_TRUE(findsItsSteps(girder));
    EXPECT_EQ(model(girder).getAdjustGeomStepId(), secondAdjustment);
    EXPECT_TRUE(runs(girder, {0, 5, 10}, {20, 5, 10}));

    const ElementId copy = project.copy(girder, {0, 30, 0});
    EXPECT_TRUE(findsItsSteps(copy));
    // The girder stood at y 5 when it was copied by 30, hence 35.
    EXPECT_TRUE(runs(copy, {0, 35, 10}, {20, 35, 10}));
    reopen();
    EXPECT_TRUE(findsItsSteps(girder));
    EXPECT_TRUE(findsItsSteps(copy));
    EXPECT_TRUE(runs(girder, {0, 5, 10}, {20, 5, 10}));

    // A model that goes with its member comes back as it went; one made and undone leaves its id to the next.
    project.remove(copy);
    project.undo();
    EXPECT_TRUE(findsItsSteps(copy));
    const ElementId undone = modelId(beam({0, 60, 10}, {20, 60, 10}));
    project.undo();
    const ElementId next = beam({0, 70, 10}, {20, 70, 10});
    // The model made now has the id of the one undone. A lookup that trusted a remembered id alone
    // would return the steps of the model that no longer exists.
    EXPECT_EQ(modelId(next), undone);
    EXPECT_TRUE(findsItsSteps(next));
    EXPECT_TRUE(runs(next, {0, 70, 10}, {20, 70, 10}));

    // A failure at any step of a regeneration leaves the model as it was.
    failEachRegenerationStepInTurn(
        [&] {
            project.move(girder, {0, 5, 0});
        },
        [&](int failing, bool wentThrough) {
            // The girder lies at y 5 before the move. A failed move has to leave it there, and
            // only the one that goes through brings it to 10.
            const double y = wentThrough ? 10 : 5;
            EXPECT_TRUE(findsItsSteps(girder)) << "a failure at step " << failing;
            EXPECT_TRUE(runs(girder, {0, y, 10}, {20, y, 10})) << "a failure at step " << failing;
        });
}

TEST_F(AnalyticalModels, AMemberOutlivesItsModelAndCanHaveOneAgain) {
    // The beam's model is a line and the wall's a surface, so both sorts are taken through the
    // same life.
    for (const ElementId member : {beam({0, 0, 10}, {20, 0, 10}), wall({0, 20, 0}, {20, 20, 0})}) {
        // Removing the model must not take the member along, although removing a member does take
        // its model. The member's flag for analysis has to go off with it.
        project.remove(modelId(member));
        EXPECT_EQ(project.get(member).getAnalyticalModel(), nullptr);
        EXPECT_FALSE(DLLAccess_LoadwiseDB::getInstance().getElementAnalysisFlag(project.get(member)));
        setAnalyticalModelEnabled(project, member, true);
        // The model is a new element, whose id is kept because the member no longer leads to it
        // once it is disabled.
        const ElementId second = modelId(member);
        setAnalyticalModelEnabled(project, member, false);
        EXPECT_FALSE(project.contains(second));
    }
    const ElementId deck = slab({0, 40, 10}, {20, 50, 10});
    // For a floor the structural parameter decides: clearing it takes the model away and setting
    // it again makes one in the floor's place.
    project.set(deck, ParamId::floorIsStructural, false);
    EXPECT_EQ(project.get(deck).getAnalyticalModel(), nullptr);
    project.set(deck, ParamId::floorIsStructural, true);
    EXPECT_TRUE(spans(deck, {0, 40, 10}, {20, 50, 10}));
}

TEST_F(AnalyticalModels, AnOldFileWithoutThemGetsThemOnOpening) {
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // Turns the present project into one from before the models. The girder's model and the record
    // of the upgrade are taken out, and then the girder's own reference, which would otherwise
    // name an element that the file does not hold. The ids are still read from the open document,
    // which the changes to the file do not touch.
    StoredDocument file(doc());
    file.removeElement(modelId(girder)).dropUpgrade("ConvertToAnalyticalModels");
    file.objectIn<StructFramUserData>(girder).remove("m_analyticalModelId");
    continueWith(file.open());
    EXPECT_TRUE(runs(girder, {0, 0, 10}, {20, 0, 10}));
}

TEST_F(AnalyticalModels, TheOutlineTellsOnlyWhatHasChanged) {
    // With updating off, nothing clears the outline when a transaction ends.
    Options::setDontUpdateAnalyticalSupportInfo(true);
    const ElementId girder = beam({0, 0, 10}, {20, 0, 10});
    // Returns the flags that one edit alone has set. The outline is cleared and read within the
    // same transaction, and the regeneration between them brings the model up to date before it is
    // read. A model with no outline counts as unchanged, so 0 stands for both cases.
    const auto flagsAfter = [&](const std::function<void()>& edit) {
        int flags = 0;
        project.edit("Edit", [&] {
            model(girder).clearAnalyticalOutline();
            edit();
            doc().regenerate();
            const AnalyticalOutline* outline = model(girder).getAnalyticalOutline();
            flags = outline ? outline->getChangeFlags() : 0;
        });
        return flags;
    };
    EXPECT_EQ(flagsAfter([&] { project.move(girder, {0, 0, 1}); }), AnalyticalOutline::kChangedInHeight);
    // The section grows from 1 by 1 to 1 by 2, but the analytical line stays where it is, so
    // nothing is reported.
    EXPECT_EQ(flagsAfter([&] { project.changeType(girder, addRectangularType(project, MemberKind::Framing, 1, 2)); }),
              0);
    EXPECT_EQ(flagsAfter([&] { setAutofix(project, girder, false); }), 0);
    // The girder now lies at y 50 and z 11, from which the next edit starts.
    EXPECT_EQ(flagsAfter([&] { project.move(girder, {0, 50, 0}); }), AnalyticalOutline::kChangedInPlan);

    project.edit("Edit", [&] {
        model(girder).clearAnalyticalOutline();
        project.move(girder, {0, 50, 0});
        // The copy stands 20 higher, clear of the points that are tried on the girder's outline.
        const ElementId copy = project.copy(girder, {0, 0, 20});
        doc().regenerate();
        const AnalyticalOutline& outline = *model(girder).getAnalyticalOutline();
        // The outline covers where the girder was, y 50, and where it went, y 100, but not y 75
        // between them. The two places are kept apart; a single box around both would take in
        // members that the move did not concern.
        EXPECT_TRUE(outline.outlinesIntersect(Outline::at({5, 50, 11})));
        EXPECT_TRUE(outline.outlinesIntersect(Outline::at({5, 100, 11})));
        EXPECT_FALSE(outline.outlinesIntersect(Outline::at({5, 75, 11})));
        // A model that has just been made has no earlier place to compare with, so it reports all
        // changes.
        EXPECT_EQ(model(copy).getAnalyticalOutline()->getChangeFlags(), AnalyticalOutline::kAllChanges);
    });
}

TEST_F(AnalyticalModels, SheetsKeepTheirOpeningsAndTheirTags) {
    // The opening is given first and the outer boundary second, and clockwise as seen from above.
    const ElementId deck = placeFloor(project, floorType,
                                      {CurveLoop::polygon({{7, 7, 10}, {13, 7, 10}, {13, 13, 10}, {7, 13, 10}}),
                                       CurveLoop::polygon({{0, 0, 10}, {0, 20, 10}, {20, 20, 10}, {20, 0, 10}})});
    // The model has put the outer loop first and turned it the right way round: its signed area is
    // +20 × 20 = 400, where the loop as given would have -400.
    EXPECT_NEAR(model(deck).getLoops().front()->getSignedArea(), 400, 1e-6);
    // The opening of 6 by 6 is left out of the face: 400 - 36 = 364.
    EXPECT_NEAR(model(deck).getFace()->area(), 364, 1e-6);
    EXPECT_TRUE(isNear(model(deck).getSurface()->evaluateNormal({}), kZAxis));
    const AnalyticalOutline corner(Outline::at({0, 0, 10}));
    // Two edges meet at the corner. Without an outline nothing is filtered out, which leaves the
    // four edges of the boundary and the four of the opening.
    EXPECT_EQ(model(deck).retrieveIntersectingCurveElements(1, &corner).size(), 2u);
    EXPECT_EQ(model(deck).retrieveIntersectingCurveElements(1, nullptr).size(), 8u);

    // The tag is read before the move, since references to the curve hold on to it and must still
    // find the curve afterwards.
    const int tag = model(deck).getCurve()->getTag();
    project.move(deck, {5, 0, 0});
    EXPECT_EQ(model(deck).getGeomTable()->getGNode(tag), model(deck).getCurve());

    const ElementId curved = placeWall(project, wallType, GArc({100, 0, 0}, 10, 0, kPi / 2), 10);
    // A quarter of a circle of radius 10 is 5π long, and with the height of 10 that makes 50π.
    EXPECT_NEAR(model(curved).getFace()->area(), 50 * kPi, 1e-6);
    EXPECT_TRUE(DLLAccess_LoadwiseDB::getInstance().isExcludedFromWallChain(model(curved)));
}

TEST_F(AnalyticalModels, AreDrawnOnlyInViewsThatAskForThem) {
    beam({0, 0, 10}, {20, 0, 10});
    const ElementId view = add3dView(project);
    // This colour is taken as the mark of the analytical lines. It must be absent before the class
    // is shown, so nothing else in the drawing may use it.
    EXPECT_EQ(drawSvg(project, view).find("#e07000"), AString::npos);
    setCategoryClassHidden(project, view, CategoryClass::Analytical, false);
    EXPECT_NE(drawSvg(project, view).find("#e07000"), AString::npos);
}

}  // namespace
}  // namespace trabeon
