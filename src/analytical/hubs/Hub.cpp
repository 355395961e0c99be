/*
 * Runs an analytical node by passing questions to its identity cell and hosting cell, with a
 * fallback answer when a cell is absent. Changes to position or host go to the hosting cell, and
 * an atom list passed along turns such a call into a listing of what would change. Regeneration
 * ties these together: the position step follows the hosting cell's parents, finishing builds the
 * graphics, and later position changes reach the identity through a separate step. After a
 * regeneration, a helper may drop an explicit host. The search for a new host walks a candidate's
 * graphics and keeps just those picks that both cells accept.
 */
#include "analytical/hubs/Hub.h"

#include "analytical/hubs/HubByPointCell.h"

#include "database/ADocument.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/categories/CategoryTable.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/datums/DatumPlane.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GCurve.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/surfaces/Surface.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace trabeon {

const PersistentClass<Hub, Element> Hub::kClass{"Hub",
                                                {
                                                    field("m_oConnectorManager", &Hub::m_oConnectorManager),
                                                    field("m_finished", &Hub::m_finished),
                                                    field("m_suppressDisconnect", &Hub::m_suppressDisconnect),
                                                }};

namespace {

// The position step, the parent of the host move step and the list of all atoms share this key. If
// one of them built a different atom, the dependency between the steps would be lost.
Atom positionAtom(ElementId hubId) {
    return {AtomKind::position, hubId};
}

// A missing cell is reported but does not throw, so the caller must test the result and choose its
// own fallback.
const HubIdentityCell* identityOrWarn(const Hub& hub) {
    const HubIdentityCell* cell = hub.getIdentityCell();
    if (!cell) {
        dbgWarn("NULL HubIdentityCell pointer");
    }
    return cell;
}

const HubHostingCell* hostingOrWarn(const Hub& hub) {
    const HubHostingCell* cell = hub.getHostingCell();
    if (!cell) {
        dbgWarn("NULL HubHostingCell pointer");
    }
    return cell;
}

/// Given an atom list the cell only lists what it would change, and the hub is not touched.
HubHostingCell* hostingForWrite(Hub& hub, bool warn = true, const Arr<Atom>* atoms = nullptr) {
    if (!hub.getHostingCell()) {
        if (warn) {
            dbgWarn("NULL HubHostingCell pointer");
        }
        return nullptr;
    }
    // When only listing, the const is cast away instead of asking for the cell for writing, so
    // that a mere question does not open the hub for a change. A cell method that gets an atom
    // list must therefore leave its members alone.
    return atoms ? const_cast<HubHostingCell*>(hub.getHostingCell()) : hub.getCellForWrite<HubHostingCell>();
}

/// Once a finished hub has moved, its identity hears of it.
class OnHostMoveStep final : public RegenStep {
public:
    // The key has the kind `origin`, not `position`, so this step can stand beside the hub's
    // position step and depend on it.
    explicit OnHostMoveStep(ElementId hubId) : RegenStep(Hub::getHostMoveAtom(hubId)) {}

    // Called in two ways: with a list it only names the position as its parent, and without one it
    // does the work. Naming that parent is what makes the identity hear of the move after the
    // position is settled.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->push_back(positionAtom(getElementId()));
            return Err::Ok;
        }
        // The step holds an id, not a pointer, and looks the hub up when it runs. A hub that is
        // gone or has no identity cell is no failure.
        Hub* hub = doc.get<Hub>(getElementId());
        if (hub && hub->getIdentityCell()) {
            hub->getCellForWrite<HubIdentityCell>()->onHostMoved_();
        }
        return Err::Ok;
    }
};

/// An explicit host that the hub's identity no longer wants goes after the regeneration that shows it.
class HubRegenHelper final : public RegenHelper {
public:
    explicit HubRegenHelper(Hub& hub) : RegenHelper(hub) {}

    // Suppression lasts until the next regeneration at most, so whoever needs it longer must set
    // it again.
    void preRegenUpdate() override { hub().setSuppressDisconnect(false); }

