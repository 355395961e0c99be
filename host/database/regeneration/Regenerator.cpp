/*
 * Collects requests for regeneration in a log and works them off in passes until nothing waits or
 * the bound on rounds is met. Touches, additions, surveys and deletions append to m_requests, and
 * a count of taken entries divides what has been consumed from what still waits. A round runs the
 * preparations, one pass and the posted callbacks; once nothing waits, the updates after
 * regeneration run and may bring new work. Checkpoints are positions in the logs and the index
 * journal, so consumed entries stay in place until endTransaction drops them.
 */
#include "database/regeneration/Regenerator.h"

#include <algorithm>
#include <numeric>

#include "database/ADocument.h"
#include "database/failures/FailureLog.h"
#include "database/failures/HostFailures.h"
#include "database/helpers/RegenHelper.h"
#include "database/regeneration/RegenObserver.h"
#include "database/regeneration/RegenPreparation.h"
#include "database/regeneration/engine/DeclaredStep.h"
#include "database/regeneration/engine/DependencyIndex.h"
#include "database/regeneration/engine/RegenPass.h"
#include "database/regeneration/engine/WildcardMatcher.h"
#include "database/transactions/UndoItem.h"
#include "foundation/Exceptions.h"
#include "foundation/FaultInjection.h"
#include "foundation/ScopeGuard.h"

namespace brelm {
namespace {

using RequestKind = RegenRequest::Kind;

// Holds the index changes of one transaction. Undo and redo make the same call, which relies on
// revert leaving in the journal what leads back the other way. The item refers to the index and
// must not be used after the regenerator is gone.
class DependencyUndoItem : public UndoItem {
public:
    explicit DependencyUndoItem(DependencyIndex& index) : m_index(index) {}

    void takeJournal() { m_journal = m_index.takeJournal(); }
    void undo(ADocument& /*doc*/) override { m_index.revert(m_journal); }
    void redo(ADocument& /*doc*/) override { m_index.revert(m_journal); }

private:
    DependencyIndex& m_index;
    DependencyIndex::Journal m_journal;
};

/// A message that names the atoms, as far as a user can take them in, and fails their elements.
FailureMessage failureOfAtoms(const FailureDefinition& definition, const Arr<Atom>& atoms, const char* separator) {
    constexpr std::size_t kMostNamed = 20;
    FailureMessage message{definition};
    AString names;
    // Of 25 atoms the first 20 are named and fail their elements, and the text ends in the
    // separator and three dots. With exactly 20 nothing is cut.
    for (const Atom& atom : std::span{atoms}.first(std::min(atoms.size(), kMostNamed))) {
        names += (names.empty() ? "" : separator) + toString(atom);
        message.addFailingElement(atom.getElementId());
    }
    return message.setMessageString(atoms.size() > kMostNamed ? names + separator + "..." : names);
}

void sortUnique(Arr<Atom>& atoms) {
    std::sort(atoms.begin(), atoms.end());
    // std::unique removes only neighbouring duplicates, so the sort has to come first.
    atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
}

template <class T>
void truncateLog(Arr<T>& log, std::size_t size) {
    // The bound matters when the log is already shorter than the size asked for: an iterator
    // beyond the end would be undefined behaviour, whereas this erases nothing.
    log.erase(log.begin() + static_cast<std::ptrdiff_t>(std::min(size, log.size())), log.end());
}

/// The log keeps the room that an edit's usual transaction needs again, and gives back what a larger one took.
template <class T>
void dropTaken(Arr<T>& log, std::size_t& taken) {
    constexpr std::size_t kKeptRoom = 256;
    // Erasing the consumed front moves the waiting entries to position 0, so the count goes to 0
    // in the same statement. Of 10 entries with 7 taken, 3 remain and none counts as taken.
    log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(std::exchange(taken, 0)));
    if (log.capacity() > kKeptRoom && log.size() <= kKeptRoom) {
        Arr<T> kept;
        kept.reserve(kKeptRoom);
        std::move(log.begin(), log.end(), std::back_inserter(kept));
        log = std::move(kept);
    }
}

}  // namespace

