/*
 * Hangs a small piece of user data on a beam and drives it through the events that such data can
 * take part in. The data holds a level's id and draws a line from the beam's start down to that
 * level, so the lowest point of the beam's graphics tells whether the data was heeded. The test
 * sets the level, reopens the document, moves the level, looks at views, changes the beam's type
 * and finally deletes the level. Each step relies on the state left by the one before.
 */
#include "MemberTest.h"
#include "app/Views.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "essentials/datums/Level.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamInstUserData.h"
#include "geometry/curves/GLine.h"

namespace trabeon {
namespace {

constexpr int kPlumbLineTag = 77'000;

/// Hangs a plumb line from the start of its member down to a level, which it offers as the top level parameter.
class PlumbLineData : public FamInstUserData {
public:
    static const PersistentClass<PlumbLineData, FamInstUserData> kClass;

    void listParams(Arr<ElementId>& ids) const override { ids.push_back(ParamId::topLevel); }
    // Any id but the top level answers NotMine, which tells the caller that the parameter does not
    // belong to this data.
    ParameterValue getParameterValue(ElementId id) const override {
        return id == ParamId::topLevel ? ParameterValue(m_levelId) : Err::NotMine;
    }
    Err setParameterValue(ElementId id, const ParameterValue& value) override {
        // The comma stores the level first and then yields Ok as the result.
        return id == ParamId::topLevel ? (setField(*this, m_levelId, value.asElementId()), Err::Ok) : Err::NotMine;
    }
    // Naming the level as a parent ties the member to it, so that moving the level redraws the
    // line. An unset level adds no parent.
    void getParents(Arr<Atom>& parents) const override {
        if (m_levelId.isValid()) {
            parents.emplace_back(AtomKind::datumPlane, m_levelId);
        }
    }
    void addDeletionParents(DeletionParents& parents) const override { parents.addWatched(m_levelId); }
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override {
        // The beam outlives its level: the id is cleared and the change is reported under the top
        // level parameter.
        if (args.isDeleted(m_levelId)) {
            setParameterField(*this, m_levelId, kInvalidId, ParamId::topLevel);
        }
    }
    // Runs while the instance still has its old type, which is why the test reads "1 x 1" after
    // changing to a 1 by 2 type.
    void preGoodSymbol() override { m_formerTypeName = getInstance().getName(); }
    OwnerArr<GGroup> onFinish() override {
        OwnerArr<GGroup> groups;
        groups.push_back(makePlumbLine());
        return groups;
    }
    Owner<GGroup> generateCutGRep(const DBView&) const override { return makePlumbLine(); }

    const AString& getFormerTypeName() const { return m_formerTypeName; }

private:
    // With no level to be found the group comes back empty but never null. Otherwise the line
    // keeps the start's x and y: from (0, 0, 12) to (0, 0, 0) for a level at 0.
    Owner<GGroup> makePlumbLine() const {
        auto group = std::make_unique<GGroup>(kPlumbLineTag);
        if (const auto* level = getDocument().get<Level>(m_levelId)) {
            group->add<GLine>(getInstance().getEnds()[0], getInstance().getEnds()[0].withZ(level->getElevation()));
        }
        return group;
    }

    ElementId m_levelId;
    AString m_formerTypeName;
};

// The level's id has to be listed here to survive the reopening in the test.
const PersistentClass<PlumbLineData, FamInstUserData> PlumbLineData::kClass{
    "PlumbLineData",
    {
        field("m_levelId", &PlumbLineData::m_levelId),
        field("m_formerTypeName", &PlumbLineData::m_formerTypeName),
    }};

using UserData = MemberTest;

TEST_F(UserData, TakesPartInParametersFinishingViewsTypeChangesAndDeletion) {
    const ElementId beam = placeBeam(project, beamType, {0, 0, 12}, {20, 0, 12});
    project.edit("Hang",
                 [&] { doc().require<FamilyInstance>(beam).setFamInstUserData(std::make_unique<PlumbLineData>()); });
    // Fetches the instance anew at each call, so it still works after the document is reopened.
    const auto lowest = [&] { return instance(beam).getGRep()->getBBox().min.z; };
    project.set(beam, ParamId::topLevel, ground);
    EXPECT_NEAR(lowest(), 0, kExact);

    reopen();
    project.move(ground, {0, 0, -3});
    EXPECT_NEAR(lowest(), -3, kExact);
    const DBView& section = project.get<DBView>(addSection(project, "A", {0, -5, 0}, kYAxis));
    EXPECT_NEAR(section.getGRep(beam)->getOutline().min.z, -3, kExact);
    const DBView& view3d = project.get<DBView>(add3dView(project));
    setDetailLevel(project, view3d.getId(), DetailLevel::Fine);
    EXPECT_NEAR(view3d.getGRep(beam)->getOutline().min.z, -3, kExact) << "the finished group stands in";

    project.changeType(beam, addRectangularType(project, MemberKind::Framing, 1, 2));
    EXPECT_EQ(instance(beam).getUserData<PlumbLineData>()->getFormerTypeName(), "1 x 1");
    project.remove(ground);
    // With the line gone, only the beam is left: its axis at 12 less half the new depth of 2 gives
    // 11.
    EXPECT_NEAR(lowest(), 11, kExact);
}

}  // namespace
}  // namespace trabeon
