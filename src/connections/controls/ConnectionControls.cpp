// The controls of a selected connection: how they are made, drawn and clicked.

#include "connections/controls/ConnectionControls.h"

#include <string>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"
#include "graphics/GScreenPlacer.h"
#include "graphics/GText.h"

namespace trabeon {

// Ties the stored field names to the members they fill. A default-built marker starts with an
// empty m_sortOrder, for which generateGRep draws nothing, so a usable marker needs the
// constructor that takes an order.
const PersistentClass<StructConnOrderControl, ViewControl> StructConnOrderControl::kClass{
    "StructConnOrderControl",
    Version{1},
    {
        field("m_sortOrder", &StructConnOrderControl::m_sortOrder),
        field("m_connectionId", &StructConnOrderControl::m_connectionId),
    }};

const PersistentClass<StructConnOrderTablet, ViewControl> StructConnOrderTablet::kClass{
    "StructConnOrderTablet",
    Version{1},
    {
        field("m_connectionId", &StructConnOrderTablet::m_connectionId),
        field("m_tabletOrigin", &StructConnOrderTablet::m_tabletOrigin),
        field("m_orderPos", &StructConnOrderTablet::m_orderPos),
        field("m_highlighted", &StructConnOrderTablet::m_highlighted),
    }};

// Adds no fields of its own: what this control stores is what StructConnOrderTablet lists.
const PersistentClass<StructConnFullOrderControl, StructConnOrderTablet> StructConnFullOrderControl::kClass{
    "StructConnFullOrderControl", {}};

const PersistentClass<StructConnectedElementAxis, ViewControl> StructConnectedElementAxis::kClass{
    "StructConnectedElementAxis",
    Version{1},
    {
        field("m_connectionId", &StructConnectedElementAxis::m_connectionId),
        field("m_orderPos", &StructConnectedElementAxis::m_orderPos),
        field("m_highlighted", &StructConnectedElementAxis::m_highlighted),
    }};

const PersistentClass<ConnElemCheckControl, ViewControl> ConnElemCheckControl::kClass{
    "ConnElemCheckControl",
    Version{1},
    {
        field("m_connectedElemId", &ConnElemCheckControl::m_connectedElemId),
        field("m_connectionId", &ConnElemCheckControl::m_connectionId),
        field("m_position", &ConnElemCheckControl::m_position),
        field("m_isEnabled", &ConnElemCheckControl::m_isEnabled),
    }};

const PersistentClass<StructuralConnectionInputPointControl, ViewControl> StructuralConnectionInputPointControl::kClass{
    "StructuralConnectionInputPointControl",
    Version{1},
    {
        field("m_structConnId", &StructuralConnectionInputPointControl::m_structConnId),
        field("m_pointId", &StructuralConnectionInputPointControl::m_pointId),
        field("m_pointIndex", &StructuralConnectionInputPointControl::m_pointIndex),
    }};

namespace {

// Multiples of the member's direction vector, measured from the connection's origin. A tablet sits
// 1.5 times as far out as an order marker in both kinds of view (3.0 against 2.0, and 0.72 against
// 0.48), so the two stay apart on the same member. Change one pair with the other in mind.
constexpr double kOrderMarkerFactor3d = 2.0;
constexpr double kOrderMarkerFactor = 0.48;
constexpr double kTabletFactor3d = 3.0;
constexpr double kTabletFactor = 0.72;
// The radii nest: the filled dot of the first member (0.01188) and the inner ring of a numbered
// one (0.0132) both lie inside the shared outer ring (0.01452), so both kinds of tablet have the
// same overall size.
constexpr double kFirstDotRadius = 0.01188;
constexpr double kRingRadius = 0.01452;
constexpr double kNumberedRingRadius = 0.0132;
constexpr double kTextHeight = 0.66 * 0.025;
// Twice kNumberedRingRadius, downwards. The button's ring then reaches up to -0.0264 + 0.00462 =
// -0.02178, still below the tablet's outer ring, which ends at -0.01452, so the two click targets
// do not overlap.
constexpr double kForwardButtonDrop = -0.0264;
constexpr double kForwardDotRadius = 0.0033;
constexpr double kForwardRingRadius = 0.00462;

// A negative id gives null without a lookup, so one null test in the caller covers both an unset
// id and a connection that is not found.
const StructuralConnectionHandler* connectionOf(const ADocument& doc, ElementId id) {
    return id.value() < 0 ? nullptr : doc.get<StructuralConnectionHandler>(id);
}

// A control keeps the position it was made with, while the connection's member list can change, so
// the position is tested again before it is used as an index. With three members, 0 to 2 pass and
// 3 fails; with none, nothing passes.
bool isMemberIndex(const StructuralConnectionHandler& connection, int index) {
    return index >= 0 && index < static_cast<int>(connection.getInputMemberIds().size());
}

/// The connection, when it has a member at the position; otherwise null, with a debug warning that says which is
/// missing.
const StructuralConnectionHandler* connectionWithMember(const ADocument& doc, ElementId id, int orderPos) {
    // The calculations that run while a control is being made use this version, which warns. The
    // generateGRep methods make the same tests quietly and simply draw nothing.
    const StructuralConnectionHandler* connection = connectionOf(doc, id);
    if (!connection) {
        dbgWarn("No Structural Connection Handler.");
        return nullptr;
    }
    if (!isMemberIndex(*connection, orderPos)) {
        dbgWarn("Index out of range.");
        return nullptr;
    }
    return connection;
}

/// A circle of two half arcs about a point; a filled one is a dot.
void addCircle(GGroup& group, const XYZ& center, double radius, bool filled) {
    // The first arc runs from 0 to pi and the second from pi to 2 pi, which closes the circle in
    // the XY plane. Both halves need the flag, or a dot would be filled on one side.
    for (const double start : {0.0, kPi}) {
        GArc& arc = group.add<GArc>(center, radius, start, start + kPi, kXAxis, kYAxis);
        arc.setFlag(NodeFlag::Filled, filled);
    }
}

ElementId controlStyle(const ADocument& doc, bool highlighted) {
    return doc.getCategoryTable().getGStyleId(highlighted ? CategoryId::highlightedControls : CategoryId::viewControls);
}

// Compares with a tolerance relative to the size of the points, about 1e-9 of their length,
// without taking roots. For points near (100, 0, 0) the sum is about 20000 and the limit 2e-14: a
// gap of 1e-8 squares to 1e-16 and counts as equal, one of 1e-6 squares to 1e-12 and does not. The
// first test makes two points very close to the origin equal.
bool pointsEqual(const XYZ& p, const XYZ& q) {
    const double sum = p.lengthSquared() + q.lengthSquared();
    return sum < 1e-18 || (q - p).lengthSquared() <= sum * 1e-18;
}

// Carries the control's id and no nodes. The finishOrGetParents methods add it as the element's
// own representation, while the visible drawing comes from generateGRep, which is given the view.
Owner<GRep> emptyGElement(ElementId id) {
    return std::make_unique<GRep>(id);
}

}  // namespace

// Order control

StructConnOrderControl::StructConnOrderControl(ADocument& doc, ElementId connectionId, const Arr<int>& sortOrder)
    : ViewControl(doc, connectionId), m_sortOrder(sortOrder), m_connectionId(connectionId) {}

// Ignores both arguments. What keeps a marker out of a drawing is generateGRep returning null.
bool StructConnOrderControl::isControlVisible(const Element* /*element*/, const DBView* /*view*/) const {
    return true;
}

Owner<GRep> StructConnOrderControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const StructuralConnectionHandler* connection = connectionOf(getDocument(), m_connectionId);
    if (!connection) {
        return nullptr;
    }
    // The empty test must come first, because front() on an empty list is undefined. The index
    // test then guards the lookup in getInputMemberIds below.
    if (m_sortOrder.empty() || !isMemberIndex(*connection, m_sortOrder.front())) {
        return nullptr;
    }
    const int first = m_sortOrder.front();
    // Where the connection stands and where the member leaves it, found once for the drawing.
    ComputeStructuralConnectionRepresentorData data(getDocument(), m_connectionId);
    const bool computed = data.compute();
    const XYZ origin = computed ? data.getOrigin() : XYZ{};
    const XYZ d = computed ? data.getMemberDirection(connection->getInputMemberIds()[first].getElementId()) : XYZ{};
    // An order that starts with member 0 keeps the present first member, so it gets the primary
    // bitmap; an order that starts with another member gets the secondary one.
    const BitmapType bitmap = first == 0 ? BitmapType::PrimaryMember : BitmapType::SecondaryMember;
    const bool is3d = view.getViewType() == ViewType::ThreeD;
    const XYZ position = origin + d * (is3d ? kOrderMarkerFactor3d : kOrderMarkerFactor);
    Owner<GRep> rep = generateControlGRep(bitmap, position, CoreId::MakeMemberPrimary);
    // In 3D the marker stands well away from the connection, so a line joins the two while the
    // fabrication shape is shown. The null test comes first because the line is added to the
    // representation just made.
    if (rep && is3d && connection->showFabricationShape(view)) {
        rep->add<GLine>(position, origin).setGStyleId(controlStyle(getDocument(), false));
    }
    return rep;
}

