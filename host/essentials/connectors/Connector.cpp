/*
 * Keeps the connections between elements' connectors and the places where those connectors stand.
 * A connection is stored twice, once on each side, as an owner id and a connector index at the
 * same position of two parallel arrays; partners are looked up through the document each time, not
 * held by pointer. Connector asks its modifiers where it is and how it moves, while
 * ConnectorManager links, parts, drags and cleans up. All of this relies on bindTo having given
 * each connector its owner and index.
 */
#include "essentials/connectors/Connector.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Element.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/index/ElementTable.h"
#include "database/merging/VersionMerge.h"
#include "database/regeneration/RegenStep.h"
#include "foundation/Events.h"
#include "foundation/persistence/Archive.h"
#include "geometry/XYZ.h"

namespace brelm {

const PersistentClass<AutoConnectData, AObject> AutoConnectData::kClass{
    "AutoConnectData", {field("m_behavior", &AutoConnectData::m_behavior)}};
const PersistentClass<ConnectorPositionModifier, AObject> ConnectorPositionModifier::kClass{
    "ConnectorPositionModifier"};
const PersistentClass<ConnectorConstraintModifier, AObject> ConnectorConstraintModifier::kClass{
    "ConnectorConstraintModifier"};
const PersistentClass<Connector, AObject> Connector::kClass{"Connector",
                                                            {
                                                                field("m_type", &Connector::m_type),
                                                                field("m_domain", &Connector::m_domain),
                                                                field("m_autoConnect", &Connector::m_autoConnect),
                                                                field("m_origin", &Connector::m_origin),
                                                                field("m_partnerIds", &Connector::m_partnerIds),
                                                                field("m_partnerIndices", &Connector::m_partnerIndices),
                                                                field("m_position", &Connector::m_position),
                                                                field("m_constraint", &Connector::m_constraint),
                                                            }};
const PersistentClass<ConnectorManager, AObject> ConnectorManager::kClass{
    "ConnectorManager", {field("m_connectors", &ConnectorManager::m_connectors)}};

// A connector made this way has automatic connection data even for the behavior never, so
// getAutoConnectData answers null only where that data is absent, as after default construction.
Connector::Connector(ConnectorType type, ConnectorDomain domain, AutoConnectBehavior behavior)
    : m_type(static_cast<int>(type)), m_domain(static_cast<int>(domain)), m_autoConnect(std::in_place, behavior) {}

XYZ Connector::getOrigin(const ADocument& doc) const {
    if (!m_position) {
        return m_origin;
    }
    // The stored origin is the fallback when the owner can't be found or the modifier does not
    // specify a place at present. For a connector placed by its modifier, that is the place that
    // notePlacedOrigins last recorded.
    const Element* owner = doc.getElement(m_ownerId);
    return owner && m_position->specifiesOrigin_(*owner) ? m_position->getOrigin_(*owner) : m_origin;
}

void Connector::setOrigin(ADocument& doc, const XYZ& origin) {
    Element* owner = doc.getElement(m_ownerId);
    // Without an owner in the document there is nothing to move or drag, so the place is written
    // straight into the connector.
    if (!owner) {
        m_origin = origin;
        return;
    }
    if (m_position && m_position->specifiesOrigin_(*owner)) {
        m_position->setOrigin_(*owner, origin);
    } else if (auto* draggable = classCast<DraggableConnectors*>(owner)) {
        // Dragging takes a displacement, not a place: from (2, 0, 0) to a target of (5, 0, 0) the
        // delta is (3, 0, 0).
        draggable->dragConnector(m_index, origin - getOrigin(doc));
    } else {
        setField(*owner, m_origin, origin);
    }
}

void Connector::setModifiers(const ConnectorPositionModifier* position, const ConnectorConstraintModifier* constraint) {
    m_position = position;
    m_constraint = constraint;
}

void Connector::getTargetAtoms(ADocument& doc, const XYZ& target, Arr<Atom>& atoms) const {
    // The same conditions as in moveToTarget: atoms are listed just where that call would make a
    // move.
    if (Element* owner = doc.getElement(m_ownerId); owner && m_constraint) {
        m_constraint->getTargetAtoms_(*owner, &target, &atoms);
    }
}

bool Connector::moveToTarget(ADocument& doc, const XYZ& target) const {
    Element* owner = doc.getElement(m_ownerId);
    if (!owner || !m_constraint) {
        return false;
    }
    // The delta is measured from where the connector stands now, so the call must come before
    // anything else has brought it to the target; once there, the delta is zero.
    m_constraint->move_(*owner, target - getOrigin(doc));
    return true;
}

Arr<ConnectorRef> Connector::getConnections() const {
    const ConnectionsView connections = viewConnections();
    return {connections.begin(), connections.end()};
}

// Owner and index are not among the persistent fields of Connector, so they are set again here
// from the array. The index is the position in m_connectors, and partners in other elements store
// it: reordering the connectors would make those references name the wrong ones.
void ConnectorManager::bindTo(ElementId ownerId) {
    m_ownerId = ownerId;
    for (std::size_t i = 0; i < m_connectors.size(); ++i) {
        m_connectors[i].m_ownerId = ownerId;
        m_connectors[i].m_index = static_cast<int>(i);
    }
}

Connector& ConnectorManager::addConnector(Connector connector) {
    // Taken before the connector is added, so the count is the new position: a manager with two
    // connectors, 0 and 1, gives the third index 2.
    connector.m_index = numConnectors();
    connector.m_ownerId = m_ownerId;
    // A manager holds a few connectors, and holds them long: it takes room for one more at a time.
    m_connectors.reserve(m_connectors.size() + 1);
    return m_connectors.emplace_back(std::move(connector));
}

const Connector* ConnectorManager::getConnector(int index) const {
    return index >= 0 && index < numConnectors() ? &m_connectors[index] : nullptr;
}

Connector* ConnectorManager::getConnectorForWrite(int index) {
    // Casting is sound because this method runs on a manager that is not const; it shares the
    // range check, so a bad index gives null here too.
    return const_cast<Connector*>(getConnector(index));
}

Arr<const Connector*> ConnectorManager::getConnectors(ConnectorType type) const {
    Arr<const Connector*> found;
    for (const Connector& connector : m_connectors) {
        if (connector.getConnectorType() == type) {
            found.push_back(&connector);
        }
    }
    return found;
}

// Appends to the list without clearing it and keeps repeats: a partner connector joined to two of
// these connectors appears twice.
Err ConnectorManager::getConnectedConnectors(unsigned typeMask, Arr<ConnectorRef>& partners) const {
    for (const Connector& connector : m_connectors) {
        if (connector.hasTypeIn(typeMask)) {
            const ConnectionsView connections = connector.viewConnections();
            partners.insert(partners.end(), connections.begin(), connections.end());
        }
    }
    return Err::Ok;
}

Err ConnectorManager::getConnectedObjects(unsigned typeMask, Arr<ElementId>& ownerIds) const {
    for (const Connector& connector : m_connectors) {
        if (connector.hasTypeIn(typeMask)) {
            for (const ConnectorRef partner : connector.viewConnections()) {
                // Searches the whole list, including what the caller had put there. With partners
                // owned by 7, 9 and 7 again, an empty list ends as 7, 9.
                if (std::ranges::find(ownerIds, partner.ownerId) == ownerIds.end()) {
                    ownerIds.push_back(partner.ownerId);
                }
            }
        }
    }
    return Err::Ok;
}

// Counts entries on this side, so a connection between two connectors of the same element counts
// twice.
int ConnectorManager::numConnections() const {
    int count = 0;
    for (const Connector& connector : m_connectors) {
        count += static_cast<int>(connector.m_partnerIds.size());
    }
    return count;
}

const Connector* ConnectorManager::find(const ADocument& doc, const ConnectorRef& ref) {
    const Element* owner = doc.getElement(ref.ownerId);
    const ConnectorManager* manager = owner ? owner->getConnectorManager() : nullptr;
    return manager ? manager->getConnector(ref.index) : nullptr;
}

void ConnectorManager::link(Connector& connector, const ConnectorRef& partner) {
    // Connecting the same pair again adds nothing, which lets unlink remove a partner by erasing a
    // single entry. The view points into the arrays and must not be used after the first
    // push_back.
    const ConnectionsView existing = connector.viewConnections();
    if (std::ranges::find(existing, partner) == existing.end()) {
        connector.m_partnerIds.push_back(partner.ownerId);
        connector.m_partnerIndices.push_back(partner.index);
    }
}

void ConnectorManager::unlink(Connector& connector, const ConnectorRef& partner) {
    const ConnectionsView existing = connector.viewConnections();
    const auto found = std::ranges::find(existing, partner);
    if (found != existing.end()) {
        // The position is worked out before either array changes, then erased from both so that
        // ids and indices stay paired. With ids 7, 9 and indices 0, 1, unlinking connector 0 of
        // element 7 leaves id 9 with index 1.
        const auto position = std::ranges::distance(existing.begin(), found);
        connector.m_partnerIds.erase(connector.m_partnerIds.begin() + position);
        connector.m_partnerIndices.erase(connector.m_partnerIndices.begin() + position);
    }
}

bool ConnectorManager::connect(ADocument& doc, const ConnectorRef& first, const ConnectorRef& second) {
    Element* firstOwner = doc.getElement(first.ownerId);
    Element* secondOwner = doc.getElement(second.ownerId);
    // Both ends are looked up before either is linked, so a failure leaves no connection on one
    // side only. It also covers a missing owner, which find answers with null, so the pointers
    // below can be used.
    if (!find(doc, first) || !find(doc, second)) {
        return false;
    }
    link(*firstOwner->getConnectorManagerForWrite()->getConnectorForWrite(first.index), second);
    link(*secondOwner->getConnectorManagerForWrite()->getConnectorForWrite(second.index), first);
    return true;
}

void ConnectorManager::disconnect(ADocument& doc, const ConnectorRef& first, const ConnectorRef& second) {
    // Each side is handled by itself: when one element is gone, the other still forgets it.
    for (const auto& [self, partner] : {std::pair{first, second}, std::pair{second, first}}) {
        if (find(doc, self)) {
            unlink(*doc.getElement(self.ownerId)->getConnectorManagerForWrite()->getConnectorForWrite(self.index),
                   partner);
        }
    }
}

IdSet ConnectorManager::disconnectMovedApart(ADocument& doc, double tolerance) {
    IdSet partners;
    for (const Connector& connector : m_connectors) {
        // Walks a copy, since disconnect erases from the arrays that a view would be reading.
        for (const ConnectorRef& partnerRef : connector.getConnections()) {
            const Connector* partner = find(doc, partnerRef);
            const Element* partnerOwner = doc.getElement(partnerRef.ownerId);
            // Asked before the distance is measured, so a partner that suppresses the
            // disconnection is left out of the answer however far away it lies.
            if (partner && partnerOwner && partner->getConstraintModifier() &&
                partner->getConstraintModifier()->suppressDisconnect_(*partnerOwner)) {
                continue;
            }
            if (partner && vecDist(partner->getOrigin(doc), connector.getOrigin(doc)) <= tolerance) {
                continue;
            }
            // Its other connections may be moving too, in steps that have not run yet.
            if (!partner || !partner->getConstraintModifier()) {
                // A partner that can't be found is also let go of here, and its owner's id still
                // goes into the answer.
                disconnect(doc, connector.getRef(), partnerRef);
            }
            partners.insert(partnerRef.ownerId);
        }
    }
    return partners;
}

void ConnectorManager::dragPartners(ADocument& doc, const XYZ& delta, double tolerance) const {
    for (const Connector& connector : m_connectors) {
        const XYZ place = connector.getOrigin(doc);
        for (const ConnectorRef& partnerRef : connector.getConnections()) {
            const Connector* partner = find(doc, partnerRef);
            auto* draggable = classCast<DraggableConnectors*>(doc.getElement(partnerRef.ownerId));
            // The partner is moved by the whole delta, not by the gap found. After a move of (3,
            // 0, 0), a partner still at the old place is dragged by (3, 0, 0), while one already
            // at the new place is skipped and not moved twice.
            if (partner && draggable && vecDist(partner->getOrigin(doc), place) > tolerance) {
                draggable->dragConnector(partnerRef.index, delta);
            }
        }
    }
}

namespace {

/// Keeps, in each connector that its position modifier places, the place where it was last seen, and tells whether
/// any has moved since.
class ConnectorsFollowOwnerStep final : public RegenStep {
public:
    ConnectorsFollowOwnerStep(ElementId ownerId, Arr<Atom> positions)
        : RegenStep(AtomKind::connectorsMoved, ownerId), m_positions(std::move(positions)) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // Asked for parents, the step only names the atoms that its connectors' places depend on;
        // the comparison waits for the call without a list.
        if (parents) {
            parents->insert(parents->end(), m_positions.begin(), m_positions.end());
            return Err::Ok;
        }
        Element* owner = doc.getElement(getElementId());
        // Takes the manager without write access, so that an owner whose connectors have not moved
        // is not touched; notePlacedOrigins does that itself when it finds a change.
        ConnectorManager* connectors = owner ? const_cast<ConnectorManager*>(owner->getConnectorManager()) : nullptr;
        if (!connectors || !connectors->notePlacedOrigins(doc)) {
            setStepDidNothing();
        }
        return Err::Ok;
    }

private:
    Arr<Atom> m_positions;
};

}  // namespace

