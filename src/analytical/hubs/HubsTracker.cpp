/*
 * Collects the ids of changed elements, hubs without host and possible hosts during regeneration,
 * and matches them into hubs at the end of the transaction. The tracking step fills the work sets;
 * the end of the transaction touches the matching atom, and the run step then matches neighbours,
 * then elements left alone, and finalizes the resulting clusters. When a cluster has something to
 * do, a callback creates the new elements and touches two atoms: one makes propagateStep build the
 * modification steps, the other calls for a further run. The clusters live in m_session, and the
 * modification steps refer to them, so a run may clear them only after those steps.
 */
#include "analytical/hubs/HubsTracker.h"

#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/hubs/Hub.h"
#include "analytical/hubs/HubHostRegistries.h"
#include "analytical/hubs/HubMatchMakers.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/deletion/DeletionArgs.h"
#include "database/events/DocumentEvents.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/RegenStepRepository.h"
#include "essentials/connectors/AutoConnection.h"
#include "essentials/matching/UpdateElementsRelations.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/Resources.h"

namespace trabeon {

// The id sets are listed as fields, but m_session is not: its clusters and flags concern only the
// current run or transaction.
const PersistentClass<HubsTracker, Element> HubsTracker::kClass{
    "HubsTracker",
    {
        field("m_elementsToUpdate", &HubsTracker::m_elementsToUpdate),
        field("m_hubsToHost", &HubsTracker::m_hubsToHost),
        field("m_tentativeHubHosts", &HubsTracker::m_tentativeHubHosts),
        field("m_trackedElements", &HubsTracker::m_trackedElements),
        field("m_pADoc", &HubsTracker::m_pADoc),
    }};

namespace {

const ResourceTable kHubsTrackerTexts{{"String_Structural_HubsTracker", "Hubs tracker"}};

/// The analytical models and hubs of the document, so that the tracker starts from what is there.
void setUpHubsTracker(ADocument& doc) {
    HubsTracker::createHubsTracker(doc);
    HubsTracker* tracker = HubsTracker::getHubsTracker(doc);
    // Creation may leave the document without a tracker, in which case there is nothing to fill.
    if (!tracker) {
        return;
    }
    // Both kinds go into one set and are handed over in a single call.
    IdSet ids;
    for (const Element* element : doc.getAll<AnalyticalModel>()) {
        if (AnalyticalTrackUtil::isPlacedInProject(*element)) {
            ids.insert(element->getId());
        }
    }
    for (const Element* element : doc.getAll<Hub>()) {
        if (AnalyticalTrackUtil::isPlacedInProject(*element)) {
            ids.insert(element->getId());
        }
    }
    tracker->addTrackedElements(ids);
}

// The string here is the key of the text table above, so the two must be changed together.
const UniqueTrackerHelper kHubsTrackerHelper{HubsTracker::kClass, UniqueKey::hubsTracker,
                                             "String_Structural_HubsTracker", setUpHubsTracker};

Atom trackerAtom(AtomKind kind, ElementId trackerId) {
    return {kind, trackerId};
}

const HubsTracker* registeredTracker(const ADocument& doc, ElementId stepElement) {
    // The step belongs to an element, which need not be the document's registered tracker. If
    // tracker 10 is registered, a step of element 12 gets null and does nothing, so work is not
    // collected twice.
    const HubsTracker* tracker = HubsTracker::getHubsTracker(doc);
    return tracker && tracker->getId() == stepElement ? tracker : nullptr;
}

/// Collects what changed in this pass: elements with connectors, hubs that want a host, and possible hosts.
class HubTrackerTrackUpdateElementRelations final : public RegenStep {
public:
    using RegenStep::RegenStep;

