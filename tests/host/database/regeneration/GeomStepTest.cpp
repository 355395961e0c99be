// Stored geometry steps, the solids that they build, and their tags.
#include "Sheets.h"
#include "database/deletion/DeletionArgs.h"
#include "database/files/DocumentFile.h"
#include "database/regeneration/GeomStepList.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "geometry/solids/Sweeps.h"
#include "geometry/surfaces/Plane.h"

namespace brelm::sheets {
namespace {

/// Takes a length from slot 0 of another sheet.
class LengthStep : public GeomStep {
public:
    static const PersistentClass<LengthStep, GeomStep> kClass;

    void getParents(Arr<Atom>& parents) const override { parents.emplace_back(AtomKind::position, sourceId, 0); }
    void addDeletionParentsGStep(DeletionParents& parents) const override { parents.addWatched(sourceId); }
    // Where the source is among the deleted elements, the comma expression clears the id and
    // yields true, so the step outlives its source. Otherwise the id stays and the answer is
    // false.
    bool updateForDeletionGStep(UpdateForDeletionArgs& args) override {
        return args.isDeleted(sourceId) && (sourceId = kInvalidId, true);
    }

    ElementId sourceId;

protected:
    // Falls back to 1 where no sheet has the id, as after updateForDeletionGStep() has cleared it.
    double getLength() const {
        const auto* source = getDocument().get<Sheet>(sourceId);
        return source ? source->get(0) : 1;
    }
};

class BarStep : public LengthStep {
public:
    static const PersistentClass<BarStep, LengthStep> kClass;

    GStepType getGStepType() const override { return GStepType::form; }
    // Appends its box, so the solids must be empty when it runs: with an old box of 10 still
    // there, a new one of 20 would make a volume of 30.
    Err regen(Element& element) override {
        element.getGeomStepsForWrite().getSolidsForWrite().emplace_back(createBox({{0, 0, 0}, {getLength(), 1, 1}}));
        return Err::Ok;
    }
};

class SawStep : public LengthStep {
public:
    static const PersistentClass<SawStep, LengthStep> kClass;

    GStepType getGStepType() const override { return GStepType::planeCut; }
    Err regen(Element& element) override {
        // Cuts what the steps before it have built, so the form must come first. What lies below
        // the plane stays: a bar of 10 cut at 4 keeps a volume of 4.
        for (StepSolid& solid : element.getGeomStepsForWrite().getSolidsForWrite()) {
            solid.geometry->trimWithPlane(Plane{-kXAxis, {getLength(), 0, 0}},
                                          {.faceTag = updateForFace({FaceOrigin::Cut})});
        }
        return Err::Ok;
    }
};

/// One line for each unit of length, the last first.
class RulerStep : public LengthStep {
public:
    static const PersistentClass<RulerStep, LengthStep> kClass;

    GStepType getGStepType() const override { return GStepType::curves; }
    Err regen(Element& /*element*/) override {
        // Compared before the lines are cleared, while their count still tells the length of the
        // last run.
        setStepDidNothing(static_cast<double>(lines.size()) == getLength());
        lines.clear();
        // Counting down shifts a line's place in the list as the length changes: x = 3 comes
        // second of 4 lines but fourth of 6. Its history {53, 3} stays equal, and the tag follows
        // that.
        for (double x = getLength(); x > 0; --x) {
            updateForCurve(lines.emplace_back(XYZ{x, 0, 0}, XYZ{x, 1, 0}), {53, static_cast<int>(x)});
        }
        return Err::Ok;
    }
    // The pointers lead into lines, which the next regen() clears, so they must not be kept beyond
    // it.
    void getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const override {
        for (const GLine& line : lines) {
            nodes.push_back(&line);
        }
    }