/// A list of changed atoms grows by doubling up to this room. A regeneration whose lists grew beyond it notes how far,
/// and a list of a later one that grows beyond it goes there at once.
constexpr std::size_t kSmallChanges = 1024;

// The working room of one pass. There is one for each depth of nesting, so that a pass begun
// within another does not overwrite lists still in use.
struct Regenerator::PassRoom {
    StepGraph graph;
    Arr<RegenRequest> requests;
    Declaration declaration;
    DependencyRecord record;
    /// The atoms that the pass changed. Its room passes to and fro with the list that the preparations hear of, so
    /// that neither is copied nor grows anew from one pass to the next of a regeneration.
    Arr<Atom> changes;

    /// For the next pass of the same regeneration: all room is kept.
    void clear();
    /// Once the regeneration is over: what passes larger than an edit's usual ones took goes back to the heap.
    void trim();
};

void addDetermStepsToRegen(const Element& element) {
    if (element.isInDocument()) {
        element.getDocument().getRegenerator().runAllSteps(element.getId());
    }
}

void Regenerator::PassRoom::clear() {
    graph.clear();
    declaration.clear();
    requests.clear();
    changes.clear();
}

void Regenerator::PassRoom::trim() {
    constexpr std::size_t kKeptRequests = 1024;
    graph.trimRoom();
    declaration.clear();
    if (requests.capacity() > kKeptRequests) {
        requests = {};
    }
    requests.clear();
    changes = {};
}

Regenerator::Regenerator(ADocument& doc) : m_doc(doc), m_index(std::make_unique<DependencyIndex>()) {}

Regenerator::~Regenerator() = default;

// Collecting work

void Regenerator::markAtomTouched(const Atom& atom) {
    if (!atom.getElementId().isElement()) {
        return;
    }
    // During a pass the touch is the pass's to deal with; outside one it waits in the log.
    if (m_pass) {
        m_pass->noteTouch(atom);
    } else {
        request(RequestKind::touch, atom);
    }
}

// Requests all atoms of the element as changed elsewhere, then wakes those of its steps that
// depend on an element among the others. The steps are declared afresh for this, so the answer
// does not rest on what the index holds.
void Regenerator::takeAsChangedElsewhere(const Element& element, const IdSet& others) {
    if (m_pass) {
        throw InvalidOperationException("An element cannot be taken as changed elsewhere during a pass.");
    }
    Arr<Atom> atoms;
    element.getAllAtoms(atoms);
    for (const Atom& atom : atoms) {
        if (atom.getElementId().isElement()) {
            request(RequestKind::changedElsewhere, atom);
        }
    }
    const Declaration declaration = declareSteps(element);
    WildcardMatcher wildcards;
    for (const DeclaredStep& declared : declaration.getSteps()) {
        const auto names = [&](const Atom& parent) {
            // The element's own atoms are left out even if its id is among the others, because
            // they have been requested above.
            return parent.getElementId() != element.getId() && others.contains(parent.getElementId());
        };
        // A step that watches a class hears of an element of it that the other version added or changed, as it would
        // of an addition or an edit here: all atoms of what came over count.
        const auto watches = [&](const Atom& parent) {
            if (!parent.isWildcard()) {
                return false;
            }
            const Watch watch{element.getId(), declared.step->getAtom(), parent};
            return std::ranges::any_of(others, [&](ElementId id) {
                const Element* other = m_doc.getElement(id);
                // An id among the others may have no element in this document, and then counts for
                // nothing.
                return other && wildcards.accepts(watch, *other, parent.of(id));
            });
        };
        // A step is woken once, however many of its parents match. The plain comparison comes
        // first, since a wildcard has to be tried against the other elements one by one.
        if (std::ranges::any_of(declared.parents, names) || std::ranges::any_of(declared.parents, watches)) {
            request(RequestKind::wake, declared.step->getAtom());
        }
    }
}

