#include "app/Families.h"
#include "app/Settings.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/views/DBViewSection.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

const Arr<XYZ> kProfile{{0, 0, 0}, {0.2, 0, 0}, {0.3, 0.25, 0}, {0.7, 0.25, 0}, {0.8, 0, 0}, {1, 0, 0}};

/// Floor F: concrete 0.5 thick on a deck of width 0 whose ribs lie in the concrete, spanning along Y, with the concrete
/// standing 1 beyond the east edge and the deck stopping at it.
class DeckSections : public BuildingTest {
protected:
    DeckSections() {
        setCantilevers(project, sketchCurves(project, floor)[1], 1, 0);
        project.set(floor, ParamId::floorSpanDirection, kHalfPi);
    }

    const Floor& slab() const { return project.get<Floor>(floor); }
    const DBViewSection& view(ElementId id) const { return project.get<DBViewSection>(id); }

    /// The floor as the view draws it.
    const Geometry& drawn(ElementId viewId) {
        m_drawn = view(viewId).getGRep(floor);
        return *findGeometry(*m_drawn);
    }
    Arr<const GCurve*> drawnLines() const {
        Arr<const GCurve*> lines;
        collectLines(*m_drawn, lines);
        return lines;
    }

    /// The areas of the faces that lie in the plane y = 4, largest first.
    static Arr<const Face*> facesInCut(const Geometry& geometry) {
        Arr<const Face*> faces;
        for (const Face* face : geometry.getFaces()) {
            const Outline box = face->getOutline();
            if (face->isActive() && std::abs(box.min.y - 4) < 1e-9 && std::abs(box.max.y - 4) < 1e-9) {
                faces.push_back(face);
            }
        }
        std::ranges::sort(faces, std::greater{}, &Face::area);
        return faces;
    }

    const ElementId concrete = addMaterial(project, "Concrete", 150);
    const ElementId profile = addType(project, deckProfileFamily("Deck", kProfile));
    const ElementId compositeType =
        addFloorType(project, "Composite",
                     {{0.5, LayerFunction::Structure, concrete},
                      CompoundStructureLayer::deck(profile, StructDeckEmbeddingType::InLayerAbove, 0)});
    const ElementId floor = placeFloor(project, compositeType, XYZ{0, 0, 0}, XYZ{20, 10, 0});
    const ElementId across = addSection(project, "Across", {0, 4, 0}, kYAxis);

private:
    static const Geometry* findGeometry(const GNode& node) {
        if (const auto* geometry = dynamic_cast<const Geometry*>(&node)) {
            return geometry;
        }
        for (int i = 0; i < node.numSubNodes(); ++i) {
            if (const Geometry* found = findGeometry(*node.getSubNode(i))) {
                return found;
            }
        }
        return nullptr;
    }
    static void collectLines(const GNode& node, Arr<const GCurve*>& lines) {
        if (const auto* curve = dynamic_cast<const GCurve*>(&node)) {
            lines.push_back(curve);
        }
        for (int i = 0; i < node.numSubNodes(); ++i) {
            collectLines(*node.getSubNode(i), lines);
        }
    }

    std::shared_ptr<const GRep> m_drawn;
};