    bool wildcardDependencyIsValid(const ADocument& doc, const Atom& atom) const override {
        const Element* element = doc.getElement(atom.getElementId());
        if (!element || !AnalyticalTrackUtil::isPlacedInProject(*element)) {
            return false;
        }
        const auto* hub = classCast<const Hub*>(element);
        // A hosting atom counts only while its hub still needs a host; atoms of other kinds pass
        // once their element is placed in the project.
        return atom.getKind() != AtomKind::hubHosting || (hub && hub->needsHost());
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        // One method serves two calls: with a list it only declares what the step depends on, and
        // with null it does the work. The wildcard on Element covers connectors of whatever class,
        // and the registry adds the atoms of possible hosts.
        if (parents) {
            parents->push_back(Atom::wildcard(AtomKind::connectorsMoved, Element::kClass));
            parents->push_back(Atom::wildcard(AtomKind::connectorsAdded, Element::kClass));
            parents->push_back(Atom::wildcard(AtomKind::hubHosting, Hub::kClass));
            addHubHostAtomsDistributedFunctionRegistry::addHubHostAtoms(*parents);
            return Err::Ok;
        }
        auto* tracker = const_cast<HubsTracker*>(registeredTracker(doc, getElementId()));
        if (!tracker) {
            setStepDidNothing();
            return Err::Ok;
        }
        // The changes are sorted into local sets first and handed over together, so the tracker is
        // touched only if something new is among them.
        IdSet changed;
        IdSet hubsToHost;
        IdSet hosts;
        for (const Atom& atom : getNonConstantRegeneratingAtoms(doc)) {
            sortChange(doc, atom, changed, hubsToHost, hosts);
        }
        tracker->addWork(changed, hubsToHost, hosts);
        return Err::Ok;
    }

private:
    static void sortChange(const ADocument& doc, const Atom& atom, IdSet& changed, IdSet& hubsToHost, IdSet& hosts) {
        const AtomKind kind = atom.getKind();
        // Wildcards may bring in other kinds of atom, which say nothing about connectors or
        // hosting. A plain element atom passes, but can lead only to the host test at the end.
        if (kind != AtomKind::connectorsAdded && kind != AtomKind::connectorsMoved && kind != AtomKind::hubHosting &&
            kind != AtomKind::element) {
            return;
        }
        const Element* element = doc.getElement(atom.getElementId());
        if (!element || !AnalyticalTrackUtil::isPlacedInProject(*element)) {
            return;
        }
        // The sets do not exclude one another. A wall whose connectors moved goes into changed
        // and, if it is a valid host, into hosts too.
        if (kind == AtomKind::connectorsAdded || kind == AtomKind::connectorsMoved) {
            changed.insert(element->getId());
        } else if (kind == AtomKind::hubHosting) {
            const auto* hub = classCast<const Hub*>(element);
            if (!hub) {
                return;
            }
            // A hub that has a host by now is not queued, yet it goes on to the host test below.
            if (hub->needsHost()) {
                hubsToHost.insert(hub->getId());
            }
        }
        if (isValidHostForHubDistributedFunctionRegistry::isValidHostForHub(*element)) {
            hosts.insert(element->getId());
        }
    }
};

/// Runs the update of element relations with the hub match makers, at the end of the transaction.
class HubTrackerRunUpdateElementRelations final : public RegenStep {
public:
    using RegenStep::RegenStep;

    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        if (!doc.isFamilyOwned()) {
            // Puts the run behind the modifications of the previous round and behind the hubs
            // themselves. The run begins by clearing the clusters, and the modification steps hold
            // references to them, so this order must be kept.
            parents.push_back(trackerAtom(AtomKind::hubModificationsDone, getElementId()));
            parents.push_back(Atom::wildcard(AtomKind::element, Hub::kClass));
        }
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            if (!doc.isFamilyOwned()) {
                // This is the dependency that makes newly tracked work lead to a run.
                parents->push_back(trackerAtom(AtomKind::hubTracking, getElementId()));
            }
            return Err::Ok;
        }
        auto* tracker = const_cast<HubsTracker*>(registeredTracker(doc, getElementId()));
        // Before the end of the transaction the step leaves the work sets alone, so ids gathered
        // over several regenerations wait there and are matched together.
        if (doc.isFamilyOwned() || !tracker || !tracker->isInEndOfTransaction()) {
            setStepDidNothing();
            return Err::Ok;
        }
        return tracker->runUpdateElementRelations(*this);
    }
};

