// Where a member appears small, a view may draw its box: a fabricated member only once its section spans fewer than
// 50 pixels, for its bolts and holes need the room, and any other member, under its switch, fewer than the option.

#include <optional>

#include "addins/steel_model/SteelModel.h"
#include "app/ColumnSchedules.h"
#include "app/Settings.h"
#include "app/Views.h"
#include "connections/StructuralConnectionUtil.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/SimplifiedGRepThresholdOptions.h"
#include "src/connections/ConnectionTest.h"

namespace trabeon {
namespace {

/// Screen pixels to a foot of paper, at 96 to the inch.
constexpr double kPixelsPerFoot = 96 * 12;

class MembersDrawnAsBoxes : public ConnectionTest {
protected:
    MembersDrawnAsBoxes() {
        model.install();
        SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(10);
    }
    ~MembersDrawnAsBoxes() override {
        SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(SimplifiedGRepThresholdOptions::kDefaultPixels);
        setDebugSwitch(kMembers, false);
        setDebugSwitch(kSteel, false);
    }

    static constexpr const char* kMembers = "EnableCabaggeForBeamsAndColumns";
    static constexpr const char* kSteel = "EnableCabaggeForSteelElements";

    bool drawnAsBox(ElementId id, double viewScale, double* threshold = nullptr) {
        return drawnAsBoxIn(view(), id, viewScale, threshold);
    }
    bool drawnAsBoxIn(const DBView& in, ElementId id, double viewScale, double* threshold = nullptr) {
        double found = -1;
        const auto& instance = project.get<FamilyInstance>(id);
        const bool answer = instance.getFamInstUserData()->canGRepBeDrawnAsBox(in, viewScale, found);
        if (threshold) {
            *threshold = found;
        }
        return answer;
    }
    const DBView& view() { return project.get<DBView>(plan); }
    /// The faces of the solids that the view, by default the plan, draws of an element.
    std::size_t drawnFaces(ElementId id, std::optional<ElementId> in = std::nullopt) {
        std::size_t faces = 0;
        const std::shared_ptr<const GRep> drawn = project.get<DBView>(in.value_or(plan)).getGRep(id);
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

TEST_F(MembersDrawnAsBoxes, AFabricatedMemberTakesAtLeastFiftyPixelsWhateverTheOption) {
    project.edit("Fabricate", [&] { model.addFabricationData(doc(), {beam}, false); });
    setDebugSwitch(kSteel, true);
    // The beam's section is 1 deep: at 50 pixels its box stands for it below a scale of 50 / 1152, about 1/23.
    double threshold = 0;
    EXPECT_TRUE(drawnAsBox(beam, 1.0 / 24, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 50 / kPixelsPerFoot);
    EXPECT_FALSE(drawnAsBox(beam, 1.0 / 22));
    // An element that is not fabricated keeps its graphics, also where the switch for any member is on too.
    EXPECT_FALSE(drawnAsBox(column, 1.0 / 1000));
    setDebugSwitch(kMembers, true);
    EXPECT_FALSE(drawnAsBox(column, 1.0 / 1000));

    SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(60);
    EXPECT_TRUE(drawnAsBox(beam, 1.0 / 20, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 60 / kPixelsPerFoot);
}

TEST_F(MembersDrawnAsBoxes, AnyMemberFollowsTheOptionUnderItsOwnSwitch) {
    EXPECT_FALSE(drawnAsBox(beam, 1.0 / 1000));
    setDebugSwitch(kMembers, true);
    // The beam is 1 deep and the column 1 by 1: at 10 pixels either's box stands for it below a scale of 10 / 1152,
    // about 1/115.
    double threshold = 0;
    EXPECT_TRUE(drawnAsBox(beam, 1.0 / 120, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 10 / kPixelsPerFoot);
    EXPECT_FALSE(drawnAsBox(beam, 1.0 / 110));
    EXPECT_TRUE(drawnAsBox(column, 1.0 / 120));
    EXPECT_FALSE(drawnAsBox(column, 1.0 / 110));
    // Under the least of 2 pixels the option is not heeded.
    SimplifiedGRepThresholdOptions::setSimplifiedGRepThreshold(1);
    EXPECT_TRUE(drawnAsBox(beam, 1.0 / 600, &threshold));
    EXPECT_DOUBLE_EQ(threshold, 2 / kPixelsPerFoot);
    EXPECT_FALSE(drawnAsBox(beam, 1.0 / 560));
}

TEST_F(MembersDrawnAsBoxes, AnInstanceThatItsDocumentDoesNotHoldIsDrawnWhole) {
    const ElementId columnType = project.get<FamilyInstance>(column).getTypeId();
    project.edit("Loose column", [&] {
        const Owner<FamilyInstance> loose = FamilyInstance::create(doc(), XYZ(30, 0, 0), columnType);
        ASSERT_TRUE(loose);
        ASSERT_FALSE(loose->isInDocument());
        double threshold = -1;
        EXPECT_FALSE(StructuralConnectionUtil::canElementGRepBeDrawnAsBox(*loose, 1.0 / 500, threshold));
        EXPECT_EQ(threshold, 0);
        EXPECT_FALSE(StructuralConnectionUtil::canGRepOfConnectedElementBeDrawnAsBox(*loose, 1.0 / 500, threshold));
    });
    // The column that the document holds, of the same type, appears small enough at that scale.
    double threshold = -1;
    EXPECT_TRUE(StructuralConnectionUtil::canElementGRepBeDrawnAsBox(project.get<FamilyInstance>(column), 1.0 / 500,
                                                                     threshold));
    EXPECT_DOUBLE_EQ(threshold, 10 / kPixelsPerFoot);
}

TEST_F(MembersDrawnAsBoxes, AColumnScheduleDrawsEveryColumnAsItIs) {
    setDebugSwitch(kMembers, true);
    const ElementId schedule = addColumnSchedule(project);
    EXPECT_TRUE(drawnAsBox(column, 1.0 / 500));
    EXPECT_FALSE(drawnAsBoxIn(project.get<DBView>(schedule), column, 1.0 / 500));
}

TEST_F(MembersDrawnAsBoxes, EveryViewDrawsTheBoxesOfMembersThatAppearSmallWhileTheSwitchIsOn) {
    // A plan whose cut passes through the beam at 10, and through the column; and a 3D view, drawn before too.
    plan = addPlan(project, addLevel(project, "Beam", 7));
    const ElementId threeD = add3dView(project, "3D");
    setViewScale(project, threeD, 1.0 / 500);
    const AString whole3d = drawSvg(project, threeD);
    setViewScale(project, plan, 1.0 / 110);
    const AString wholeAtFine = drawSvg(project, plan);
    setViewScale(project, plan, 1.0 / 500);
    const AString whole = drawSvg(project, plan);
    EXPECT_GT(drawnFaces(beam), 6u);
    EXPECT_GT(drawnFaces(column), 6u);
    EXPECT_GT(drawnFaces(beam, threeD), 6u);

    setDebugSwitch(kMembers, true);
    // At 1/500 both sections span fewer than 10 pixels: the box of six faces stands for each, in either view.
    EXPECT_EQ(drawnFaces(beam), 6u);
    EXPECT_EQ(drawnFaces(column), 6u);
    EXPECT_NE(drawSvg(project, plan), whole);
    EXPECT_EQ(drawnFaces(beam, threeD), 6u);
    EXPECT_EQ(drawnFaces(column, threeD), 6u);
    EXPECT_NE(drawSvg(project, threeD), whole3d);
    // Just above the threshold of about 1/115 they are drawn whole again.
    setViewScale(project, plan, 1.0 / 110);
    EXPECT_GT(drawnFaces(beam), 6u);
    EXPECT_EQ(drawSvg(project, plan), wholeAtFine);

    setViewScale(project, plan, 1.0 / 500);
    setDebugSwitch(kMembers, false);
    EXPECT_GT(drawnFaces(beam), 6u);
    EXPECT_EQ(drawSvg(project, plan), whole);
    EXPECT_EQ(drawSvg(project, threeD), whole3d);
}

}  // namespace
}  // namespace trabeon
