/*
 * Tests the one element that holds a project's structural settings: its defaults, the regeneration
 * an edit causes, its references to symbols and levels, saving, comparison, and the scaling that
 * turns a load into a drawn line. The tests edit through change and read back through settings,
 * both of which go by the fixture's current project. A small reader element names the settings as
 * its parent, so the count of its runs tells which edits counted as a change.
 */
#include <cmath>

#include "app/Datums.h"
#include "app/Settings.h"
#include "database/ElementType.h"
#include "database/files/DocumentFile.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/RegenStep.h"
#include "foundation/Exceptions.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

/// Counts how often the settings make it regenerate.
class SettingsReader : public Element {
public:
    static const PersistentClass<SettingsReader, Element> kClass;
    // Static, so it outlives one reader and one test: zero it after the commit that adds the
    // reader and before the edits to be counted.
    static inline int s_runs = 0;

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override {
        steps.push_back(std::make_unique<Step>(AtomKind::content, getId()));
    }

private:
    struct Step : RegenStep {
        using RegenStep::RegenStep;
        // Called in two ways: with a parents array it reports its dependency and must not count,
        // without one it is the real run.
        Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
            if (parents) {
                parents->push_back(StructuralSettings::getAtomToDependOn(doc));
                return Err::Ok;
            }
            ++s_runs;
            return Err::Ok;
        }
    };
};
const PersistentClass<SettingsReader, Element> SettingsReader::kClass{"SettingsReader"};

ElementId addSymbol(Project& project, const AString& name) {
    auto symbol = std::make_unique<ElementType>();
    symbol->setName(name);
    // The pointer is moved into the document, so the id has to come from the element that
    // addElement returns.
    return project.edit("Add symbol", [&] { return project.document().addElement(std::move(symbol)).getId(); });
}

class Settings : public ModelTest {
protected:
    // Looked up on each call, so no reference is held across an edit, an undo or a switch to
    // another project.
    const StructuralSettings& settings() { return structuralSettings(project); }
    void change(const std::function<void(StructuralSettings&)>& edit) { changeStructuralSettings(project, edit); }
};

TEST_F(Settings, ANewProjectHasOneWithItsDefaults) {
    EXPECT_EQ(doc().getAll<StructuralSettings>().size(), 1u);
    EXPECT_EQ(DLLAccess_Trabeon::getInstance().getStructuralSettingsId(doc()), settings().getId());
    EXPECT_EQ(settings().getSymbolicCutbackForBeamAndTruss(), 1.0 / 288);
    EXPECT_EQ(settings().getSymbolicCutbackForColumn(), 1.0 / 256);
    EXPECT_EQ(settings().getAnalyticalModelDiscrepancyTolerance(), 0.5);
    EXPECT_EQ(settings().getToleranceAutofixXY(), 1 + 1e-9);
    EXPECT_TRUE(refuses<ArgumentException>([&] { project.remove(settings().getId()); }));
    // A bare document, made without a project, has no settings, and the answer is the invalid id
    // and not an exception.
    EXPECT_EQ(DLLAccess_Trabeon::getInstance().getStructuralSettingsId(ADocument()), kInvalidId);
}

TEST_F(Settings, DependantsRegenerateOnlyForARealChangeOfWhatTheyRead) {
    project.edit("Add reader", [&] { doc().addElement(std::make_unique<SettingsReader>()); });
    SettingsReader::s_runs = 0;
    change([](auto& s) { s.setSymbolicCutbackForBeamAndTruss(1.0 / 96); });
    EXPECT_EQ(SettingsReader::s_runs, 1);
    // Differs from the stored 1/96 by about 1e-12, which is taken as equal: the reader does not
    // run and the exact old value stays, as checked below.
    change([](auto& s) { s.setSymbolicCutbackForBeamAndTruss((1 + 1e-10) / 96); });
    // This flag is stored, yet it is no part of what the reader's atom stands for, so the count
    // stays at 1.
    change([](auto& s) { s.setBoundarySetbackDisabledForSteelElements(true); });
    EXPECT_EQ(SettingsReader::s_runs, 1);
    EXPECT_EQ(settings().getSymbolicCutbackForBeamAndTruss(), 1.0 / 96);
    EXPECT_TRUE(DLLAccess_Trabeon::getInstance().getBoundarySetbackDisabledForSteelElements(doc()));

    EXPECT_TRUE(refuses<ArgumentOutOfRangeException>(
        [&] { change([](auto& s) { s.setBracePlanRepresentation(BracePlanRepresentation{3}); }); },
        "Please refer to BracePlanRepresentation."));
    EXPECT_STREQ(getNameAsConstChar(BracePlanRepresentation::ParallelLineDeprecated), "ParallelLineDeprecated");
    EXPECT_STREQ(getNameAsConstChar(BracePlanRepresentation::LineWithAngle), "LineWithAngle");
    // A value without an enumerator has a null name, so a caller must check before printing it.
    EXPECT_EQ(getNameAsConstChar(BracePlanRepresentation{3}), nullptr);
}

