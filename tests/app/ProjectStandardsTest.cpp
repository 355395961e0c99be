/*
 * Exercises the transfer of project-wide settings and types from one project into another. A test
 * changes the source, transfers chosen kinds, then checks both the reported result (overwritten,
 * added, kept or unchanged) and the target's own elements, in places also after undo and redo.
 * References between elements are followed by name, since an id has meaning only within its own
 * document. The last tests check that transferred tolerances move the target's analytical model,
 * not just its stored settings.
 */
#include "analytical/cells/AnalyticalFramingCell.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/ProjectStandards.h"
#include "app/Settings.h"
#include "beam_systems/JoistSystemAttr.h"
#include "connections/StructuralConnectionSettings.h"
#include "connections/StructuralConnectionType.h"
#include "database/ids/CategoryId.h"
#include "essentials/datums/Level.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Options.h"
#include "src/analytical/TrackerTest.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

// The inherited project is the target of the transfers and the source is a second project made by
// the same application, so both start from the same defaults and differ only by what a test
// changes.
class ProjectStandards : public ModelTest {
protected:
    /// The kinds that the source offers, by the class of their elements.
    Arr<StandardKind> kinds(std::initializer_list<const ARuntimeClass*> classes) const {
        Arr<StandardKind> picked;
        for (const StandardKind& kind : transferableStandards(source)) {
            if (std::ranges::find(classes, kind.elementClass) != classes.end()) {
                picked.push_back(kind);
            }
        }
        // A class that the source does not offer would otherwise drop out unnoticed, and the test
        // would transfer less than it asked for. The check is not fatal: the kinds that were found
        // are still returned.
        EXPECT_EQ(picked.size(), classes.size());
        return picked;
    }
    bool offers(const ARuntimeClass& elementClass) const {
        // The source is asked again at each call, so the answer follows types added, or an edition
        // switched, in the middle of a test.
        return std::ranges::any_of(transferableStandards(source),
                                   [&](const StandardKind& kind) { return kind.elementClass == &elementClass; });
    }
    // Makes a brace symbol whose family holds a single line of the given length along x. The id
    // returned is valid only in the project passed in.
    ElementId symbolIn(Project& in, const AString& name, double length) {
        FamilyDefinition family{name, CategoryId::braceSymbols};
        family.geometry.curves = {{{0, 0, 0}, {length, 0, 0}}};
        return addType(in, family);
    }
    // Looked up afresh each time, so that comparing an earlier result with a later one shows
    // whether the settings element was replaced or changed in place.
    ElementId settingsId() { return StructuralSettings::getStructuralSettings(doc())->getId(); }

    Project source = app.newProject();
    // Kinds are matched by the address of their runtime class, so these are references to the
    // class objects and not copies.
    const ARuntimeClass& kSettings = ARuntimeClass::of<StructuralSettings>();
    const ARuntimeClass& kConnectionSettings = ARuntimeClass::of<StructuralConnectionSettings>();
    const ARuntimeClass& kEndTypes = ARuntimeClass::of<StructuralConnectionType>();
};