bool ConnectorManager::notePlacedOrigins(ADocument& doc) {
    Element* owner = doc.getElement(m_ownerId);
    bool moved = false;
    for (Connector& connector : m_connectors) {
        if (!owner || !connector.m_position || !connector.m_position->specifiesOrigin_(*owner)) {
            continue;
        }
        // Compared exactly, without a tolerance, so even a tiny shift counts as a move. Recording
        // the new place makes a second call answer false until something moves again.
        if (const XYZ place = connector.m_position->getOrigin_(*owner); place != connector.m_origin) {
            // The owner is touched once, before the first origin is overwritten, so that its
            // earlier state is still whole at that moment.
            if (!moved) {
                owner->preTouchGeometry();
            }
            connector.m_origin = place;
            moved = true;
        }
    }
    return moved;
}

void ConnectorManager::getDetermRegenSteps(const Element& owner, OwnerArr<RegenStep>& steps) const {
    Arr<Atom> positions;
    for (const Connector& connector : m_connectors) {
        if (connector.m_position) {
            connector.m_position->getPositionAtoms_(owner, positions);
        }
    }
    // Several connectors may depend on the same atoms. unique drops only neighbours that are
    // equal, so the list is sorted first: A, B, A becomes A, A, B and then A, B.
    std::ranges::sort(positions);
    positions.erase(std::ranges::unique(positions).begin(), positions.end());
    if (!positions.empty()) {
        steps.push_back(std::make_unique<ConnectorsFollowOwnerStep>(owner.getId(), std::move(positions)));
    }
}