TEST_F(Settings, OutliveTheirSymbolsAndLevels) {
    const ElementId kicker = addSymbol(project, "Kicker"), roller = addSymbol(project, "Roller");
    const ElementId level = addLevel(project, "Mezzanine", 7);
    change([&](auto& s) {
        s.setKickerBraceSymbol(kicker);
        s.setBoundaryConditionFamilySymbolRoller(roller);
        s.getHiddenLevelIdsForWrite().insert(level);
    });
    // The category selects the symbols: framing gives the kicker, boundary conditions the roller,
    // and the invalid id, used further down, both. The hidden level comes with each of them.
    const auto parentsFor = [&](ElementId categoryId) {
        IdSet ids;
        settings().addImplicitSymParents(categoryId, ids);
        return ids;
    };
    EXPECT_EQ(parentsFor(CategoryId::structuralFraming), (IdSet{kicker, level}));
    EXPECT_EQ(parentsFor(CategoryId::boundaryConditions), (IdSet{roller, level}));

    project.remove({kicker, level});
    // Removing a symbol or level clears the reference to it and leaves the settings in place; the
    // undo below brings back the elements and the references together.
    EXPECT_EQ(settings().getKickerBraceSymbol(), kInvalidId);
    EXPECT_EQ(parentsFor(kInvalidId), IdSet{roller});

    project.undo();
    EXPECT_EQ(parentsFor(kInvalidId), (IdSet{kicker, roller, level}));
}

TEST_F(Settings, ComeThroughSavingAndOpening) {
    const ElementId kicker = addSymbol(project, "Kicker");
    const ElementId hidden = addLevel(project, "Hidden", 3);
    change([&](auto& s) {
        s.setAnalyticalModelVerticalAutofixTolerance(0.25);
        s.setKickerBraceSymbol(kicker);
        s.getHiddenLevelIdsForWrite().insert(hidden);
    });
    const Project reopened(openDocumentFromBytes(saveDocumentToBytes(doc())));
    EXPECT_TRUE(structuralSettings(reopened) == settings());
    // Which the comparison leaves out.
    EXPECT_EQ(structuralSettings(reopened).getHiddenLevelIds(), IdSet{hidden});
    EXPECT_EQ(structuralSettings(reopened).getKickerBraceSymbol(), kicker);
    EXPECT_TRUE(structuralSettings(reopened).getUseLoadsDisplayScaling());
    // The stored name differs from that of the C++ class, so renaming the class must not change
    // what is written to files.
    EXPECT_NE(saveDocumentToBytes(doc()).find("StructSettingsElem"), AString::npos);
}

TEST_F(Settings, CompareSymbolsByNameAndOnlyWhereTheyAreUsed) {
    Project other = app.newProject();
    // The extra symbol comes first so that the two Kicker ids are unlikely to agree, and equality
    // has to come from the name.
    const ElementId above = addSymbol(other, "Above"), otherKicker = addSymbol(other, "Kicker");
    const ElementId kicker = addSymbol(project, "Kicker");
    changeStructuralSettings(other, [&](auto& s) {
        s.setBraceAboveSymbol(above);
        s.setKickerBraceSymbol(otherKicker);
        s.getHiddenLevelIdsForWrite().insert(addLevel(other, "Hidden", 3));
    });
    EXPECT_FALSE(settings() == structuralSettings(other));
    change([&](auto& s) { s.setKickerBraceSymbol(kicker); });
    // The other project still has a brace-above symbol and a hidden level that this one lacks. The
    // symbol does not count while showing braces above is off.
    EXPECT_TRUE(settings() == structuralSettings(other));

    for (Project* each : {&project, &other})
        changeStructuralSettings(*each, [](auto& s) { s.setShowBraceAbove(true); });
    EXPECT_FALSE(settings() == structuralSettings(other));
}