/// Modifies one element that a cluster has listed, in the step of the modification's first atom.
class AutoConnectModifyOneElementStep final : public RegenStep {
public:
    // The cluster is held by reference and stays owned by the tracker's session, so it must live
    // until this step has run.
    AutoConnectModifyOneElementStep(const Atom& atom, AutoConnectionClusterBase& cluster, ElementId elementId, int kind)
        : RegenStep(atom), m_cluster(cluster), m_elementId(elementId), m_kind(kind) {}

    /// Modifications of the last kind wait for those of the second, and all others for those of the first.
    void getOrderOnlyParents(const ADocument& doc, Arr<Atom>& parents) const override {
        auto* tracker = HubsTracker::getHubsTracker(doc);
        if (m_kind == ModificationKind::first || !tracker) {
            return;
        }
        const int before = m_kind == ModificationKind::last ? ModificationKind::second : ModificationKind::first;
        ADocument& writable = const_cast<ADocument&>(doc);
        // Looks through all clusters, not just the step's own, because the order holds between
        // clusters as well: a second-kind change in one waits for the first-kind changes in
        // another.
        for (const Owner<AutoConnectionClusterBase>& cluster : tracker->getClusters()) {
            AutoConnectionClusterBase::Modifications modifications;
            cluster->getElementsToModify(writable, modifications);
            for (const auto& [id, kind] : modifications) {
                if (kind == before) {
                    cluster->getElementModificationAtoms(writable, id, kind, parents);
                }
            }
        }
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            // Ties the step to the request atom that createNewElements touches.
            if (const HubsTracker* tracker = HubsTracker::getHubsTracker(doc)) {
                parents->push_back(trackerAtom(AtomKind::hubModificationRequest, tracker->getId()));
            }
            return Err::Ok;
        }
        // The id is noted before the modification runs. For the rest of the transaction
        // matchConnectorsAlone passes over it, so an element that was just completed does not
        // start another hub on its own.
        if (HubsTracker* tracker = HubsTracker::getHubsTracker(doc); tracker && m_kind == ModificationKind::last) {
            tracker->getModifiedInTransaction().insert(m_elementId);
        }
        return m_cluster.modifyOneElement(doc, m_elementId, m_kind);
    }

private:
    AutoConnectionClusterBase& m_cluster;
    ElementId m_elementId;
    int m_kind;
};

// One observer serves all documents, so the tracker is looked up through the event each time.
// Documents without one are left alone.
void onEndOfTransaction(EndOfTransactionEnterLeave& event) {
    if (HubsTracker* tracker = HubsTracker::getHubsTracker(event.doc); tracker && !failed(event.error)) {
        tracker->onEndOfTransaction(event);
    }
}

const EventObserver<EndOfTransactionEnterLeave> kHubsTrackerObserver{"EOTEventObserverFor##Tracker",
                                                                     onEndOfTransaction};

}  // namespace

void HubsTracker::createHubsTracker(ADocument& doc) {
    createIfMissing<HubsTracker>(doc, UniqueKey::hubsTracker);
}

HubsTracker* HubsTracker::getHubsTracker(const ADocument& doc) {
    // The cast lets callers that have only a const document, such as the steps' dependency
    // queries, reach the session. The result is null when the document has no tracker.
    return const_cast<HubsTracker*>(UniqueElementHelper::getUniqueElement<HubsTracker>(doc, UniqueKey::hubsTracker));
}

bool HubsTracker::isRegistered() const {
    // Steps and atoms are offered only by the tracker that the document has on record under its
    // key, so a further instance stays passive.
    return UniqueElementHelper::getUniqueElementId(getDocument(), UniqueKey::hubsTracker) == getId();
}