void Regenerator::runAllSteps(ElementId id) {
    request(RequestKind::runAll, Atom::element(id));
}

void Regenerator::surveyElement(ElementId id) {
    if (m_pass) {
        m_pass->keepSurveys(id);
    }
    request(RequestKind::survey, Atom::element(id));
}

void Regenerator::request(RequestKind kind, const Atom& atom) {
    // Setters come in runs on one element, each with its own pre-touch.
    constexpr std::size_t kLookBack = 4;
    // Only waiting requests are compared, because a survey already taken by a pass says nothing
    // about later changes. With 10 requests of which 8 are taken, the last 2 are looked at.
    // Requests of other kinds are logged even when they repeat.
    const std::size_t waiting = m_requests.size() - m_takenRequests;
    const std::span recent = std::span{m_requests}.last(std::min(waiting, kLookBack));
    const auto surveysIt = [&](const RegenRequest& other) { return other.kind == kind && other.atom() == atom; };
    if (kind != RequestKind::survey || std::ranges::none_of(recent, surveysIt)) {
        m_requests.push_back({kind, atom});
    }
}

void Regenerator::postCallback(Owner<AfterExecutionCallback> callback, Owner<FailureMessage> messageOnFailure) {
    // The callback is required, but the message may be null; a failure of the callback then posts
    // nothing from here.
    requireNonNull(callback.get(), "callback");
    m_callbacks.push_back({std::move(callback), std::move(messageOnFailure)});
}

bool Regenerator::hasWork() const {
    return hasRequests() || hasCallbacks();
}

void Regenerator::dropWork() {
    // The entries are marked as taken, not erased, so that the positions in earlier checkpoints
    // stay valid and a rollback can make the work wait again.
    m_takenRequests = m_requests.size();
    m_takenCallbacks = m_callbacks.size();
    m_carriedSteps.clear();
}

void Regenerator::onElementAdded(const Element& element) {
    request(RequestKind::added, Atom::element(element.getId()));
}

void Regenerator::onElementPreTouched(const Element& element) {
    // During loading, the steps that an element has at its first pre-touch are noted, before an
    // upgrader's change can alter them. Later pre-touches must not replace this set, or
    // indexLoadedElements would take new steps for old ones.
    if (m_stepsBeforeUpgrade && !m_stepsBeforeUpgrade->contains(element.getId())) {
        Set<Atom>& atoms = (*m_stepsBeforeUpgrade)[element.getId()];
        for (const Owner<RegenStep>& step : collectSteps(element)) {
            atoms.insert(step->getAtom());
        }
    }
    // The request may be dropped as a repeat, so the position is given to the pass only if the log
    // grew. With 7 entries before and 8 after, it is 7; with 7 after as well, the pass is told of
    // no request.
    const std::size_t survey = m_requests.size();
    request(RequestKind::survey, Atom::element(element.getId()));
    if (m_pass) {
        m_pass->notePreTouch(element.getId(), survey < m_requests.size() ? std::optional{survey} : std::nullopt);
    }
}

void Regenerator::onRecordPreTouched() {
    if (m_pass) {
        m_pass->notePreTouch();
    }
}

void Regenerator::onElementDeleting(const Element& element) {
    // Elements with a step that depends on this one are requested as orphaned, while steps that
    // watch for such elements by wildcard are woken directly.
    IdSet children;
    m_index->addChildren(element.getId(), children);
    for (const ElementId child : children) {
        request(RequestKind::orphaned, Atom::element(child));
    }
    for (const Watch& watch : WildcardMatcher{}.selectWatchers(m_index->getAllWatches(), element)) {
        request(RequestKind::wake, watch.step);
    }
    // Comes last, since the lookups above read the index as it stands with the element in it.
    m_index->remove(element.getId());
}