// Makes the marker depend on the connection's connectionChanged atom, so that it follows changes
// announced there. The tablet and the axis do the same.
void StructConnOrderControl::getParentsAtomic(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::connectionChanged, m_connectionId);
}

// Serves two calls: with a list, it leaves the gathering of parents to the base class; with null,
// it finishes the element by giving it an empty representation.
Err StructConnOrderControl::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return ViewControl::finishOrGetParents(parents);
    }
    addGRep(emptyGElement(getId()));
    return Err::Ok;
}

// Tablets

StructConnOrderTablet::StructConnOrderTablet(ADocument& doc, ElementId connectionId, int orderPos, const DBView* dbView)
    : ViewControl(doc, connectionId, dbView ? dbView->getId() : kInvalidId),
      m_connectionId(connectionId),
      m_orderPos(orderPos) {
    // The base class is initialised before this body runs, which is why the initialiser above
    // tests dbView for itself. Without that test, a null view would be dereferenced before this
    // check could report it.
    requireNonNull(dbView, "dbView");
    calculateTabletOrigin(doc, dbView, connectionId, orderPos);
}

// Fixes the tablet's place for the kind of view it is made for, since the distance along the
// member depends on whether that view is 3D. Returns false, leaving m_tabletOrigin as it was, when
// the connection or the member is missing.
bool StructConnOrderTablet::calculateTabletOrigin(ADocument& doc, const DBView* dbView, ElementId connectionId,
                                                  int orderPos) {
    requireNonNull(dbView, "dbView");
    const StructuralConnectionHandler* connection = connectionWithMember(doc, connectionId, orderPos);
    if (!connection) {
        return false;
    }
    const double factor = dbView->getViewType() == ViewType::ThreeD ? kTabletFactor3d : kTabletFactor;
    // Where the connection stands and where the member leaves it, found once.
    ComputeStructuralConnectionRepresentorData data(doc, connectionId);
    if (data.compute()) {
        const ElementId memberId = connection->getInputMemberIds()[orderPos].getElementId();
        m_tabletOrigin = data.getOrigin() + data.getMemberDirection(memberId) * factor;
    }
    return true;
}

