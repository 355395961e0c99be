/*
 * Checks the lines and points that a view shows for a column besides its solids: the stick of a
 * coarse view, the connection symbols at its ends, and the snap and location lines. The fixture
 * sorts a view's graphics into these kinds, and the tests then change scale, detail level,
 * connection types or settings and compare the result. The last test follows the tags behind these
 * lines through saving and opening, because references made by snapping depend on them.
 */
#include "app/Settings.h"
#include "app/Snapping.h"
#include "app/Views.h"
#include "database/files/StoredDocument.h"
#include "geometry/curves/GLine.h"
#include "graphics/GPoint.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "settings/StructuralSettings.h"
#include "src/columns/ColumnTest.h"

namespace trabeon {
namespace {

using enum StructuralConnectionApplyTo;

// The two members at the end are set up in the order of their declaration, after the base fixture,
// whose project they need.
class ColumnSymbol : public ColumnTest {
protected:
    /// What a view shows of a column besides its solids.
    struct Drawn {
        std::optional<std::array<XYZ, 2>> stick;
        std::optional<XYZ> endPoint;
        /// The strokes of the connection symbols.
        Arr<std::array<XYZ, 2>> symbols;
        int snapLines = 0;
        int locationLines = 0;
    };

    // Sorts the column's graphics in one view by visible type and tag. The view must have graphics
    // for the column, as they are read without a test.
    Drawn drawn(ElementId viewId, ElementId id) const {
        Drawn found;
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(viewId).getGRep(id);
        for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
            // A node holds coordinates local to its place in the graphics. The placed copy brings
            // them into those of the view, where the tests compare them.
            const Owner<GLine> line = placed.copyInPlace();
            if (line->getVisibleType() == VisibleType::SnapOnly) {
                ++found.snapLines;
            } else if (line->getVisibleType() == VisibleType::WhenSelected) {
                // Among the drawn lines the tag decides: one the column's own data knows is the
                // stick, any other is a stroke of a connection symbol. The snap and location lines
                // have to be sorted out before this.
                ++found.locationLines;
            } else if (line->isDrawn() && data(id).usesTag(line->getTag())) {
                found.stick = line->getEnds();
            } else if (line->isDrawn()) {
                found.symbols.push_back(line->getEnds());
            }
        }
        for (const PlacedNode<GPoint>& point : parseForGNodes<GPoint>(*graphics)) {
            if (point.node->getVisibleType() == VisibleType::Reference) {
                found.endPoint = point.node->getPoint();
            }
        }
        return found;
    }

    // Sets the detail level at which the stick is drawn and a scale of 0.01, then returns the same
    // id so that a new view can be wrapped in the call.
    ElementId coarse(ElementId viewId) {
        setDetailLevel(project, viewId, DetailLevel::Coarse);
        setViewScale(project, viewId, 0.01);
        return viewId;
    }

