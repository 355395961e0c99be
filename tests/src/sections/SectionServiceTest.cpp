/*
 * Registers a small test server with the structural sections service and runs it through the
 * static ExternalServiceRegistry. The service data carries element ids into the server, which
 * copies them out to the fixture for comparison. A server that throws shows how the failure comes
 * back as a result and as a journal entry.
 */
#include "SectionTest.h"
#include "sections/StructuralSectionsService.h"

namespace trabeon {
namespace {

class SectionServer : public IStructuralSectionsServer {
public:
    SectionServer(GUIDvalue id, bool throws, Arr<ElementId>& received)
        : m_id(id), m_throws(throws), m_received(received) {}

    GUIDvalue getServerId() const override { return m_id; }
    AString getName() const override { return "N"; }
    AString getDescription() const override { return "D"; }
    AString getVendorId() const override { return "V"; }

private:
    bool updateSectionTypeParameter(StructuralSectionsServiceData& data) override {
        if (m_throws) {
            throw InvalidOperationException("boom");
        }
        m_received = data.getCurrentElements();
        return true;
    }

    GUIDvalue m_id;
    bool m_throws;
    // Refers to the fixture's array, because the server itself is handed over to the registry in a
    // unique_ptr and the test still has to read what arrived.
    Arr<ElementId>& m_received;
};

class SectionService : public SectionTest {
protected:
    // Runs before the fixture's members are destroyed, so no registered server outlives the array
    // it writes to, and the next test starts with an empty service.
    ~SectionService() override { ExternalServiceRegistry::removeServers(kService); }

    static constexpr ExternalServiceId kService = BuiltInExternalServices::StructuralSectionsService;
    Arr<ElementId> received;
};

TEST_F(SectionService, RunsTheOneServerThatItAccepts) {
    const ISingleServerService* service = ExternalServiceRegistry::findService(kService);
    ASSERT_TRUE(service);
    EXPECT_EQ(service->getName(), "Section Type Parameter Service");
    EXPECT_EQ(service->getVendorId(), "MRVN");
    EXPECT_FALSE(ExternalServiceRegistry::findOptions(kService)->isRecordable());

    const GUIDvalue other{"0B5F3C2E-1D4A-4E6B-8C7D-9E0F1A2B3C4D"};
    // Only the id differs from the server that is accepted below, so the refusal rests on the id
    // alone.
    EXPECT_FALSE(ExternalServiceRegistry::addServer(kService, std::make_unique<SectionServer>(other, false, received)));

    const Arr<ElementId> members{ground, roof};
    StructuralSectionsServiceData data(&doc(), members);
    ASSERT_TRUE(ExternalServiceRegistry::addServer(
        kService, std::make_unique<SectionServer>(kSectionTypeParameterServerId, false, received)));
    EXPECT_EQ(ExternalServiceRegistry::executeService(kService, &doc(), data), ExternalServiceResult::Succeeded);
    EXPECT_EQ(received, members);

    ASSERT_TRUE(ExternalServiceRegistry::addServer(
        kService, std::make_unique<SectionServer>(kSectionTypeParameterServerId, true, received)));
    // The earlier server would succeed again, so the failure shows that the one registered last
    // under the same id takes the call. The exception does not reach the caller.
    EXPECT_EQ(ExternalServiceRegistry::executeService(kService, &doc(), data), ExternalServiceResult::Failed);
    const bool journaled = std::ranges::any_of(journal(), [](const JournalEntry& entry) {
        return entry.text == "Section type parameter server{N(D, V)} throws {boom}";
    });
    EXPECT_TRUE(journaled);
    EXPECT_THROW(StructuralSectionsServiceData(nullptr, members), ArgumentNullException);
}

}  // namespace
}  // namespace trabeon
