// The hubs tracker notes during regeneration which elements changed, which hubs want a host and which elements might
// host one. At the end of the transaction it runs the update of element relations with the hub match makers and the
// auto-connection factories of other modules; the clusters that they build create elements after that regeneration
// and modify existing ones in the next.
#pragma once

#include "database/events/DocumentEvents.h"
#include "essentials/connectors/AutoConnection.h"
#include "foundation/SharedSet.h"
#include "graphics/Pick.h"
#include "shared/UniqueTracker.h"

namespace trabeon {

class HubsTracker final : public UniqueTracker {
public:
    static const PersistentClass<HubsTracker, Element> kClass;

    HubsTracker() = default;
    explicit HubsTracker(ADocument& doc) : UniqueTracker(doc), m_pADoc(&doc) {}

    /// Adds one to a project that lacks it.
    static void createHubsTracker(ADocument& doc);
    /// Null when the document has none.
    static HubsTracker* getHubsTracker(const ADocument& doc);
    /// Only the tracker recorded under its key does any work.
    bool isRegistered() const;

    const SharedIdSet& getElementsToUpdate() const { return m_elementsToUpdate; }
    const SharedIdSet& getTrackedElements() const { return m_trackedElements; }
    const SharedIdSet& getHubsToHost() const { return m_hubsToHost; }
    const SharedIdSet& getTentativeHubHosts() const { return m_tentativeHubHosts; }
    void addTrackedElements(const IdSet& ids) { addTo(m_trackedElements, ids); }
    void addWork(const IdSet& changed, const IdSet& hubsToHost, const IdSet& hosts);
    /// Moves the elements to update to the tracked ones and empties the three work sets.
    void clearWorkSets();
    /// The document in which the relations are updated. Files do not hold it; opening and upgrading set it.
    ADocument* getADoc() const { return m_pADoc; }
    void setADoc(ADocument* doc) { m_pADoc = doc; }

    bool isInEndOfTransaction() const { return m_session.inEndOfTransaction; }
    bool isHostingAllowed() const { return m_session.hostingAllowed; }
    AutoConnectionClusters& getClusters() { return m_session.clusters; }
    /// Those that the connector matching has seen in this run.
    IdSet& getMatchedInRun() { return m_session.matchedInRun; }
    /// Those that a modification of kind 2 has changed in this transaction.
    IdSet& getModifiedInTransaction() { return m_session.modifiedInTransaction; }

    /// The update of element relations, from the run step.
    Err runUpdateElementRelations(const RegenStep& step);
    void onEndOfTransaction(EndOfTransactionEnterLeave& event);
    /// After the regeneration of a run that built clusters.
    void createNewElements();

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void resetUnstoredMembers() override { m_session = {}; }

private:
    struct Session {
        bool inEndOfTransaction = false;
        bool hostingAllowed = false;
        AutoConnectionClusters clusters;
        IdSet matchedInRun;
        IdSet modifiedInTransaction;
    };

    void addTo(SharedIdSet& set, const IdSet& ids);
    void finalizeClusters();
    void matchConnectorsAlone();

    SharedIdSet m_elementsToUpdate;
    SharedIdSet m_hubsToHost;
    SharedIdSet m_tentativeHubHosts;
    SharedIdSet m_trackedElements;
    ADocument* m_pADoc = nullptr;
    Session m_session;
};

class Hub;

namespace HubsTrackerUtil {

/// Outside regeneration, in a document with a hubs tracker: gives the hub the host and regenerates.
void hostHub(Hub& hub, const Pick* host);

}  // namespace HubsTrackerUtil
}  // namespace trabeon
