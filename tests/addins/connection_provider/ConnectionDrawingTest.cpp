// How detailed connections draw: a connection whose object has no parts of its own shows a dashed box.

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "app/Views.h"
#include "connections/StructuralConnectionSettings.h"
#include "database/categories/CategoryTable.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/RegenObserver.h"
#include "essentials/views/DBView.h"
#include "foundation/DebugModes.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/GraphicsNodes.h"

namespace trabeon {
namespace {

// Bases are constructed in the order listed, so ProviderFirst is in place before ConnectionTest
// sets up, and it is destroyed after it.
class DetailedConnectionDrawing : public ProviderFirst, public ConnectionTest {
protected:
    // The members are initialised before this body runs, so the level and the plan already exist
    // when the model is installed.
    DetailedConnectionDrawing() { model.install(); }

    // Sets the level on the shared plan, where it stays until the next call. The graphics are
    // generated anew each time, so a caller sees the current state of the connection.
    Owner<GRep> drawAt(ElementId connectionId, DetailLevel level) {
        setDetailLevel(project, plan, level);
        bool useModel = true;
        return connection(connectionId).generateGRep(project.get<DBView>(plan), useModel);
    }

    steel_model::SteelModel model;
    const ElementId plan = addPlan(project, addLevel(project, "Beams", 10));
};

TEST_F(DetailedConnectionDrawing, ANotchWithoutPartsShowsADashedCubeAboutItsOrigin) {
    const ElementId notch = placeDetailedConnection(project, steel_model::ConnectionTypeIds::notch, {column, beam});
    ASSERT_TRUE(connection(notch).canCreateNonGeometryConnectionBox());
    const Outline cube = connection(notch).getNonGeometryConnectionBoundingBox();
    // The cube has a side of 1.5 centred on (0, 0, 10): 0.75 to either side gives -0.75 to 0.75 in
    // plan and 9.25 to 10.75 in height.
    EXPECT_TRUE(cube.isAlmostEqual(Outline{{-0.75, -0.75, 9.25}, {0.75, 0.75, 10.75}})) << cube;

    for (const DetailLevel level : {DetailLevel::Medium, DetailLevel::Fine}) {
        const Owner<GRep> graphics = drawAt(notch, level);
        ASSERT_TRUE(graphics);
        EXPECT_TRUE(nodesOf<Geometry>(*graphics).empty()) << "no disc";
        // Each of the twelve edges of side 1.5: a dash at either corner and a long one between, with gaps.
        const Arr<const GLine*> lines = nodesOf<GLine>(*graphics);
        ASSERT_EQ(lines.size(), 36u);
        // The three lines of an edge come together, the two short dashes first and then the long
        // one. Their lengths add up to 0.15 + 0.15 + 0.9 = 1.2, which leaves 0.3 of the side of
        // 1.5 for the two gaps. A change in the drawing order breaks these indices even if the
        // picture stays the same.
        for (std::size_t edge = 0; edge < 12; ++edge) {
            EXPECT_NEAR(lines[3 * edge]->length(), 0.15, 1e-9);
            EXPECT_NEAR(lines[3 * edge + 1]->length(), 0.15, 1e-9);
            EXPECT_NEAR(lines[3 * edge + 2]->length(), 0.9, 1e-9);
        }
        // Lengths alone would not show misplaced dashes, so both ends of each line are also held
        // to the cube.
        for (const GLine* line : lines) {
            for (const int end : {0, 1}) {
                EXPECT_TRUE(cube.contains(line->getEnd(end), 1e-9)) << line->getEnd(end);
            }
        }
    }

    // At the coarse level the box gives way to the single solid of the disc.
    const Owner<GRep> coarse = drawAt(notch, DetailLevel::Coarse);
    ASSERT_TRUE(coarse);
    EXPECT_EQ(nodesOf<Geometry>(*coarse).size(), 1u) << "the disc";

    // The mode holds to the end of the test, so the checks that need the box must stand above this
    // line. The connection itself is not edited: the same notch now denies the box, reports an
    // empty outline and falls back to the disc at the medium level.
    const ScopedDebugMode noBox("DisallowCreateNonGeometryConnectionBox", true);
    EXPECT_FALSE(connection(notch).canCreateNonGeometryConnectionBox());
    EXPECT_TRUE(connection(notch).getNonGeometryConnectionBoundingBox().isEmpty());
    const Owner<GRep> medium = drawAt(notch, DetailLevel::Medium);
    ASSERT_TRUE(medium);
    EXPECT_EQ(nodesOf<Geometry>(*medium).size(), 1u) << "the disc instead";
}

TEST_F(DetailedConnectionDrawing, AClipWithAPlateShowsNoBox) {
    const ElementId clip = placeDetailedConnection(project, steel_model::ConnectionTypeIds::clip, {column, beam});
    // No debug mode is set here, so the refusal comes from the connection having a part of its
    // own.
    EXPECT_FALSE(connection(clip).canCreateNonGeometryConnectionBox());
    EXPECT_TRUE(connection(clip).getNonGeometryConnectionBoundingBox().isEmpty());
}

TEST_F(DetailedConnectionDrawing, AClipShowsItsPlateAtTheFinestLevelAndItsDiscBelowAndThePlateFollowsTheFrame) {
    const ElementId clip = placeDetailedConnection(project, steel_model::ConnectionTypeIds::clip, {column, beam});
    const Owner<GRep> medium = drawAt(clip, DetailLevel::Medium);
    ASSERT_TRUE(medium);
    EXPECT_EQ(nodesOf<Geometry>(*medium).size(), 1u) << "the disc";
    // Draws afresh on each call, so the same lambda serves before and after the move. It returns a
    // value, which rules out ASSERT_TRUE inside it; a missing drawing is reported and yields an
    // empty outline instead.
    const auto plate = [&] {
        const Owner<GRep> fine = drawAt(clip, DetailLevel::Fine);
        EXPECT_TRUE(fine);
        return fine ? fine->getBBox() : Outline{};
    };
    const Outline before = plate();
    ASSERT_FALSE(before.isEmpty());
    // The disc and the plate are told apart by their bounding boxes, as a count of solids could be
    // the same for both.
    EXPECT_FALSE(before.isAlmostEqual(medium->getBBox())) << "the plate, not the disc";

    // Both connected members move together, so their joint keeps its shape and the plate's box
    // should shift by exactly 5 along x.
    project.move(IdSet{column, beam}, {5, 0, 0});
    EXPECT_TRUE(plate().isAlmostEqual(before.transformed(Trf::translation({5, 0, 0})))) << plate() << before;
}

TEST_F(DetailedConnectionDrawing, TheFabricatedPartsAreCutWhereTheViewCuts) {
    const ElementId clip = placeDetailedConnection(project, steel_model::ConnectionTypeIds::clip, {column, beam});
    const ElementId view = add3dView(project);
    setDetailLevel(project, view, DetailLevel::Fine);
    const auto drawn = [&]() -> Outline {
        bool useModel = true;
        const Owner<GRep> graphics = connection(clip).generateGRep(project.get<DBView>(view), useModel);
        return graphics ? graphics->getBBox() : Outline{};
    };
    const Outline whole = drawn();
    ASSERT_FALSE(whole.isEmpty());
    const XYZ middle = whole.center();
    // The plane passes through the middle of the parts with its normal along negative x. The half
    // with the smaller x values remains, so the minimum stays put and the maximum comes back to
    // the middle.
    cut3dView(project, view, Plane(-kXAxis, middle));
    const Outline kept = drawn();
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_NEAR(kept.max.x, middle.x, 1e-9) << kept;
    EXPECT_NEAR(kept.min.x, whole.min.x, 1e-9) << kept;
    // The cut runs across x, so the extents in y and z must be untouched, and they are compared
    // without a tolerance.
    EXPECT_TRUE(kept.span(1) == whole.span(1) && kept.span(2) == whole.span(2)) << kept << whole;

    // The cut closes the parts with section faces.
    bool useModel = true;
    const Owner<GRep> cut = connection(clip).generateGRep(project.get<DBView>(view), useModel);
    ASSERT_TRUE(cut);
    int cutFaces = 0;
    // The bounding box cannot show whether the solids were closed after the cut, so their faces
    // are counted. One cut face among the parts is enough.
    for (const PlacedNode<Geometry>& solid : parseForGeometry(*cut)) {
        cutFaces += static_cast<int>(std::ranges::count_if(solid.node->getFaces(), &Face::isCutFace));
    }
    EXPECT_GT(cutFaces, 0);
}

TEST_F(DetailedConnectionDrawing, AFailedClipShowsItsSymbolAndMarkAndGoesNowhere) {
    // A second joint 30 away in y carries a healthy clip of the same type. It is the control: what
    // the failed one shows or refuses must come from the failure and not from the type.
    const ElementId secondColumn = placeColumn(project, columnType, {0, 30, 0}, 20);
    const ElementId secondBeam = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
    const ElementId failed = placeDetailedConnection(project, steel_model::ConnectionTypeIds::clip, {column, beam});
    const ElementId healthy =
        placeDetailedConnection(project, steel_model::ConnectionTypeIds::clip, {secondColumn, secondBeam});
    project.edit("The model reports", [&] {
        // The failure is brought about by posting a warning against the first clip, with its
        // geometry left as it was.
        SteelElementCell::postWarning(&doc(), failed,
                                      StructuralConnectionFailures::StructuralConnectionTooFarRefs.getId());
    });
    ASSERT_TRUE(connection(failed).getFailed());
    ASSERT_FALSE(connection(healthy).getFailed());

    const auto style = [&](ElementId category) { return doc().getCategoryTable().getGStyleId(category); };
    // A group counts as a mark when it has the style of the failure marks and also holds a bitmap.
    // Neither one alone is enough.
    const auto markGroups = [&](const GRep& graphics) {
        return std::ranges::count_if(nodesOf<GGroup>(graphics), [&](const GGroup* group) {
            return group->getGStyleId() == style(CategoryId::connectionFailureMarks) &&
                   !nodesOf<GBitmap>(*group).empty();
        });
    };
    const Owner<GRep> symbol = drawAt(failed, DetailLevel::Fine);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->getGStyleId(), style(CategoryId::failedConnections));
    EXPECT_EQ(nodesOf<Geometry>(*symbol).size(), 1u) << "the disc, not the plate";
    EXPECT_EQ(markGroups(*symbol), 1);
    const Owner<GRep> plate = drawAt(healthy, DetailLevel::Fine);
    ASSERT_TRUE(plate);
    EXPECT_EQ(markGroups(*plate), 0);
    EXPECT_EQ(plate->getGStyleId(), style(CategoryId::structuralConnections));

