// Detailed connections of the provider's types: their parameters, and what becomes of them when a member is deleted.

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "addins/steel_model/SteelTemplate.h"
#include "app/Datums.h"
#include "app/EndConnections.h"
#include "app/Families.h"
#include "app/Views.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "framing/StructFramUserData.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "module/TrabeonFailures.h"
#include "src/connections/ConnectionTest.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/GraphicsNodes.h"

namespace trabeon {
namespace {

namespace Types = steel_model::ConnectionTypeIds;

// ProviderFirst is the first base, so its constructor finishes before ConnectionTest's starts. The
// members follow in declared order, the model and then a second column and beam, and the
// constructor body comes last. Both elements are therefore already in the project when install()
// is called.
class DetailedConnections : public ProviderFirst, public ConnectionTest {
protected:
    DetailedConnections() { model.install(); }

    /// How thick the connection's plate is, across the face of its support.
    double plateThickness(ElementId connectionId) { return partOutlineOf(model, doc(), connectionId, 3).size().x; }
    // Picks out the journal entries whose key and attribute both name the override. The list
    // covers the whole test so far, so a test checks the switch by a running total: 1 after
    // turning it on, 2 after turning it off.
    Arr<JournalEntry> overrideEntries() const {
        Arr<JournalEntry> entries;
        for (const JournalEntry& entry : journal()) {
            if (entry.key == "DetailedSteelDesign" && entry.attribute == "SCH_OverrideTypeParams") {
                entries.push_back(entry);
            }
        }
        return entries;
    }

