// Connectors are the points at which elements connect: the ends of an analytical member, the ports of an analytical
// node. An element that has them owns a connector manager. A connection is kept on both sides, each connector naming
// its partner by element and index.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

#include "database/regeneration/Atom.h"
#include "foundation/Err.h"
#include "foundation/InlineArr.h"
#include "foundation/PersistentClass.h"
#include "geometry/XYZ.h"

namespace brelm {

class ADocument;
class Connector;
class Element;
class RegenStep;
struct DeletionParents;

/// What a connector is for. A mask of types has bit n set for type n.
enum class ConnectorType {
    analyticalEnd = 19,
    /// The one connector of an analytical surface, where nodes may join it.
    analyticalSurface = 20,
};
inline constexpr unsigned kAllConnectorTypes = 0xffffff;

enum class ConnectorDomain { analytical = 1 };

/// Connected connectors that lie farther apart than this, in feet, have come apart.
inline constexpr double kConnectedDistance = 0.01;

/// How a connector takes part in automatic connection.
enum class AutoConnectBehavior {
    never = 0,
    /// It joins connectors that coincide with it.
    joinCoinciding = 1,
    /// The same, and when nothing coincides it may stand alone.
    joinOrStandAlone = 2,
    keepAsIs = 4,
};

class AutoConnectData final : public AObject {
public:
    static const PersistentClass<AutoConnectData, AObject> kClass;

    AutoConnectData() = default;
    explicit AutoConnectData(AutoConnectBehavior behavior) : m_behavior(static_cast<int>(behavior)) {}

    AutoConnectBehavior getAutomaticConnectionBehaviorType() const { return AutoConnectBehavior(m_behavior); }

private:
    int m_behavior = 0;
};

// A modifier holds no state: each class of them has one object, which every connector that it serves points to, as
// `PersistentClass` describes. A file holds it as an object of its own.

/// Lets a connector's element decide where the connector is, and what moving it does.
class ConnectorPositionModifier : public AObject {
public:
    static const PersistentClass<ConnectorPositionModifier, AObject> kClass;

    /// While false the connector keeps its own origin.
    virtual bool specifiesOrigin_(const Element& element) const = 0;
    virtual XYZ getOrigin_(const Element& element) const = 0;
    virtual void setOrigin_(Element& element, const XYZ& origin) const = 0;
    virtual void getPositionAtoms_(const Element& element, Arr<Atom>& atoms) const = 0;
};

/// Lets a connector's element follow its partner, or keep a connection that has come apart.
class ConnectorConstraintModifier : public AObject {
public:
    static const PersistentClass<ConnectorConstraintModifier, AObject> kClass;

    /// The atoms that moving the element's connector to the target would change, in the order in which they change:
    /// the first is that of the step that makes the move. Only lists; moves nothing.
    virtual void getTargetAtoms_(Element& element, const XYZ* target, Arr<Atom>* atoms) const = 0;
    /// Moves the element's connector with its partner, which has moved by the delta.
    virtual void move_(Element& element, const XYZ& delta) const = 0;
    virtual bool suppressDisconnect_(const Element& element) const = 0;
};

/// An element whose connectors those connected to them can drag.
class DraggableConnectors {
public:
    virtual void dragConnector(int index, const XYZ& delta) = 0;

protected:
    ~DraggableConnectors() = default;
};

/// One connector, by its owner and its index among the owner's connectors.
struct ConnectorRef {
    ElementId ownerId;
    int index = 0;

    auto operator<=>(const ConnectorRef&) const = default;
};

/// A connector's connections where it keeps them, each the partner's connector: good until the connector changes.
class ConnectionsView {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ConnectorRef;
        using difference_type = std::ptrdiff_t;
        using reference = ConnectorRef;
        using pointer = void;

        Iterator() = default;
        Iterator(const ElementId* ownerId, const int* index) : m_ownerId(ownerId), m_index(index) {}

