/*
 * Runs the registered implementations in turn, either to collect atoms into one list or to find
 * the first that accepts an element; with none registered, no atoms are added and no element is
 * accepted.
 */
#include "analytical/hubs/HubHostRegistries.h"

namespace trabeon {

addHubHostAtomsDistributedFunctionRegistry& addHubHostAtomsDistributedFunctionRegistry::getRegistry() {
    // Built on first use, so implementations that are static objects elsewhere can register
    // whatever the order of initialization.
    static addHubHostAtomsDistributedFunctionRegistry registry;
    return registry;
}

void addHubHostAtomsDistributedFunctionRegistry::addHubHostAtoms(Arr<Atom>& atoms) {
    for (const addHubHostAtomsInstanceBase* function : getRegistry().getFunctions()) {
        function->addHubHostAtoms(atoms);
    }
}

isValidHostForHubDistributedFunctionRegistry& isValidHostForHubDistributedFunctionRegistry::getRegistry() {
    static isValidHostForHubDistributedFunctionRegistry registry;
    return registry;
}

bool isValidHostForHubDistributedFunctionRegistry::isValidHostForHub(const Element& element) {
    for (const isValidHostForHubInstanceBase* function : getRegistry().getFunctions()) {
        if (function->isValidHostForHub(element)) {
            return true;
        }
    }
    return false;
}

}  // namespace trabeon