TEST_F(ProjectStandards, SettingsTakeTheSourcesValuesInPlaceAndASecondTransferChangesNothing) {
    const ElementId above = symbolIn(source, "Above", 0.25);
    changeStructuralSettings(source, [&](StructuralSettings& settings) {
        // 1/48 differs from the 1/256 that a new project holds, which is the value that the undo
        // further down must bring back.
        settings.setSymbolicCutbackForColumn(1.0 / 48);
        settings.setAnalyticalModelSupportDistanceTolerance(2.5);
        settings.setShowBraceAbove(true);
        settings.setBraceAboveSymbol(above);
    });
    StructuralConnectionSettings::getStructuralConnectionSettings(source.document());
    source.edit("Hide warnings", [&] {
        StructuralConnectionSettings::getStructuralConnectionSettings(source.document())
            ->setIncludeWarningControls(false);
    });
    const ElementId id = settingsId();
    // Were the two already equal, the settings would count as unchanged and the checks on
    // overwriting would mean nothing.
    ASSERT_FALSE(structuralSettings(project) == structuralSettings(source));

    const TransferResult first = transferProjectStandards(project, source, kinds({&kSettings, &kConnectionSettings}));
    EXPECT_EQ(first.overwritten.size(), 2u);
    EXPECT_TRUE(first.added.empty());
    // Replaced in place: the same element, now equal to the source's, with the symbol copied along by its name.
    EXPECT_EQ(settingsId(), id);
    EXPECT_TRUE(structuralSettings(project) == structuralSettings(source));
    EXPECT_EQ(doc().getAll<StructuralSettings>().size(), 1u);
    // The setting must point to the target's own copy of the symbol; the name of its family shows
    // that it is the right one.
    const ElementId copiedAbove = structuralSettings(project).getBraceAboveSymbol();
    EXPECT_NE(copiedAbove, kInvalidId);
    EXPECT_EQ(project.get<FamilySymbol>(copiedAbove).getFamilyName(), "Above");
    EXPECT_FALSE(StructuralConnectionSettings::getStructuralConnectionSettings(doc())->getIncludeWarningControls());

    // Taken after the first transfer and used twice: to show that the second transfer leaves the
    // document alone, and that redo restores the first one in full.
    const DocumentSnapshot transferred(doc());
    const TransferResult second = transferProjectStandards(project, source, kinds({&kSettings, &kConnectionSettings}));
    EXPECT_TRUE(second.overwritten.empty() && second.added.empty() && second.kept.empty());
    EXPECT_EQ(second.unchanged.size(), 2u);
    EXPECT_TRUE(transferred.matches(doc()));

    // The second transfer made no undo step: one undo gives the target back as it was.
    project.undo();
    EXPECT_FALSE(structuralSettings(project) == structuralSettings(source));
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForColumn(), 1.0 / 256);
    EXPECT_EQ(structuralSettings(project).getBraceAboveSymbol(), kInvalidId);
    // The copied symbol belongs to the same undo step as the settings that refer to it, so no
    // stray symbol stays behind.
    EXPECT_FALSE(project.contains(copiedAbove));
    EXPECT_TRUE(StructuralConnectionSettings::getStructuralConnectionSettings(doc())->getIncludeWarningControls());
    project.redo();
    EXPECT_TRUE(transferred.matches(doc()));
}

TEST_F(ProjectStandards, ASettingThatDiffersIsKeptWhenTheCallerSaysSo) {
    changeStructuralSettings(source, [](StructuralSettings& settings) { settings.setSymbolicCutbackForColumn(0.1); });
    const TransferResult result =
        transferProjectStandards(project, source, kinds({&kSettings}), ExistingStandard::keep);
    // The kept set names the target's element, not the source's. The source has 0.1, and the
    // target stays at 1/256.
    EXPECT_EQ(result.kept, IdSet{settingsId()});
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForColumn(), 1.0 / 256);
}

