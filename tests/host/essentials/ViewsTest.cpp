/*
 * Checks what views show, how they are set up and how they are drawn, saved and selected in. The
 * fixture has a slab with its top at 0 and a deck with its top at 12, both 20 by 10 and one foot
 * thick. Since a view returns graphics already cut to its range, the volume left of a pad tells
 * exactly where the cut fell. A view class defined here shows that a module can place elements and
 * widen selections in its own way.
 */
#include "app/Views.h"

#include "Pad.h"
#include "app/Datums.h"
#include "app/Selecting.h"
#include "database/files/FileSystem.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBViewType.h"
#include "essentials/views/GView.h"
#include "essentials/views/Viewer.h"
#include "foundation/FaultInjection.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"
#include "graphics/GVisitor.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// A view of a module's own: it shows pads alone, lifted by 100, and selects them all together.
class LiftedView : public DBView {
public:
    static const PersistentClass<LiftedView, DBView> kClass;

    LiftedView() = default;
    LiftedView(ADocument& doc, ElementId viewerId)
        : DBView(doc, DBViewType::getDefDBViewTypeId(doc, ViewFamily::ColumnSchedule), viewerId) {}

    ViewType getViewType() const override { return ViewType::ColumnSchedule; }
    bool hasElementSpecificTrf() const override { return true; }
    Err getElementSpecificTrf(ElementId id, Trf& trf) const override {
        trf = Trf::translation({0, 0, 100});
        // Returning NotMine for anything but a pad is what keeps other elements out of this view.
        return getDocument().get<Pad>(id) ? Err::Ok : Err::NotMine;
    }
    void expandGroupSimilar(const IdSet&, IdSet& toSelect, IdSet&) const override {
        // The incoming selection is not looked at, so picking one pad brings in all pads of the
        // document.
        for (const ElementId id : getDocument().getIdsOfClass(Pad::kClass)) {
            toSelect.insert(id);
        }
    }
};

const PersistentClass<LiftedView, DBView> LiftedView::kClass{"LiftedView"};

class Views : public ModelTest {
protected:
    const DBView& view(ElementId id) { return project.get<DBView>(id); }
    bool shows(ElementId viewId, ElementId id) { return view(viewId).isElementVisible(id); }
    double shownVolume(ElementId viewId, ElementId id) { return volumeOf(view(viewId).getGRep(id).get()); }

    // The pads need the levels and the plan needs the ground level, so this order of declaration
    // is also the order in which they must be made.
    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId roof = addLevel(project, "Roof", 12);
    const ElementId slab = Pad::add(project, ground, rectangle(0, 0, 20, 10));
    const ElementId deck = Pad::add(project, roof, rectangle(0, 0, 20, 10));
    const ElementId plan = addPlan(project, ground);
};

TEST_F(Views, APlanShowsWhatLiesInItsRangeAndFollowsItsLevel) {
    EXPECT_TRUE(shows(plan, slab));
    EXPECT_FALSE(shows(plan, deck));
    EXPECT_TRUE(isNear(view(plan).getViewDirection(), kZAxis));

    setViewRange(project, plan, {.cut = 11.25, .depth = -0.5});
    // The deck fills 11 to 12 and is cut at 11.25, which leaves 0.25 of 200 square feet, or 50.
    // The slab fills -1 to 0 and is kept down to -0.5, which leaves 100.
    EXPECT_NEAR(shownVolume(plan, deck), 50, 1e-9);
    EXPECT_NEAR(shownVolume(plan, slab), 100, 1e-9);
    project.move(ground, {0, 0, 0.5});
    // The range is measured from the level, so raising the ground by 0.5 puts the cut at 11.75 and
    // leaves 0.75 of the deck.
    EXPECT_NEAR(shownVolume(plan, deck), 150, 1e-9);

    const ElementId ceiling = addCeilingPlan(project, ground);
    // A ceiling plan looks up, so it takes the deck above and drops the slab below.
    EXPECT_TRUE(shows(ceiling, deck));
    EXPECT_FALSE(shows(ceiling, slab));
    EXPECT_TRUE(project.remove(ground).contains(plan));
}

TEST_F(Views, ASectionKeepsWhatLiesBehindItsPlane) {
    const ElementId section = addSection(project, "A-A", {0, 4, 0}, kYAxis);
    EXPECT_TRUE(isNear(view(section).getViewDirections().right, kXAxis));
    EXPECT_TRUE(isNear(view(section).getCutPlane()->getNorm(), kYAxis));
    // The plane at y 4 looks towards y 10, which keeps 6 by 20 by 1.
    EXPECT_NEAR(shownVolume(section, slab), 120, 1e-9);
    project.move(section, {0, 7, 0});
    // The move takes the plane to y 11, beyond the slab's edge at 10.
    EXPECT_FALSE(shows(section, slab));
    // The last argument limits the depth to 2, so looking back from x 5 the section keeps x 3 to 5
    // over a width of 10.
    EXPECT_NEAR(shownVolume(addSection(project, "B-B", {5, 0, 0}, -kXAxis, 2), slab), 20, 1e-9);

    const ElementId model = add3dView(project);
    EXPECT_NEAR(shownVolume(model, deck), 200, 1e-9);
    // The plane x = 2y runs through two opposite corners of the deck, (0, 0) and (20, 10), and so
    // halves its 200.
    cut3dView(project, model, Plane({1, -2, 0}, {0, 0, 0}));
    EXPECT_NEAR(shownVolume(model, deck), 100, 1e-9);
}

