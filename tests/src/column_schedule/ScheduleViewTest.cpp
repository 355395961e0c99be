/*
 * Checks a column schedule view from the settings it starts with to the elements it may draw. The
 * tests change the schedule through project edits or by altering a stored document, then ask
 * view() again, so that they see the result as laid out and not just the value written. The counts
 * rest on the fixture's seven column squares and its levels at 0, 10 and 20. Where a test goes on
 * in another or a reopened project, continueWith must come before the next read, and an undo takes
 * back the latest edit that changed something.
 */
#include "app/Annotations.h"
#include "column_schedule/GCSColumnsExceedSegmentWarning.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/annotation/TextNote.h"
#include "essentials/controls/DimControl.h"
#include "essentials/controls/Selection.h"
#include "essentials/views/DBViewType.h"
#include "families/instances/FamilyInstance.h"
#include "src/column_schedule/ScheduleTest.h"

namespace trabeon {
namespace {

using namespace ParamId;

// Adds to the schedule fixture a question about parameters, which works for a schedule and for a
// view template alike.
class ScheduleView : public ScheduleTest {
protected:
    // Tells whether a view offers a parameter at all, whatever its value, by searching the ids the
    // view reports.
    bool lists(ElementId viewId, ElementId paramId) const {
        return std::ranges::count(project.get(viewId).getParameterIds(), paramId) > 0;
    }
};

TEST_F(ScheduleView, ANewViewTakesTheSizesOfItsUnitSystem) {
    EXPECT_EQ(view().getViewScale(), 1.0 / 96);
    EXPECT_EQ(view().getMeshWidth(), 1.0 / 12);
    EXPECT_EQ(view().getBaseElevationType(), BaseElevationType::Shared);
    EXPECT_EQ(view().getOffGrid(), 1);
    EXPECT_FALSE(view().getIsLegacy());
    // The width is a setting of the schedule itself: an edit replaces the starting value, and undo
    // brings that value back.
    project.set(schedule, ParamId::scheduleMeshWidth, 0.2);
    EXPECT_EQ(view().getMeshWidth(), 0.2);
    project.undo();
    EXPECT_EQ(view().getMeshWidth(), 1.0 / 12);

    continueWith(app.newProject(UnitSystem::Metric));
    // Without levels there is no band to measure.
    allowDebugWarning("getLevelElevation of non-existent level");
    // The id held so far belongs to the first project, so schedule has to be set anew before
    // view() can be asked about the metric one.
    schedule = addColumnSchedule(project);
    EXPECT_EQ(view().getViewScale(), 0.01);
    EXPECT_EQ(view().getMeshWidth(), 0.09842519685039369);
    // The other sizes start as multiples of the mesh width: the side width and the height below
    // are one mesh, the heights above and between half of one.
    EXPECT_EQ(view().getSideWidth(), view().getMeshWidth());
    EXPECT_EQ(view().getHeightBelow(), view().getMeshWidth());
    EXPECT_EQ(view().getHeightAbove(), view().getMeshWidth() * 0.5);
    EXPECT_EQ(view().getHeightBetween(), view().getMeshWidth() * 0.5);
    EXPECT_EQ(view().getNumberOfColumnSquares(), 0);
}

TEST_F(ScheduleView, ATemplateHandsOnItsLayoutAndClearsATitleThatItLacks) {
    project.set(schedule, scheduleTitle, "Old title");
    // The template is made while the old title is set, so the title must be emptied on the
    // template itself further down.
    const ElementId viewTemplate = addViewTemplate(project, schedule, "Columns");
    // These six belong to the single schedule. The template must not list them, or applying it
    // could overwrite what the schedule holds, while the schedule itself still has to offer them.
    for (const ElementId paramId : {scheduleSquareCount, scheduleTextAttributes, scheduleDimensions,
                                    scheduleHiddenLevels, scheduleExcludedMaterials, scheduleFormatOptions}) {
        EXPECT_FALSE(lists(viewTemplate, paramId)) << paramId.value();
        EXPECT_TRUE(lists(schedule, paramId)) << paramId.value();
    }
    project.edit("Template", [&] {
        Element& templ = doc().require(viewTemplate);
        templ.setParameterValue(scheduleColumnsPerRow, 2);
        // An empty title is a value like others and is handed on. Were it taken for "not set", the
        // schedule would keep "Old title".
        templ.setParameterValue(scheduleTitle, "");
        templ.setParameterValue(scheduleTopLevel, level10);
    });
    applyViewTemplate(project, schedule, viewTemplate);
    EXPECT_EQ(view().getNumberOfColumnsPerLine(), 2);
    EXPECT_EQ(view().getTitle(), "");
    EXPECT_EQ(view().getTopLevelId(), level10);
    // Seven squares at two to a line need four rows, the last holding a single square, so the
    // layout was rebuilt and not just the parameter copied.
    EXPECT_EQ(view().getNumberOfRows(), 4);
}

TEST_F(ScheduleView, TextSettingsAreKeptPerKind) {
    GCSTextInfo info = scheduleTextInfo(project, schedule, GCSLevelAttr);
    EXPECT_EQ(info.m_fontName, LineAndTextAttr::kStockFontName);
    EXPECT_EQ(info.m_widthFactor, 1.0);
    // info is a copy belonging to the test, so these two changes reach the schedule through
    // setScheduleTextInfo and not before.
    info.m_bold = true;
    info.m_widthFactor = 0.8;
    setScheduleTextInfo(project, schedule, GCSLevelAttr, info);
    const GCSTextInfo stored = scheduleTextInfo(project, schedule, GCSLevelAttr);
    EXPECT_TRUE(stored.m_bold);
    EXPECT_EQ(stored.m_widthFactor, 0.8);
    // The title kind has to stay as it was; one shared record for the kinds would turn it bold
    // too.
    EXPECT_FALSE(scheduleTextInfo(project, schedule, GCSTitleAttr).m_bold);
    // The stored settings must also reach the drawing, so the level's name is looked up in the
    // table and its format compared.
    const GText* name = findText(table(), "Level 10");
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->getFormat().bold);
    EXPECT_EQ(name->getFormat().widthFactor, 0.8);

