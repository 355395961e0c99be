// Keeps a document consistent: collects what edits touch, and on `regenerate` runs passes of steps, and the callbacks
// that they post, until nothing is left. Its cost is that of what changed; it never walks the document.
//
// Most code needs only `ADocument::markAtomTouched`, `postAfterExecutionCallback` and `regenerate`.
#pragma once

#include <optional>
#include <span>

#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "database/regeneration/engine/IdMarks.h"
#include "database/regeneration/engine/RegenRequest.h"

namespace brelm {

class DependencyIndex;
class Element;
class FailureMessage;
class RegenObserver;
class RegenPass;
class StepGraph;
class UndoItem;

/// Has all of the element's steps run in the next pass. Adding an element does that by itself.
void addDetermStepsToRegen(const Element& element);

class Regenerator {
public:
    /// A regeneration that needs more rounds of passes and callbacks than this does not settle.
    static constexpr int kMaxRounds = 200;

    struct Checkpoint {
        std::size_t requests = 0;
        std::size_t takenRequests = 0;
        std::size_t callbacks = 0;
        std::size_t takenCallbacks = 0;
        std::size_t journal = 0;
    };

    explicit Regenerator(ADocument& doc);
    ~Regenerator();

    void markAtomTouched(const Atom& atom);
    /// For an element that changed where another version of the document worked it out: what depends on its atoms
    /// in other elements runs, as after an edit, and they count as changed for the steps that gather changes; its own
    /// steps run only where they name an element of `others`, what this version changed, or watch the class of one.
    /// Not during a pass.
    void takeAsChangedElsewhere(const Element& element, const IdSet& others);
    void runAllSteps(ElementId id);
    /// Has the next pass ask the element for its steps and their parents again, as a pre-touch does: for an element
    /// whose parents depend on what lies outside the document.
    void surveyElement(ElementId id);
    void postCallback(Owner<AfterExecutionCallback> callback, Owner<FailureMessage> messageOnFailure);
    bool hasWork() const;
    /// Forgets the requests and callbacks that wait.
    void dropWork();

    /// An error means a cycle or a regeneration that does not settle; a failure that blocks the commit then says which.
    /// From a callback it runs passes only, and from a step nothing: the regeneration under way does the rest.
    Err regenerate();
    bool isInPass() const { return m_pass != nullptr; }
    /// Null outside a pass.
    RegenStepRepository* getRepository() const;

    /// The other elements whose steps name an atom of this one, or that it may propagate steps to.
    IdSet getDependants(ElementId id) const;
    /// Who depends on whom, as last declared.
    const DependencyIndex& getDependencyIndex() const { return *m_index; }

    // The document reports every change.

    void onElementAdded(const Element& element);
    void onElementPreTouched(const Element& element);
    void onRecordPreTouched();
    /// While the element can still be read.
    void onElementDeleting(const Element& element);
    /// Loaded elements are not asked for their parents until their upgrades are done or one of those regenerates.
    void onLoadingBegun();
    void onLoadingEnded();

    // Transactions

    Checkpoint checkpoint() const;
    /// For elements added as another document has worked them out: the additions of these asked for since the
    /// checkpoint run none of their steps. Each is indexed by the steps and parents that it declares, as on opening a
    /// file, so that its steps run for what changes around it here. Not during a regeneration.
    void acceptAsRegenerated(const Checkpoint& since, const IdSet& added);
    /// For a document that takes in another's elements as that one has worked them out with all of this one: all the
    /// work asked for since the checkpoint is forgotten, steps and callbacks alike, and each element that it concerned
    /// is indexed by what it now declares. Not during a regeneration.
    void acceptAllAsRegenerated(const Checkpoint& since);
    /// Restores the waiting work and the dependencies as they were.
    void rollBackTo(const Checkpoint& checkpoint);
    /// Ends a transaction, and with it the life of its checkpoints. Answers what keeps the dependencies true through
    /// its undo and redo; null when they did not change.
    Owner<UndoItem> endTransaction();

    // Observers

    void addObserver(RegenObserver& observer) { m_observers.push_back(&observer); }
    void removeObserver(RegenObserver& observer) { std::erase(m_observers, &observer); }
    /// An atom of no kind stands for all atoms of its element.
    void suspendVerification(const Atom& atom);
    Set<Atom> getAtomsTouchedSince(std::size_t request) const;

private:
    friend class RegenPass;

    /// What lasts for one call of `regenerate`.
    struct Run {
        Err result = Err::Ok;
        /// What the last pass changed, until the preparations have heard of it.
        Arr<Atom> lastChanges;
        /// The elements that wait for their `postRegenUpdate`.
        IdSet changedElements;
        bool isPreparing = false;
    };

    struct PostedCallback {
        Owner<AfterExecutionCallback> callback;
        Owner<FailureMessage> messageOnFailure;
    };

    void request(RegenRequest::Kind kind, const Atom& atom);
    /// Room in a list of changed atoms for so many more. A list that outgrows a small one's room takes at once the room
    /// that such lists last grew to, rather than doubling its way there, each time a copy of all its atoms.
    void makeRoomForChanges(Arr<Atom>& changes, std::size_t more) const;
    /// Drops waiting requests, given by their ascending places in the log, which were made after every checkpoint.
    void withdrawRequests(const Arr<std::size_t>& positions);
    bool hasRequests() const { return m_takenRequests < m_requests.size() || !m_carriedSteps.empty(); }
    bool hasCallbacks() const { return m_takenCallbacks < m_callbacks.size(); }

    Err runRounds();
    Err runNestedPasses();
    void prepare();
    void runPass();
    /// Copies what the pass takes of the log into its room for requests, in the order in which it takes them, noting
    /// what each request tells the failure log and the observers.
    void takeInPassOrder(std::span<const RegenRequest> taken, Arr<RegenRequest>& requests) const;
    void runCallbacks();
    void runPostRegenUpdates();
    Err failToSettle();
    void indexLoadedElements();
    /// Indexes the elements by the steps and parents that they declare now, running none of them.
    void declare(const IdSet& ids);

    void announceRegeneration(Element& element);
    void reportStep(const RegenStep& step, bool changed) const;
    void verifyTouch(const Atom& atom) const;

    ADocument& m_doc;
    Owner<DependencyIndex> m_index;

    // Work stays in these two logs after it is taken, so that rolling back a sub-transaction can make it wait again.
    Arr<RegenRequest> m_requests;
    std::size_t m_takenRequests = 0;
    Arr<PostedCallback> m_callbacks;
    std::size_t m_takenCallbacks = 0;

    /// Propagated steps that were woken again after they had run.
    RegenSteps m_carriedSteps;

    bool m_isRegenerating = false;
    Run m_run;
    /// The elements that have had their `preRegenUpdate` in this regeneration. Emptied as it ends, with its room kept.
    IdMarks m_announced;
    RegenPass* m_pass = nullptr;
    /// What a pass needs, at each depth of nesting, which the next pass at that depth reuses.
    struct PassRoom;
    OwnerArr<PassRoom> m_passRoom;
    std::size_t m_passDepth = 0;
    /// The room of the largest list of changed atoms as the last regeneration whose lists outgrew a small one's room
    /// ended.
    std::size_t m_changesGrown = 0;

    /// Set while loaded elements are not indexed: the atoms of the steps that each had before an upgrader changed it.
    std::optional<Map<ElementId, Set<Atom>>> m_stepsBeforeUpgrade;

    Arr<RegenObserver*> m_observers;
    Set<Atom> m_unverified;
};

}  // namespace brelm