// The positions must be in ascending order and belong to waiting requests, as the taken count is
// not adjusted. Going backwards keeps the remaining positions right: for 3 and 5, erasing 3 first
// would move entry 5 to 4, and the wrong one would go next.
void Regenerator::withdrawRequests(const Arr<std::size_t>& positions) {
    for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
        m_requests.erase(m_requests.begin() + static_cast<std::ptrdiff_t>(*position));
    }
}

// Joins the children known to the index with those that the element names itself. For an id
// without an element only the index is asked.
IdSet Regenerator::getDependants(ElementId id) const {
    IdSet dependants;
    m_index->addChildren(id, dependants);
    if (const Element* element = m_doc.getElement(id)) {
        element->getNonDetermPropChildren(dependants);
    }
    std::erase_if(dependants, [&](ElementId other) { return other == id || !m_doc.isElementValid(other); });
    return dependants;
}

// Doing it

Err Regenerator::regenerate() {
    // A call made while a pass runs leaves the work to that pass and to the rounds after it.
    if (m_pass) {
        return Err::Ok;
    }
    // Reached between passes, for instance from a preparation or a callback. Only requests are
    // worked off here; callbacks and updates stay with the outer run.
    if (m_isRegenerating) {
        return runNestedPasses();
    }
    indexLoadedElements();

    // Taken after the loaded elements are indexed, so that rolling the index back to it leaves
    // those entries in place.
    const Checkpoint start = checkpoint();
    const ScopedValue regenerating{m_isRegenerating, true};
    const ScopeGuard forgetRun{[this] {
        // The capacities must be read before the lists are reset and trimmed below. If the largest
        // list had room for 5000 atoms, a later one that outgrows kSmallChanges reserves 5000 at
        // once.
        std::size_t grown = m_run.lastChanges.capacity();
        for (const Owner<PassRoom>& room : m_passRoom) {
            grown = std::max(grown, room->changes.capacity());
        }
        if (grown > kSmallChanges) {
            m_changesGrown = grown;
        }
        m_run = {};
        m_announced.clear();
        for (const Owner<PassRoom>& room : m_passRoom) {
            room->trim();
        }
    }};
    // After a throw the work waits again, in case the caller goes on without a rollback.
    ScopeGuard retry{[&] {
        m_takenRequests = start.takenRequests;
        m_index->rollBackTo(start.journal);
        m_carriedSteps.clear();
    }};
    const Err result = runRounds();
    // A returned error counts as a finished run whose work is dropped below. Only a throw skips
    // this line and lets the guard act.
    retry.dismiss();

    // What arose and was done in here is of no use to any rollback.
    truncateLog(m_requests, start.requests);
    truncateLog(m_callbacks, start.callbacks);
    // Follows the cuts, because it sets the taken counts to the sizes of the logs. With 5 requests
    // at the start and 12 now, 7 are cut and the count becomes 5; set earlier, it would be 12 and
    // lie beyond the end.
    dropWork();
    m_unverified.clear();
    return result;
}

Err Regenerator::runRounds() {
    for (int round = 0; round < kMaxRounds; ++round) {
        prepare();
        // The run is over only when nothing waits and no changed element is still due its update.
        // Updates can log new work, so another round follows them.
        if (!hasWork() && m_run.changedElements.empty()) {
            return m_run.result;
        }
        if (!hasWork()) {
            runPostRegenUpdates();
            continue;
        }
        // If only callbacks wait, this returns at once and the round just runs them.
        runPass();
        // After a failure such as a cycle, the posted callbacks are not run.
        if (failed(m_run.result)) {
            return m_run.result;
        }
        runCallbacks();
    }
    return failToSettle();
}

Err Regenerator::runNestedPasses() {
    for (int round = 0; round < kMaxRounds; ++round) {
        prepare();
        // m_run is shared with the outer run, so a failure on either side ends both.
        if (!hasRequests() || failed(m_run.result)) {
            return m_run.result;
        }
        runPass();
    }
    return failToSettle();
}