void ConnectorManager::getAllAtoms(const Element& owner, Arr<Atom>& atoms) const {
    if (std::ranges::any_of(m_connectors, [](const Connector& connector) { return connector.m_position != nullptr; })) {
        atoms.emplace_back(AtomKind::connectorsMoved, owner.getId());
    }
}

void ConnectorManager::addConnectedOwners(DeletionParents& parents) const {
    // The set takes each owner once, so the partners need no list of their own.
    for (const Connector& connector : m_connectors) {
        // The mask has bits 0 to 23 set, so both declared types, 19 and 20, pass.
        if (connector.hasTypeIn(kAllConnectorTypes)) {
            for (const ConnectorRef partner : connector.viewConnections()) {
                parents.addWatched(partner.ownerId);
            }
        }
    }
}

// Changes nothing, so the owner can ask first and be touched only when there is something to
// forget.
bool ConnectorManager::hasConnectionsTo(const IdSet& deletedIds) const {
    Arr<ElementId> owners;
    getConnectedObjects(kAllConnectorTypes, owners);
    return std::ranges::any_of(owners, [&](ElementId id) { return deletedIds.contains(id); });
}

// Only this side is cleared, as the partners are themselves being deleted. The inner loop walks a
// copy because unlink erases entries.
void ConnectorManager::forgetConnectionsTo(const IdSet& deletedIds) {
    for (Connector& connector : m_connectors) {
        for (const ConnectorRef& partner : connector.getConnections()) {
            if (deletedIds.contains(partner.ownerId)) {
                unlink(connector, partner);
            }
        }
    }
}