        ConnectorRef operator*() const { return {*m_ownerId, *m_index}; }
        Iterator& operator++() {
            ++m_ownerId;
            ++m_index;
            return *this;
        }
        Iterator operator++(int) {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_ownerId == other.m_ownerId; }

    private:
        const ElementId* m_ownerId = nullptr;
        const int* m_index = nullptr;
    };

    ConnectionsView(const ElementId* ownerIds, const int* indices, std::size_t count)
        : m_begin(ownerIds, indices), m_end(ownerIds + count, indices + count) {}

    Iterator begin() const { return m_begin; }
    Iterator end() const { return m_end; }

private:
    Iterator m_begin;
    Iterator m_end;
};

class Connector final : public AObject {
public:
    static const PersistentClass<Connector, AObject> kClass;

    Connector() = default;
    Connector(ConnectorType type, ConnectorDomain domain, AutoConnectBehavior behavior);

    ElementId getOwnerId() const { return m_ownerId; }
    int getIndex() const { return m_index; }
    ConnectorRef getRef() const { return {m_ownerId, m_index}; }
    ConnectorType getConnectorType() const { return ConnectorType(m_type); }
    /// Whether the mask has the bit of its type. A type beyond the bits of a mask, as a damaged file may hold, is in
    /// none.
    bool hasTypeIn(unsigned typeMask) const { return m_type >= 0 && m_type < 32 && (typeMask >> m_type & 1u) != 0; }
    ConnectorDomain getDomainType() const { return ConnectorDomain(m_domain); }
    /// Null for a connector that takes no part in automatic connection.
    const AutoConnectData* getAutoConnectData() const { return m_autoConnect ? &*m_autoConnect : nullptr; }

    /// That of its position modifier when it has one that specifies it.
    XYZ getOrigin(const ADocument& doc) const;
    /// The owner sets it; no pre-touch.
    void setOrigin(const XYZ& origin) { m_origin = origin; }
    /// Puts the connector at the place: its position modifier moves the owner when it specifies the origin; an owner
    /// whose connectors can be dragged drags it there; else the connector keeps the place as its own.
    void setOrigin(ADocument& doc, const XYZ& origin);
    /// Each the one object of its class, or null.
    void setModifiers(const ConnectorPositionModifier* position, const ConnectorConstraintModifier* constraint);
    const ConnectorPositionModifier* getPositionModifier() const { return m_position; }
    const ConnectorConstraintModifier* getConstraintModifier() const { return m_constraint; }
    /// The atoms that a move of the connector to the target, as its constraint modifier makes it, would change. Nothing
    /// for a connector without one.
    void getTargetAtoms(ADocument& doc, const XYZ& target, Arr<Atom>& atoms) const;
    /// Makes that move. False, moving nothing, for a connector without constraint modifier.
    bool moveToTarget(ADocument& doc, const XYZ& target) const;

    /// A copy, for a caller that connects or disconnects while it walks them.
    Arr<ConnectorRef> getConnections() const;
    ConnectionsView viewConnections() const {
        return {m_partnerIds.data(), m_partnerIndices.data(), std::min(m_partnerIds.size(), m_partnerIndices.size())};
    }
    bool isConnected() const { return !m_partnerIds.empty(); }

private:
    friend class ConnectorManager;

    // The type and the partners, which every walk over an element's connections reads, and the owner share the
    // object's first 64 bytes with the class's table; what the matching of ends reads, the automatic connection and
    // where the connector stands, comes next. A connector nearly always has one partner and seldom more than two,
    // which it keeps in itself, as it keeps its automatic connection: a file holds either as it would hold an array
    // or an object of their own. The modifiers it points to, shared by all the connectors that they serve.
    int m_type = 0;
    int m_domain = 0;
    InlineArr<ElementId, 2> m_partnerIds;
    InlineArr<int, 2> m_partnerIndices;
    ElementId m_ownerId;
    int m_index = 0;
    std::optional<AutoConnectData> m_autoConnect;
    const ConnectorPositionModifier* m_position = nullptr;
    XYZ m_origin;
    const ConnectorConstraintModifier* m_constraint = nullptr;
};