    void postRegenUpdate(const IdSet& changedIds) override {
        const HubIdentityCell* identity = hub().getIdentityCell();
        // The explicit host stays only while the identity has no host of its own and still needs
        // one. For example, `isHosted_` false and `needsHost_` true keeps it, while either answer
        // turned round removes it.
        if (hub().isHostedExplicitly() && identity && (identity->isHosted_() || !identity->needsHost_())) {
            const ElementId hubId = hub().getId();
            // The removal is posted, not done here, and captures the id because the hub may be
            // deleted before the callback runs. `setHost` accepts the null pick, since
            // `isValidHost` lets null through before it asks a cell.
            hub().getDocument().postAfterExecutionCallback(std::make_unique<FunctionCallback>([hubId](ADocument& doc) {
                if (Hub* found = doc.get<Hub>(hubId)) {
                    found->setHost(&doc, nullptr, nullptr);
                }
                return Err::Ok;
            }));
        }
        RegenHelper::postRegenUpdate(changedIds);
    }

private:
    Hub& hub() const { return static_cast<Hub&>(getElement()); }
};

const HelperFactory<RegenHelper, Hub, HubRegenHelper> kHubRegenHelper;

/// The ids of the elements connected to the hub; whether the manager could list them is not looked at.
Arr<ElementId> connectedIds(const Hub& hub) {
    Arr<ElementId> ids;
    if (const ConnectorManager* connectors = hub.getConnectorManager()) {
        connectors->getConnectedObjects(kAllConnectorTypes, ids);
    }
    return ids;
}

}  // namespace

/// A hub is copied only along with something that it joins or stands on, and never goes into a group by copying.
class HubPasteHelper final : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    bool canCopyInternal(const IdPredicate& canBeCopied) const override {
        const Hub& hub = getElement<Hub>();
        if (!hub.getConnectorManager()) {
            return false;
        }
        // Connected elements and hosts count alike, and one that can be copied is enough. The
        // hub's own id is left out so that it cannot justify its own copy, and a hub with neither
        // connections nor hosts gives false.
        Arr<ElementId> ids = connectedIds(hub);
        if (const HubHostingCell* hosting = hub.getHostingCell()) {
            hosting->getHostIds_(ids);
        }
        return std::ranges::any_of(ids, [&](ElementId id) { return id != hub.getId() && canBeCopied(id); });
    }
    bool canGroupElement() const override { return false; }
};

namespace {

const HelperFactory<PasteHelper, Hub, HubPasteHelper> kHubPasteHelper;

}  // namespace

Hub& Hub::create(ADocument* doc, Owner<HubIdentityCell> identity) {
    requireNonNull(doc, "ADoc");
    requireNonNull(identity.get(), "pHubIdentityCell");
    // The identity cell goes in before the hub joins the document, so the document never holds a
    // hub from here without one. Ownership then passes to the document, and the rest must use
    // `added`, because `hub` is empty after the move.
    auto hub = std::make_unique<Hub>(*doc);
    hub->addCell(std::move(identity));
    Hub& added = doc->addElement(std::move(hub));
    added.createDefaultConnectorManager();
    return added;
}

ConnectorManager& Hub::createDefaultConnectorManager() {
    // The touch comes before the change, as in `updateForDeletion`. `emplace` destroys a manager
    // that was there along with its connections, and references to its contents with it. The new
    // one knows no owner until `bindTo` gives it the hub's id.
    preTouchElement();
    m_oConnectorManager.emplace();
    m_oConnectorManager->bindTo(getId());
    markAtomTouched(AtomKind::connectorsAdded);
    return *m_oConnectorManager;
}

const ConnectorManager* Hub::getHubConnectorManager() const {
    return publicEntry([&] { return getConnectorManager(); });
}