    steel_model::SteelModel model;
    const ElementId secondColumn = placeColumn(project, columnType, {0, 30, 0}, 20);
    const ElementId secondBeam = placeBeam(project, beamType, {0, 30, 10}, {20, 30, 10});
};

// Two clips share one type, and the first overrides it. Giving the type a thickness of 0.1 must
// change the second plate and leave the first as it was, until the override is taken off.
TEST_F(DetailedConnections, AnOverridingClipKeepsItsPlateWhileTheTypeChangesAndFollowsItOnceItStops) {
    const ElementId first = placeDetailedConnection(project, Types::clip, {column, beam});
    const ElementId second = placeDetailedConnection(project, Types::clip, {secondColumn, secondBeam});
    const ElementId typeId = connection(first).getTypeId();
    // Without a shared type the second plate would say nothing about an edit of the first one's
    // type, so the test stops here if the types differ.
    ASSERT_EQ(connection(second).getTypeId(), typeId);
    const double original = plateThickness(first);
    ASSERT_NEAR(plateThickness(second), original, 1e-9);

    project.set(first, ParamId::connectionOverridesTypeParams, 1);
    EXPECT_EQ(overrideEntries().size(), 1u);
    EXPECT_GT(project.get<StructuralConnectionHandlerType>(typeId).getDetailedParametersBufferSize(), 0);

    const AString thicker = steel_model::encodeDetailedParameters(0.1);
    project.edit("Thicker plates", [&] {
        doc().require<StructuralConnectionHandlerType>(typeId).setDetailedParameters(
            thicker.data(), static_cast<int>(thicker.size()), true);
    });
    EXPECT_NEAR(plateThickness(first), original, 1e-9) << "it overrides its type";
    EXPECT_NEAR(plateThickness(second), 0.1, 1e-9);

    // Clearing the flag is enough to bring the type's 0.1 to the first plate; the type isn't
    // edited again. The change is journaled as a second entry.
    project.set(first, ParamId::connectionOverridesTypeParams, 0);
    EXPECT_EQ(overrideEntries().size(), 2u);
    EXPECT_NEAR(plateThickness(first), 0.1, 1e-9);
}

TEST_F(DetailedConnections, ClippedBeamsFollowTheirColumnsWhenAGridMoves) {
    // A bay of its own: a column on grid "1" at x 40 and one at x 70, and a beam between them at 10, clipped at both.
    const ElementId grid = addGrid(project, "1", {40, -8, 0}, {40, 8, 0}, {-6, 26});
    const ElementId west = placeColumn(project, columnType, {40, 0, 0}, 20);
    const ElementId east = placeColumn(project, columnType, {70, 0, 0}, 20);
    const ElementId girder = placeBeam(project, beamType, {40, 0, 10}, {70, 0, 10});
    placeDetailedConnection(project, Types::clip, {west, girder});
    placeDetailedConnection(project, Types::clip, {east, girder});

    // Grid 1 goes from x 40 to 42 and takes the west column along. The girder's start follows to
    // 42 while its other end stays with the east column at 70, so the girder shrinks from 30 to 28
    // instead of shifting as a whole.
    project.move(grid, {2, 0, 0});
    EXPECT_TRUE(isNear(project.get<FamilyInstance>(west).getEnds()[0], {42, 0, 0}));
    const std::array<XYZ, 2> ends = project.get<FamilyInstance>(girder).getEnds();
    EXPECT_TRUE(isNear(ends[0], {42, 0, 10})) << ends[0];
    EXPECT_TRUE(isNear(ends[1], {70, 0, 10})) << ends[1];
}

TEST_F(DetailedConnections, ABasePlatesCodeCheckFollowsTheThicknessOfItsType) {
    const ElementId plate = placeDetailedConnection(project, Types::basePlate, {column});
    // Status 1 is what the plate gets at its first thickness, and 2 after the type goes down to
    // 0.03. The parameter can't be modified directly, so the new status has to come from the edit
    // of the type.
    EXPECT_EQ(project.parameter(plate, ParamId::connectionCodeCheckingStatus), 1);
    EXPECT_FALSE(project.document().getElement(plate)->isParameterModifiable(ParamId::connectionCodeCheckingStatus));
    const AString thin = steel_model::encodeDetailedParameters(0.03);
    project.edit("Thin plates", [&] {
        doc()
            .require<StructuralConnectionHandlerType>(connection(plate).getTypeId())
            .setDetailedParameters(thin.data(), static_cast<int>(thin.size()), true);
    });
    EXPECT_EQ(project.parameter(plate, ParamId::connectionCodeCheckingStatus), 2);
}

TEST_F(DetailedConnections, ATrimOverridesItsTypeFromTheStartAndKeepsItSo) {
    // The loader offers the types of the connection category; a trim is of the modifier category.
    const ElementId trim = project.edit("Trim", [&] {
        const StructuralConnectionHandlerType* type = StructuralConnectionHandlerType::create(
            doc(), "Trim", Types::trim, "Trim", CategoryId::modifierConnections);
        return StructuralConnectionHandler::create(doc(), InputMemberId::wholeElements({column, beam}), -1,
                                                   type->getId(), {}, {}, false, false)
            ->getId();
    });
    EXPECT_EQ(connection(trim).getCategoryId(), CategoryId::modifierConnections);
    // No line above sets the override; it is on as soon as the trim exists. The parameter that
    // shows it isn't modifiable, so it can't be switched off that way either.
    EXPECT_TRUE(connection(trim).getOverrideTypeParams());
    EXPECT_EQ(project.parameter(trim, ParamId::connectionOverridesTypeParams), 1);
    EXPECT_FALSE(project.document().getElement(trim)->isParameterModifiable(ParamId::connectionOverridesTypeParams));

    // Selected alone, a modifier is offered the types of its own kind; with a connection of the other category, none.
    const ElementId trimType = connection(trim).getTypeId();
    EXPECT_EQ(offeredConnectionTypes(project, {trim}), IdSet{trimType});
    EXPECT_TRUE(offeredConnectionTypes(project, {trim, placeGenericConnection(project, {beam})}).empty());
}

TEST_F(DetailedConnections, AClipThatLosesItsBeamBecomesGenericAndUnlinked) {
    const ElementId clip = placeDetailedConnection(project, Types::clip, {column, beam});
    // The link has to exist before the beam goes; otherwise finding none afterwards would prove
    // nothing.
    ASSERT_NE(SteelElementCell::getSteelElementProperties(&doc().require(clip)), nullptr);
    project.remove(beam);
    // The connection outlives the beam with the column as its one member. That is too few for a
    // clip, so it turns generic, loses its link to the steel model and has the change of type
    // reported.
    EXPECT_EQ(members(clip), Arr<InputMemberId>{whole(column)});
    EXPECT_TRUE(connection(clip).isGeneric());
    EXPECT_EQ(SteelElementCell::getSteelElementProperties(&doc().require(clip)), nullptr);
    EXPECT_FALSE(reported(StructuralConnectionFailures::StructuralConnectionTypeChangedToGeneric).empty());
}

/// With the host's switch on, a Clip's symbol stands at the beam's end in a coarse plan in place of its disc and of the
/// beam's own end symbol; unticking the beam's box brings both back.
TEST_F(DetailedConnections, AClipsSymbolTakesThePlaceOfTheBeamsOwnEndSymbol) {
    const ScopedDebugMode symbols(DebugModes::EnableStructuralConnectionHandlerSymbol, true);
    // Makes an end connection type whose symbol is a single line of the given length along x. The
    // value of applyTo goes both into the family's trait and into the type, so the two agree.
    const auto symbolType = [&](StructuralConnectionApplyTo applyTo, const AString& name, double length) {
        FamilyDefinition family{name, CategoryId::connectionSymbols};
        family.geometry.curves = {{{0, 0, 0}, {length, 0, 0}}};
        family.traits.structConnectionApplyTo = static_cast<int>(applyTo);
        return addEndConnectionType(project, applyTo, name, addType(project, family));
    };
    const ElementId plan = addPlan(project, addLevel(project, "Beams", 10));
    setDetailLevel(project, plan, DetailLevel::Coarse);
    project.set(beam, ParamId::startConnectionType,
                symbolType(StructuralConnectionApplyTo::BeamsAndBraces, "Moment", 0.01));
    // The short lines of the beam's own end symbol; the sticks run the beam's length.
    const auto ownSymbolLines = [&] {
        // The graphics are fetched afresh on each call, since the count is taken before the clip,
        // with it and after the unticking. A line counts if it is drawn and shorter than 5 where
        // it is placed.
        const std::shared_ptr<const GRep> graphics = project.get<DBView>(plan).getGRep(beam);
        std::size_t count = 0;
        for (const PlacedNode<GLine>& placed : parseForGNodes<GLine>(*graphics)) {
            count += placed.node->isDrawn() && placed.copyInPlace()->length() < 5 ? 1 : 0;
        }
        return count;
    };
    const std::size_t own = ownSymbolLines();
    // With no lines at the start, the last comparison would hold as 0 against 0.
    ASSERT_GT(own, 0u);

    const ElementId clip = placeDetailedConnection(project, Types::clip, {column, beam});
    project.set(clip, ParamId::connectionSymbol,
                symbolType(StructuralConnectionApplyTo::Connection, "Shear tab", 0.02));
    const auto discs = [&] {
        bool useModel = true;
        const Owner<GRep> graphics = connection(clip).generateGRep(project.get<DBView>(plan), useModel);
        // When no graphics come back the count is 99, which matches neither the 0 nor the 1
        // expected below, so a missing result can't pass for a plan without discs.
        return graphics ? nodesOf<Geometry>(*graphics).size() : 99u;
    };
    EXPECT_EQ(ownSymbolLines(), 0u);
    EXPECT_EQ(discs(), 0u);
    // The visibility is set on the clip for this one beam. The beam's lines must return in the
    // number counted at the start, and the clip's single disc with them.
    project.edit("Untick", [&] {
        doc().require<StructuralConnectionHandler>(clip).setConnectedElementSymbolVisibility(beam, false);
    });
    EXPECT_EQ(ownSymbolLines(), own);
    EXPECT_EQ(discs(), 1u);
}

}  // namespace
}  // namespace trabeon