TEST_F(DeckSections, AcrossTheSpanTheConcreteFollowsTheRibsWhereTheDeckRuns) {
    EXPECT_TRUE(fills(floor, {{0, 0, -0.5}, {21, 10, 0}}));

    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const DBViewSection* section = &view(across);
    Arr<XYZ> ends;
    Arr<XYZ> doted;
    ASSERT_EQ(module.getDeckFragmentEnds(&slab(), section, &ends, &doted), Err::Ok);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[0].x, 0, 1e-9);
    EXPECT_NEAR(ends[1].x, 20, 1e-9);
    EXPECT_EQ(doted, ends);

    // The ribs take their depth from the concrete: 0.5 - 0.25 above them, and 0 + 0.25 for the deck.
    slab().createSlabDeckRunTimeData_(section);
    const CompoundStructure& layers = *slab().getCompoundStructure();
    for (const int layer : {0, 1}) {
        double width = -1;
        module.getDeckAdjustedLayerWidth(&slab(), nullptr, &layers, layer, &width, false);
        EXPECT_NEAR(width, 0.25, 1e-12) << layer;
    }
    slab().dropSlabDeckRunTimeData_();

    // The cut face, 21 by 0.5, and the concrete: 21 by 0.25 on top, 20 ribs of (0.6 + 0.4) / 2 * 0.25 each where the
    // deck runs, and the full depth beyond its end.
    const Arr<const Face*> faces = facesInCut(drawn(across));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_NEAR(faces[0]->area(), 10.5, 1e-9);
    const Face& concreteFace = *faces[1];
    EXPECT_NEAR(concreteFace.area(), 8, 1e-9);
    int slanted = 0;
    bool flatBeyondTheDeck = false;
    for (const Edge* edge : concreteFace.getEdges()) {
        const auto [a, b] = edge->getEndsXyz();
        slanted += std::abs(a.z - b.z) > 1e-9 && std::abs(a.x - b.x) > 1e-9;
        flatBeyondTheDeck |= std::abs(a.z + 0.5) < 1e-9 && std::abs(b.z + 0.5) < 1e-9 &&
                             std::min(a.x, b.x) < 20 + 1e-9 && std::abs(std::max(a.x, b.x) - 21) < 1e-9;
    }
    EXPECT_EQ(slanted, 40);
    EXPECT_TRUE(flatBeyondTheDeck);
    EXPECT_FALSE(slab().getSlabDeckRunTimeData_()) << "the drawing leaves nothing behind";
}

TEST_F(DeckSections, AlongTheSpanTheDeckIsDrawnAsLinesWithinItsRun) {
    project.set(floor, ParamId::floorSpanDirection, 0.0);
    const Arr<const Face*> faces = facesInCut(drawn(across));
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_NEAR(faces[0]->area(), 10.5, 1e-9);
    EXPECT_NEAR(faces[1]->area(), 21 * 0.25 + 0.25, 1e-9) << "the concrete takes the deck's layer beyond its run";
    EXPECT_NEAR(faces[2]->area(), 20 * 0.25, 1e-9);
    EXPECT_TRUE(faces[2]->getOutline().isAlmostEqual({{0, 4, -0.5}, {20, 4, -0.25}}, 1e-9));
    for (const Edge* edge : faces[1]->getEdges()) {
        const auto [a, b] = edge->getEndsXyz();
        EXPECT_TRUE(std::abs(a.z - b.z) < 1e-9 || std::abs(a.x - b.x) < 1e-9) << "no ribs";
    }

    // A tenth of the deck's width inside its top and its bottom.
    Arr<double> heights;
    for (const GCurve* line : drawnLines()) {
        const Outline box = line->getOutline();
        EXPECT_NEAR(box.min.x, 0, 1e-9);
        EXPECT_NEAR(box.max.x, 20, 1e-9);
        heights.push_back(box.min.z);
    }
    std::ranges::sort(heights);
    ASSERT_EQ(heights.size(), 2u);
    EXPECT_NEAR(heights[0], -0.475, 1e-12);
    EXPECT_NEAR(heights[1], -0.275, 1e-12);
}

TEST_F(DeckSections, AnElevationShowsTheLayersOnTheSideThatFacesIt) {
    const ElementId south = addSection(project, "South", {0, -5, 0}, kYAxis);
    const Geometry& geometry = drawn(south);
    double sideArea = 0;
    for (const Face* face : geometry.getFaces()) {
        const Outline box = face->getOutline();
        if (face->isActive() && std::abs(box.max.y) < 1e-9 && std::abs(box.min.y) < 1e-9) {
            sideArea += face->area();
        }
    }
    // The south side itself, and the concrete drawn on it with its ribs.
    EXPECT_NEAR(sideArea, 10.5 + 8, 1e-9);
}

}  // namespace
}  // namespace trabeon