// The work sets

void HubsTracker::addTo(SharedIdSet& set, const IdSet& ids) {
    // Touches the tracker only for a real change. With {1, 2} in the set, adding {2} or nothing
    // returns here, while adding {2, 3} touches the tracker and leaves {1, 2, 3}. The touch must
    // come before the insertion, so that it sees the old state.
    if (std::ranges::all_of(ids, [&](ElementId id) { return set.contains(id); })) {
        return;
    }
    preTouchElement();
    set.insert(ids.begin(), ids.end());
}

void HubsTracker::addWork(const IdSet& changed, const IdSet& hubsToHost, const IdSet& hosts) {
    // Sets grow from pass to pass and are emptied only by clearWorkSets or by deletions.
    addTo(m_elementsToUpdate, changed);
    addTo(m_hubsToHost, hubsToHost);
    addTo(m_tentativeHubHosts, hosts);
}

void HubsTracker::clearWorkSets() {
    // Must come before the clearing, which would lose the ids. Only the changed elements become
    // tracked; the hubs to host and the tentative hosts are simply dropped.
    addTo(m_trackedElements, m_elementsToUpdate.toSet());
    for (SharedIdSet* set : {&m_elementsToUpdate, &m_hubsToHost, &m_tentativeHubHosts}) {
        // An empty set needs no clearing, so a run without work does not touch the tracker.
        if (!set->empty()) {
            preTouchElement();
            set->clear();
        }
    }
}

// The run

Err HubsTracker::runUpdateElementRelations(const RegenStep& step) {
    ADocument& doc = m_pADoc ? *m_pADoc : getDocument();
    // The clusters of the previous round have been kept until now for their modification steps;
    // from here on no step may refer to them.
    m_session.clusters.clear();
    m_session.matchedInRun.clear();
    m_session.hostingAllowed = DLLAccess_LoadwiseDB::getInstance().isHubHostingAllowed(doc);
    // The matching endRun comes only from a run whose clusters report nothing, so a factory may
    // see beginRun several times before it.
    for (AutoConnectionFactoryBase* factory : AutoConnectionFactoryRegistry::getRegistry()) {
        factory->beginRun();
    }

    // The three work sets are merged, since each may give rise to a relation. With {1, 2}, {2, 5}
    // and {9} the context gets 1, 2, 5 and 9.
    IdSet changed = m_elementsToUpdate.toSet();
    changed.insert(m_hubsToHost.begin(), m_hubsToHost.end());
    changed.insert(m_tentativeHubHosts.begin(), m_tentativeHubHosts.end());
    UpdateElementsRelationsContext context(doc, std::move(changed));
    context.setRegenStep(&step);
    // The result is kept and returned at the end, so that the steps below also run after a failure
    // and the work sets do not carry over.
    const Err result = UpdateElementsRelations::execute(context);

    // The order matters: the lone elements are chosen from m_elementsToUpdate and matchedInRun,
    // and may add to the clusters, so both sets must still be filled and the clusters not yet
    // finalized.
    matchConnectorsAlone();
    finalizeClusters();
    clearWorkSets();
    m_session.matchedInRun.clear();
    return result;
}

/// Changed elements that had no neighbour still have their connectors, which may start a hub of their own.
void HubsTracker::matchConnectorsAlone() {
    ADocument& doc = getDocument();
    for (const ElementId id : m_elementsToUpdate) {
        const Element* element = doc.getElement(id);
        // The id may belong to an element that has gone, which gives null. Elements already
        // matched with a neighbour in this run, or modified by a cluster in this transaction, are
        // left out, so they are not offered a second time.
        if (element && !element->isUnplaced() && !m_session.matchedInRun.contains(id) &&
            !m_session.modifiedInTransaction.contains(id)) {
            matchConnectors(doc, *element, nullptr);
        }
    }
}