void StructConnOrderTablet::setTabletOrigin(const XYZ& point) {
    // Skipping a point that is equal within the tolerance keeps rounding noise from being recorded
    // as a change of content.
    if (!pointsEqual(point, m_tabletOrigin)) {
        setField(*this, m_tabletOrigin, point, AtomKind::content);
    }
}

void StructConnOrderTablet::setHighlighted(bool highlighted) {
    setField(*this, m_highlighted, highlighted, AtomKind::content);
}

bool StructConnOrderTablet::isControlVisible(const Element* /*element*/, const DBView* /*view*/) const {
    return true;
}

// Builds up to three parts under one representation: a line to the connection, the tablet itself,
// and a small button below it. The tablet and the button are separate groups because a group
// carries one control command and the two do different things when clicked.
Owner<GRep> StructConnOrderTablet::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const StructuralConnectionHandler* connection = connectionOf(getDocument(), m_connectionId);
    if (!connection || !isMemberIndex(*connection, m_orderPos)) {
        return nullptr;
    }
    auto rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
    rep->setGStyleId(controlStyle(getDocument(), m_highlighted));
    if (view.getViewType() == ViewType::ThreeD && connection->showFabricationShape(view)) {
        // Goes straight into the representation, not into the tablet group, because both ends are
        // model points, while the group is drawn about kOrigin and then placed.
        rep->add<GLine>(connection->getOrigin(), m_tabletOrigin);
    }

    auto tablet = std::make_unique<GGroup>();
    // The first member is shown by a dot instead of the number 1; the others get a double ring
    // with their number inside.
    if (m_orderPos == 0) {
        addCircle(*tablet, kOrigin, kFirstDotRadius, true);
        addCircle(*tablet, kOrigin, kRingRadius, false);
    } else {
        addCircle(*tablet, kOrigin, kNumberedRingRadius, false);
        addCircle(*tablet, kOrigin, kRingRadius, false);
        TextFormat format;
        format.size = kTextHeight;
        format.widthFactor = 1.0;
        format.align = TextAlign::Center;
        format.bold = true;
        format.italic = true;
        format.fixedScreenSize = true;
        // Positions count from 0 and the numbers shown from 1, so position 1 reads "2".
        tablet->add<GText>(AString(std::to_string(m_orderPos + 1)), kOrigin, format, 1.0);
    }
    // A highlighted tablet gets no command, and no forward button below either, so it is drawn but
    // offers nothing to click.
    if (!m_highlighted) {
        tablet->setControlCommand(CoreId::MakeMemberFirst);
    }
    // The circles and text above are centred on kOrigin because the placer supplies the position.
    // Building them at m_tabletOrigin as well would apply the offset twice.
    auto placer = std::make_unique<GScreenPlacer>(m_tabletOrigin);
    placer->acquireGNode(std::move(tablet));
    rep->attachSubNode(std::move(placer));

    // The member at position 0 has no place in front of it, so it gets no button.
    if (m_orderPos != 0 && !m_highlighted) {
        auto button = std::make_unique<GGroup>();
        const XYZ at{0, kForwardButtonDrop, 0};
        addCircle(*button, at, kForwardDotRadius, true);
        addCircle(*button, at, kForwardRingRadius, false);
        button->setControlCommand(CoreId::MoveMemberForward);
        // A placer takes ownership of its group, so the button needs a second one. It uses the
        // same m_tabletOrigin, and the drop built into the circles keeps the button under the
        // tablet.
        auto second = std::make_unique<GScreenPlacer>(m_tabletOrigin);
        second->acquireGNode(std::move(button));
        rep->attachSubNode(std::move(second));
    }
    return rep;
}