TEST_F(ProjectStandards, AnEndConnectionTypeComesWithItsSymbol) {
    FamilyDefinition family{"Moment", CategoryId::connectionSymbols};
    family.geometry.curves = {{{0, 0, 0}, {1.0 / 192, 0, 0}}};
    const ElementId symbol = addType(source, family);
    const ElementId type =
        addEndConnectionType(source, StructuralConnectionApplyTo::BeamsAndBraces, "Moment frame", symbol);
    // The target has a type of the same name that differs, and one that the source lacks.
    const ElementId same = addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Moment frame");
    const ElementId own = addEndConnectionType(project, StructuralConnectionApplyTo::BeamsAndBraces, "Shear tab");
    const ElementId simple = addEndConnectionType(source, StructuralConnectionApplyTo::BeamsAndBraces, "Simple");

    const TransferResult result = transferProjectStandards(project, source, kinds({&kEndTypes}));
    // The two types named "Moment frame" differ in their symbol, as the target's has none. The
    // target's type is overwritten under its own id, so whatever refers to it there stays valid.
    EXPECT_EQ(result.overwritten, IdSet{same});
    // Additions are looked up by the source's id and give the id of the new element in the target.
    // The check is fatal because the next line reads that entry.
    ASSERT_TRUE(result.added.contains(simple));
    EXPECT_EQ(project.get(result.added.at(simple)).getName(), "Simple");
    const ElementId copiedSymbol = project.get<StructuralConnectionType>(same).getFamilySymbolId();
    ASSERT_NE(copiedSymbol, kInvalidId);
    EXPECT_NE(copiedSymbol, symbol);
    EXPECT_EQ(project.get<FamilySymbol>(copiedSymbol).getFamilyName(), "Moment");
    EXPECT_TRUE(project.contains(own));
    // A type that the source lacks is neither removed nor altered by the transfer.
    EXPECT_EQ(project.get<StructuralConnectionType>(own).getFamilySymbolId(), kInvalidId);
    EXPECT_TRUE(source.contains(type));

    // The symbol is matched by name now, so the types are the same, as are those that every project has.
    const TransferResult again = transferProjectStandards(project, source, kinds({&kEndTypes}));
    EXPECT_TRUE(again.overwritten.empty() && again.added.empty() && again.kept.empty());
    EXPECT_TRUE(again.unchanged.contains(same));
    // What the first transfer added now has a counterpart of the same name, so repeating it makes
    // no duplicate.
    EXPECT_TRUE(again.unchanged.contains(result.added.at(simple)));
}

TEST_F(ProjectStandards, OnlyKindsThatAllowItAreOffered) {
    addEndConnectionType(source, StructuralConnectionApplyTo::BeamsAndBraces, "Moment frame");
    const ElementId symbol = symbolIn(source, "Above", 0.25);
    EXPECT_TRUE(offers(kSettings));
    EXPECT_TRUE(offers(kConnectionSettings));
    EXPECT_TRUE(offers(kEndTypes));
    EXPECT_TRUE(offers(ARuntimeClass::of<JoistSystemAttr>()));
    // A family's own types go along only with what refers to them.
    EXPECT_FALSE(offers(source.get(symbol).getRuntimeClass()));
    // The class is passed directly here, because kinds() picks only from what is offered and could
    // not ask for this one.
    EXPECT_TRUE(refuses<ArgumentException>(
        [&] {
            brelm::transferProjectStandards(source.document(), doc(), {&source.get(symbol).getRuntimeClass()},
                                            ExistingStandard::overwrite);
        },
        "no such kind"));
    // A project is refused as its own source even when no kinds are asked for.
    EXPECT_TRUE(refuses<ArgumentException>([&] { transferProjectStandards(project, project, {}); }, "another project"));

    // The basic edition leaves out the types, which do not allow it, and keeps the settings.
    ProductEdition::setBasic(true);
    EXPECT_TRUE(offers(kSettings));
    EXPECT_TRUE(offers(kConnectionSettings));
    EXPECT_FALSE(offers(kEndTypes));
    EXPECT_FALSE(offers(ARuntimeClass::of<JoistSystemAttr>()));
    // The edition is not set on one project, so it is put back for the tests that run later. A
    // failed EXPECT above does not leave the test, so this line is still reached.
    ProductEdition::setBasic(false);
}

