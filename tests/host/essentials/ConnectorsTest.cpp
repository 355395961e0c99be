#include <gtest/gtest.h>

#include "essentials/connectors/Connector.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/StoredValue.h"

namespace brelm {
namespace {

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
    manager->addConnector(
        std::make_unique<Connector>(ConnectorType::analyticalEnd, ConnectorDomain::analytical, AutoConnectBehavior{}));
    StoredValue stored(manager);
    ASSERT_NO_THROW(stored.as<Owner<ConnectorManager>>()->bindTo(ElementId(7)));

    stored["m_connectors"][0] = nullptr;
    const Owner<ConnectorManager> damaged = stored.as<Owner<ConnectorManager>>();
    ASSERT_TRUE(damaged);
    EXPECT_THROW(damaged->bindTo(ElementId(7)), CorruptDataException);
}

}  // namespace
}  // namespace brelm