void StructConnOrderTablet::getParentsAtomic(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::connectionChanged, m_connectionId);
}

Err StructConnOrderTablet::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return ViewControl::finishOrGetParents(parents);
    }
    addGRep(emptyGElement(getId()));
    return Err::Ok;
}

// Axis

StructConnectedElementAxis::StructConnectedElementAxis() = default;

StructConnectedElementAxis::StructConnectedElementAxis(ADocument& doc, ElementId connectionId, int orderPos)
    : ViewControl(doc, connectionId), m_connectionId(connectionId), m_orderPos(orderPos) {
    // The result can be ignored: without a curve the axis still exists, and generateGRep returns
    // an empty drawing.
    calculateCurve(doc, connectionId, orderPos);
}

// Defined here because the header only forward-declares GCurve, and destroying m_curve needs the
// complete type.
StructConnectedElementAxis::~StructConnectedElementAxis() = default;

// Leaves m_curve untouched when the connection or the position is not valid. Past that point
// m_curve is replaced, with null when the element is not found or yields no curve.
bool StructConnectedElementAxis::calculateCurve(const ADocument& doc, ElementId connectionId, int orderPos) {
    const StructuralConnectionHandler* connection = connectionWithMember(doc, connectionId, orderPos);
    if (!connection) {
        return false;
    }
    const InputMemberId& member = connection->getInputMemberIds()[orderPos];
    const Element* element = doc.getElement(member.getElementId());
    // The subelement key goes along with the element because an input member is identified by
    // both.
    m_curve = element ? ComputeStructuralConnectionRepresentorData::getElementCurve(*element, member.getSubelementKey())
                      : nullptr;
    return m_curve != nullptr;
}

void StructConnectedElementAxis::setHighlighted(bool highlighted) {
    setField(*this, m_highlighted, highlighted, AtomKind::content);
}

Owner<GRep> StructConnectedElementAxis::generateGRep(const DBView& /*view*/, bool& useModelGRep) const {
    useModelGRep = false;
    auto rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
    if (m_curve) {
        // Draws a copy because the representation takes ownership of what is attached to it. The
        // original stays in m_curve for getCurve and for later drawings, and keeps its own tag and
        // style.
        Owner<GCurve> symbolic = m_curve->copy();
        symbolic->setTag(kNoTag);
        symbolic->setGStyleId(controlStyle(getDocument(), m_highlighted));
        symbolic->setFlag(NodeFlag::Referenceable);
        symbolic->setFlag(NodeFlag::Snappable);
        symbolic->setFlag(NodeFlag::Pickable);
        symbolic->setVisibleType(VisibleType::Visible);
        rep->attachSubNode(std::move(symbolic));
    }
    return rep;
}