TEST_F(ProjectStandards, TheTargetKeepsItsOwnHiddenLevelsAndGainsNoLevel) {
    const ElementId sourceLevel = addLevel(source, "Roof", 30);
    const ElementId ownLevel = addLevel(project, "Ground", 0);
    const auto hide = [](Project& in, ElementId level) {
        in.edit("Hide", [&] {
            StructuralSettings::getStructuralSettings(in.document())->getHiddenLevelIdsForWrite().insert(level);
        });
    };
    hide(source, sourceLevel);
    // This value shows that the settings did go across; without it, an empty set of hidden levels
    // could also mean that nothing was transferred.
    changeStructuralSettings(source, [](StructuralSettings& settings) { settings.setSymbolicCutbackForColumn(0.1); });
    const std::size_t levels = doc().getAll<Level>().size();

    // No level of that name: the source's level is not copied along.
    transferProjectStandards(project, source, kinds({&kSettings}));
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForColumn(), 0.1);
    EXPECT_EQ(structuralSettings(project).getHiddenLevelIds(), IdSet{});
    EXPECT_EQ(doc().getAll<Level>().size(), levels);

    // A level of the same name in the target is not hidden either, and the target's own hidden level stays.
    addLevel(project, "Roof", 30);
    hide(project, ownLevel);
    // The target already holds 0.1 from the first transfer, so a new value is needed to show that
    // the second one took effect.
    changeStructuralSettings(source, [](StructuralSettings& settings) { settings.setSymbolicCutbackForColumn(0.2); });
    transferProjectStandards(project, source, kinds({&kSettings}));
    EXPECT_EQ(structuralSettings(project).getSymbolicCutbackForColumn(), 0.2);
    EXPECT_EQ(structuralSettings(project).getHiddenLevelIds(), IdSet{ownLevel});
    // The one extra level is the "Roof" that the test itself added to the target.
    EXPECT_EQ(doc().getAll<Level>().size(), levels + 1);
    EXPECT_EQ(structuralSettings(source).getHiddenLevelIds(), IdSet{sourceLevel});
}

// Works on the analytical model of the inherited project, with a second project that serves only
// to supply changed tolerances.
class TransferredAutofix : public TrackerTest {
protected:
    Project source = app.newProject();
};

// Autofix reaches farther after a transfer that raises a tolerance, as after a change in the target itself.
TEST_F(TransferredAutofix, ARaisedToleranceReachesTheAnalyticalModel) {
    // The post stands at x = -1.2 and the girder starts at x = 1.2, a gap of 2.4. That is too far
    // for the tolerance in force at first, as the check below shows, but within the 3 set
    // afterwards.
    const ElementId post = column(-1.2, 5);
    const ElementId girder = beam({1.2, 5, 10}, {15, 5, 10});
    const auto girderStart = [&] { return project.get<AnalyticalModel>(girder).getCurve()->getEnd(0); };
    EXPECT_TRUE(isNear(girderStart(), {1.2, 5, 10}));

    changeStructuralSettings(source, [](auto& settings) { settings.setAnalyticalModelHorizontalAutofixTolerance(3); });
    // Nothing else touches the target between the two checks of the girder, so its new start has
    // to come from the transfer itself.
    transferProjectStandards(project, source, {{&ARuntimeClass::of<StructuralSettings>(), {}}});
    EXPECT_DOUBLE_EQ(structuralSettings(project).getAnalyticalModelHorizontalAutofixTolerance(), 3);
    EXPECT_TRUE(isNear(girderStart(), {-1.2, 5, 10}));
    // The girder's id is that of its analytical model, so memberOf leads to the framing element,
    // whose cell names the post as the leader at end 0.
    EXPECT_EQ(AnalyticalFramingCell::getFramingCell(&project.get(memberOf(girder)))->getLeaderXY(0), post);

    // One undo takes back the tolerance and the moved start together.
    project.undo();
    EXPECT_TRUE(isNear(girderStart(), {1.2, 5, 10}));
}

// A girder that starts 0.2 beside a column and 2 above its top is left alone under the vertical tolerance of 1; under
// 3 its start goes onto the column's axis.
TEST_F(TransferredAutofix, ARaisedVerticalToleranceReachesTheAnalyticalModel) {
    column(0, 5);
    const ElementId girder = beam({0.2, 5, 12}, {15, 5, 12});
    const auto girderStart = [&] { return project.get<AnalyticalModel>(girder).getCurve()->getEnd(0); };
    EXPECT_TRUE(isNear(girderStart(), {0.2, 5, 12}));

    changeStructuralSettings(source, [](auto& settings) { settings.setAnalyticalModelVerticalAutofixTolerance(3); });
    transferProjectStandards(project, source, {{&ARuntimeClass::of<StructuralSettings>(), {}}});
    // The start moves 0.2 sideways and keeps its height of 12; it is not pulled down to the
    // column's top at 10.
    EXPECT_TRUE(isNear(girderStart(), {0, 5, 12}));
}

}  // namespace
}  // namespace trabeon