    const ElementId elevation = coarse(addSection(project, "South", {0, -10, 0}, kYAxis));
    const ElementId capType = addEndConnectionType(project, ColumnTop, "Cap", connectionSymbol(ColumnTop, "Cap"));
};

TEST_F(ColumnSymbol, TheStickMakesRoomForTheSymbolAtItsTop) {
    const ElementId id = column();
    project.set(id, ParamId::topConnectionType, capType);

    // The gap is 1/256 on paper, divided by the scale: 0.390625 at 0.01 leaves 11.609375 of the
    // height of 12, and 0.1953125 at 0.02 leaves 11.8046875. The symbol's half width shrinks
    // likewise from 1 to 0.5.
    for (const auto& [scale, top, reach] : {std::tuple{0.01, 11.609375, 1.0}, {0.02, 11.8046875, 0.5}}) {
        setViewScale(project, elevation, scale);
        const Drawn shown = drawn(elevation, id);
        EXPECT_TRUE(isNear(shown.stick.value()[0], {0, 0, 0}));
        EXPECT_TRUE(isNear(shown.stick.value()[1], {0, 0, top}));
        EXPECT_TRUE(isNear(shown.endPoint.value(), {0, 0, top}));
        ASSERT_EQ(shown.symbols.size(), 1u);
        EXPECT_TRUE(isNear(shown.symbols[0][0], {-reach, 0, top}));
        EXPECT_TRUE(isNear(shown.symbols[0][1], {reach, 0, top}));
    }

    // A scale too small to divide by counts as 1.
    setViewScale(project, elevation, 1e-12);
    EXPECT_TRUE(isNear(drawn(elevation, id).stick.value()[1], {0, 0, 12 - 1.0 / 256}));

    // A 3D view gets neither symbol nor gap, so its stick runs the full height and has no end
    // point.
    const Drawn in3d = drawn(coarse(add3dView(project)), id);
    EXPECT_TRUE(isNear(in3d.stick.value()[1], {0, 0, 12}));
    EXPECT_TRUE(in3d.symbols.empty());
    EXPECT_FALSE(in3d.endPoint);

    // With a cutback of 0 the end point is still there, now at the very top of the column.
    changeStructuralSettings(project, [](StructuralSettings& settings) { settings.setSymbolicCutbackForColumn(0); });
    EXPECT_TRUE(isNear(drawn(elevation, id).endPoint.value(), {0, 0, 12}));
}

TEST_F(ColumnSymbol, TheColumnOutlivesItsConnectionType) {
    const ElementId id = column();
    const ElementId plate = addEndConnectionType(project, ColumnBase, "Plate", connectionSymbol(ColumnBase, "Plate"));
    project.set(id, ParamId::topConnectionType, capType);
    project.set(id, ParamId::baseConnectionType, plate);

    // Deleting the type must clear the parameter and leave the column. The top then loses its gap
    // and symbol, while the one stroke left is that of the base plate.
    project.remove(capType);
    EXPECT_EQ(project.parameter(id, ParamId::topConnectionType), ParameterValue(kInvalidId));
    const Drawn shown = drawn(elevation, id);
    EXPECT_TRUE(isNear(shown.stick.value()[1], {0, 0, 12}));
    EXPECT_FALSE(shown.endPoint);
    ASSERT_EQ(shown.symbols.size(), 1u);
    EXPECT_TRUE(isNear(shown.symbols[0][1], {1, 0, 0}));

    // Undo restores the type and the column's reference to it, so the gap of 0.390625 is back.
    project.undo();
    EXPECT_TRUE(isNear(drawn(elevation, id).endPoint.value(), {0, 0, 11.609375}));
}

TEST_F(ColumnSymbol, EachViewGetsWhatSuitsIt) {
    const ElementId upright = column();
    const ElementId slanted = placeSlantedColumn(project, columnType, {10, 0, 0}, {13, 0, 4});

    const Drawn inPlan = drawn(coarse(addPlan(project, ground)), upright);
    EXPECT_FALSE(inPlan.stick);
    EXPECT_EQ(inPlan.snapLines, 1);
    // In the coarse elevation the slanted column has its stick and no location line. At medium
    // detail it is the other way round, and the upright column gets no location line there.
    EXPECT_EQ(drawn(elevation, slanted).locationLines, 0);

    setDetailLevel(project, elevation, DetailLevel::Medium);
    EXPECT_FALSE(drawn(elevation, slanted).stick);
    EXPECT_EQ(drawn(elevation, slanted).locationLines, 1);
    EXPECT_EQ(drawn(elevation, upright).locationLines, 0);

    // The elevation is at medium detail by now, so the call that names it adds no stick. Without a
    // view there is no detail level to heed, and a drawn line is added.
    GGroup group;
    EXPECT_FALSE(data(upright).addStickSymbolForBeamSetback(group, &project.get<DBView>(elevation)));
    ASSERT_TRUE(data(upright).addStickSymbolForBeamSetback(group, nullptr));
    EXPECT_TRUE(group.getSubNode(0)->isDrawn());
}

TEST_F(ColumnSymbol, AnEndCutShortensTheStick) {
    const ElementId id = placeSlantedColumn(project, columnType, {0, 0, 0}, {3, 0, 4});
    // The axis from the origin to {3, 0, 4} is 5 long. A cut of 1 leaves 4/5 of it, which ends at
    // {2.4, 0, 3.2}.
    project.set(id, ParamId::topCutExtension, -1.0);
    EXPECT_TRUE(isNear(drawn(elevation, id).stick.value()[1], {2.4, 0, 3.2}));
}

TEST_F(ColumnSymbol, ReferencesToTheAxisSurviveSavingAndOpening) {
    const ElementId id = column();
    EXPECT_TRUE(isNear(snapInSpace(project, {0.1, 0, 5}, 0.5).value().point, {0, 0, 5}));
    // Near the top the snap takes the end point and not the line. This reference is kept across
    // the reopening below.
    const GeomRef topRef = snapInSpace(project, {0.1, 0, 11.8}, 0.5).value().ref;
    // Reads the tags from a stored form of the current document, made anew on each call, so it can
    // be asked before and after the reopening.
    const auto tagsInFile = [&] {
        StoredDocument file(doc());
        Arr<int> tags;
        for (const char* name : {"m_tagGroup", "m_tagLine", "m_tagEnd0", "m_tagEnd1", "m_tag3DSnapLine",
                                 "m_tag3DSnapTopPt", "m_tagLocationLine"}) {
            tags.push_back(file.objectIn<StructColumnUserData>(id)[name].as<int>());
        }
        return tags;
    };
    const Arr<int> tags = tagsInFile();
    // The seven tags must differ, or a reference to one line or point could lead to another.
    EXPECT_EQ(Set<int>(tags.begin(), tags.end()).size(), 7u);

    reopen();
    // The move shows that the old reference finds the node by its tag and not by its place: it has
    // to lead to the top at {5, 0, 12}.
    project.move(id, {5, 0, 0});
    EXPECT_EQ(tagsInFile(), tags);
    const auto* top = dynamic_cast<const GPoint*>(findPickedNode(*instance(id).getGRep(), topRef.toPick(), {}).node);
    ASSERT_TRUE(top);
    EXPECT_TRUE(isNear(top->getPoint(), {5, 0, 12}));
}

}  // namespace
}  // namespace trabeon
