#include "app/Selecting.h"
#include "app/Views.h"
#include "connections/controls/ConnectionControls.h"
#include "essentials/views/DBView.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

class ConnectionControls : public ConnectionTest {
protected:
    const StructConnOrderTablet& tabletOf(int position) {
        for (const StructConnOrderTablet* tablet : controlsOfClass<StructConnOrderTablet>(project)) {
            if (tablet->getOrderPos() == position) {
                return *tablet;
            }
        }
        throw std::runtime_error("no tablet");
    }
    Arr<AString> textsOf(const StructConnOrderTablet& tablet, ElementId viewId) {
        bool useModel = true;
        const Owner<GRep> graphics = tablet.generateGRep(project.get<DBView>(viewId), useModel);
        Arr<AString> texts;
        for (const GText* text : collect<GText>(*graphics)) {
            texts.push_back(text->getText());
        }
        return texts;
    }
    template <class Node>
    static Arr<const Node*> collect(const GGroup& group) {
        Arr<const Node*> found;
        for (const Owner<GNode>& node : group.getSubNodes()) {
            if (const auto* match = dynamic_cast<const Node*>(node.get())) {
                found.push_back(match);
            }
            if (const auto* inner = dynamic_cast<const GGroup*>(node.get())) {
                for (const Node* deeper : collect<Node>(*inner)) {
                    found.push_back(deeper);
                }
            }
        }
        return found;
    }

    const ElementId plan = addPlan(project, addLevel(project, "Beams", 10));
    const ElementId id = placeConnection(project, {beam, column});
};

TEST_F(ConnectionControls, ATabletNumbersEachMemberAlongItAndAClickPutsItFirst) {
    activateView(project, plan);
    select(project, id);
    ASSERT_EQ(controlsOfClass<StructConnOrderTablet>(project).size(), 2u);
    const StructConnOrderTablet& beamTablet = tabletOf(1);
    EXPECT_EQ(beamTablet.getTabletOrigin(), (XYZ{0.72, 0, 10}));
    EXPECT_EQ(textsOf(beamTablet, plan), Arr<AString>{"2"});
    // The first member's tablet is a dot without a number.
    EXPECT_TRUE(textsOf(tabletOf(0), plan).empty());

    click(project, beamTablet.getId(), CoreId::MakeMemberFirst);
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(beam), whole(column)}));
}

TEST_F(ConnectionControls, InA3dViewTheTabletStandsFurtherOut) {
    const ElementId view = add3dView(project);
    activateView(project, view);
    select(project, id);
    EXPECT_EQ(tabletOf(1).getTabletOrigin(), (XYZ{3, 0, 10}));
}

TEST_F(ConnectionControls, AHighlightedTabletOffersNoClickAndATabletMovesItsMemberForward) {
    const ElementId brace = placeBeam(project, beamType, {0, 0, 10}, {0, 20, 10});
    project.edit("Add", [&] { doc().require<StructuralConnectionHandler>(id).addElementIds(Arr<ElementId>{brace}); });
    activateView(project, plan);
    select(project, id);
    EXPECT_EQ(controls(project, CoreId::MoveMemberForward).size(), 2u);
    click(project, tabletOf(2).getId(), CoreId::MoveMemberForward);
    EXPECT_EQ(members(id), (Arr<InputMemberId>{whole(column), whole(brace), whole(beam)}));

    auto tablet = StructConnOrderTablet(doc(), id, 1, &project.get<DBView>(plan));
    project.edit("Highlight", [&] { tablet.setHighlighted(true); });
    bool useModel = true;
    const Owner<GRep> graphics = tablet.generateGRep(project.get<DBView>(plan), useModel);
    EXPECT_TRUE(findControlCommands(*graphics).empty());
}

TEST_F(ConnectionControls, ACheckBoxShowsAndSwitchesTheSymbolOfItsMember) {
    ConnElemCheckControl box(doc(), id, beam, {1, 0, 10});
    EXPECT_TRUE(box.isEnabled());
    project.edit("Hide", [&] { EXPECT_EQ(box.setEnabled(false), Err::Ok); });
    EXPECT_FALSE(connection(id).isSymbolVisibleForConnectedElement(beam));
    bool useModel = true;
    const Owner<GRep> graphics = box.generateGRep(project.get<DBView>(plan), useModel);
    ASSERT_TRUE(graphics);
    const Arr<const GBitmap*> bitmaps = collect<GBitmap>(*graphics);
    ASSERT_EQ(bitmaps.size(), 1u);
    EXPECT_EQ(bitmaps.front()->getBitmapType(), BitmapType::Unchecked);
    EXPECT_EQ(bitmaps.front()->getControlCommand(), CoreId::ShowConnectionSymbol);
    EXPECT_FALSE(ConnElemCheckControl(doc(), id, beam, {}).isEnabled());

    setCategoryHidden(project, plan, CategoryId::structuralConnections, true);
    EXPECT_FALSE(box.generateGRep(project.get<DBView>(plan), useModel));

    ConnElemCheckControl orphan(doc(), kInvalidId, beam, {});
    EXPECT_EQ(orphan.setEnabled(true), Err::Failed);
}

}  // namespace
}  // namespace trabeon
