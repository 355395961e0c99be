// Through these two registries other modules say which elements may host a hub, and which of their atoms the hubs
// tracker must watch for hosts. An implementation registers itself while it lives.
#pragma once

#include "database/regeneration/Atom.h"
#include "shared/Trabeon.h"

namespace brelm {
class Element;
}

namespace trabeon {

template <class Instance>
class DistributedFunctionRegistryBase {
public:
    void addFunction(const Instance& function) { m_functions.push_back(&function); }
    void removeFunction(const Instance& function) { std::erase(m_functions, &function); }
    /// In the order of registration.
    const Arr<const Instance*>& getFunctions() const { return m_functions; }

private:
    Arr<const Instance*> m_functions;
};

/// Registers itself with `Registry` for as long as it lives.
template <class Registry>
class DistributedFunctionInstanceBase {
public:
    DistributedFunctionInstanceBase() { Registry::getRegistry().addFunction(self()); }
    DistributedFunctionInstanceBase(const DistributedFunctionInstanceBase&) = delete;
    DistributedFunctionInstanceBase& operator=(const DistributedFunctionInstanceBase&) = delete;
    virtual ~DistributedFunctionInstanceBase() { Registry::getRegistry().removeFunction(self()); }

private:
    const auto& self() const { return static_cast<const typename Registry::Instance&>(*this); }
};

class addHubHostAtomsInstanceBase;
class isValidHostForHubInstanceBase;

class addHubHostAtomsDistributedFunctionRegistry : public DistributedFunctionRegistryBase<addHubHostAtomsInstanceBase> {
public:
    using Instance = addHubHostAtomsInstanceBase;

    static addHubHostAtomsDistributedFunctionRegistry& getRegistry();
    /// Each implementation appends the atoms of hosts that it wants watched.
    static void addHubHostAtoms(Arr<Atom>& atoms);
};

class isValidHostForHubDistributedFunctionRegistry
    : public DistributedFunctionRegistryBase<isValidHostForHubInstanceBase> {
public:
    using Instance = isValidHostForHubInstanceBase;

    static isValidHostForHubDistributedFunctionRegistry& getRegistry();
    /// True as soon as one implementation accepts the element.
    static bool isValidHostForHub(const Element& element);
};

class addHubHostAtomsInstanceBase : public DistributedFunctionInstanceBase<addHubHostAtomsDistributedFunctionRegistry> {
public:
    virtual void addHubHostAtoms(Arr<Atom>& atoms) const = 0;
};

class isValidHostForHubInstanceBase
    : public DistributedFunctionInstanceBase<isValidHostForHubDistributedFunctionRegistry> {
public:
    virtual bool isValidHostForHub(const Element& element) const = 0;
};

}  // namespace trabeon