Arr<ElementId> Hub::getConnectedObjects() const {
    Arr<ElementId> owners;
    // A missing manager and a failed listing both give an empty list, so a caller cannot tell them
    // from a hub without connections.
    if (!m_oConnectorManager || failed(m_oConnectorManager->getConnectedObjects(kAllConnectorTypes, owners))) {
        return {};
    }
    // Ids that no longer lead to an element are dropped, and so are transient elements. The helper
    // `connectedIds` does not filter, so the two lists can differ for the same hub.
    std::erase_if(owners, [&](ElementId id) {
        const Element* owner = getDocument().getElement(id);
        return !owner || owner->isTransient();
    });
    return owners;
}

void Hub::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    if (m_oConnectorManager) {
        m_oConnectorManager->addConnectedOwners(parents);
    }
}

/// A hub that has lost connections is matched again, which may remove it.
void Hub::updateForDeletion(UpdateForDeletionArgs& args) {
    // The test comes first so that a hub with no connection to the deleted elements is neither
    // touched nor marked.
    if (m_oConnectorManager && m_oConnectorManager->hasConnectionsTo(args.getDeletedIds())) {
        preTouchElement();
        m_oConnectorManager->forgetConnectionsTo(args.getDeletedIds());
        markAtomTouched(AtomKind::connectorsMoved);
    }
    Element::updateForDeletion(args);
}

void Hub::bindParts() {
    Element::bindParts();
    // Repeats for a manager that is already there the binding that `createDefaultConnectorManager`
    // makes for a new one.
    if (m_oConnectorManager) {
        m_oConnectorManager->bindTo(getId());
    }
}

// The identity

ElementId Hub::getCategoryId(PointCatIdType type) const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity ? identity->getCategoryId_(type) : kInvalidId;
}

AString Hub::getHubFamilyName() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity ? identity->getFamilyName_() : AString{};
}

bool Hub::isVisible(ElementId viewId) const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->isVisible_(viewId);
}

void Hub::getAppearanceParents(Arr<Atom>* atoms) const {
    requireNonNull(atoms, "atoms");
    if (const HubIdentityCell* identity = identityOrWarn(*this)) {
        identity->getAppearanceParents(atoms);
    }
}

void Hub::filterListedParams(Arr<ElementId>* paramIds) const {
    requireNonNull(paramIds, "paramIds");
    if (const HubIdentityCell* identity = identityOrWarn(*this)) {
        identity->filterListedParams(paramIds);
    }
}

Owner<Trf> Hub::getAMTrf() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    // Without an identity cell the caller gets a default transform and not null, unlike `getTrf`,
    // which gives null without a hosting cell.
    return identity ? identity->getTrf() : std::make_unique<Trf>();
}

bool Hub::canMoveHub(Owner<CanMoveHubData>* data) const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->canMoveHub_(data);
}

bool Hub::getPreferedVector(bool flag, XYZ& vector) const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->getPreferedVector_(flag, vector);
}

bool Hub::getPreferredMoveInWorkPlane() const {
    // Reads the cell directly, so a missing one gives false without a warning.
    const HubIdentityCell* identity = getIdentityCell();
    return identity && identity->getPreferredMoveInWorkPlane_();
}

bool Hub::hostHasSlabConnected() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->hostHasSlabConnected_();
}

bool Hub::hostHasSurfaceCell() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->hostHasSurfaceCell_();
}

bool Hub::canHubPointBeGrouped() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    // Here the fallback is true: a hub without an identity cell does not prevent its point from
    // being grouped.
    return !identity || identity->canPointBeGrouped_();
}

// This overload asks the identity alone. The one that takes a pick also asks the hosting cell, so
// an element accepted here may still be refused as a pick.
bool Hub::isValidHost(const Element* candidate) const {
    requireNonNull(candidate, "candidate");
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->isValidHost(candidate);
}

