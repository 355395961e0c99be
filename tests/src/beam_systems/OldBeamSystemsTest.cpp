// Beam systems of older files keep the layout they were made with.
#include "app/Datums.h"
#include "app/Views.h"
#include "beam_systems/JoistSystem.h"
#include "beam_systems/JoistSystemCurveData.h"
#include "database/categories/CategoryTable.h"
#include "database/files/StoredDocument.h"
#include "database/ids/CategoryId.h"
#include "essentials/sketches/LineSystemCurveData.h"
#include "essentials/views/DBView.h"
#include "src/beam_systems/BeamSystemScenario.h"

namespace trabeon {
namespace {

using OldBeamSystems = BeamSystemScenario;

/// The places of the active held beams along X.
Arr<double> heldPositions(const JoistSystem& system) {
    Arr<double> xs;
    for (int i = 0; i < system.numHeldBeams(); ++i) {
        if (system.getHeldBeam(i).isGridLineActive()) {
            xs.push_back(system.getHeldBeam(i).getEndsOnSketch()[0].x);
        }
    }
    std::ranges::sort(xs);
    return xs;
}

TEST_F(OldBeamSystems, AVersionFourSystemUnderMaximumSpacingKeepsItsExtraGap) {
    const ElementId system = createSystem(rectangle(0, 0, 9, 12));
    project.set(system, ParamId::beamSystemLayoutRule, 3);
    project.set(system, ParamId::beamSystemMaximumSpacing, 3.0);
    ASSERT_FALSE(beamsOf(system).empty());

    // Before the maximum spacing had a field of its own, "m_spacing" held it.
    StoredDocument file(doc());
    file.setUpgradeNumber(1587);
    file.element(system).set("m_version", 4).set("m_spacing", 3.0).set("m_maximumSpacing", 6.0);
    continueWith(file.open());

    const JoistSystem& opened = systemOf(system);
    EXPECT_EQ(opened.getVersion(), 4);
    EXPECT_DOUBLE_EQ(opened.getMaximumSpacing(), 3);
    EXPECT_DOUBLE_EQ(opened.getFixedSpacing(), 6);
    // Up to version 4 a span of 9 at most 3 apart has four gaps.
    EXPECT_TRUE(areAlmost(heldPositions(opened), {2.25, 4.5, 6.75}));

    const ElementId fresh = createSystem(rectangle(0, 0, 9, 12, 10));
    project.edit("Rule", [&] {
        project.set(fresh, ParamId::beamSystemLayoutRule, 3);
        project.set(fresh, ParamId::beamSystemMaximumSpacing, 3.0);
    });
    EXPECT_TRUE(areAlmost(heldPositions(systemOf(fresh)), {3, 6}));
}

TEST_F(OldBeamSystems, AVersionFromBeforeVersionsWereStoredIsRaisedAsFarAsNoBeamMoves) {
    struct Case {
        int rule;
        int justification;
        bool linesAgainstSpacing;
        int version;
    };
    // Fixed number and centred fixed distance go all the way to 5; an end-justified fixed distance keeps the older
    // layout of its end (2), and one whose lines were laid against the spacing direction is of the first layout (1).
    for (const Case& c : {Case{2, 1, false, 5}, Case{1, 1, false, 5}, Case{1, 2, false, 2}, Case{1, 2, true, 1}}) {
        const ElementId system = baseSystem();
        project.edit("Rule", [&] {
            doc().require(system).editParameter(ParamId::beamSystemJustification, c.justification);
            doc().require(system).editParameter(ParamId::beamSystemLayoutRule, c.rule);
        });
        const JoistSystem& made = systemOf(system);
        const int lines = made.numHeldBeams();
        Arr<CreateBeam> oldBeams;
        for (int i = 0; i < lines; ++i) {
            const HeldBeam& held = made.getHeldBeam(i);
            const int line = c.linesAgainstSpacing ? lines - 1 - held.getIdx()[0] : held.getIdx()[0];
            oldBeams.push_back({.m_end1 = held.getEndsOnSketch()[0],
                                .m_end2 = held.getEndsOnSketch()[1],
                                .m_gridIdx1 = line,
                                .m_existingBeamId = held.getBeamId(),
                                .m_gridLineActive = held.isGridLineActive()});
        }
        StoredDocument file(doc());
        file.setUpgradeNumber(1314);
        file.element(system).set("m_version", 0).set("m_heldBeams", StoredValue::List{}).set("m_createBeams", oldBeams);
        continueWith(file.open());
        EXPECT_EQ(systemOf(system).getVersion(), c.version) << c.rule << " " << c.justification;
    }
}

TEST_F(OldBeamSystems, ADirectionLineOfItsOwnIsMarkedAgain) {
    const ElementId system = baseSystem();
    const Arr<ElementId> beams = beamsOf(system);
    // Files of that time marked such a line as any direction edge.
    StoredDocument file(doc());
    file.setUpgradeNumber(1617);
    const Arr<StoredObject*> lines = file.objects<JoistSystemDirSpanData>();
    ASSERT_EQ(lines.size(), 1u);
    lines[0]->setClass(ARuntimeClass::of<LineSystemCurveData>()).set("m_directionEdge", true);
    expectDebugWarning("does not participate in sketch loop(s)");
    continueWith(file.open());

    const CurveElem* line = nullptr;
    for (const CurveElem* curve : systemOf(system).getSketch()->getCurveElems()) {
        if (dynamic_cast<const JoistSystemDirSpanData*>(curve->getUserData())) {
            line = curve;
        }
    }
    EXPECT_NE(line, nullptr);
    EXPECT_EQ(beamsOf(system), beams);
    EXPECT_TRUE(areAlmost(positionsOf(system), {4, 10, 16}));
}

TEST_F(OldBeamSystems, ViewsNoLongerHideTheRetiredCategoryOfDirectionEdges) {
    const IdSet hidden{CategoryId::retiredDirectionEdgeLines, CategoryId::structuralFraming};
    project.edit("Hide", [&] { doc().require<DBView>(plan).setExclusionSet(hidden); });
    StoredDocument file(doc());
    file.setUpgradeNumber(1018);
    continueWith(file.open());
    // Views of so old a file also come to hide the parts of steel connections.
    const IdSet& excluded = project.get<DBView>(plan).getExclusionMgr().excluded;
    EXPECT_TRUE(excluded.contains(CategoryId::structuralFraming));
    EXPECT_FALSE(excluded.contains(CategoryId::retiredDirectionEdgeLines));
    EXPECT_FALSE(doc().getCategoryTable().hasCategory(CategoryId::retiredDirectionEdgeLines));
}

TEST_F(OldBeamSystems, TheDirectionEdgeOfAnOldFileIsDrawnAsASketchLine) {
    const OwnerArr<GCurve> sides = rectangle(0, 0, 20, 12);
    Arr<const GCurve*> profile;
    for (const Owner<GCurve>& side : sides) {
        profile.push_back(side.get());
    }
    const ElementId system = createBeamSystem(project, level, profile, 1);
    ElementId directionEdge;
    ElementId otherEdge;
    for (const CurveElem* curve : systemOf(system).getSketch()->getCurveElems()) {
        const auto* data = dynamic_cast<const JoistSystemCurveData*>(curve->getUserData());
        (data && data->isDirectionEdge() ? directionEdge : otherEdge) = curve->getId();
    }
    ASSERT_TRUE(directionEdge.isValid() && otherEdge.isValid());
    // The edge that gave the direction was drawn in a line category of its own.
    const ElementId framingStyle = doc().getCategoryTable().getGStyleId(CategoryId::structuralFraming);
    StoredDocument file(doc());
    file.setUpgradeNumber(1019);
    for (const ElementId edge : {directionEdge, otherEdge}) {
        file.element(edge).set("m_gStyleId", framingStyle);
    }
    continueWith(file.open());
    EXPECT_EQ(project.get<CurveElem>(directionEdge).getGStyleId(),
              doc().getCategoryTable().getGStyleId(CategoryId::sketchLines));
    EXPECT_EQ(project.get<CurveElem>(otherEdge).getGStyleId(), framingStyle);
}

// A system stored before its table's first version had no elevation, layout rule or beam type of its own.
TEST_F(OldBeamSystems, ASystemOfTheFirstTableStartsAtNoElevationAtAFixedDistanceWithoutABeamType) {
    const ElementId system = baseSystem();
    project.set(system, ParamId::beamSystemLayoutRule, 2);
    StoredDocument file(doc());
    file.element(system).setVersion(0).set("m_elevation", 2.0);
    continueWith(file.open());
    const JoistSystem& opened = systemOf(system);
    EXPECT_EQ(opened.getElevation(), 0.0);
    EXPECT_EQ(opened.getLayoutRule(), 1);
    EXPECT_EQ(opened.getNewBeamType(), kInvalidId);
}

// Before version 4 a system's beams had phases of their own, which the system's phases do not change.
TEST_F(OldBeamSystems, BeforeVersionFourTheBeamsHavePhasesOfTheirOwn) {
    const ElementId system = baseSystem();
    StoredDocument file(doc());
    file.element(system).set("m_version", 3);
    continueWith(file.open());
    ASSERT_EQ(systemOf(system).getVersion(), 3);
    const Arr<ElementId> beams = beamsOf(system);
    ASSERT_FALSE(beams.empty());
    const ElementId own = project.get(beams[0]).getCreatedPhaseId();
    const ElementId later = addPhase(project, "Later");
    setPhases(project, system, later);
    EXPECT_EQ(project.get(beams[0]).getCreatedPhaseId(), own);
    setPhases(project, beams[0], later);
    EXPECT_EQ(project.get(beams[0]).getCreatedPhaseId(), later);
    EXPECT_EQ(project.get(beams[1]).getCreatedPhaseId(), own);
}

TEST_F(OldBeamSystems, BeamsAreNotTaggedInA3dView) {
    const ElementId system = baseSystem();
    const ElementId view = add3dView(project);
    StoredDocument file(doc());
    file.setUpgradeNumber(1936);
    file.element(system).set("m_viewId", view);
    continueWith(file.open());
    EXPECT_FALSE(systemOf(system).getTaggingViewId().isValid());
}

}  // namespace
}  // namespace trabeon
