// What a hub answers when one of its cells is missing, and the rules of its identity that the tracker relies on.

#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubByPointCell.h"
#include "analytical/hubs/HubsTracker.h"
#include "essentials/points/PointElement.h"
#include "foundation/Exceptions.h"
#include "src/analytical/TrackerTest.h"

namespace trabeon {
namespace {

/// A node that accepts as host only a pick of the element it is told.
class PickyIdentity final : public HubIdentityCell {
public:
    static const PersistentClass<PickyIdentity, HubIdentityCell> kClass;

    PickyIdentity() = default;
    explicit PickyIdentity(ElementId acceptedId) : m_acceptedId(acceptedId) {}

    ElementId getCategoryId_(PointCatIdType) const override { return kInvalidId; }
    AString getName_() const override { return "Picky"; }
    AString getFamilyName_() const override { return "Picky"; }
    bool isValidHost_(const Pick* candidate) const override { return candidate->getElementId() == m_acceptedId; }
    bool isVisible_(ElementId) const override { return true; }
    void getAppearanceParents_(Arr<Atom>*) const override {}
    Owner<Trf> getTrf_() const override { return std::make_unique<Trf>(); }
    bool canDeletePick_(const Pick&, const PickPredicate&, const PickPredicate&, const ADocument*, AString*,
                        bool*) const override {
        return false;
    }
    bool hostHasSurfaceCell_() const override { return false; }
    bool hostHasSlabConnected_() const override { return false; }
    void createMoveControlsForPoint_(ADocument*, ElementId, bool, Arr<ElementId>*) override {}

private:
    ElementId m_acceptedId;
};

const PersistentClass<PickyIdentity, HubIdentityCell> PickyIdentity::kClass{
    "PickyIdentity", {field("m_acceptedId", &PickyIdentity::m_acceptedId)}};

using HubCells = TrackerTest;

TEST_F(HubCells, AHubWithoutHostingCellHasNoOriginAndCannotBeFinished) {
    expectDebugWarning("NULL HubHostingCell pointer");
    // Its graphics cannot be made, and so the command fails.
    EXPECT_ANY_THROW(project.edit("Hub", [&] {
        const Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(ground));
        EXPECT_THROW(hub.getOrigin(), InvalidOperationException);
        EXPECT_EQ(hub.getPointId(), kInvalidId);
        EXPECT_FALSE(hub.isHostedExplicitly());
    }));
    EXPECT_TRUE(doc().getAll<Hub>().empty());
    EXPECT_THROW(Hub::create(nullptr, std::make_unique<PickyIdentity>(ground)), ArgumentNullException);
    EXPECT_THROW(Hub::create(&doc(), nullptr), ArgumentNullException);
}

TEST_F(HubCells, PicksAreJudgedCurrentFirst) {
    const ElementId girder = beam({0, 0, 10}, {10, 0, 10});
    const ElementId hubId = project.edit("Hub", [&] {
        ReferencePoint& point = doc().addElement(ReferencePoint::createAnalyticalNode(doc(), {5, 0, 10}));
        Hub& hub = Hub::create(&doc(), std::make_unique<PickyIdentity>(girder));
        hub.addCell(std::make_unique<HubByPointCell>(point.getId()));
        return hub.getId();
    });
    const Hub& hub = project.get<Hub>(hubId);
    const Owner<Pick> onGirder = hub.getPickToHostOn(&project.get(girder));
    ASSERT_NE(onGirder, nullptr);
    EXPECT_EQ(onGirder->getElementId(), girder);
    const Pick ofGround(ground);
    const Pick nowhere(ElementId{999999});

    // A pick of nothing is a valid host, one that the identity refuses is not.
    EXPECT_TRUE(hub.isValidHost(&nowhere));
    EXPECT_TRUE(hub.isValidHost(static_cast<const Pick*>(nullptr)));
    EXPECT_FALSE(hub.isValidHost(&ofGround));
    const auto argumentOf = [&](const Pick* current, const Pick* alternative) -> AString {
        try {
            hub.isBetterHostCandidate(current, alternative);
        } catch (const ArgumentException& error) {
            return error.getArgumentName();
        }
        return "";
    };
    EXPECT_EQ(argumentOf(&ofGround, &ofGround), "current");
    EXPECT_EQ(argumentOf(onGirder.get(), &ofGround), "alternative");
    EXPECT_EQ(argumentOf(&ofGround, nullptr), "alternative");
    EXPECT_EQ(argumentOf(onGirder.get(), onGirder.get()), "");

    // Listing what the host depends on changes nothing.
    Arr<Atom> atoms;
    project.edit("List", [&] { project.document().get<Hub>(hubId)->setHost(&doc(), onGirder.get(), &atoms); });
    EXPECT_EQ(atoms, (Arr<Atom>{{AtomKind::pointHost, hub.getPointId()}}));
    EXPECT_FALSE(project.get<Hub>(hubId).isHostedExplicitly());
}

}  // namespace
}  // namespace trabeon