void HubsTracker::finalizeClusters() {
    ADocument& doc = getDocument();
    IdSet scratch;
    bool anything = false;
    // Each cluster finishes pass 0 before the first one starts pass 1, so the second pass can
    // build on what all of them did in the first, with one scratch set shared throughout.
    for (const int pass : {0, 1}) {
        for (const Owner<AutoConnectionClusterBase>& cluster : m_session.clusters) {
            // The compound assignment calls finalizeData each time; a short-circuiting "or" would
            // skip the remaining clusters after the first true.
            anything |= cluster->finalizeData(doc, pass, scratch);
        }
    }
    if (anything) {
        const ElementId trackerId = getId();
        // New elements are not created inside the running step but after the execution. The
        // callback captures the tracker's id and looks it up again, since the tracker itself may
        // be gone by then.
        doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>([trackerId](ADocument& callbackDoc) {
            if (auto* tracker = callbackDoc.get<HubsTracker>(trackerId)) {
                tracker->createNewElements();
            }
            return Err::Ok;
        }));
        return;
    }
    // Reached only when no cluster has anything left to do, which closes the series of runs.
    for (AutoConnectionFactoryBase* factory : AutoConnectionFactoryRegistry::getRegistry()) {
        factory->endRun();
    }
}

void HubsTracker::createNewElements() {
    if (m_session.clusters.empty()) {
        return;
    }
    for (const Owner<AutoConnectionClusterBase>& cluster : m_session.clusters) {
        cluster->createNewElements(getDocument());
    }
    // The request atom brings the modification steps, and the matching atom a further run, which
    // waits for them through hubModificationsDone. The clusters must exist already, as
    // propagateStep reads them.
    markAtomTouched(AtomKind::hubModificationRequest);
    markAtomTouched(AtomKind::hubMatching);
}

void HubsTracker::onEndOfTransaction(EndOfTransactionEnterLeave& event) {
    // What is pasted is matched once the paste is over.
    const bool pasting = event.doc.getPasteModeState() > 0;
    if (event.entering) {
        // Nested transactions are left to the outermost one, so the matching sees all their
        // changes together.
        if (!event.outermost || pasting) {
            return;
        }
        if (m_session.inEndOfTransaction) {
            dbgWarn("REENTRANCE!");
        }
        // Must be set before the regeneration asked for below, because the run step does nothing
        // without it.
        m_session.inEndOfTransaction = true;
        if (!m_elementsToUpdate.empty()) {
            markAtomTouched(AtomKind::hubMatching);
            event.needsRegen = true;
        }
    } else if (!pasting && m_session.inEndOfTransaction) {
        m_session.inEndOfTransaction = false;
        // The exclusion lasts for one transaction only; in the next one these elements can be
        // matched on their own again.
        m_session.modifiedInTransaction.clear();
    }
}

// As an element

void HubsTracker::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    if (isRegistered()) {
        // Only these two atoms have fixed steps. The steps for the modifications depend on the
        // clusters and are added by propagateStep.
        steps.push_back(std::make_unique<HubTrackerTrackUpdateElementRelations>(AtomKind::hubTracking, getId()));
        steps.push_back(std::make_unique<HubTrackerRunUpdateElementRelations>(AtomKind::hubMatching, getId()));
    }
    Element::getDetermRegenSteps(steps);
}

void HubsTracker::getAllAtoms(Arr<Atom>& atoms) const {
    if (isRegistered()) {
        // All four atoms are announced, including the request and done atoms, for which
        // getDetermRegenSteps has no step.
        for (const AtomKind kind : {AtomKind::hubTracking, AtomKind::hubMatching, AtomKind::hubModificationRequest,
                                    AtomKind::hubModificationsDone}) {
            atoms.push_back(trackerAtom(kind, getId()));
        }
    }
    Element::getAllAtoms(atoms);
}