    Arr<GLine> lines;
};

const PersistentClass<LengthStep, GeomStep> LengthStep::kClass{"TestLengthStep",
                                                               {field("sourceId", &LengthStep::sourceId)}};
const PersistentClass<BarStep, LengthStep> BarStep::kClass{"TestBarStep"};
const PersistentClass<SawStep, LengthStep> SawStep::kClass{"TestSawStep"};
const PersistentClass<RulerStep, LengthStep> RulerStep::kClass{"TestRulerStep", {field("lines", &RulerStep::lines)}};

class GeomSteps : public SheetFixture {
protected:
    // The saw goes in ahead of the bar that it cuts. The tests still find a cut bar, so steps do
    // not run in the order of their adding.
    GeomSteps() {
        edit([&] {
            length.set(0, 10);
            cutAt.set(0, 4);
            sawId = addStep<SawStep>(cutAt);
            barId = addStep<BarStep>(length);
        });
    }

    template <class Step>
    int addStep(const Sheet& source) {
        auto step = std::make_unique<Step>();
        step->sourceId = source.getId();
        return bar.getGeomStepsForWrite().addGStep(std::move(step)).getId();
    }
    static double volumeOf(const Element& element) {
        double volume = 0;
        for (const StepSolid& solid : element.getGeomSteps()->getSolids()) {
            volume += solid.geometry->volume();
        }
        return volume;
    }