void Regenerator::prepare() {
    // A preparation that regenerates comes back here through runNestedPasses. Running the
    // preparations inside themselves could recurse without end; what the nested passes change
    // collects in m_run.lastChanges for the next call.
    if (m_run.isPreparing) {
        return;
    }
    Arr<Atom> atoms = std::exchange(m_run.lastChanges, {});
    const auto changes = [](const RegenRequest& waiting) {
        return waiting.kind == RequestKind::touch || waiting.kind == RequestKind::added ||
               waiting.kind == RequestKind::changedElsewhere;
    };
    const std::span<const RegenRequest> waiting = std::span{m_requests}.subspan(m_takenRequests);
    makeRoomForChanges(atoms, static_cast<std::size_t>(std::ranges::count_if(waiting, changes)));
    // The span points into m_requests, which a preparation may extend, so the atoms are copied out
    // first. The requests themselves stay waiting for the pass.
    for (const RegenRequest& request : waiting) {
        if (changes(request)) {
            atoms.push_back(request.atom());
        }
    }
    if (!atoms.empty()) {
        const ScopedValue preparing{m_run.isPreparing, true};
        sortUnique(atoms);
        RegenPreparation::runAll(m_doc, atoms);
    }
    // Its room serves the next pass's changes.
    if (m_run.lastChanges.empty()) {
        atoms.clear();
        m_run.lastChanges = std::move(atoms);
    }
}

void Regenerator::runPass() {
    if (!hasRequests()) {
        return;
    }
    // A copy, because steps add to the log. Its room is kept for the next pass at this depth.
    if (m_passRoom.size() == m_passDepth) {
        m_passRoom.push_back(std::make_unique<PassRoom>());
    }
    PassRoom& room = *m_passRoom[m_passDepth];
    Arr<RegenRequest>& requests = room.requests;
    const std::span<const RegenRequest> taken = std::span{m_requests}.subspan(m_takenRequests);
    // Set before the pass begins: what its steps log lies beyond this count and waits for a later
    // pass.
    m_takenRequests = m_requests.size();
    takeInPassOrder(taken, requests);
    std::ranges::for_each(m_observers, &RegenObserver::onPassBegun);
    FailureLog& failures = m_doc.getFailureLog();

    StepGraph& graph = room.graph;
    const ScopedValue nested{m_passDepth, m_passDepth + 1};
    // Declared before the pass, and so destroyed after it: m_pass is reset first, then the pass
    // goes, and only then is the room that it refers to emptied. This holds on the early return
    // and on a throw too.
    const ScopeGuard emptied{[&room] { room.clear(); }};
    RegenPass pass{m_doc, *this, *m_index, graph, room.declaration, room.record, room.changes};
    const ScopedValue running{m_pass, &pass};
    // The steps carried over from the previous pass are moved out, so that they are used once. On
    // a cycle the function leaves before the changes are noted, and observers get no onPassEnded.
    if (const Arr<Atom> cycle = pass.run(requests, std::exchange(m_carriedSteps, {})); !cycle.empty()) {
        failures.post(failureOfAtoms(RegenerationFailures::CircularDependency, cycle, " -> "));
        m_run.result = Err::Cycle;
        return;
    }

    for (const Atom& atom : pass.getChangedAtoms()) {
        if (atom.getKind() == AtomKind::element) {
            m_run.changedElements.insert(m_run.changedElements.end(), atom.getElementId());
            failures.noteChangedElement(atom.getElementId());
        }
    }
    RegenPass::Remainder remainder = pass.takeRemainder();
    // Requests and steps that the pass hands back are kept for the next one, which makes
    // hasRequests true again if there are such requests.
    m_requests.insert(m_requests.end(), remainder.requests.begin(), remainder.requests.end());
    m_carriedSteps = std::move(remainder.steps);
    // The swap hands over the changes and gives this pass's room the emptied list in return. The
    // list already holds atoms when nested passes follow one another within a preparation; joined
    // lists may be unsorted and repeat atoms, which sortUnique puts right before use.
    if (m_run.lastChanges.empty()) {
        std::swap(m_run.lastChanges, room.changes);
    } else {
        makeRoomForChanges(m_run.lastChanges, room.changes.size());
        m_run.lastChanges.insert(m_run.lastChanges.end(), room.changes.begin(), room.changes.end());
    }
    std::ranges::for_each(m_observers, &RegenObserver::onPassEnded);
}