TEST_F(Views, DatumsShowWhereTheyAreSeenEdgeOnWithinTheirHeights) {
    // This grid line reaches from -1 to 10 in height, so it meets the ground plan but not the plan
    // of the roof at 12. The other is given no heights and shows in both.
    const ElementId across = addGrid(project, "7", {5, -5, 0}, {5, 15, 0}, {-1, 10});
    const ElementId along = addGrid(project, "K", {-5, 5, 0}, {25, 5, 0});
    const ElementId section = addSection(project, "South", {0, -9, 0}, kYAxis);
    const ElementId upper = addPlan(project, roof);
    EXPECT_TRUE(shows(plan, across) && shows(plan, along) && !shows(plan, roof));
    EXPECT_TRUE(!shows(upper, across) && shows(upper, along));
    // The section looks along y, so it sees the first grid line and the roof level edge on, while
    // the second grid line lies flat to it.
    EXPECT_TRUE(shows(section, across) && !shows(section, along) && shows(section, roof));

    // The bubble is 3/8" across on paper, which is 3 feet at 1/96.
    EXPECT_NEAR(view(plan).getGRep(across)->getOutline().max.y, 18, 1e-9);
    const AString svg = drawSvg(project, section);
    EXPECT_NE(svg.find(">7<"), AString::npos);
    EXPECT_NE(svg.find("Roof"), AString::npos);
    reopen();
    // The drawing must come out the same, character for character, from the reloaded document.
    EXPECT_EQ(drawSvg(project, section), svg);
}

TEST_F(Views, CategoriesPhasesAndOptionsHideElements) {
    setCategoryHidden(project, plan, CategoryId::floors, true);
    EXPECT_FALSE(shows(plan, slab));
    project.edit("Show temporarily", [&] {
        // This is a copy, so the view changes only when it is handed back through setExclusionMgr.
        ExclusionMgr exclusions = view(plan).getExclusionMgr();
        exclusions.tempVisible.insert(CategoryId::floors);
        doc().require<DBView>(plan).setExclusionMgr(exclusions);
    });
    EXPECT_TRUE(shows(plan, slab));
    {
        // Temporary visibility is switched off for as long as this object lives, which the block
        // limits to the one check.
        const TempDisableTempVisMgr permanentOnly;
        EXPECT_FALSE(shows(plan, slab));
    }

    const ElementId existing = phases(project)[0];
    // Both phases of the slab are set to the project's first one, so the plan drops it until it is
    // switched to that phase itself.
    setPhases(project, slab, existing, existing);
    EXPECT_FALSE(shows(plan, slab));
    project.set(plan, ParamId::viewPhase, existing);
    EXPECT_TRUE(shows(plan, slab));

    const ElementId option = addDesignOption(project, "Thick slab");
    // An element in a design option stays hidden in the plan until that option is the active one.
    moveToDesignOption(project, {slab}, option);
    EXPECT_FALSE(shows(plan, slab));
    setActiveDesignOption(project, option);
    EXPECT_TRUE(shows(plan, slab));
}

TEST_F(Views, ATemplateHandsOnScaleDetailAndHiddenCategories) {
    EXPECT_EQ(view(plan).getViewScale(), 1.0 / 96);
    const ElementId viewTemplate = addViewTemplate(project, plan, "Details");
    // The parameter holds the number under the fraction, so 24 means a scale of 1/24.
    project.set(viewTemplate, ParamId::viewScale, 24);
    setDetailLevel(project, viewTemplate, DetailLevel::Fine);
    setCategoryHidden(project, viewTemplate, CategoryId::structuralFraming, true);

    const ElementId copy = duplicateView(project, plan);
    applyViewTemplate(project, copy, viewTemplate);
    EXPECT_EQ(view(copy).getName(), "Ground (2)");
    EXPECT_EQ(view(copy).getViewScale(), 1.0 / 24);
    EXPECT_EQ(view(copy).getViewDetailLevel(CategoryId::floors), DetailLevel::Fine);
    // Hiding structural framing hides girders too, and the plan that the template came from is not
    // affected.
    EXPECT_TRUE(view(copy).isCategoryHidden(CategoryId::girders));
    EXPECT_FALSE(view(plan).isCategoryHidden(CategoryId::girders));
}