namespace {

// If connector 0 of element 5 lists connector 1 of element 8, this is true only when that
// connector lists connector 0 of element 5 in turn. Another connector of element 8 doing so is not
// enough.
bool isReturned(const ADocument& doc, const Connector& connector, const ConnectorRef& partner) {
    const Connector* other = ConnectorManager::find(doc, partner);
    if (!other) {
        return false;
    }
    const ConnectionsView back = other->viewConnections();
    return std::ranges::find(back, connector.getRef()) != back.end();
}

/// What the merge regenerates then joins again where the elements meet.
void forgetConnectionsNotReturned(ADocument& doc) {
    // One pass in whatever order is enough: dropping an entry that the partner does not return
    // can't leave another entry unreturned, since the one it would answer does not exist.
    for (const ElementId id : doc.getAllElementIds()) {
        Element& element = doc.require(id);
        const ConnectorManager* connectors = element.getConnectorManager();
        // Checked before the element is touched, so a merge does not mark elements whose
        // connections all agree.
        if (!ElementTable::isTemporaryId(id) && connectors && connectors->hasConnectionsNotReturned(doc)) {
            doc.preTouchElement(id);
            element.getConnectorManagerForWrite()->forgetConnectionsNotReturned(doc);
        }
    }
}

const EventObserver<DocumentMerged> kForgetConnectionsNotReturned{
    "ConnectionsFollowMerges", [](DocumentMerged& event) { forgetConnectionsNotReturned(event.doc); }};

}  // namespace

bool ConnectorManager::hasConnectionsNotReturned(const ADocument& doc) const {
    // A connector without connections passes, while a partner that can't be found counts as not
    // returning the connection.
    return std::ranges::any_of(m_connectors, [&](const Connector& connector) {
        const ConnectionsView partners = connector.viewConnections();
        return !std::ranges::all_of(partners,
                                    [&](const ConnectorRef& partner) { return isReturned(doc, connector, partner); });
    });
}

void ConnectorManager::forgetConnectionsNotReturned(const ADocument& doc) {
    for (Connector& connector : m_connectors) {
        for (const ConnectorRef& partner : connector.getConnections()) {
            if (!isReturned(doc, connector, partner)) {
                unlink(connector, partner);
            }
        }
    }
}

}  // namespace brelm