class ConnectorManager final : public AObject {
public:
    static const PersistentClass<ConnectorManager, AObject> kClass;

    ConnectorManager() = default;

    /// The owner calls this when it takes the manager and after loading or copying it.
    void bindTo(ElementId ownerId);
    ElementId getOwnerId() const { return m_ownerId; }

    /// Good until the next connector is added, as are the connectors that the manager hands out.
    Connector& addConnector(Connector connector);
    int numConnectors() const { return static_cast<int>(m_connectors.size()); }
    /// Null for an index that it does not have.
    const Connector* getConnector(int index) const;
    /// The same; it does not pre-touch the owner.
    Connector* getConnectorForWrite(int index);
    Arr<const Connector*> getConnectors(ConnectorType type) const;

    /// The owners of the connectors connected to its connectors of the types in the mask, in the order of its
    /// connectors and their connections, each once.
    Err getConnectedObjects(unsigned typeMask, Arr<ElementId>& ownerIds) const;
    /// The connectors connected to its connectors of the types in the mask, in the same order.
    Err getConnectedConnectors(unsigned typeMask, Arr<ConnectorRef>& partners) const;
    int numConnections() const;

    /// Connects the two on both sides, pre-touching both owners. False when either is missing.
    static bool connect(ADocument& doc, const ConnectorRef& first, const ConnectorRef& second);
    static void disconnect(ADocument& doc, const ConnectorRef& first, const ConnectorRef& second);
    /// Null when the owner, its manager or the connector is missing.
    static const Connector* find(const ADocument& doc, const ConnectorRef& ref);

    /// After the owner's connectors have moved: connections whose ends no longer coincide, within the tolerance, come
    /// apart unless the partner keeps them. A partner that follows its connections (it has a constraint modifier)
    /// stays connected while the members move: its element decides, once everything has moved, whether it follows or
    /// lets go.
    /// Answers the owners of the former partners and of the partners that are left to decide.
    /// The tolerance is in feet.
    IdSet disconnectMovedApart(ADocument& doc, double tolerance);
    /// After its own connectors have moved by the delta: drags the connectors connected to them, where their
    /// elements let them. A partner that is already where its connector now is, within the tolerance in feet, stays.
    void dragPartners(ADocument& doc, const XYZ& delta, double tolerance) const;

    // An owner whose connectors stand where their position modifiers put them hands these on: a step after what
    // those modifiers name tells that its connectors have moved (960 on the owner) when they stand elsewhere than
    // where they were last seen, so that whoever watches connections looks at the owner again. Nothing for a manager
    // without such connectors.

    void getDetermRegenSteps(const Element& owner, OwnerArr<RegenStep>& steps) const;
    void getAllAtoms(const Element& owner, Arr<Atom>& atoms) const;
    /// Notes where each such connector now stands, pre-touching the owner first. True when any has moved.
    bool notePlacedOrigins(ADocument& doc);

    // The owner's deletion: it hears of the deletion of its partners, and forgets their connectors.

    void addConnectedOwners(DeletionParents& parents) const;
    /// Answers whether it has lost connections. The owner pre-touches first.
    bool hasConnectionsTo(const IdSet& deletedIds) const;
    void forgetConnectionsTo(const IdSet& deletedIds);

    // After a merge: an element that came over from the other version knows nothing of the connections that an element
    // which stayed made to it here, nor one that stayed of those made there. Such a connection, which only one side
    // holds, is let go of on that side.

    bool hasConnectionsNotReturned(const ADocument& doc) const;
    /// The owner pre-touches first.
    void forgetConnectionsNotReturned(const ADocument& doc);

private:
    static void link(Connector& connector, const ConnectorRef& partner);
    static void unlink(Connector& connector, const ConnectorRef& partner);

    // The connectors lie in the manager's own block, one after the other: a member finds its neighbours at its ends
    // through them.
    Arr<Connector> m_connectors;
    ElementId m_ownerId;
};

}  // namespace brelm