TEST_F(Views, AWindowFitsTheViewUntilItIsZoomed) {
    GView& window = GView::of(view(plan));
    // The slab's width of 20 fills nine tenths of 1200 pixels, which is 54 pixels to the foot.
    EXPECT_NEAR(window.getPixelScale(), 0.9 * 1200 / 20, 1e-9);
    EXPECT_TRUE(window.isModelPointInsideDisplay({20, 10, 0}));
    window.zoomTo({0, 0, 0}, 100);
    // At 100 pixels to the foot, half the window covers 6 feet, so a point 7 from the centre falls
    // outside.
    EXPECT_FALSE(window.isModelPointInsideDisplay({7, 0, 0}));
    view(plan).zoomFit();
    EXPECT_TRUE(window.isModelPointInsideDisplay({7, 0, 0}));
}

TEST_F(Views, AViewOfAModulePlacesElementsAndWidensTheSelection) {
    const ElementId lifted = project.edit("Add view", [&] {
        // The viewer is added first, because the view is constructed with its id.
        const ElementId viewer = doc().addElement(std::make_unique<Viewer>(doc())).getId();
        return DBView::finishCreatingDBView(std::make_unique<LiftedView>(doc(), viewer)).getId();
    });
    // The slab's underside at -1 is lifted to 99 and the deck's top at 12 to 112.
    EXPECT_TRUE(isNear(view(lifted).getModelOutline().min, {0, 0, 99}));
    EXPECT_TRUE(isNear(view(lifted).getModelOutline().max, {20, 10, 112}));
    activateView(project, lifted);
    select(project, slab);
    EXPECT_EQ(selection(project), (IdSet{slab, deck}));

    const ElementId copy = duplicateView(project, lifted);
    const ElementId viewer = view(copy).getViewerId();
    // A duplicate gets a viewer of its own that points back at it, and the two are removed
    // together.
    EXPECT_EQ(project.get<Viewer>(viewer).getDBViewId(), copy);
    EXPECT_EQ(project.remove(copy), (IdSet{copy, viewer}));
}

TEST_F(Views, BadInputIsRefusedAndChangesNothing) {
    const std::function<void()> commands[] = {
        [&] { addPlan(project, slab); },
        [&] { addSection(project, "S", {}, kZAxis); },
        [&] {
            addSection(project, "S", {NAN, 0, 0}, kXAxis);
        },
        [&] { addSection(project, "S", {}, kXAxis, 0); },
        [&] { add3dView(project, "3D", {}); },
        [&] { setViewScale(project, plan, 0); },
        [&] { project.set(plan, ParamId::viewDetailLevel, 4); },
        [&] { project.set(plan, ParamId::viewPhase, slab); },
        [&] { setViewRange(project, plan, {.cut = 1, .depth = 2}); },
        [&] {
            // The box has no extent in y, which leaves a plan nothing to show.
            cropView(project, plan, {0, 0, 0}, {5, 0, 5});
        },
        [&] { applyViewTemplate(project, plan, plan); },
        [&] { activateView(project, slab); },
        [&] { select(project, ElementId{987654}); },
    };
    for (const auto& command : commands) {
        // The index comes from the address within the array, so the loop must go by reference; a
        // copy would have no place in it.
        EXPECT_TRUE(refuses<ArgumentException>(command)) << "command " << &command - commands;
    }
    EXPECT_TRUE(refuses<FileException>([&] { saveSvg(project, plan, "/no/such/folder/plan.svg"); }));
}

TEST_F(Views, ADrawingThatFailsToBeWrittenAtAnyPointLeavesTheOldOneWhole) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / GUIDvalue::generate().asAString();
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "plan.svg";
    saveSvg(project, plan, file);
    const AString before = readFile(file);
    // The slab moves so that the old and new drawings differ; otherwise the checks could not tell
    // which one is in the file.
    project.move(slab, {1, 0, 0});
    const AString after = drawSvg(project, plan);
    ASSERT_NE(after, before);

    // Fail the first system call, then the second, and so on, until the writing gets through.
    for (int failing = 1;; ++failing) {
        int calls = 0;
        // Calls are counted for file system sites alone, because the left side of the && is tested
        // first. If writing took four calls, rounds 1 to 4 would each fail one and round 5 would
        // get through.
        const FaultHandler previous =
            setFaultHandler([&](FaultSite site) { return site == FaultSite::fileSystemCall && ++calls == failing; });
        const bool written = !refuses<FileException>([&] { saveSvg(project, plan, file); });
        // The earlier handler is put back before the file is read, so the checks themselves meet
        // no planned failure.
        setFaultHandler(previous);
        if (written) {
            EXPECT_EQ(readFile(file), after);
            break;
        }
        // Wherever the writing broke off, the file must still hold the complete earlier drawing.
        EXPECT_EQ(readFile(file), before) << "failing system call " << failing;
    }
    std::filesystem::remove_all(folder);
}
}  // namespace
}  // namespace trabeon