bool HubsTracker::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    bool propagated = Element::propagateStep(atom, repository);
    // Modification steps are built only for the request atom, and only while there are clusters;
    // otherwise the base's answer stands.
    if (!isRegistered() || m_session.clusters.empty() || atom.getKind() != AtomKind::hubModificationRequest) {
        return propagated;
    }
    ADocument& doc = getDocument();
    Arr<Atom> modificationAtoms;
    for (const Owner<AutoConnectionClusterBase>& cluster : m_session.clusters) {
        AutoConnectionClusterBase::Modifications modifications;
        cluster->getElementsToModify(doc, modifications);
        for (const auto& [id, kind] : modifications) {
            Arr<Atom> atoms;
            // A listed element may have been deleted since. Its atom list then stays empty and the
            // modification is skipped.
            if (doc.getElement(id)) {
                cluster->getElementModificationAtoms(doc, id, kind, atoms);
            }
            if (atoms.empty()) {
                continue;
            }
            RegenSteps steps;
            // One modification may cover several atoms but must run once. With atoms a, b and c,
            // the step on a does the work, and b and c get empty steps that depend on a.
            steps.push_back(std::make_unique<AutoConnectModifyOneElementStep>(atoms.front(), *cluster, id, kind));
            for (std::size_t i = 1; i < atoms.size(); ++i) {
                steps.push_back(std::make_unique<DoNothingStep>(atoms[i], atoms.front()));
            }
            propagated |= repository.addSteps(std::move(steps));
            modificationAtoms.insert(modificationAtoms.end(), atoms.begin(), atoms.end());
        }
    }
    // Gathers the atoms of all modifications under one, so that the run step can wait for
    // hubModificationsDone without knowing the individual changes.
    if (propagated && !modificationAtoms.empty()) {
        repository.addStep(
            std::make_unique<DoNothingStep>(trackerAtom(AtomKind::hubModificationsDone, getId()), modificationAtoms));
    }
    return propagated;
}

void HubsTracker::getNonDetermPropChildren(IdSet& children) const {
    // These children are reported even by a tracker that is not registered; those from the
    // clusters are not.
    children.insert(m_trackedElements.begin(), m_trackedElements.end());
    if (isRegistered()) {
        ADocument& doc = const_cast<ADocument&>(getDocument());
        for (const Owner<AutoConnectionClusterBase>& cluster : m_session.clusters) {
            AutoConnectionClusterBase::Modifications modifications;
            cluster->getElementsToModify(doc, modifications);
            for (const auto& [id, kind] : modifications) {
                Arr<Atom> atoms;
                cluster->getElementModificationAtoms(doc, id, kind, atoms);
                // An atom may belong to another element than the one listed, so the children are
                // taken from the atoms. The set absorbs repeated ids.
                for (const Atom& atom : atoms) {
                    children.insert(atom.getElementId());
                }
            }
        }
    }
    Element::getNonDetermPropChildren(children);
}

void HubsTracker::updateForDeletion(UpdateForDeletionArgs& args) {
    // Each set is cleaned separately, because one id can be in several, such as a hub that is
    // tracked and also waits for a host.
    for (SharedIdSet* set : {&m_trackedElements, &m_tentativeHubHosts, &m_elementsToUpdate, &m_hubsToHost}) {
        bool touched = false;
        for (const ElementId id : args.getDeletedIds()) {
            if (set->contains(id)) {
                // The tracker is touched just before the first removal from a set, and not at all
                // if none of the deleted ids is in it.
                if (!touched) {
                    preTouchElement();
                    touched = true;
                }
                set->erase(id);
            }
        }
    }
    Element::updateForDeletion(args);
}

void HubsTrackerUtil::hostHub(Hub& hub, const Pick* host) {
    ADocument& doc = hub.getDocument();
    // Regeneration is started from here, so the call must not come from within one; in that case,
    // or without a tracker, the hub keeps its host. The host is set first so that the regeneration
    // takes it into account.
    if (HubsTracker::getHubsTracker(doc) && !doc.isInRegen()) {
        hub.setHost(&doc, host, nullptr);
        doc.regenerate();
    }
}

}  // namespace trabeon
