/*
 * Drives the registry that holds a single provider for changing beam sections, from registering
 * through use to unregistering. The registry is reached through static calls, and changeSection()
 * passes the beam to whichever provider is registered. The tests follow ownership of the provider
 * and the state in which it is registered but no longer valid.
 */
#include "app/Families.h"
#include "app/Members.h"
#include "settings/ExtElemChangeBeamSectionRegistry.h"
#include "support/ModelTest.h"

namespace trabeon {
namespace {

using Registry = ExtElemChangeBeamSectionRegistry;

/// Gives every beam one type, for as long as it has one.
class Resizer : public IExtElemChangeBeamSection {
public:
    explicit Resizer(ElementId typeId) : m_typeId(typeId) {}

    bool isInterfaceValid() const override { return m_typeId.isValid(); }
    // Clearing the type id is what makes isInterfaceValid() answer false.
    void expire() { m_typeId = kInvalidId; }

private:
    bool changeSection_(ADocument& doc, ElementId beamId) override {
        doc.require(beamId).changeTypeId(m_typeId);
        return true;
    }

    ElementId m_typeId;
};

class BeamSectionRegistry : public ModelTest {
protected:
    // Runs the change inside a named project edit and passes on the registry's answer.
    bool changeSection(ElementId id) {
        return project.edit("Change section", [&] { return Registry::changeSection(&doc(), id); });
    }

    ElementId light = addRectangularType(project, MemberKind::Framing, 1, 1);
    ElementId heavy = addRectangularType(project, MemberKind::Framing, 1, 2);
    ElementId beam = placeBeam(project, light, {0, 0, 0}, {20, 0, 0});
    Owner<IExtElemChangeBeamSection> provider = std::make_unique<Resizer>(heavy);
    Owner<IExtElemChangeBeamSection> rival = std::make_unique<Resizer>(light);
};

TEST_F(BeamSectionRegistry, TheOneProviderRetypesTheBeam) {
    // With no provider registered, the call answers false instead of throwing.
    EXPECT_FALSE(changeSection(beam));
    Registry::registerInterface(provider);
    EXPECT_TRUE(throws<InvalidOperationException>([&] { Registry::registerInterface(rival); },
                                                  "There is already registered Connections Provider."));
    // A refused provider stays with its caller, whereas a successful registration empties the
    // caller's pointer. That is why offering the first one again fails as an invalid object.
    EXPECT_NE(rival, nullptr);
    EXPECT_TRUE(
        throws<ArgumentException>([&] { Registry::registerInterface(provider); }, "The provider object is not valid."));

    EXPECT_TRUE(changeSection(beam));
    EXPECT_EQ(project.get(beam).getTypeId(), heavy);
    // The heavy section is 1 by 2 over a length of 20, giving 40; the light one would give 20.
    EXPECT_NEAR(volumeOf(project, beam), 40, 1e-9);
    EXPECT_TRUE(refuses<InternalException>([&] { changeSection(ElementId{987654}); }));
    EXPECT_THROW(Registry::changeSection(nullptr, beam), ArgumentNullException);

    Registry::unregister();
    EXPECT_TRUE(Registry::isInterfaceNotRegistered());
}

TEST_F(BeamSectionRegistry, AProviderThatTurnsInvalidIsSilentAndStays) {
    // Taken before registering, because the pointer no longer leads to the provider afterwards.
    auto& resizer = static_cast<Resizer&>(*provider);
    Registry::registerInterface(provider);
    resizer.expire();
    EXPECT_FALSE(changeSection(beam));
    // An expired provider is a third state: neither query answers true. It cannot be unregistered
    // and still keeps a rival out.
    EXPECT_FALSE(Registry::isInterfaceAlreadyRegistered() || Registry::isInterfaceNotRegistered());
    EXPECT_TRUE(
        throws<InvalidOperationException>(Registry::unregister, "There is no valid Connections Provider registered."));
    EXPECT_THROW(Registry::registerInterface(rival), InvalidOperationException);
}

}  // namespace
}  // namespace trabeon