bool Hub::isBetterHostCandidate(const Pick* current, const Pick* alternative) const {
    requireNonNull(current, "current");
    requireNonNull(alternative, "alternative");
    // Both picks are checked before they are compared, the current one first, so with two bad
    // picks the exception names `current`. A pick of an element that is not in the document passes
    // this check.
    if (!isValidHost(current)) {
        throw ArgumentException("current", "current is not a valid host for this Hub");
    }
    if (!isValidHost(alternative)) {
        throw ArgumentException("alternative", "alternative is not a valid host for this Hub");
    }
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->isBetterHostCandidate(current, alternative);
}

// The hosting

bool Hub::hasOrigin() const {
    return publicEntry([&] {
        const HubHostingCell* hosting = hostingOrWarn(*this);
        return hosting && hosting->hasOrigin_();
    });
}

XYZ Hub::getOrigin() const {
    if (!hasOrigin()) {
        throw InvalidOperationException("Hub does not have an Origin.");
    }
    // `hasOrigin` has already shown that there is a hosting cell, which is why it is used here
    // without a null test.
    return publicEntry([&] { return getHostingCell()->getOrigin_(); });
}

Owner<Trf> Hub::getTrf() const {
    const HubHostingCell* hosting = hostingOrWarn(*this);
    return hosting ? hosting->getTrf_() : nullptr;
}

void Hub::getPositionAtoms(Arr<Atom>* atoms) const {
    requireNonNull(atoms, "Atoms");
    if (const HubHostingCell* hosting = hostingOrWarn(*this)) {
        hosting->getPositionAtoms_(*atoms);
    }
}

void Hub::getHostIds(Arr<ElementId>& ids) const {
    if (const HubHostingCell* hosting = hostingOrWarn(*this)) {
        hosting->getHostIds_(ids);
    }
}

bool Hub::isHostedExplicitly() const {
    const HubHostingCell* hosting = hostingOrWarn(*this);
    return hosting && hosting->isHosted_();
}

void Hub::setHost(ADocument* doc, const Pick* host, Arr<Atom>* atoms) {
    requireNonNull(doc, "pADoc");
    // The check runs before anything is written, and also when atoms are only being listed, so a
    // bad pick throws in both cases and leaves the hub as it was.
    if (!isValidHost(host)) {
        throw ArgumentException("host", "host is not a valid host for this Hub");
    }
    if (HubHostingCell* hosting = hostingForWrite(*this, true, atoms)) {
        hosting->setHost_(*doc, host, atoms);
    }
}

Err Hub::move(const XYZ& delta, Arr<Atom>* atoms) {
    // Unlike the other changes, a move of a hub without a hosting cell gives no warning. It does
    // nothing and still returns Ok.
    if (HubHostingCell* hosting = hostingForWrite(*this, false, atoms)) {
        hosting->move_(delta, atoms);
    }
    return Err::Ok;
}

Err Hub::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    if (HubHostingCell* hosting = hostingForWrite(*this, true, atoms)) {
        hosting->movePick_(delta, pick, atoms);
    }
    return Err::Ok;
}

Err Hub::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (HubHostingCell* hosting = hostingForWrite(*this, true, atoms)) {
        hosting->transform_(trf, atoms);
    }
    return Err::Ok;
}

// Its own

ElementId Hub::getPointId() const {
    return publicEntry([&] {
        const auto* byPoint = classCast<const HubByPointCell*>(getHostingCell());
        return byPoint ? byPoint->getPointId() : kInvalidId;
    });
}

bool Hub::canHubDeletePick(const Pick& pick, const PickPredicate& picked, const PickPredicate& goesAlong,
                           const ADocument* doc, AString* message, bool* flag) const {
    requireNonNull(doc, "doc");
    // When every connected element goes along, the identity is not asked, and `message` and `flag`
    // stay as they were. A manager without connections also ends here, because `all_of` is true
    // for an empty list. The test for the manager sends a hub without one to the identity instead.
    if (m_oConnectorManager &&
        std::ranges::all_of(connectedIds(*this), [&](ElementId id) { return goesAlong(Pick(id)); })) {
        return true;
    }
    const HubIdentityCell* identity = identityOrWarn(*this);
    return identity && identity->canDeletePick(pick, picked, goesAlong, doc, message, flag);
}

