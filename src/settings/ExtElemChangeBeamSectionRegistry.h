// Lets one outside component take over changing the section of a beam.
#pragma once

#include "foundation/PersistentClass.h"
#include "shared/SoleProvider.h"

namespace brelm {
class ADocument;
}

namespace trabeon {

class IExtElemChangeBeamSection {
public:
    virtual ~IExtElemChangeBeamSection() = default;

    virtual bool isInterfaceValid() const { return true; }

    /// Throws ArgumentNullException without a document. What the implementation raises about arguments or state
    /// reaches the caller as an InternalException.
    bool changeSection(ADocument* doc, ElementId beamId);

private:
    virtual bool changeSection_(ADocument& doc, ElementId beamId) = 0;
};

class ExtElemChangeBeamSectionRegistry : public AObject {
public:
    static const PersistentClass<ExtElemChangeBeamSectionRegistry, AObject> kClass;

    /// Takes the provider over. Throws ArgumentException unless it is valid, and InvalidOperationException when one is
    /// held already.
    static void registerInterface(Owner<IExtElemChangeBeamSection>& provider);
    /// Throws InvalidOperationException unless a valid one is held.
    static void unregister();

    /// A provider that has turned invalid makes both of these false.
    static bool isInterfaceAlreadyRegistered();
    static bool isInterfaceNotRegistered();
    static bool isInterfaceValid(const Owner<IExtElemChangeBeamSection>& provider);

    /// False without a valid provider. Throws ArgumentNullException without a document.
    static bool changeSection(ADocument* doc, ElementId beamId);

private:
    friend ExtElemChangeBeamSectionRegistry& getExtElemChangeBeamSectionRegistry();

    ExtElemChangeBeamSectionRegistry() = default;

    SoleProvider<IExtElemChangeBeamSection> m_provider;
};

ExtElemChangeBeamSectionRegistry& getExtElemChangeBeamSectionRegistry();

}  // namespace trabeon
