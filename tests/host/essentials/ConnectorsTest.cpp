/*
 * Checks connectors and their manager by storing them, altering the stored fields as a damaged
 * file might have them, and reading them back. A StoredValue is made from a manager, its nested
 * fields are edited in place by name, and as() builds a new manager from the result. Damage is
 * treated in two ways: an empty place among the connectors is refused, while partner lists of
 * unequal length are read as far as they pair up and kept unchanged for the next save.
 */
#include <gtest/gtest.h>

#include "essentials/connectors/Connector.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/StoredValue.h"

namespace brelm {
namespace {

// A type stands for the bit of its own number, so 19 matches 1u << 19. Shifting a 32-bit value by
// a negative count or by 32 and more is undefined in C++; where the count is taken modulo 32, type
// 44 would pass for type 12. Such types must therefore be found in no mask, not even ~0u.
TEST(Connectors, ATypeIsInTheMasksThatHaveItsBitAndATypeBeyondTheirBitsInNone) {
    const struct {
        int type;
        unsigned mask;
        bool in;
    } cases[] = {
        {19, 1u << 19, true},
        {19, kAllConnectorTypes, true},
        {19, 1u << 20, false},
        {20, kAllConnectorTypes, true},
        // As a damaged file may have them.
        {-20, kAllConnectorTypes, false},
        {-1, ~0u, false},
        {32, ~0u, false},
        {44, kAllConnectorTypes, false},
    };
    for (const auto& [type, mask, in] : cases) {
        const Connector connector(static_cast<ConnectorType>(type), ConnectorDomain::analytical, {});
        EXPECT_EQ(connector.hasTypeIn(mask), in) << type << " in " << mask;
    }
}

TEST(Connectors, AManagerReadWithAnEmptyPlaceAmongItsConnectorsIsRefusedAsDamaged) {
    auto manager = std::make_unique<ConnectorManager>();
    manager->addConnector(Connector(ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior{}));
    StoredValue stored(manager);
    // The unaltered value has to be readable first, which shows that the later exception comes
    // from the null entry alone.
    ASSERT_NO_THROW(stored.as<Owner<ConnectorManager>>()->bindTo(ElementId(7)));

    stored["m_connectors"][0] = nullptr;
    EXPECT_THROW(stored.as<Owner<ConnectorManager>>(), CorruptDataException);
}

TEST(Connectors, AConnectorSeesThePartnersThatBothItsListsNameAndKeepsTheListsAsItWasGiven) {
    auto manager = std::make_unique<ConnectorManager>();
    manager->addConnector(Connector(ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior{}));
    StoredValue stored(manager);
    const struct {
        StoredValue::List ids;
        StoredValue::List indices;
        // The partners expected from pairing both lists by position up to the end of the shorter
        // one: ids 4, 9, 2 with the single index 1 give just (4, 1).
        Arr<ConnectorRef> seen;
    } cases[] = {
        {{}, {}, {}},
        {{ElementId(4)}, {1}, {{ElementId(4), 1}}},
        {{ElementId(4), ElementId(9)}, {1, 0}, {{ElementId(4), 1}, {ElementId(9), 0}}},
        {{ElementId(4), ElementId(9), ElementId(2)},
         {1, 0, 3},
         {{ElementId(4), 1}, {ElementId(9), 0}, {ElementId(2), 3}}},
        // As a damaged file may have them.
        {{ElementId(4), ElementId(9), ElementId(2)}, {1}, {{ElementId(4), 1}}},
        {{ElementId(4)}, {1, 0, 3}, {{ElementId(4), 1}}},
    };
    for (const auto& [ids, indices, seen] : cases) {
        stored["m_connectors"][0]["m_partnerIds"] = ids;
        stored["m_connectors"][0]["m_partnerIndices"] = indices;
        const Owner<ConnectorManager> read = stored.as<Owner<ConnectorManager>>();
        read->bindTo(ElementId(7));
        EXPECT_EQ(read->getConnector(0)->getConnections(), seen) << ids.size() << " ids, " << indices.size();
        // Being connected goes by the ids that were stored.
        EXPECT_EQ(read->getConnector(0)->isConnected(), !ids.empty());

        // Storing the manager again must give both lists in full, including entries without a
        // counterpart, so that reading and saving loses nothing.
        StoredValue again(read);
        EXPECT_EQ(again["m_connectors"][0]["m_partnerIds"].as<Arr<ElementId>>(),
                  stored["m_connectors"][0]["m_partnerIds"].as<Arr<ElementId>>());
        EXPECT_EQ(again["m_connectors"][0]["m_partnerIndices"].as<Arr<int>>(),
                  stored["m_connectors"][0]["m_partnerIndices"].as<Arr<int>>());
    }
}

TEST(Connectors, AFileHoldsTheAutomaticConnectionAsAnObjectOrNoneAtAll) {
    auto manager = std::make_unique<ConnectorManager>();
    manager->addConnector(
        Connector(ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior::joinOrStandAlone));
    StoredValue stored(manager);
    // This is a reference into the stored tree, so setting it to null below alters what the next
    // read sees. The manager already read keeps its own data.
    StoredValue& data = stored["m_connectors"][0]["m_autoConnect"];
    ASSERT_TRUE(data.object().isKindOf(AutoConnectData::kClass));
    EXPECT_EQ(data["m_behavior"].as<int>(), static_cast<int>(AutoConnectBehavior::joinOrStandAlone));

    const Owner<ConnectorManager> read = stored.as<Owner<ConnectorManager>>();
    ASSERT_TRUE(read->getConnector(0)->getAutoConnectData());
    EXPECT_EQ(read->getConnector(0)->getAutoConnectData()->getAutomaticConnectionBehaviorType(),
              AutoConnectBehavior::joinOrStandAlone);

    data = nullptr;
    EXPECT_FALSE(stored.as<Owner<ConnectorManager>>()->getConnector(0)->getAutoConnectData());
    // An absent object stays null when stored again, instead of turning into one with a default
    // behaviour.
    EXPECT_TRUE(StoredValue(stored.as<Owner<ConnectorManager>>())["m_connectors"][0]["m_autoConnect"].isNull());
}

}  // namespace
}  // namespace brelm