    // The predicate accepts every id, so a refusal can only come from the connection itself.
    EXPECT_FALSE(connection(failed).getPasteHelper()->canCopyInternal([](ElementId) { return true; }));
    EXPECT_TRUE(connection(healthy).getPasteHelper()->canCopyInternal([](ElementId) { return true; }));
    EXPECT_FALSE(canBreakConnections(project, {failed}));
    EXPECT_TRUE(canBreakConnections(project, {healthy}));
    // The attempt is made as well as the query, and the element must still be there afterwards.
    EXPECT_FALSE(breakConnections(project, {failed}));
    EXPECT_TRUE(project.document().getElement(failed));

    // The failed state has to survive reopening the document, without the warning being posted
    // again.
    reopen();
    EXPECT_TRUE(connection(failed).getFailed());
    EXPECT_FALSE(connection(healthy).getFailed());

    // The trace is made after reopening, on the document now in use, and before the edit whose
    // runs it is to count.
    const StepTrace trace(doc());
    project.edit("No marks", [&] {
        StructuralConnectionSettings::getStructuralConnectionSettings(doc())->setIncludeWarningControls(false);
    });
    // Without warning controls the mark goes, though the connection remains failed.
    EXPECT_EQ(markGroups(*drawAt(failed, DetailLevel::Fine)), 0);
    // The setting matters to connections that show a mark, so changing it should run the failed
    // one once and leave the healthy one alone.
    EXPECT_EQ(trace.countRuns(Atom::element(healthy)), 0) << "the healthy connection is not finished again";
    EXPECT_EQ(trace.countRuns(Atom::element(failed)), 1);
}

}  // namespace
}  // namespace trabeon
