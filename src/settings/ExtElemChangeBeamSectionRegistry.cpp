/*
 * Passes a request to change a beam's section on to the one provider held by a registry that the
 * whole process shares. The static methods all reach that registry through the same accessor. The
 * interface's public method checks the document and then runs the provider's private override
 * inside `publicEntry`.
 */
#include "settings/ExtElemChangeBeamSectionRegistry.h"

namespace trabeon {

bool IExtElemChangeBeamSection::changeSection(ADocument* doc, ElementId beamId) {
    // Checked outside `publicEntry`, so that a null document reaches the caller as the
    // ArgumentNullException it is.
    ADocument& document = requireNonNull(doc, "doc");
    return publicEntry([&] { return changeSection_(document, beamId); });
}

const PersistentClass<ExtElemChangeBeamSectionRegistry, AObject> ExtElemChangeBeamSectionRegistry::kClass{
    "ExtElemChangeBeamSectionRegistry"};

ExtElemChangeBeamSectionRegistry& getExtElemChangeBeamSectionRegistry() {
    // Built on the first call, so registration works even from another file's static initialiser.
    static ExtElemChangeBeamSectionRegistry registry;
    return registry;
}

void ExtElemChangeBeamSectionRegistry::registerInterface(Owner<IExtElemChangeBeamSection>& provider) {
    getExtElemChangeBeamSectionRegistry().m_provider.add(provider);
}

void ExtElemChangeBeamSectionRegistry::unregister() {
    getExtElemChangeBeamSectionRegistry().m_provider.remove();
}

bool ExtElemChangeBeamSectionRegistry::isInterfaceAlreadyRegistered() {
    return getExtElemChangeBeamSectionRegistry().m_provider.getIfValid() != nullptr;
}

bool ExtElemChangeBeamSectionRegistry::isInterfaceNotRegistered() {
    return getExtElemChangeBeamSectionRegistry().m_provider.isEmpty();
}

bool ExtElemChangeBeamSectionRegistry::isInterfaceValid(const Owner<IExtElemChangeBeamSection>& provider) {
    return SoleProvider<IExtElemChangeBeamSection>::isValid(provider);
}

bool ExtElemChangeBeamSectionRegistry::changeSection(ADocument* doc, ElementId beamId) {
    // Comes before the provider is looked up, so a null document throws even when nothing is
    // registered.
    requireNonNull(doc, "doc");
    IExtElemChangeBeamSection* provider = getExtElemChangeBeamSectionRegistry().m_provider.getIfValid();
    return provider && provider->changeSection(doc, beamId);
}

}  // namespace trabeon
