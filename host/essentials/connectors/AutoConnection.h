// Automatic connection: while the element relations are updated, factories of other modules are offered the pairs of
// changed elements and of their connectors, and gather what they would join into clusters. After the regeneration a
// cluster creates the elements it needs; in the next one it modifies the elements it has listed, one step each.
#pragma once

#include <utility>

#include "database/regeneration/Atom.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "foundation/PersistentClass.h"

namespace brelm {

class ADocument;
class AutoConnectionFactoryBase;
class Connector;
class Element;

/// When a cluster's modification of an element runs among those of one run: those of the first kind before all others,
/// those of the last after those of the second. The elements that the last kind modifies are remembered for the rest
/// of the transaction.
namespace ModificationKind {

inline constexpr int first = 0;
inline constexpr int second = 1;
inline constexpr int last = 2;

}  // namespace ModificationKind

/// What a factory has gathered for one connection to be made.
class AutoConnectionClusterBase : public AObject {
public:
    static const PersistentClass<AutoConnectionClusterBase, AObject> kClass;

    /// (element, modification kind) pairs.
    using Modifications = Arr<std::pair<ElementId, int>>;

    AutoConnectionClusterBase(const AutoConnectionFactoryBase* factory, ElementId designOptionId)
        : m_factory(factory), m_designOptionId(designOptionId) {}

    const AutoConnectionFactoryBase* getFactory() const { return m_factory; }
    ElementId getDesignOptionId() const { return m_designOptionId; }

    /// After the regeneration in which the cluster was made.
    virtual Err createNewElements(ADocument& /*doc*/) { return Err::Ok; }
    virtual void getElementsToModify(ADocument& /*doc*/, Modifications& /*out*/) const {}
    virtual void getElementModificationAtoms(ADocument& /*doc*/, ElementId /*id*/, int /*kind*/,
                                             Arr<Atom>& /*atoms*/) const {}
    /// Runs in the step of the modification's first atom.
    virtual Err modifyOneElement(ADocument& /*doc*/, ElementId /*id*/, int /*kind*/) { return Err::Ok; }
    /// Whether the cluster takes part in the modification steps of its run.
    virtual bool takesPartInModification() const { return true; }
    /// Called for every cluster with pass 0, then again with pass 1; `scratch` is shared by all calls. True when the
    /// cluster has something to create or modify.
    virtual bool finalizeData(ADocument& /*doc*/, int /*pass*/, IdSet& /*scratch*/) { return false; }
    virtual bool isAcceptableConnector(const Connector& /*connector*/) const { return true; }
    virtual bool isAcceptableElement(const Element& /*element*/) const { return true; }

private:
    const AutoConnectionFactoryBase* m_factory;
    ElementId m_designOptionId;
};

using AutoConnectionClusters = OwnerArr<AutoConnectionClusterBase>;

/// A static object of a derived class takes part in every run, in the order of registration.
class AutoConnectionFactoryBase {
public:
    AutoConnectionFactoryBase();
    AutoConnectionFactoryBase(const AutoConnectionFactoryBase&) = delete;
    AutoConnectionFactoryBase& operator=(const AutoConnectionFactoryBase&) = delete;
    virtual ~AutoConnectionFactoryBase();

    virtual void beginRun() {}
    virtual void endRun() {}
    /// True when the factory has joined the two connectors.
    virtual bool connect(ADocument& /*doc*/, const Connector& /*first*/, const Connector& /*second*/,
                         AutoConnectionClusters& /*clusters*/) {
        return false;
    }
    /// True when the factory has handled the pair as a whole. `other` is null when the changed element stands alone.
    virtual bool connectElements(ADocument& /*doc*/, const Element& /*changed*/, const Element* /*other*/,
                                 AutoConnectionClusters& /*clusters*/) {
        return false;
    }
    /// Non-zero when the factory has started a cluster at the connector alone.
    virtual int addSingleConnectorIfPossible(ADocument& /*doc*/, const Connector* /*connector*/,
                                             AutoConnectionClusters& /*clusters*/) {
        return 0;
    }
};

namespace AutoConnectionFactoryRegistry {

Arr<AutoConnectionFactoryBase*> getRegistry();

}  // namespace AutoConnectionFactoryRegistry
}  // namespace brelm