bool Hub::isHosted() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    // Without an identity cell the answer is false, even if the hosting cell holds an explicit
    // host.
    return identity && (identity->isHosted_() || isHostedExplicitly());
}

bool Hub::needsHost() const {
    const HubIdentityCell* identity = identityOrWarn(*this);
    // An explicit host satisfies the need: if the identity needs a host and `setHost` has given
    // one, this is false.
    return identity && identity->needsHost_() && !isHosted();
}

bool Hub::isValidHost(const Pick* pick) const {
    // Must stay ahead of the cell checks, because removing a host passes a null pick and has to
    // work whatever the cells would say. Beyond this point both cells must agree, and a missing
    // one means no.
    if (!pick || !getDocument().getElement(pick->first().getElementId())) {
        return true;
    }
    const HubIdentityCell* identity = identityOrWarn(*this);
    if (!identity || !identity->isValidHost(pick)) {
        return false;
    }
    const HubHostingCell* hosting = hostingOrWarn(*this);
    return hosting && hosting->isValidHost(pick);
}

namespace {

/// How good a host pick is: a curve end beats a point inside a curve or an edge, which beats a face.
enum class PickLevel { none = 0, face = 1, inside = 2, end = 3 };

// Serves both as a distance and as a share of a curve's length in parameters, so on a long curve
// the same value covers a longer stretch near an end.
constexpr double kOnHostTolerance = 1e-9;

// The tolerance grows with the distance from the origin of coordinates. For two points 100 away,
// `sizes` is 20000 and they may lie about 1.4e-7 apart; at a distance of 1 it is about 1.4e-9. The
// first test accepts two points that both lie almost at zero, where a relative limit would shrink
// to nothing.
bool coincide(const XYZ& a, const XYZ& b) {
    const double sizes = a.lengthSquared() + b.lengthSquared();
    return sizes < 1e-18 || (a - b).lengthSquared() <= 1e-18 * sizes;
}

bool isSearched(const GNode& node) {
    const VisibleType visibility = node.getVisibleType();
    return (visibility == VisibleType::Visible || visibility == VisibleType::Reference) &&
           node.hasFlag(NodeFlag::Pickable);
}

/// Walks the graphics of a candidate host for the piece of geometry on which the hub's origin lies. Each pick that
/// the hub accepts replaces the one before; a curve end ends the search.
class HostSearch {
public:
    HostSearch(const Hub& hub, const XYZ& origin) : m_hub(hub), m_origin(origin) {}

    Owner<Pick> run(const GRep& graphics) {
        // The best pick is moved out at the end, so one search object serves for one run.
        walkGNodes(graphics, [&](const GNode& node, const GVisitor& visitor) { return visit(node, visitor); });
        return std::move(m_best);
    }

private:
    Walk visit(const GNode& node, const GVisitor& visitor) {
        // Visiting a curve or face does not report back to the walk, so a curve end found there
        // stops the walk at the next node.
        if (m_level == PickLevel::end) {
            return Walk::Stop;
        }
        // A node that fails this test is passed over together with what lies below it. Curves and
        // faces are not entered either, so edges are reached only through their face.
        if (!isSearched(node)) {
            return Walk::Past;
        }
        if (const auto* curve = classCast<const GCurve*>(&node)) {
            if (curve->hasFlag(NodeFlag::Referenceable) && curve->getTag() != kNoTag) {
                visitCurve(*curve, visitor);
            }
            return Walk::Past;
        }
        if (const auto* face = classCast<const Face*>(&node)) {
            if (face->hasFlag(NodeFlag::Referenceable) && face->hasFlag(NodeFlag::Active) && face->getTag() != kNoTag) {
                visitFace(*face, visitor);
            }
            return Walk::Past;
        }
        return Walk::Into;
    }