void StructConnectedElementAxis::getParentsAtomic(Arr<Atom>& parents) const {
    parents.emplace_back(AtomKind::connectionChanged, m_connectionId);
}

Err StructConnectedElementAxis::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return ViewControl::finishOrGetParents(parents);
    }
    addGRep(emptyGElement(getId()));
    return Err::Ok;
}

// Check box

ConnElemCheckControl::ConnElemCheckControl(ADocument& doc, ElementId connectionId, ElementId connectedElemId,
                                           const XYZ& position)
    : ViewControl(doc, connectionId),
      m_connectedElemId(connectedElemId),
      m_connectionId(connectionId),
      m_position(position),
      m_isEnabled(true) {
    // The box starts with the state that the connection holds for this member. The initial true
    // stands only when no connection is found, and then generateGRep draws nothing.
    if (const StructuralConnectionHandler* connection = connectionOf(doc, connectionId)) {
        m_isEnabled = connection->isSymbolVisibleForConnectedElement(connectedElemId);
    }
}

const StructuralConnectionHandler* ConnElemCheckControl::getConnectionElement() const {
    return connectionOf(getDocument(), m_connectionId);
}

// Gives write access to the connection, which setEnabled needs; the const version above serves
// drawing.
StructuralConnectionHandler* ConnElemCheckControl::getConnectionElementFW() {
    return m_connectionId.value() < 0 ? nullptr : getDocument().get<StructuralConnectionHandler>(m_connectionId);
}

// Tests both ids before changing anything, so a failure leaves the connection and the box as they
// were.
Err ConnElemCheckControl::setEnabled(bool enabled) {
    StructuralConnectionHandler* connection = getConnectionElementFW();
    if (!connection || m_connectedElemId.value() < 0) {
        return Err::Failed;
    }
    // The connection holds the real setting, and m_isEnabled is the box's copy that generateGRep
    // reads. Both must change together, or the tick would no longer match the symbol.
    connection->setConnectedElementSymbolVisibility(m_connectedElemId, enabled);
    // Kept in undo like any other change.
    setField(*this, m_isEnabled, enabled, AtomKind::content);
    return Err::Ok;
}

Owner<GRep> ConnElemCheckControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const StructuralConnectionHandler* connection = getConnectionElement();
    // The box belongs to the connection's symbol, so it disappears when the view hides model
    // categories as a whole or the connection's own category.
    if (!connection || m_connectedElemId.value() < 0 || view.isCategoryClassHidden(CategoryClass::Model) ||
        view.isCategoryHidden(connection->getCategoryId())) {
        return nullptr;
    }
    auto rep = std::make_unique<GRep>(getId(), GObjectType::ViewSpecificModel);
    rep->setGStyleId(getDocument().getCategoryTable().getGStyleId(connection->getCategoryId()));
    // Picture and command are chosen from the same flag: a ticked box offers to hide the symbol,
    // an empty one to show it. After a click setEnabled flips the flag, so the next drawing offers
    // the opposite.
    rep->add<GBitmap>(m_isEnabled ? BitmapType::Checked : BitmapType::Unchecked, m_position,
                      m_isEnabled ? CoreId::HideConnectionSymbol : CoreId::ShowConnectionSymbol);
    return rep;
}

// The box depends on the member as well as the connection, and on each as a whole element instead
// of the connectionChanged atom that the tablets use. Invalid ids are left out, so no atom is made
// for them.
void ConnElemCheckControl::getParentsAtomic(Arr<Atom>& parents) const {
    if (m_connectionId.isValid()) {
        parents.push_back(Atom::element(m_connectionId));
    }
    if (m_connectedElemId.isValid()) {
        parents.push_back(Atom::element(m_connectedElemId));
    }
}

// Names both elements as essential, because a box without its connection or its member would have
// nothing to switch.
void ConnElemCheckControl::addDeletionParents(DeletionParents& parents) const {
    parents.addEssential(m_connectionId);
    parents.addEssential(m_connectedElemId);
    ViewControl::addDeletionParents(parents);
}

// Input point handle

