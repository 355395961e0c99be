/*
 * Keeps one list of the living factories, which join it on construction and leave it on
 * destruction.
 */
#include "essentials/connectors/AutoConnection.h"

#include <algorithm>

namespace brelm {

const PersistentClass<AutoConnectionClusterBase, AObject> AutoConnectionClusterBase::kClass{
    "AutoConnectionClusterBase"};

namespace {

Arr<AutoConnectionFactoryBase*>& factories() {
    // Built at the first call, so factories that are static objects in other source files can
    // register whatever their order of initialization.
    static Arr<AutoConnectionFactoryBase*> registered;
    return registered;
}

}  // namespace

AutoConnectionFactoryBase::AutoConnectionFactoryBase() {
    factories().push_back(this);
}

AutoConnectionFactoryBase::~AutoConnectionFactoryBase() {
    std::erase(factories(), this);
}

Arr<AutoConnectionFactoryBase*> AutoConnectionFactoryRegistry::getRegistry() {
    return factories();
}

}  // namespace brelm