void Regenerator::makeRoomForChanges(Arr<Atom>& changes, std::size_t more) const {
    const std::size_t needed = changes.size() + more;
    if (needed <= changes.capacity()) {
        return;
    }
    // Doubling keeps repeated small additions from moving the list each time. A full list of 600
    // atoms that needs one more asks for 1200, which exceeds kSmallChanges, so m_changesGrown
    // applies if larger; a full list of 100 just goes to 200.
    const std::size_t room = std::max(needed, 2 * changes.capacity());
    changes.reserve(room > kSmallChanges ? std::max(room, m_changesGrown) : room);
}

// The pass takes the requests kind by kind. A large pass's requests leave the processor's cache between two walks
// over them, so one walk counts the kinds and one puts each request in its place, rather than one for each kind.
void Regenerator::takeInPassOrder(std::span<const RegenRequest> taken, Arr<RegenRequest>& requests) const {
    std::array<std::size_t, RegenRequest::kKinds> places{};
    for (const RegenRequest& request : taken) {
        ++places[RegenRequest::takingRankOf(request.kind)];
    }
    // Turns the counts into starting places: counts of 2, 0 and 3 become 0, 2 and 2. Each request
    // then advances the place of its rank, so that requests of equal rank keep the order of the
    // log.
    std::exclusive_scan(places.begin(), places.end(), places.begin(), std::size_t{0});
    requests.resize(taken.size());
    FailureLog& failures = m_doc.getFailureLog();
    for (const RegenRequest& request : taken) {
        requests[places[RegenRequest::takingRankOf(request.kind)]++] = request;
        if (request.kind == RequestKind::survey) {
            failures.noteChangedElement(request.atom().getElementId());
        } else if (request.kind == RequestKind::touch && !m_observers.empty()) {
            verifyTouch(request.atom());
        }
    }
}

// Callbacks that these post wait for the next round, so that endless posting meets the bound too.
void Regenerator::runCallbacks() {
    for (const std::size_t end = m_callbacks.size(); m_takenCallbacks < end;) {
        // Counted before the call, so that nothing run from inside the callback sees it as still
        // waiting.
        const PostedCallback& posted = m_callbacks[m_takenCallbacks++];
        // Fetched before the call, because the callback may post others. If the log then moves its
        // entries, the reference to this one dangles, while the message stays where it is.
        const FailureMessage* message = posted.messageOnFailure.get();
        faultPoint(FaultSite::postedCallback);
        if (failed((*posted.callback)(m_doc)) && message) {
            m_doc.postFailure(*message);
        }
    }
}

void Regenerator::runPostRegenUpdates() {
    // Taken out before the updates run, so that each of them gets the same set, and elements
    // changed by passes they start collect for the next round.
    const IdSet changedIds = std::exchange(m_run.changedElements, {});
    for (const ElementId id : changedIds) {
        Element* element = m_doc.getElement(id);
        // An element may have been deleted since the pass that changed it.
        if (!element) {
            continue;
        }
        // Most classes have no helper of their own, whose default would only pass the call on to the element.
        if (const Owner<RegenHelper> helper = createHelper<RegenHelper>(*element)) {
            helper->postRegenUpdate(changedIds);
        } else {
            element->postRegenUpdateIfNeeded(changedIds);
        }
    }
}