double inUnits(double value, UnitTypeId unit) {
    return UnitUtils::convertToInternalUnits(value, unit);
}

double kips(double value) {
    return inUnits(value, UnitTypeId::Kips);
}

TEST_F(Settings, LoadsAreDrawnOnALineThroughTheTwoForces) {
    EXPECT_NEAR(settings().getLoadForceReprLineLength(kips(10)), 50, 1e-9);

    // The line through (2, 2) and (6, 4) is 1 + force / 2, so 4 kips give 3. The magnitude goes
    // through the line and the sign is put back, so -2 kips give -2.
    change([](auto& s) { s.setValuesForLoadsDisplayScaling(kips(2), 2, kips(6), 4); });
    EXPECT_NEAR(settings().getLoadForceReprLineLength(kips(4)), 3, 1e-9);
    EXPECT_NEAR(settings().getLoadForceReprLineLength(kips(-2)), -2, 1e-9);
    // The line alone would give about 1 here; a force this close to zero gets no length.
    EXPECT_NEAR(settings().getLoadForceReprLineLength(1e-10), 0, 1e-9);
    EXPECT_TRUE(
        isNear(settings().getLoadForceVectorReprLine(LoadType::Line, {0, 0, inUnits(-4, UnitTypeId::KipsPerFoot)}),
               {0, 0, -3}));
    EXPECT_THROW(settings().getLoadForceVectorReprLine(LoadType{3}, {}), ArgumentOutOfRangeException);

    // With a negative offset a small force points the other way.
    change([](auto& s) { s.setValuesForLoadsDisplayScaling(kips(4), 0, kips(6), 4); });
    // The slope is 4 / (6 - 4) = 2 and the offset -8, so 1 kip gives 2 - 8 = -6.
    EXPECT_NEAR(settings().getLoadForceReprLineLength(kips(1)), -6, 1e-9);
}

TEST_F(Settings, AMetricProjectScalesLoadsByItsOwnUnits) {
    continueWith(app.newProject(UnitSystem::Metric));
    // Internal lengths are in feet, so three metres are about 9.84.
    const double threeMetres = 3 / 0.3048;
    EXPECT_NEAR(settings().getLoadForceReprLineLength(inUnits(10, UnitTypeId::Kilonewtons)), threeMetres, 1e-9);
    const XYZ line{inUnits(10, UnitTypeId::KilonewtonsPerMeter), 0, 0};
    const XYZ area{0, inUnits(10, UnitTypeId::KilonewtonsPerSquareMeter), 0};
    EXPECT_TRUE(isNear(settings().getLoadForceVectorReprLine(LoadType::Line, line), {threeMetres, 0, 0}));
    EXPECT_TRUE(isNear(settings().getLoadForceVectorReprLine(LoadType::Area, area), {0, threeMetres, 0}));
}

TEST_F(Settings, RefuseLoadsScalingThatMakesNoLine) {
    // Each row is minimum force, its length, maximum force, its length. Some rows break two rules
    // and so fix the order of the checks: the first has negative minimums too, but the zero
    // maximum is reported.
    const std::pair<LoadsDisplayScaling, const char*> cases[] = {
        {{-1, -1, 0, 1}, "cannot be equal to zero."},
        {{0, 0, 1, 0}, "cannot be equal to zero."},
        {{0, -1, 1, 1}, "cannot be negative."},
        {{0, 0, -1, 1}, "cannot be negative."},
        {{5, 0, 5 + 1e-10, 1}, "The two forces cannot be equal."},
        {{6, 2, 2, 4}, "The  minimum force cannot be greater than the maximum force."},
        {{0, 2, 1, 1}, "Minimum line length cannot be greater than maximum line length."},
        {{NAN, 0, 1, 1}, "finite"},
        {{0, 0, 1, HUGE_VAL}, "finite"},
    };
    const auto set = [&](const LoadsDisplayScaling& v) {
        change([&](auto& s) {
            s.setValuesForLoadsDisplayScaling(v.minimumForce, v.minimumForceLineLength, v.maximumForce,
                                              v.maximumForceLineLength);
        });
    };
    for (const auto& c : cases)
        EXPECT_TRUE(refuses<ArgumentsInconsistentException>([&] { set(c.first); }, c.second));
    // The minimum length exceeds the maximum by 1e-10, which is within the tolerance and so
    // accepted.
    EXPECT_NO_THROW(set({0, 1 + 1e-10, 1, 1}));
}

}  // namespace
}  // namespace trabeon
