/*
 * Draws a composite floor in sections and elevations and checks what its steel deck does to the
 * cut faces, layer widths and lines. The fixture builds the floor; drawn() fetches its graphics
 * for a view and keeps them, and both drawnLines() and the faces handed out point into that
 * result. So drawn() has to come first, and a later call may end the earlier pointers. Tests that
 * ask the deck module about widths or span first create the run time data for a view, while the
 * drawing leaves no such data behind.
 */
#include "app/Families.h"
#include "app/Settings.h"
#include "app/Sketching.h"
#include "app/Views.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "building/walls/VWall.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "essentials/views/DBViewSection.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "host/building/BuildingTest.h"

namespace trabeon {
namespace {

// One rib, 1 wide and 0.25 high: a flat at 0, a slope from 0.2 to 0.3, a raised flat to 0.7 and a
// slope down to 0.8. A run of 20 thus holds 20 ribs and 40 slopes.
const Arr<XYZ> kProfile{{0, 0, 0}, {0.2, 0, 0}, {0.3, 0.25, 0}, {0.7, 0.25, 0}, {0.8, 0, 0}, {1, 0, 0}};

/// Floor F: concrete 0.5 thick on a deck of width 0 whose ribs lie in the concrete, spanning along Y, with the concrete
/// standing 1 beyond the east edge and the deck stopping at it.
class DeckSections : public BuildingTest {
protected:
    // Runs after the members below are initialised, so the floor already exists. Curve 1 of its
    // sketch is the east edge, which gets 1 of concrete and 0 of steel.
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
        // Largest first puts the cut face, 21 by 0.5, at index 0, which the tests count on.
        std::ranges::sort(faces, std::greater{}, &Face::area);
        return faces;
    }

    // Members are initialised in the order of declaration, and later ones here use earlier ones:
    // the type needs the concrete and the profile, the floor needs the type. Moving one up would
    // hand on an id that is not yet set.
    const ElementId concrete = addMaterial(project, "Concrete", 150);
    const ElementId profile = addType(project, deckProfileFamily("Deck", kProfile));
    const ElementId compositeType =
        addFloorType(project, "Composite",
                     {{0.5, LayerFunction::Structure, concrete},
                      CompoundStructureLayer::deck(profile, StructDeckEmbeddingType::InLayerAbove, 0)});
    const ElementId floor = placeFloor(project, compositeType, XYZ{0, 0, 0}, XYZ{20, 10, 0});
    const ElementId across = addSection(project, "Across", {0, 4, 0}, kYAxis);

private:
    // Searches the node itself and then its children depth first, and returns the first geometry
    // met, or null if the tree holds none. drawn() relies on there being one.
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
    // Dropped before the drawing starts, so that the check at the end of the test is about data
    // the drawing itself may have left.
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
        // The edge at z = -0.5 may start short of 20, because the profile's last flat, from 0.8 to
        // 1, lies at the same depth and can run straight on into the concrete beyond.
        flatBeyondTheDeck |= std::abs(a.z + 0.5) < 1e-9 && std::abs(b.z + 0.5) < 1e-9 &&
                             std::min(a.x, b.x) < 20 + 1e-9 && std::abs(std::max(a.x, b.x) - 21) < 1e-9;
    }
    EXPECT_EQ(slanted, 40);
    EXPECT_TRUE(flatBeyondTheDeck);
    EXPECT_FALSE(slab().getSlabDeckRunTimeData_()) << "the drawing leaves nothing behind";
}