// Names the atoms changed last and those still waiting, as these are what keeps the rounds going.
// The failure is also stored in m_run, so that the outer run ends when the bound was met in nested
// passes.
Err Regenerator::failToSettle() {
    Arr<Atom> atoms = m_run.lastChanges;
    for (const RegenRequest& waiting : std::span{m_requests}.subspan(m_takenRequests)) {
        atoms.push_back(waiting.atom());
    }
    sortUnique(atoms);
    m_doc.postFailure(failureOfAtoms(RegenerationFailures::DoesNotSettle, atoms, ", "));
    return m_run.result = Err::Failed;
}

RegenStepRepository* Regenerator::getRepository() const {
    return m_pass;
}

void Regenerator::announceRegeneration(Element& element) {
    // Only the first insertion succeeds, so an element is announced once in a run; the set is
    // emptied when regenerate ends.
    if (m_announced.insert(element.getId())) {
        // The default helper has nothing to do here, so an element without a helper of its own is not given one.
        if (const Owner<RegenHelper> helper = createHelper<RegenHelper>(element)) {
            helper->preRegenUpdate();
        }
    }
}

// Loading

void Regenerator::onLoadingBegun() {
    // Having a value marks a load in progress: pre-touches fill the map until indexLoadedElements
    // takes it away.
    m_stepsBeforeUpgrade.emplace();
}

void Regenerator::onLoadingEnded() {
    indexLoadedElements();
    // The undo item returned here is let go, so the indexing cannot be undone. Wake requests
    // logged for upgraded elements are not yet taken and stay waiting.
    endTransaction();
}

// The file holds the results of all steps but those that an upgrader has brought in.
void Regenerator::indexLoadedElements() {
    // Also called by regenerate, so that a regeneration begun during loading finds the index
    // filled. The exchange below makes later calls do nothing.
    if (!m_stepsBeforeUpgrade) {
        return;
    }
    const Map<ElementId, Set<Atom>> stepsBefore = *std::exchange(m_stepsBeforeUpgrade, std::nullopt);
    Declaration declaration;
    DependencyRecord record;
    for (const ElementId id : m_doc.getAllElementIds()) {
        declaration.declare(*m_doc.getElement(id));
        record.assign(id, declaration.getSteps());
        m_index->storeLoaded(id, record);
        // An element that was not pre-touched during loading has no entry and wakes nothing. If
        // one had steps for atoms A and B and now has A, B and C, only C is woken.
        if (const auto before = stepsBefore.find(id); before != stepsBefore.end()) {
            for (const DeclaredStep& declared : declaration.getSteps()) {
                if (!before->second.contains(declared.step->getAtom())) {
                    request(RequestKind::wake, declared.step->getAtom());
                }
            }
        }
    }
}

// Transactions

Regenerator::Checkpoint Regenerator::checkpoint() const {
    return {m_requests.size(), m_takenRequests, m_callbacks.size(), m_takenCallbacks, m_index->getJournalSize()};
}

// Cancels the waiting additions of these elements and records their dependencies without running a
// step. Requests of other kinds, even for the same elements, keep waiting.
void Regenerator::acceptAsRegenerated(const Checkpoint& since, const IdSet& added) {
    if (m_isRegenerating) {
        throw InvalidOperationException("Work cannot be taken as done during a regeneration.");
    }
    // Consumed entries must stay, or the taken count would no longer fit. With a checkpoint at 5
    // and 8 taken, the search starts at 8.
    const std::size_t first = std::max(since.requests, m_takenRequests);
    const auto begin = m_requests.begin() + static_cast<std::ptrdiff_t>(std::min(first, m_requests.size()));
    m_requests.erase(std::remove_if(begin, m_requests.end(),
                                    [&](const RegenRequest& waiting) {
                                        return waiting.kind == RequestKind::added &&
                                               added.contains(waiting.atom().getElementId());
                                    }),
                     m_requests.end());
    declare(added);
}

