// Where a member appears small, a view may draw its box: a fabricated member only once its section spans fewer than
// 50 pixels, for its bolts and holes need the room, and any other member, under its switch, fewer than the option.

#include "addins/steel_model/SteelModel.h"
#include "app/Views.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/SimplifiedGRepThresholdOptions.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

/// Screen pixels to a foot of paper, at 96 to the inch.
constexpr double kPixelsPerFoot = 96 * 12;

class MemberSimplification : public ConnectionTest {
protected:
    MemberSimplification() {
        model.install();
        SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(10);
    }
    ~MemberSimplification() override {
        SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(SimplifiedGRepThresholdOptions::kDefaultPixels);
    }

    bool simplified(ElementId id, double viewScale, double* threshold = nullptr) {
        double found = -1;
        const auto& instance = project.get<FamilyInstance>(id);
        const bool answer = instance.getFamInstUserData()->canGRepBeSimplified(view(), viewScale, found);
        if (threshold) {
            *threshold = found;
        }
        return answer;
    }
    const DBView& view() { return project.get<DBView>(plan); }
    /// The faces of the solids that the plan draws of an element.
    std::size_t drawnFaces(ElementId id) {
        std::size_t faces = 0;
        const std::shared_ptr<const GRep> drawn = view().getGRep(id);
        if (drawn) {
            walkGNodes(*drawn, [&](const GNode& node, const GVisitor&) {
                if (const auto* solid = dynamic_cast<const Geometry*>(&node)) {
                    faces += solid->getFaces().size();
                    return Walk::Past;
                }
                return Walk::Into;
            });
        }
        return faces;
    }

    steel_model::SteelModel model;
    ElementId plan = addPlan(project, ground);
};

TEST_F(MemberSimplification, AFabricatedMemberTakesAtLeastFiftyPixelsWhateverTheOption) {
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {beam}, false); });
    const ScopedDebugMode steel(DebugModes::EnableCabaggeForSteelElements, true);
    // The beam's section is 1 deep: at 50 pixels its box stands for it below a scale of 50 / 1152.
    double threshold = 0;
    EXPECT_TRUE(simplified(beam, 1.0 / 24, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 50 / kPixelsPerFoot);
    EXPECT_FALSE(simplified(beam, 1.0 / 20));
    // An element that is not fabricated keeps its graphics.
    EXPECT_FALSE(simplified(column, 1.0 / 1000));

    SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(60);
    EXPECT_TRUE(simplified(beam, 1.0 / 20, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 60 / kPixelsPerFoot);
}

TEST_F(MemberSimplification, AnyMemberFollowsTheOptionUnderItsOwnSwitch) {
    EXPECT_FALSE(simplified(beam, 1.0 / 1000));
    const ScopedDebugMode members(DebugModes::EnableCabaggeForBeamsAndColumns, true);
    double threshold = 0;
    EXPECT_TRUE(simplified(beam, 1.0 / 200, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 10 / kPixelsPerFoot);
    EXPECT_FALSE(simplified(beam, 1.0 / 100));
    // The column is 1 by 1.
    EXPECT_TRUE(simplified(column, 1.0 / 200));
    EXPECT_FALSE(simplified(column, 1.0 / 100));
}

TEST_F(MemberSimplification, APlanDrawsTheBoxOfAMemberThatAppearsSmall) {
    const ScopedDebugMode members(DebugModes::EnableCabaggeForBeamsAndColumns, true);
    // A plan whose cut passes through the beam at 10.
    plan = addPlan(project, addLevel(project, "Beam", 7));
    // At 1/100 the beam's section spans more than 10 pixels: its I-shaped solid is drawn.
    setViewScale(project, plan, 1.0 / 100);
    EXPECT_GT(drawnFaces(beam), 6u);
    // At 1/200 it spans fewer, and its box of six faces stands for it.
    setViewScale(project, plan, 1.0 / 200);
    EXPECT_EQ(drawnFaces(beam), 6u);
}

}  // namespace
}  // namespace trabeon