StructuralConnectionInputPointControl::StructuralConnectionInputPointControl(ADocument& doc, ElementId structConnId,
                                                                             const GUIDvalue& pointId, int pointIndex)
    : ViewControl(doc, structConnId), m_structConnId(structConnId), m_pointId(pointId), m_pointIndex(pointIndex) {}

Owner<GRep> StructuralConnectionInputPointControl::generateGRep(const DBView& /*view*/, bool& useModelGRep) const {
    useModelGRep = false;
    const StructuralConnectionHandler* connection = connectionOf(getDocument(), m_structConnId);
    // Looks the point up by its id at each drawing, so the handle shows where the point is now,
    // even after a drag or a change in the list. A missing connection or point gives no handle.
    const Owner<ConnectionInputPoint> point = connection ? connection->getInputPoint(m_pointId) : nullptr;
    return point ? generateControlGRep(BitmapType::DragPoint, point->getPoint(), CoreId::DragInputPoint) : nullptr;
}

void StructuralConnectionInputPointControl::getParentsAtomic(Arr<Atom>& parents) const {
    parents.push_back(Atom::element(m_structConnId));
}

// What a selected connection shows, and what clicks on it do

namespace {

// Called with the selected element and appends the controls for it. An element of another class
// adds nothing, so the provider can be offered selections of other kinds.
const ControlProvider kConnectionControls{
    "connection", [](const Element& selected, const GView& window, OwnerArr<Element>& controls) {
        const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(&selected);
        if (!connection) {
            return;
        }
        ADocument& doc = selected.getDocument();
        const DBView& view = window.getDBView();
        const int count = static_cast<int>(connection->getInputMemberIds().size());
        // Each member is numbered by a tablet beside the connection and drawn along its axis, so that the user sees
        // which member a number stands for.
        for (int position = 0; position < count; ++position) {
            // Both controls get the same position, which is what ties the number on the tablet to
            // the axis drawn for it. The tablet also takes the view, because its distance from the
            // connection depends on the view's type.
            controls.push_back(std::make_unique<StructConnOrderTablet>(doc, connection->getId(), position, &view));
            controls.push_back(std::make_unique<StructConnectedElementAxis>(doc, connection->getId(), position));
        }
        // Where the type allows its members in more than one order, a marker at the member that each order puts
        // first offers that order.
        Arr<Arr<int>> orders;
        // A single allowed order leaves the user no choice, so markers appear from two orders on.
        if (StructuralConnectionUtil::getAllowedSortOrdersOfConnectedElements(*connection, orders) &&
            orders.size() > 1) {
            for (const Arr<int>& order : orders) {
                controls.push_back(std::make_unique<StructConnOrderControl>(doc, connection->getId(), order));
            }
        }
        const Arr<ConnectionInputPoint>& points = connection->getInputPoints();
        for (int index = 0; index < static_cast<int>(points.size()); ++index) {
            // The handle keeps the id, by which the point is found again when drawn or dragged;
            // the index records its place in the list at this moment.
            controls.push_back(std::make_unique<StructuralConnectionInputPointControl>(doc, connection->getId(),
                                                                                       points[index].getId(), index));
        }
        // Check boxes switch the connection's symbol, so without a valid family symbol there is
        // nothing to offer.
        if (connection->getConnectionFamilySymbol().isValid()) {
            for (const InputMemberId& member : connection->getInputMemberIds()) {
                XYZ position;
                // Decides whether this member may show the symbol in this view and supplies the
                // place for the box through the pointer. Members that may not are skipped, so
                // there can be fewer boxes than members.
                if (connection->mayDisplayConnectionSymbolForConnectedElement(view, member.getElementId(), &position,
                                                                              nullptr, nullptr)) {
                    controls.push_back(std::make_unique<ConnElemCheckControl>(doc, connection->getId(),
                                                                              member.getElementId(), position));
                }
            }
        }
    }};

/// The order that puts the member at `position` first, or one place forward, the others keeping theirs.
Arr<int> orderMoving(int count, int position, bool toFront) {
    // Starts from the present order, 0, 1, 2 and so on, so that a value in the list is the index
    // of a member before the move.
    Arr<int> order;
    for (int i = 0; i < count; ++i) {
        order.push_back(i);
    }
    // Position 0 cannot move further forward, and -1 stands for a control without a position. Both
    // return the order unchanged, as does a position past the end.
    if (position <= 0 || position >= count) {
        return order;
    }
    // With four members and position 2, moving to the front gives 2, 0, 1, 3, and moving forward
    // gives 0, 2, 1, 3. The target lies before the position, so erasing the entry first does not
    // shift it.
    const int target = toFront ? 0 : position - 1;
    order.erase(order.begin() + position);
    order.insert(order.begin() + target, position);
    return order;
}

// Serves the three ordering commands. It reads the connection and a position from whichever kind
// of control was clicked, then hands the connection a complete new order.
void moveMember(Element& control, bool toFront) {
    ElementId connectionId;
    int position = -1;
    // Also matches StructConnFullOrderControl, which derives from the tablet.
    if (const auto* tablet = dynamic_cast<const StructConnOrderTablet*>(&control)) {
        connectionId = tablet->getConnectionId();
        position = tablet->getOrderPos();
    } else if (const auto* marker = dynamic_cast<const StructConnOrderControl*>(&control)) {
        connectionId = marker->getConnectionId();
        // A marker stands for the member that its order puts first, so that entry is the position
        // to move. An empty order gives -1, which orderMoving treats as no move.
        position = marker->getSortOrder().empty() ? -1 : marker->getSortOrder().front();
    }
    auto* connection = control.getDocument().get<StructuralConnectionHandler>(connectionId);
    if (!connection) {
        throw InvalidOperationException("The control has no connection.");
    }
    const int count = static_cast<int>(connection->getInputMemberIds().size());
    // Passes indexes into the present member list, not element ids. The count is read just before,
    // so the order covers the members that the connection has now.
    connection->sortConnectedElements(orderMoving(count, position, toFront));
}

// Limits the ordering commands to the controls that moveMember can read a position from.
bool isOrderControl(const Element& control) {
    return dynamic_cast<const StructConnOrderTablet*>(&control) ||
           dynamic_cast<const StructConnOrderControl*>(&control);
}

// Carried by the tablets, while the next command is carried by the order markers. Both run the
// same move to the front and differ in their ids.
const ControlCommand kMakeMemberFirst{CoreId::MakeMemberFirst, "Make the member first",
                                      [](Element& control, const ControlInput&) { moveMember(control, true); },
                                      isOrderControl};
const ControlCommand kMakeMemberPrimary{CoreId::MakeMemberPrimary, "Make the member first",
                                        [](Element& control, const ControlInput&) { moveMember(control, true); },
                                        isOrderControl};
const ControlCommand kMoveMemberForward{CoreId::MoveMemberForward, "Move the member forward",
                                        [](Element& control, const ControlInput&) { moveMember(control, false); },
                                        isOrderControl};

// Turns a failure into an exception, so that the command does not end as if it had worked. The
// null test comes first, so setEnabled is called only on a real check box.
void setSymbolShown(Element& control, bool shown) {
    auto* box = dynamic_cast<ConnElemCheckControl*>(&control);
    if (!box || box->setEnabled(shown) != Err::Ok) {
        throw InvalidOperationException("The connection or its member is gone.");
    }
}

// Has no test for the kind of control, unlike the ordering commands; setSymbolShown throws when
// the control is not a check box.
const ControlCommand kShowConnectionSymbol{
    CoreId::ShowConnectionSymbol, "Show the connection symbol",
    [](Element& control, const ControlInput&) { setSymbolShown(control, true); }};
const ControlCommand kHideConnectionSymbol{
    CoreId::HideConnectionSymbol, "Hide the connection symbol",
    [](Element& control, const ControlInput&) { setSymbolShown(control, false); }};

const ControlCommand kDragInputPoint{
    CoreId::DragInputPoint, "Move the input point",
    [](Element& control, const ControlInput& input) {
        // A cast to a reference throws std::bad_cast for another kind of control; the test at the
        // end of this command picks out the input point handles.
        auto& handle = dynamic_cast<StructuralConnectionInputPointControl&>(control);
        auto* connection = control.getDocument().get<StructuralConnectionHandler>(handle.getStructConnId());
        if (!connection) {
            throw InvalidOperationException("The control has no connection.");
        }
        // The new point carries the old id, which tells the connection which of its points to
        // move. The handle stores no position of its own, so there is nothing to update in it:
        // generateGRep reads the point back from the connection.
        connection->updateInputPoint(ConnectionInputPoint(input.requirePoint(), handle.getPointId()));
    },
    [](const Element& control) { return dynamic_cast<const StructuralConnectionInputPointControl*>(&control); }};

}  // namespace

}  // namespace trabeon