    Sheet& length = add();
    Sheet& cutAt = add();
    Sheet& bar = add();
    int barId = 0;
    int sawId = 0;
};

TEST_F(GeomSteps, SolidsAreRebuiltFromTheFirstStepWhicheverStepMustRun) {
    EXPECT_NEAR(volumeOf(bar), 4, 1e-9);
    // This snapshot lies between the form and the plane cut: its reader wakes for a new bar length
    // but not for a new cut.
    Sheet& afterForm = addSum({GeomStepList::snapshotAtom(bar, GStepType::adjustment)});
    Sheet& afterAll = addSum({{AtomKind::solids, bar.getId()}});

    // Moving the cut from 4 out to 7 needs material that the old cut took away, so the bar is
    // built again although its length is unchanged.
    edit([&] { cutAt.set(0, 7); });
    EXPECT_NEAR(volumeOf(bar), 7, 1e-9);
    EXPECT_FALSE(trace.ranStepOf(afterForm.getId()));
    EXPECT_TRUE(trace.ranStepOf(afterAll.getId()));

    edit([&] { length.set(0, 20); });
    EXPECT_NEAR(volumeOf(bar), 7, 1e-9);
    EXPECT_TRUE(trace.ranStepOf(afterForm.getId()));

    // Without its source the saw cuts at the fallback length of 1. Undo brings the id back, and
    // with it the cut at 7.
    edit([&] { doc.deleteElementAndChildren(cutAt.getId()); });
    EXPECT_NEAR(volumeOf(bar), 1, 1e-9);
    doc.getUndoMgr().undo();
    EXPECT_NEAR(volumeOf(bar), 7, 1e-9);
    EXPECT_NEAR(volumeOf(openDocumentFromBytes(saveDocumentToBytes(doc))->require(bar.getId())), 7, 1e-9);
}

TEST_F(GeomSteps, StepsComeAndGoOnlyOutsideAPass) {
    Sheet& remover = addSum({length.slot(1)});
    // The script runs inside a pass, where adding or removing a step at once throws. The deferred
    // removal is accepted there and takes effect later.
    script.onExecute[remover.slot(0)] = [&](RegenStep&) {
        EXPECT_THROW(addStep<SawStep>(length), InvalidOperationException);
        EXPECT_THROW(bar.getGeomStepsForWrite().removeGStep(sawId), InvalidOperationException);
        bar.getGeomSteps()->removeGeomStepDeferred(sawId);
        return Err::Ok;
    };
    edit([&] { length.set(1, 1); });
    EXPECT_NEAR(volumeOf(bar), 10, 1e-9);

    edit([&] { bar.getGeomStepsForWrite().removeGSteps(GStepType::form); });
    EXPECT_TRUE(bar.getGeomSteps()->getSolids().empty());
}

TEST_F(GeomSteps, FacesKnowTheirStepAndUncutSolidsCanBeKept) {
    const int cutFace = GeomTable::kFirstId;
    EXPECT_EQ(bar.getGeomGeneratorIdFromId(cutFace), sawId);
    EXPECT_EQ(bar.getGeomGeneratorIdFromId(0), barId);
    EXPECT_EQ(bar.getGeomSteps()->findGStep(sawId)->getFaceHistForId(cutFace), FaceHist{FaceOrigin::Cut});
    EXPECT_EQ(bar.getGeomSteps()->findGStep(barId)->getFaceHistForId(cutFace), std::nullopt);

    // The new cut makes the steps run again, now with the uncut solids kept. That snapshot lacks
    // the cut face, and its face 0 reaches to 10 rather than 5.
    edit([&] {
        bar.getGeomStepsForWrite().keepUncutSolids();
        cutAt.set(0, 5);
    });
    EXPECT_EQ(bar.getGeomSteps()->getSnapshotFaceWithTag(cutFace), nullptr);
    EXPECT_NEAR(bar.getGeomSteps()->getSnapshotFaceWithTag(0)->getOutline().max.x, 10, 1e-9);
}

TEST_F(GeomSteps, EqualHistoriesKeepTheirTagsAndAnIdleStepWakesNobody) {
    int rulerId = 0;
    edit([&] { rulerId = addStep<RulerStep>(cutAt); });
    Sheet& reader = addSum({Atom::geomStep(bar.getId(), rulerId)});
    const int tag = bar.getGeomSteps()->find<RulerStep>()->getCurveId({53, 3});

    // Two lines leave none at x = 3, so the tag finds nothing. At length 6 the line returns with
    // an equal history and so under its old tag.
    edit([&] { cutAt.set(0, 2); });
    EXPECT_EQ(bar.getGeomTable()->getGNode(tag), nullptr);
    edit([&] { cutAt.set(0, 6); });
    const Owner<ADocument> opened = openDocumentFromBytes(saveDocumentToBytes(doc));
    const Element& openedBar = opened->require(bar.getId());
    EXPECT_EQ(openedBar.getGeomTable()->getGNode(tag)->getOutline().max.x, 3);
    EXPECT_EQ(openedBar.getGeomSteps()->find<RulerStep>()->getCurveHistForId(tag), (CurveHist{53, 3}));

    // Setting an equal value still touches the slot, but 6 lines match a length of 6, so the ruler
    // reports that it did nothing.
    edit([&] { cutAt.set(0, 6); });
    EXPECT_FALSE(trace.ranStepOf(reader.getId()));
}

// The step takes its element for writing before it knows whether it changes anything. Only a change has the element
// asked for its steps again, which takes a pass of its own.
TEST_F(GeomSteps, AnIdleStepStartsNoFurtherPassWhereABusyOneHasItsElementSurveyed) {
    Sheet& source = add();
    Sheet& plan = add();
    int rulerId = 0;
    edit([&] {
        auto ruler = std::make_unique<RulerStep>();
        ruler->sourceId = source.getId();
        rulerId = plan.getGeomStepsForWrite().addGStep(std::move(ruler)).getId();
    });
    const Atom ruler = Atom::geomStep(plan.getId(), rulerId);

    edit([&] { source.set(0, 6); });
    EXPECT_EQ(trace.countRuns(ruler), 1);
    EXPECT_EQ(plan.getGeomSteps()->find<RulerStep>()->lines.size(), 6U);
    EXPECT_EQ(trace.getPassCount(), 2);

    const int surveysBefore = script.surveys;
    edit([&] { source.set(0, 6); });
    EXPECT_EQ(trace.countRuns(ruler), 1);
    EXPECT_EQ(trace.getPassCount(), 1);
    // The source and the plan, each once in that pass.
    EXPECT_EQ(script.surveys - surveysBefore, 2);
}

}  // namespace
}  // namespace brelm::sheets