    void visitCurve(const GCurve& curve, const GVisitor& visitor) {
        // Within an instance, the curve is where the instance puts it.
        Owner<GCurve> placed = copyOf(curve);
        placed->transform(visitor.getTrf());
        Pick pick = visitor.makePick();
        if (curve.isBound()) {
            // Ends are tried before the projection, because an end also lies on the curve, with a
            // normalized parameter of 0 or 1, and would otherwise be taken for an inner point.
            for (const int end : {0, 1}) {
                if (coincide(placed->getEnd(end), m_origin)) {
                    pick.setLinear(end);
                    keepIfValid(std::move(pick), PickLevel::end);
                    return;
                }
            }
        }
        const CurveProjection foot = placed->projectPoint(m_origin);
        // An unbound curve has no ends to measure against, so 0.5 stands in and always passes the
        // range test below. On a bound curve a foot at 1.2 lies beyond the end and is refused,
        // even when the distance is zero.
        const double normalized = curve.isBound() ? placed->normalizeParam(foot.param) : 0.5;
        if (foot.distance < kOnHostTolerance && normalized > -kOnHostTolerance && normalized < 1 + kOnHostTolerance) {
            pick.setLinear();
            keepIfValid(std::move(pick), PickLevel::inside);
        }
    }

    void visitFace(const Face& face, const GVisitor& visitor) {
        // The face is left in its own coordinates and the origin is brought to it, the reverse of
        // what is done for curves. A transform without an inverse leaves no way to do that, so the
        // face is skipped.
        const std::optional<Trf> toFace = visitor.getTrf().invert();
        if (!toFace) {
            return;
        }
        const FaceLocation location = face.pntxyzWithinFace(toFace->transformPoint(m_origin), kOnHostTolerance);
        Pick pick = visitor.makePick();
        if (location.position == FacePosition::Inside) {
            pick.setSurface();
            keepIfValid(std::move(pick), PickLevel::face);
        } else if (location.position == FacePosition::OnEdge && location.edge &&
                   pick.pushTag(location.edge->getTag())) {
            // The fraction decides the kind of pick: 0 gives end 0, 1 gives end 1, and 0.4 gives a
            // pick on the edge without an end, which counts as inside.
            const double fraction = location.edgeFraction;
            const bool atEnd = fraction < kOnHostTolerance || fraction > 1 - kOnHostTolerance;
            if (atEnd) {
                pick.setLinear(fraction < kOnHostTolerance ? 0 : 1);
            } else {
                pick.setLinear();
            }
            keepIfValid(std::move(pick), atEnd ? PickLevel::end : PickLevel::inside);
        }
    }

    void keepIfValid(Pick pick, PickLevel level) {
        // The level changes only along with an accepted pick, so a curve end that the hub refuses
        // does not stop the search and the earlier pick survives.
        if (m_hub.isValidHost(&pick)) {
            m_best = std::make_unique<Pick>(std::move(pick));
            m_level = level;
        }
    }

    const Hub& m_hub;
    XYZ m_origin;
    Owner<Pick> m_best;
    PickLevel m_level = PickLevel::none;
};

}  // namespace

/// A datum plane without graphics hosts a hub that lies on it, as a whole.
Owner<Pick> Hub::pickOfDatumPlane(const Element& candidate) const {
    const auto* datum = classCast<const DatumPlane*>(&candidate);
    // `hasOrigin` is asked first because `getOrigin` throws without one. The pick made below
    // carries only the element's id, with no tag for a piece of geometry.
    const Owner<Surface> surface = datum && hasOrigin() ? datum->getSurface() : nullptr;
    if (!surface) {
        return nullptr;
    }
    const SurfaceProjection foot = surface->projectPntToSurf(getOrigin());
    return foot.distance <= kOnHostTolerance ? std::make_unique<Pick>(candidate.getId()) : nullptr;
}