    // The warning has to be announced before the reads that raise it. GCSAttrCount still gets an
    // answer, a text info of height 0, whereas 4 is refused with an exception that names the
    // enumeration.
    expectDebugWarning("Index out of bounds");
    EXPECT_EQ(scheduleTextInfo(project, schedule, GCSAttrCount).m_height, 0);
    EXPECT_TRUE(throws<ArgumentOutOfRangeException>([&] { scheduleTextInfo(project, schedule, 4); },
                                                    "Please refer to GCSAttrIdx."));
}

TEST_F(ScheduleView, HiddenLevelsAndExcludedMaterialsLeaveTheirPartOut) {
    // Hiding level 10 removes its name from the drawing, yet getVisLevelIds still returns it. Code
    // that needs the levels as drawn must take the hidden ones into account as well.
    setScheduleHiddenLevels(project, schedule, {level10});
    const Drawn drawn = table();
    EXPECT_FALSE(findText(drawn, "Level 10"));
    EXPECT_TRUE(findText(drawn, "Level 20"));
    EXPECT_EQ(view().getVisLevelIds(), (Arr<ElementId>{level0, level10, level20}));

    const StructuralMaterialType material = project.get<FamilyInstance>(a1).structMaterial();
    // Excluding the material type of A-1 empties the schedule, because the seven columns share
    // that type.
    setScheduleExcludedMaterials(project, schedule, Arr<StructuralMaterialType>{material});
    EXPECT_EQ(squares(), 0);
    // The -1 is there to be lost: getMaterialEschew must replace what the array holds, and a
    // version that appended would give two entries.
    Arr<int> excluded{-1};
    EXPECT_EQ(view().getMaterialEschew(&excluded), Err::Ok);
    EXPECT_EQ(excluded, Arr<int>{static_cast<int>(material)});
    // An empty list lifts the exclusion, and the seven squares return without further edits.
    setScheduleExcludedMaterials(project, schedule, {});
    EXPECT_EQ(squares(), 7);

    // A deleted level must leave the hidden set too, or the view would keep an id that leads to no
    // element.
    project.remove(level10);
    EXPECT_TRUE(view().getHiddenLevelIds().empty());
}

TEST_F(ScheduleView, SettingTheExcludedMaterialsChangesTheViewEvenToWhatItHoldsAndTheHiddenLevelsOnlyToOther) {
    setScheduleHiddenLevels(project, schedule, {level10});
    // The same hidden levels again change nothing, and leave nothing to undo; the excluded materials, set to the
    // none that they are, change the view all the same.
    setScheduleHiddenLevels(project, schedule, {level10});
    setScheduleExcludedMaterials(project, schedule, {});
    // This takes back the edit of the excluded materials, the latest one that counted. The hidden
    // levels are untouched by it, which shows that the materials had an undo step of their own.
    project.undo();
    EXPECT_EQ(view().getHiddenLevelIds(), IdSet{level10});
    // The second undo reaches the first call that hid level 10. Had the repeated call left a step,
    // level 10 would still be hidden here.
    project.undo();
    EXPECT_TRUE(view().getHiddenLevelIds().empty());
}

TEST_F(ScheduleView, ItsReadsIntoValuesOfTheCallerNameTheOneThatIsMissing) {
    // Both start at -1, which is no elevation of the fixture, so 0 and 20 must have been written
    // by the call.
    double low = -1;
    double high = -1;
    view().getRangeOfLevels(&low, &high);
    EXPECT_EQ(std::pair(low, high), std::pair(0.0, 20.0));
    // Runs a read and returns the argument name carried by its ArgumentNullException. A read that
    // goes through gives an empty string, which fails the comparison, and an exception of another
    // type passes on to the test.
    const auto missing = [](const std::function<void()>& read) -> AString {
        try {
            read();
        } catch (const ArgumentNullException& e) {
            return e.getArgumentName();
        }
        return "";
    };
    // One pointer is null at a time, so each name is tied to its own argument and not to whichever
    // is tested first.
    EXPECT_EQ(missing([&] { view().getRangeOfLevels(nullptr, &high); }), "pLowLevel");
    EXPECT_EQ(missing([&] { view().getRangeOfLevels(&low, nullptr); }), "pHighLevel");
    EXPECT_EQ(missing([&] { view().getMaterialEschew(nullptr); }), "pArr");
}

// A copy carries the styles of the schedule's texts along; a deletion only lets go of them.
TEST_F(ScheduleView, TheStylesOfItsTextsAreNeededByACopyAndNotByTheView) {
    const ElementId style = doc().getCategoryTable().getGStyleId(CategoryId::scheduleText);
    ASSERT_TRUE(style.isElement());
    // The style must turn up in just one of the two sets: essential for a copy, so that it comes
    // along, and watched for a deletion, so that removing the style does not take the view with
    // it. Fresh parents in each pass keep the answers apart.
    for (const bool forCopy : {false, true}) {
        DeletionParents parents{.forCopy = forCopy};
        view().addDeletionParents(parents);
        EXPECT_EQ(parents.essential.contains(style), forCopy);
        EXPECT_EQ(parents.watched.contains(style), !forCopy);
    }
}

TEST_F(ScheduleView, ADuplicateBuildsItsOwnContent) {
    project.set(schedule, scheduleColumnsPerRow, 3);
    // The base elevation type is moved away from Shared, the value a new view has, so that the
    // duplicate shows whether it was carried over.
    project.edit("Elevations", [&] {
        doc().require<DBViewGraphSchedColumn>(schedule).setBaseElevationType(BaseElevationType::Project);
    });
    const ElementId copy = duplicateColumnSchedule(project, schedule);
    const auto& duplicate = project.get<DBViewGraphSchedColumn>(copy);
    // The duplicate needs a viewer element of its own; sharing one would tie the two views
    // together.
    EXPECT_NE(duplicate.getViewerId(), view().getViewerId());
    EXPECT_EQ(duplicate.getNumberOfColumnsPerLine(), 3);
    EXPECT_EQ(duplicate.getNumberOfColumnSquares(), 7);
    EXPECT_NE(duplicate.getName(), view().getName());
    // The columns per line are copied, but the base elevation type is not: the duplicate is back
    // at Shared while its source stays at Project.
    EXPECT_EQ(duplicate.getBaseElevationType(), BaseElevationType::Shared);
    EXPECT_EQ(view().getBaseElevationType(), BaseElevationType::Project);
}

TEST_F(ScheduleView, APastedScheduleShowsTheColumnsOfItsNewProject) {
    project.set(schedule, scheduleBottomLevel, level0);
    project.set(schedule, scheduleTopLevel, level20);
    Project target = app.newProject();
    // The target gets levels at the same elevations as the two the schedule refers to, so that the
    // paste has something to match them with.
    const ElementId level = addLevel(target, "Level 0", 0);
    const ElementId top = addLevel(target, "Level 20", 20);
    const Map<ElementId, ElementId> pasted = target.paste(project, {schedule});
    const auto& copy = target.get<DBViewGraphSchedColumn>(pasted.at(schedule));
    // The columns stay behind in the source project and the target has none, so the content is
    // built from the target and comes out empty.
    EXPECT_EQ(copy.getNumberOfColumnSquares(), 0);
    // The level references must lead to the levels already in the target, as an id of the source
    // project has no meaning there.
    EXPECT_EQ(copy.getBottomLevelId(), level);
    EXPECT_EQ(copy.getTopLevelId(), top);
}

TEST_F(ScheduleView, AScheduleWithoutANameIsNamedAsSchedulesAre) {
    // With the name emptied there is nothing to derive a copy's name from, so the duplicates fall
    // back on the standard one. The second finds it taken and gets the number 2.
    project.edit("Unname", [&] { doc().require<DBViewGraphSchedColumn>(schedule).setName(""); });
    const ElementId first = duplicateColumnSchedule(project, schedule);
    const ElementId second = duplicateColumnSchedule(project, schedule);
    EXPECT_EQ(project.get<DBView>(first).getName(), "Column Schedule");
    EXPECT_EQ(project.get<DBView>(second).getName(), "Column Schedule (2)");
}

TEST_F(ScheduleView, AViewTypeOfAnotherFamilyIsRefused) {
    expectDebugWarning("invalid DBViewType id");
    const ElementId typeId = view().getTypeId();
    project.edit("Retype", [&] {
        // A section's view type is refused with Failed and a debug warning, while setting the type
        // the view already has succeeds. Both run in one edit, so the refusal does not stop the
        // edit from going on.
        EXPECT_EQ(
            doc().require(schedule).changeTypeIdInternal(DBViewType::getDefDBViewTypeId(doc(), ViewFamily::Section)),
            Err::Failed);
        EXPECT_EQ(doc().require(schedule).changeTypeIdInternal(typeId), Err::Ok);
    });
    EXPECT_EQ(view().getTypeId(), typeId);
}

TEST_F(ScheduleView, ExceedWarningsCompareByTheirColumns) {
    // The two warnings get different first ids, 1 and 2, to show that these have no say in the
    // order.
    const auto order = [](const IdSet& a, const IdSet& b) {
        return GCSColumnsExceedSegmentWarning{ElementId{1}, a}.internalCompare(
            GCSColumnsExceedSegmentWarning{ElementId{2}, b});
    };
    // Sets of equal size are compared id by id: 3 equals 3, then 7 comes before 9. In the next
    // case the size decides, as {3} precedes {1, 2} although 3 is greater than 1.
    EXPECT_EQ(order({ElementId{3}, ElementId{7}}, {ElementId{3}, ElementId{9}}), -1);
    EXPECT_EQ(order({ElementId{3}}, {ElementId{1}, ElementId{2}}), -1);
    EXPECT_EQ(order({ElementId{3}}, {ElementId{3}}), 0);
}

TEST_F(ScheduleView, GroupsOfADamagedFileAreReadAsFarAsTheyGo) {
    project.set(schedule, scheduleGroupSimilar, 1);
    project.set(a4, topOffset, 1.0);
    StoredDocument file(doc());
    // stored refers into the file, not into the open document, so the damage takes effect once the
    // file is opened.
    StoredObject& stored = file.objectIn<DBViewGraphSchedColumn>(schedule);
    // Two groups, of which the second reaches beyond the seven squares.
    stored["m_groupInfoArr"][0]["second"] = 3;
    stored["m_groupInfoArr"][1]["first"] = 3;
    stored["m_groupInfoArr"][1]["second"] = 12;
    continueWith(file.open());
    // A-4 differs from the others, so it comes last, and what is left of the second group begins with B-1.
    EXPECT_EQ(locations(), (Arr<AString>{"A-1, A-2, A-3", "B-1, B-2, B-3, A-4"}));
    activateView(project, schedule);
    // Picking one column of a group selects the whole group as it was cut to fit. Positions past
    // the seventh square must add nothing and must not be read.
    select(project, b1);
    EXPECT_EQ(selection(project), (IdSet{b1, b2, b3, a4}));
    // err starts as Ok, so the 13 compared below was written by the call. The return value is 1
    // even then, so a caller has to look at err to notice.
    Err err = Err::Ok;
    EXPECT_EQ(view().groupInfoColumn(4, err), 1);
    EXPECT_EQ(err, static_cast<Err>(13));
}

TEST_F(ScheduleView, AStoredRowOfNoColumnsHoldsOne) {
    StoredDocument file(doc());
    file.objectIn<DBViewGraphSchedColumn>(schedule).set("m_columnsPerRow", 0);
    continueWith(file.open());
    // Zero columns per line would leave the row count without a divisor, so the stored 0 is read
    // as 1 and seven squares make seven rows.
    EXPECT_EQ(view().getNumberOfColumnsPerLine(), 1);
    EXPECT_EQ(view().getNumberOfRows(), 7);
    // The second square is the first of the second row, one pitch lower.
    EXPECT_TRUE(isNear(*moved(a2), {12 - 20, 0, -36}));
}

// A tag on a column in the schedule stands by the column's square, and moves with it when the rows are laid out anew.
TEST_F(ScheduleView, ATagOnAColumnMovesWithItsSquare) {
    addTagType(project, CategoryId::structuralColumns, "Column Tag");
    const ElementId tag = addTag(project, schedule, a2);
    // The head position is kept from before the change, because the test compares shifts: the tag
    // has to go the same way as the square, wherever it stood beside it.
    const XYZ head = project.get<IndependentTag>(tag).getHeadPos();
    const XYZ square = *moved(a2);
    project.set(schedule, ParamId::scheduleColumnsPerRow, 1);
    // From the middle of the second square of the one row, 8 + 1.5 x 8, to the middle of the first of the second
    // row, 8 + 0.5 x 8 and one pitch of 36 lower.
    ASSERT_TRUE(isNear(*moved(a2) - square, {-8, 0, -36}));
    EXPECT_TRUE(isNear(project.get<IndependentTag>(tag).getHeadPos(), head + XYZ{-8, 0, -36}));
    // Undo has to bring the tag back with the layout, or the two would drift apart.
    project.undo();
    EXPECT_TRUE(isNear(project.get<IndependentTag>(tag).getHeadPos(), head));
}

TEST_F(ScheduleView, ItShowsTheAnnotationsOfItsOwnAndNoneOfAnotherView) {
    const ElementId plan = addPlan(project, level0);
    const ElementId own = addTextNote(project, schedule, "NOTE", {5, 0, 30});
    const ElementId ofPlan = addTextNote(project, plan, "NOTE", {5, 0, 0});
    // This note is given no owner view, which makes it visible in the schedule, unlike the note
    // owned by the plan.
    const ElementId free = project.edit("Note", [&] {
        return doc().addElement(std::make_unique<TextNote>(doc(), kInvalidId, "FREE", XYZ{5, 0, 40})).getId();
    });
    const auto shows = [&](ElementId id) { return view().maybeVisibleInView(project.get(id)); };
    EXPECT_TRUE(shows(own));
    EXPECT_FALSE(shows(ofPlan));
    EXPECT_TRUE(shows(free));
    // Unlike a column, a note is drawn where it is.
    const std::shared_ptr<const GRep> drawn = view().getGRep(own);
    ASSERT_TRUE(drawn);
    const Arr<PlacedNode<GText>> texts = parseForGNodes<GText>(*drawn);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(isNear(texts.front().node->getPosition(), {5, 0, 30}));
    // For an element it does not show, the view returns no graphics at all instead of an empty
    // set, so callers must test the pointer.
    EXPECT_FALSE(view().getGRep(ofPlan));

    // The handle of a dimension shows in the dimension's own view only.
    const ElementId inPlan = addDimension(project, plan, {GeomRef(grid("1")), GeomRef(grid("2"))}, {0, 5, 0});
    const ElementId inSchedule = addDimension(project, schedule, {GeomRef(level0), GeomRef(level10)}, {-2, 0, 0});
    activateView(project, schedule);
    // Selecting both dimensions at once creates handles for both, and the view then has to tell
    // them apart by the dimension each one targets.
    select(project, {inPlan, inSchedule});
    Map<ElementId, bool> shown;
    for (const DimControl* control : controlsOfClass<DimControl>(project)) {
        shown[control->getTargetId()] = view().maybeVisibleInView(*control);
    }
    EXPECT_EQ(shown, (Map<ElementId, bool>{{inPlan, false}, {inSchedule, true}}));
    EXPECT_EQ(controls(project, CoreId::DragEnd).size(), 1u);

    // What it may draw comes from the index by kind: just what it accepts of every element, with the plan, its note
    // and the types left out, and a spot elevation of its own among them.
    addTagType(project, CategoryId::structuralColumns, "Column Tag");
    const ElementId tag = addTag(project, schedule, a2);
    const ElementId spot = project.edit("Spot", [&] {
        return SpotElevation::create(doc(), view(), GeomRef(grid("1")), {0, 0, 20}).getId();
    });
    // Builds the expected list the slow way, by asking the view about every element of the
    // document. The comparison covers the order too, so the index must yield ids in the order of
    // getAllElementIds.
    Arr<ElementId> accepted;
    for (const ElementId id : doc().getAllElementIds()) {
        // The selection above has put handles into the document. They are no candidates, even
        // where the view would accept them, so they are skipped first.
        if (!doc().getState<Selection>().isControl(id) && view().maybeVisibleInView(doc().require(id))) {
            accepted.push_back(id);
        }
    }
    EXPECT_EQ(view().getCandidateIds(), accepted);
    // Guards against two equal but incomplete lists: each kind of element expected here must
    // occur, and once.
    for (const ElementId id : {a2, own, free, tag, spot, view().getViewerId(), grid("1"), level0}) {
        EXPECT_EQ(std::ranges::count(accepted, id), 1);
    }
}

}  // namespace
}  // namespace trabeon