TEST_F(DeckSections, TheCutIsFilledLayerByLayerSoThatTheRibsStayOpen) {
    // The cut face keeps the outline, and its layers fill it: here the concrete alone, which follows the ribs and
    // takes in the deck's layer. Were the cut face filled as well, the ribs would show full of concrete.
    const auto fills = [&] {
        const AString svg = drawSvg(project, across);
        int count = 0;
        for (std::size_t at = svg.find("<path fill="); at != AString::npos; at = svg.find("<path fill=", at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(fills(), 1);
    // One plain layer needs one fill too, so the ribbed floor must show no more fills than a floor
    // without a deck.
    project.changeType(floor, addFloorType(project, "Plain concrete", {{0.5, LayerFunction::Structure, concrete}}));
    EXPECT_EQ(fills(), 1);
}

TEST_F(DeckSections, AlongTheSpanTheDeckIsDrawnAsLinesWithinItsRun) {
    // At angle 0 the ribs run along X, within the plane of the section, so the cut shows the deck
    // from its side and no rib shapes.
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
    // The deck lies from -0.5 to -0.25 and a tenth of 0.25 is 0.025, which gives -0.5 + 0.025 here
    // and -0.25 - 0.025 for the other line.
    EXPECT_NEAR(heights[0], -0.475, 1e-12);
    EXPECT_NEAR(heights[1], -0.275, 1e-12);
}

TEST_F(DeckSections, AnElevationShowsTheLayersOnTheSideThatFacesIt) {
    const ElementId south = addSection(project, "South", {0, -5, 0}, kYAxis);
    const Geometry& geometry = drawn(south);
    // The areas are summed, because the side and the concrete drawn on it lie in the same plane, y
    // = 0. The concrete comes to the same 8 as in the cut at y = 4: 5.25 above the ribs, 2.5 in
    // them and 0.25 beyond the deck.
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

TEST_F(DeckSections, OnlyAnUprightCutPreparesADeck) {
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    auto& floorForWrite = const_cast<Floor&>(slab());
    Geometry* noCut = nullptr;
    const bool visible = true;
    Arr<Face*> faces;
    const ElementId plan = addPlan(project, ground);
    // A plan does not cut the floor upright, so this call must neither create run time data nor
    // hand back faces.
    module.slabPreprocessSectionGRep(&floorForWrite, &noCut, slab().getGeometry(), &visible, &faces,
                                     &project.get<DBView>(plan));
    EXPECT_FALSE(slab().getSlabDeckRunTimeData_());
    EXPECT_TRUE(faces.empty());

    // Without deck data the deck is unknown, unless the caller names the view.
    EXPECT_FALSE(module.hasStructuralDeck(&slab(), nullptr));
    const DBViewSection* section = &view(across);
    // The view pointer works both ways: set, as here, it names the view to look at; null, as found
    // is below, it receives the view that the run time data was made for.
    EXPECT_TRUE(module.hasStructuralDeck(&slab(), &section));
    const DBViewSection* found = nullptr;
    slab().createSlabDeckRunTimeData_(section);
    EXPECT_TRUE(module.hasStructuralDeck(&slab(), &found));
    EXPECT_EQ(found, section);

    // The cut faces of a floor are not among its other faces; nor is any face of a wall.
    const ElementId wall = placeWall(project, wallType, {0, 20, 0}, {10, 20, 0}, 10);
    const Face* side = project.get<VWall>(wall).getGeometry()->getFaces().front();
    const Face* top = slab().getBasicTopOrBottomFace(FloorSide::Top);
    EXPECT_TRUE(module.isNonCutFloorFace(&slab(), top));
    EXPECT_FALSE(module.isNonCutFloorFace(&project.get(wall), side));
    EXPECT_FALSE(module.isNonCutFloorFace(nullptr, top));
    const Geometry& cut = drawn(across);
    for (const Face* face : cut.getFaces()) {
        if (face->isCutFace()) {
            EXPECT_FALSE(module.isNonCutFloorFace(&slab(), face));
        }
    }
}

TEST_F(DeckSections, LayerWidthsTakeTheRibsDepthFromTheLayerTheyAreEmbeddedIn) {
    const CompoundStructure layers({{0.25, LayerFunction::Finish},
                                    {0.5, LayerFunction::Structure, concrete},
                                    CompoundStructureLayer::deck(profile, StructDeckEmbeddingType::InLayerAbove, 0.1),
                                    {0.3},
                                    CompoundStructureLayer::deck(profile, StructDeckEmbeddingType::InLayerBelow, 0),
                                    {0.1}});
    slab().createSlabDeckRunTimeData_(&view(across));
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    const Face* top = slab().getBasicTopOrBottomFace(FloorSide::Top);
    // The field below is the answer expected when the last argument is false, above the one when
    // it is true.
    struct Expected {
        double width;
        bool below;
        bool above;
    };
    // The second layer loses the deck's 0.25 to it; the layer after a deck embedded above keeps its width, and the
    // layer after one embedded below loses the depth, but to nothing less than 0. A side that borders no deck answers
    // for a face that is no cut face.
    const Expected expected[]{{0.25, true, true},  {0.25, false, true},  {0.35, false, false},
                              {0.3, false, false}, {0.25, false, false}, {0, true, false}};
    // The last layer is 0.1 wide and would lose 0.25, so it is held at 0 and a warning comes with
    // it. The warning has to be announced before the loop asks for that layer.
    expectDebugWarning("layerWidth == 0.");
    for (int layer = 0; layer < layers.getNumLayers(); ++layer) {
        double width = -1;
        EXPECT_EQ(module.getDeckAdjustedLayerWidth(&slab(), top, &layers, layer, &width, false), expected[layer].below)
            << layer;
        EXPECT_EQ(module.getDeckAdjustedLayerWidth(&slab(), top, &layers, layer, &width, true), expected[layer].above)
            << layer;
        // Layer 1 gives 0.5 - 0.25 = 0.25, the deck after it 0.1 + 0.25 = 0.35, and the second
        // deck 0 + 0.25 = 0.25.
        EXPECT_NEAR(width, expected[layer].width, 1e-12) << layer;
    }
    for (const int outside : {-1, layers.getNumLayers()}) {
        double width = -1;
        EXPECT_FALSE(module.getDeckAdjustedLayerWidth(&slab(), top, &layers, outside, &width, false));
        EXPECT_EQ(width, -1) << "left alone";
    }
}

TEST_F(DeckSections, TheSpanLiesInTheViewPlaneWithin45Degrees) {
    slab().createSlabDeckRunTimeData_(&view(across));
    DLLAccess_Trabeon& module = DLLAccess_Trabeon::getInstance();
    // The section looks along Y, so its plane holds X, the direction at angle 0. A turn of 45
    // degrees to either side still counts as in the plane, 0.01 more does not, and kPi is the same
    // line run the other way.
    for (const auto& [angle, inPlane] : Arr<std::pair<double, bool>>{{kHalfPi, false},
                                                                     {0, true},
                                                                     {kPi / 4, true},
                                                                     {kPi / 4 + 0.01, false},
                                                                     {kPi / 4 - 0.01, true},
                                                                     {-kPi / 4, true},
                                                                     {kPi, true}}) {
        project.set(floor, ParamId::floorSpanDirection, angle);
        // Made anew after the angle has changed, so that the answer is for the new span and not
        // for data from the turn before.
        slab().createSlabDeckRunTimeData_(&view(across));
        EXPECT_EQ(module.isDeckSpanInViewPlane(&slab(), nullptr), inPlane) << angle;
    }
}

TEST_F(DeckSections, EachPartOfTheFloorThatTheSectionCrossesIsARun) {
    // A notch from x = 8 to 12 is cut in from the north edge down to y = 5. The section at y = 7
    // crosses it and meets the floor from 0 to 8 and from 12 to 20; at y = 4 it would find one
    // run.
    const CurveLoop notched = CurveLoop::polygon(
        {{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {12, 10, 0}, {12, 5, 0}, {8, 5, 0}, {8, 10, 0}, {0, 10, 0}});
    reshapeFloor(project, floor, {notched});
    const ElementId north = addSection(project, "North", {0, 7, 0}, kYAxis);
    Arr<XYZ> ends;
    Arr<XYZ> doted;
    ASSERT_EQ(DLLAccess_Trabeon::getInstance().getDeckFragmentEnds(&slab(), &view(north), &ends, &doted), Err::Ok);
    Arr<double> xs;
    for (const XYZ& end : ends) {
        xs.push_back(end.x);
    }
    ASSERT_EQ(xs.size(), 4u);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], (Arr<double>{0, 8, 12, 20})[i], 1e-9) << i;
    }
}

TEST_F(DeckSections, AProfileWithoutWidthLeavesTheDeckFlat) {
    const ElementId flat = addType(project, deckProfileFamily("Upright", {{0, 0, 0}, {0, 0.25, 0}}));
    setLayers(project, compositeType,
              {{0.5, LayerFunction::Structure, concrete},
               CompoundStructureLayer::deck(flat, StructDeckEmbeddingType::InLayerAbove, 0)});
    // Announced before the drawing, because it is the drawing that meets the profile.
    expectDebugWarning("Bad Deck Profile");
    const Arr<const Face*> faces = facesInCut(drawn(across));
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_NEAR(faces[1]->area(), 10.5, 1e-9) << "the deck's layer goes to the concrete as it is";
}

TEST_F(DeckSections, AnEdgeWhereTheDeckStopsShortShowsNoLayers) {
    // Looks back at the floor from x = 30, at the edge that the concrete cantilever has moved to x
    // = 21.
    const ElementId east = addSection(project, "East", {30, 5, 0}, -kXAxis);
    const Geometry& geometry = drawn(east);
    int onEdge = 0;
    for (const Face* face : geometry.getFaces()) {
        const Outline box = face->getOutline();
        onEdge += face->isActive() && std::abs(box.min.x - 21) < 1e-9 && std::abs(box.max.x - 21) < 1e-9;
    }
    EXPECT_EQ(onEdge, 1) << "only the edge's own face, its concrete and steel cantilevers differing";
}

TEST_F(DeckSections, AStandaloneDeckIsDrawnAsLinesAndHidesTheTopWithinItsRun) {
    setLayers(project, compositeType,
              {CompoundStructureLayer::deck(profile, StructDeckEmbeddingType::Standalone, 0.25),
               {0.25, LayerFunction::Structure, concrete}});
    const Arr<const Face*> faces = facesInCut(drawn(across));
    ASSERT_EQ(faces.size(), 2u) << "the deck's own face is gone";
    EXPECT_NEAR(faces[0]->area(), 10.5, 1e-9);
    // Standing alone, the deck leaves the concrete its own 0.25 over the full 21. Beyond the run
    // the concrete does not take in the deck's layer, which would have made 5.5.
    EXPECT_NEAR(faces[1]->area(), 21 * 0.25, 1e-9);
    int slanted = 0;
    for (const GCurve* line : drawnLines()) {
        const Outline box = line->getOutline();
        EXPECT_GE(box.min.x, -1e-9);
        EXPECT_LE(box.max.x, 20 + 1e-9);
        slanted += box.max.z - box.min.z > 1e-9 && box.max.x - box.min.x > 1e-9;
    }
    EXPECT_EQ(slanted, 40);
    for (const Edge* edge : faces[0]->getEdges()) {
        EXPECT_FALSE(edge->isDrawn()) << "the layers' faces draw the outline";
    }
}

TEST_F(DeckSections, ARoundFloorShowsItsDeckInAnElevation) {
    reshapeFloor(project, floor, {CurveLoop::circle({10, 5, 0}, 5)});
    const ElementId south = addSection(project, "South", {0, -5, 0}, kYAxis);
    const Geometry& geometry = drawn(south);
    // Each curved half is trimmed where it turns away from the section, and its concrete takes the ribs. The floor's
    // own faces come first, the faces of their layers after them.
    Arr<double> curved;
    for (const Face* face : geometry.getFaces()) {
        if (face->isActive() && !face->isPlanar()) {
            curved.push_back(face->area());
        }
    }
    ASSERT_EQ(curved.size(), 4u);
    for (int half = 0; half < 2; ++half) {
        // Relies on the order of the faces: the sides at 0 and 1, their concrete at 2 and 3 in the
        // same order.
        const double side = curved[half];
        const double concrete = curved[half + 2];
        // An untrimmed half would be 5 * kPi long and 0.5 high, about 7.85.
        EXPECT_LT(side, 5 * kPi * 0.5) << half;
        // The layer above the ribs takes 0.25 of the 0.5, half the side. More than that shows that
        // the concrete reaches into the ribs, and less than the full side that the deck's hollows
        // are left out.
        EXPECT_GT(concrete, side / 2) << "more than the layer above the ribs";
        EXPECT_LT(concrete, side);
    }
}

}  // namespace
}  // namespace trabeon