Owner<Pick> Hub::getPickToHostOn(const Element* candidate) const {
    requireNonNull(candidate, "candidate");
    const GRep* graphics = candidate->getGRep();
    // Only a candidate without graphics is tried as a datum plane; one with graphics is judged by
    // them alone, even if the search finds nothing.
    if (!graphics) {
        return pickOfDatumPlane(*candidate);
    }
    return HostSearch(*this, hasOrigin() ? getOrigin() : XYZ{}).run(*graphics);
}

void Hub::setSuppressDisconnect(bool suppress) {
    setField(*this, m_suppressDisconnect, suppress);
}

void Hub::setFinished(bool finished) {
    setField(*this, m_finished, finished);
}

RejectedViewRules Hub::getRejectedViewRules() const {
    return RejectedViewRules::rejectAllViewTypes();
}

void Hub::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    // Its ports stand at its origin: when it moves, so do they.
    if (m_oConnectorManager) {
        m_oConnectorManager->getDetermRegenSteps(*this, steps);
    }
    // The step does no work itself. It gives other steps one key to depend on, and its parents are
    // whatever the hosting cell says the position comes from.
    auto position = std::make_unique<DoNothingStep>(positionAtom(getId()));
    const HubHostingCell* hosting = hostingOrWarn(*this);
    if (!hosting) {
        steps.push_back(std::move(position));
        return;
    }
    Arr<Atom> positionParents;
    getPositionAtoms(&positionParents);
    position->setParents(positionParents);
    steps.push_back(std::move(position));

    // The hub's own position comes first, and the cell adds its atoms to it, so the hosting step
    // waits for the position even if the cell adds none.
    Arr<Atom> hostingParents{positionAtom(getId())};
    hosting->getHostingAtoms(&hostingParents);
    steps.push_back(std::make_unique<DoNothingStep>(Atom(AtomKind::hubHosting, getId()), hostingParents));
    Element::getDetermRegenSteps(steps);
}

void Hub::getAllAtoms(Arr<Atom>& atoms) const {
    // The host move atom is listed although its step is not among those of `getDetermRegenSteps`;
    // `propagateStep` adds that one when it is needed.
    atoms.insert(atoms.end(), {positionAtom(getId()), getHostMoveAtom(getId()), Atom(AtomKind::hubHosting, getId()),
                               Atom(AtomKind::hubModification, getId())});
    Element::getAllAtoms(atoms);
    if (m_oConnectorManager) {
        m_oConnectorManager->getAllAtoms(*this, atoms);
    }
}

bool Hub::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const bool propagated = Element::propagateStep(atom, repository);
    if (m_finished && atom.getKind() == AtomKind::position) {
        // `addStep` has to stand left of `||`. The other way round, a true result from the base
        // class would skip it and the identity would not hear of the move. Before the hub is
        // finished, changes of position do not add this step.
        return repository.addStep(std::make_unique<OnHostMoveStep>(getId())) || propagated;
    }
    return propagated;
}

Err Hub::finishOrGetParents(Arr<Atom>* parents) {
    if (parents) {
        return Element::finishOrGetParents(parents);
    }
    const HubHostingCell* hosting = hostingOrWarn(*this);
    // A hub without a hosting cell cannot be drawn: it fails here before graphics are made and
    // stays unfinished.
    if (!hosting) {
        return Err::Failed;
    }
    Owner<GRep> graphics = createBaseGRep();
    graphics->setGStyleId(getDocument().getCategoryTable().getGStyleId(getCategoryId(), GStyleType::Projection));
    // The order matters: the hosting cell fills the graphics first, the box is then taken from
    // what is there, and `addGRep` takes ownership, so nothing may use `graphics` afterwards. The
    // hub counts as finished only after that, which is when `propagateStep` starts to add the host
    // move step.
    hosting->updateGRep(graphics.get());
    graphics->setBBox();
    addGRep(std::move(graphics));
    setFinished(true);
    return Element::finishOrGetParents(nullptr);
}

}  // namespace trabeon