void Regenerator::acceptAllAsRegenerated(const Checkpoint& since) {
    if (m_isRegenerating) {
        throw InvalidOperationException("Work cannot be taken as done during a regeneration.");
    }
    IdSet ids;
    // The ids must be gathered before the log is cut, which is the only place that has them.
    // Requests of all kinds count here.
    for (const RegenRequest& waiting : std::span{m_requests}.subspan(std::min(since.requests, m_requests.size()))) {
        ids.insert(waiting.atom().getElementId());
    }
    truncateLog(m_requests, since.requests);
    truncateLog(m_callbacks, since.callbacks);
    // The cut may go below the count: with 10 taken and 6 left it becomes 6. Otherwise the
    // subtraction in request would wrap around to a huge number of waiting entries.
    m_takenRequests = std::min(m_takenRequests, m_requests.size());
    m_takenCallbacks = std::min(m_takenCallbacks, m_callbacks.size());
    declare(ids);
}

void Regenerator::declare(const IdSet& ids) {
    Declaration declaration;
    DependencyRecord record;
    for (const ElementId id : ids) {
        // A request may outlive its element, and an id without one is passed over.
        if (const Element* element = m_doc.getElement(id)) {
            declaration.declare(*element);
            record.assign(id, declaration.getSteps());
            m_index->store(id, record);
        }
    }
}

// Restoring the taken counts makes work consumed since then wait again. The checkpoint must be
// from after the last endTransaction, which shifts the positions in the logs.
void Regenerator::rollBackTo(const Checkpoint& checkpoint) {
    truncateLog(m_requests, checkpoint.requests);
    truncateLog(m_callbacks, checkpoint.callbacks);
    m_takenRequests = checkpoint.takenRequests;
    m_takenCallbacks = checkpoint.takenCallbacks;
    m_index->rollBackTo(checkpoint.journal);
}

// Gives null when no dependency changed. Work that still waits is carried into the next
// transaction; only consumed entries go.
Owner<UndoItem> Regenerator::endTransaction() {
    // The item is made before the journal goes into it, so that a failure leaves the journal to a rollback.
    auto item = m_index->getJournalSize() == 0 ? nullptr : std::make_unique<DependencyUndoItem>(*m_index);
    dropTaken(m_requests, m_takenRequests);
    dropTaken(m_callbacks, m_takenCallbacks);
    if (item) {
        item->takeJournal();
    }
    return item;
}

// Observers

void Regenerator::reportStep(const RegenStep& step, bool changed) const {
    for (RegenObserver* observer : m_observers) {
        observer->onStepExecuted(step, changed);
    }
}

void Regenerator::suspendVerification(const Atom& atom) {
    // Only observers hear of unexpected touches, so without one there is nothing to exempt.
    if (!m_observers.empty()) {
        m_unverified.insert(atom);
    }
}

// The argument is a position in the log, not a count; one at or past the end gives an empty set.
Set<Atom> Regenerator::getAtomsTouchedSince(std::size_t request) const {
    Set<Atom> atoms;
    for (std::size_t i = request; i < m_requests.size(); ++i) {
        if (m_requests[i].kind == RequestKind::touch) {
            atoms.insert(m_requests[i].atom());
        }
    }
    return atoms;
}

void Regenerator::verifyTouch(const Atom& atom) const {
    const Element* element = m_doc.getElement(atom.getElementId());
    // An entry of kind none exempts the whole element, not just one atom.
    if (!element || m_unverified.contains(atom) || m_unverified.contains({AtomKind::none, element->getId()})) {
        return;
    }
    Arr<Atom> declared;
    element->getAllAtoms(declared);
    // Parameter atoms pass as declared without being listed.
    const bool isDeclared = atom.getKind() == AtomKind::parameter || std::ranges::count(declared, atom) != 0;
    if (!isDeclared || (element->isGatherixMember() && !element->getRegenHelper()->allowAtomToBeTouched(atom))) {
        for (RegenObserver* observer : m_observers) {
            observer->onUnexpectedTouch(atom);
        }
    }
}

}  // namespace brelm
