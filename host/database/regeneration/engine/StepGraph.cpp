#include "database/regeneration/engine/StepGraph.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <numeric>
#include <stdexcept>

namespace brelm {

namespace {

/// Room for the nodes of an edit's usual pass: moving a beam, a column or a node makes passes of up to about 1,100.
constexpr std::size_t kKeptNodes = 1536;
/// The room of a node's first run of links, which its second link takes, and which doubles as it fills.
constexpr std::uint32_t kFirstLinks = 2;
/// A power of two: the slots of the table of runs, which holds three quarters as many runs, a few times the elements
/// of an edit's usual pass.
constexpr std::size_t kKeptRuns = 1024;
static_assert((kKeptRuns & (kKeptRuns - 1)) == 0);
/// A new element's run takes a line.
constexpr std::uint32_t kSlotShift = std::countr_zero(StepGraph::kSlotsInLine);

/// Whether a node's field for its atom's kind holds this one.
bool keepsKind(AtomKind kind) {
    StepGraph::Node node;
    node.kind = kind;
    return node.kind == kind;
}

std::uint64_t elementHashOf(std::int64_t element) {
    return hashOfNumber(static_cast<std::uint64_t>(element));
}

/// The hash of the rest of the atom, which places it in its element's run. Mixed further than an id's hash, as the
/// index and the kind add up to keys that lie close together.
std::uint32_t atomHashOf(const Atom& atom) {
    std::uint64_t x = static_cast<std::uint64_t>(atom.getOtherElementId().value()) * 0xbf58476d1ce4e5b9;
    x += static_cast<std::uint64_t>(atom.getKind()) * 0x94d049bb133111eb;
    x = (x ^ (x >> 31)) * 0xff51afd7ed558ccd;
    return static_cast<std::uint32_t>(x ^ (x >> 33));
}

}  // namespace

const ARuntimeClass* StepGraph::wildcardClassOf(NodeId id) const {
    if (!nodeAt(id).wildcard) {
        return nullptr;
    }
    return std::ranges::find(m_wildcardClasses, id, &std::pair<NodeId, const ARuntimeClass*>::first)->second;
}

Atom StepGraph::wildcardAtomOf(NodeId id) const {
    const Node& node = nodeAt(id);
    return Atom::wildcard(node.kind, *wildcardClassOf(id), ElementId{node.index});
}

// The element looked up last is forgotten first: should taking the new run's line fail once the table has grown, the
// place kept for it would be stale.
std::size_t StepGraph::runOf(std::int64_t element) {
    m_lastRun = kNoRun;
    m_runs.makeRoomFor(1, std::max(kKeptRuns, m_runsGrown),
                       [](const ElementRun& run) { return elementHashOf(run.elementId); });
    const std::size_t at =
        m_runs.probe(elementHashOf(element), [&](const ElementRun& run) { return run.elementId == element; });
    if (m_runs.isEmpty(m_runs[at])) {
        m_runs.fill(at, {element, takeLines(1), 0, kSlotShift});
    }
    return at;
}

// A run always has an empty slot, where a search that does not find its atom ends.
std::size_t StepGraph::slotOf(const Atom& atom, std::uint32_t hash, const ElementRun& run, const Slot* slots) const {
    const std::size_t mask = run.mask();
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        if (slots[at].node == kEmptySlot.node || (slots[at].hash == hash && holds(slots[at].node, atom))) {
            return at;
        }
    }
}

inline StepGraph::NodeId StepGraph::findOrMakeNode(const Atom& atom) {
    const std::int64_t element = atom.getElementId().value();
    if (element != m_lastElement || m_lastRun == kNoRun) {
        m_lastRun = runOf(element);
        m_lastElement = element;
        m_lastSlots = slotsAt(m_runs[m_lastRun].begin);
    }
    ElementRun& run = m_runs[m_lastRun];
    const std::uint32_t hash = atomHashOf(atom);
    Slot* slots = m_lastSlots;
    std::size_t at = slotOf(atom, hash, run, slots);
    if (const Slot& slot = slots[at]; slot.node != kEmptySlot.node) {
        return slot.node;
    }
    if (run.count == kMaxRunAtoms) {
        throw std::length_error("A regeneration pass has too many atoms of one element.");
    }
    const bool grows = run.isFull();
    if (grows) {
        growRun(run);
        slots = m_lastSlots = slotsAt(run.begin);
        at = slotOf(atom, hash, run, slots);
    }
    const NodeId id = makeNode(atom);
    slots[at] = {id, hash};
    if (!grows) {
        ++run.count;
    }
    return id;
}

StepGraph::NodeId StepGraph::nodeOf(const Atom& atom) {
    return findOrMakeNode(atom);
}

StepGraph::NodeId StepGraph::makeNode(const Atom& atom) {
    if (m_size == kMaxNodes) {
        throw std::length_error("A regeneration pass has too many atoms.");
    }
    if (!keepsKind(atom.getKind())) {
        throw std::logic_error("An atom's kind lies beyond those that a node keeps.");
    }
    const auto id = static_cast<NodeId>(m_size);
    if (m_size % kPageSize == 0) {
        if (m_size == m_pages.size() * kPageSize) {
            m_pages.push_back(std::make_unique<Node[]>(kPageSize));
        }
        m_steps.resize(m_size + kPageSize);
    }
    if (atom.isWildcard()) {
        m_wildcardClasses.emplace_back(id, atom.getWildcardClass());
    }
    nodeAt(id) = Node{.elementId = atom.getElementId().value(),
                      .index = atom.getOtherElementId().value(),
                      .kind = atom.getKind(),
                      .wildcard = atom.isWildcard()};
    ++m_size;
    return id;
}

// The run's slots come back in their order, each where it would be looked for in the larger run. Its room follows from
// its count, which therefore counts the atom to come already: should that atom's node not be made, the run only grows
// an atom sooner than it would.
void StepGraph::growRun(ElementRun& run) {
    const std::size_t had = run.mask() + 1;
    const std::size_t slots = 2 * had;
    const std::uint32_t begin = takeLines(static_cast<std::uint32_t>(slots / kSlotsInLine));
    const Slot* from = slotsAt(run.begin);
    Slot* to = slotsAt(begin);
    for (std::size_t i = 0; i < had; ++i) {
        if (from[i].node != kEmptySlot.node) {
            std::size_t at = from[i].hash & (slots - 1);
            while (to[at].node != kEmptySlot.node) {
                at = (at + 1) & (slots - 1);
            }
            to[at] = from[i];
        }
    }
    const auto list = static_cast<unsigned>(std::countr_zero(had / kSlotsInLine));
    m_runRoom.vacated[list].push_back(run.begin);
    run.begin = begin;
    ++run.shift;
    ++run.count;
}

std::uint32_t StepGraph::takeLines(std::uint32_t lines) {
    RunRoom& room = m_runRoom;
    Arr<std::uint32_t>& vacated = room.vacated[static_cast<unsigned>(std::countr_zero(lines))];
    std::uint32_t begin = 0;
    if (!vacated.empty()) {
        begin = vacated.back();
        vacated.pop_back();
    } else {
        const std::size_t fitted = room.lines.fit(room.used, lines);
        if (fitted + lines >= kNoLine) {
            throw std::length_error("A regeneration pass has too many atoms of one element.");
        }
        room.lines.reserve(fitted + lines);
        // What the segments that the run passed by leave over goes to later runs, in pieces of their sizes.
        const std::size_t left = std::exchange(room.used, fitted + lines);
        room.lines.forEachPart(left, fitted, [&](std::size_t from, std::size_t size) {
            for (std::size_t piece = std::bit_floor(size); size != 0; piece = std::bit_floor(size)) {
                room.vacated[static_cast<unsigned>(std::countr_zero(piece))].push_back(
                    static_cast<std::uint32_t>(from));
                from += piece;
                size -= piece;
            }
        });
        begin = static_cast<std::uint32_t>(fitted);
    }
    std::fill_n(room.lines.at(begin), lines, kEmptyLine);
    return begin;
}

Owner<RegenStep> StepGraph::takeStep(NodeId id) {
    nodeAt(id).hasStep = false;
    return m_steps.take(id);
}

// A step that has a plain size is asked for it while it is at hand, as it has just been declared. One whose address
// would not leave the bits of the mark and the size free is destroyed as it goes.
void StepGraph::Steps::set(NodeId id, Owner<RegenStep>&& step) {
    const std::size_t plainSize = step ? step->getPlainSize() : 0;
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(step.release()));
    const std::uint64_t sizeInWords = plainSize / sizeof(std::uint64_t);
    const bool marked = plainSize != 0 && plainSize % sizeof(std::uint64_t) == 0 &&
                        sizeInWords < (std::uint64_t{1} << (64 - kSizeShift)) && (address & ~kPlainAddressMask) == 0;
    wordAt(id) = marked ? address | sizeInWords << kSizeShift | kPlainMark : address;
}

void StepGraph::Steps::release(std::uint64_t word) {
    if (word & kPlainMark) {
        RegenStep::releasePlain(addressIn(word), (word >> kSizeShift) * sizeof(std::uint64_t));
    } else {
        delete addressIn(word);
    }
}

void StepGraph::Steps::resize(std::size_t nodes) {
    while (capacity() < nodes) {
        m_pages.push_back(std::make_unique_for_overwrite<Page>());
    }
    while (m_size < nodes) {
        const std::size_t end = std::min(nodes, (m_size | (kPageSize - 1)) + 1);
        std::fill(&wordAt(static_cast<NodeId>(m_size)), &wordAt(static_cast<NodeId>(end - 1)) + 1, 0);
        m_size = end;
    }
}

void StepGraph::Steps::clear() {
    for (std::size_t begin = 0; begin < m_size; begin += kPageSize) {
        const Page& page = *m_pages[begin >> kPageBits];
        const std::size_t end = std::min(kPageSize, m_size - begin);
        for (std::size_t i = 0; i < end; ++i) {
            release(page[i]);
        }
    }
    m_size = 0;
}

std::optional<StepGraph::NodeId> StepGraph::find(const Atom& atom) const {
    const std::int64_t element = atom.getElementId().value();
    const ElementRun* run =
        m_runs.find(elementHashOf(element), [&](const ElementRun& entry) { return entry.elementId == element; });
    if (run == nullptr) {
        return std::nullopt;
    }
    const Slot* slots = slotsAt(run->begin);
    const Slot& slot = slots[slotOf(atom, atomHashOf(atom), *run, slots)];
    return slot.node == kEmptySlot.node ? std::nullopt : std::optional{slot.node};
}

void StepGraph::emptyRuns(std::size_t keptRuns, std::size_t keptLines) {
    if (m_runs.getRoom() > keptRuns) {
        m_runsGrown = m_runs.getRoom();
    }
    m_runs.trimRoom(keptRuns);
    m_lastRun = kNoRun;
    RunRoom& room = m_runRoom;
    room.used = 0;
    for (Arr<std::uint32_t>& vacated : room.vacated) {
        vacated.clear();
    }
    if (room.lines.capacity() > keptLines) {
        room.lines.trim(keptLines);
        for (Arr<std::uint32_t>& vacated : room.vacated) {
            vacated.shrink_to_fit();
        }
    }
}

void StepGraph::emptyRoom(std::size_t kept) {
    Room& room = m_edges;
    room.used = 0;
    room.vacatedLists = 0;
    for (Arr<Room::Place>& places : room.vacated) {
        places.clear();
    }
    if (room.items.capacity() > kept) {
        room.items.trim(kept);
        for (Arr<Room::Place>& places : room.vacated) {
            places.shrink_to_fit();
        }
    }
}

void StepGraph::vacate(std::uint32_t begin, std::uint32_t capacity) {
    const auto list = static_cast<unsigned>(std::bit_width(capacity) - 1);
    m_edges.vacated[list].push_back({begin, capacity});
    m_edges.vacatedLists |= std::uint32_t{1} << list;
}

void StepGraph::grow(Links& links) {
    Room& room = m_edges;
    const std::uint32_t had = links.capacity();
    if (had > std::numeric_limits<std::uint32_t>::max() / 2) {
        throw std::length_error("A node of a regeneration pass has too many links.");
    }
    const std::uint32_t capacity = had == 0 ? kFirstLinks : 2 * had;
    // The last run grows where it is while its segment has room; any other moves to a place that a run left, or to
    // the end.
    if (had != 0 && links.begin + had == room.used && links.begin + capacity <= room.items.segmentEndOf(links.begin)) {
        room.used = links.begin + capacity;
        return;
    }
    // Any place in the lists from the run's own on has room for it; the one left last in the lowest of them is taken,
    // and what the run leaves of it serves later runs.
    const auto own = static_cast<unsigned>(std::bit_width(capacity - 1));
    const std::uint32_t fitting = own < 32 ? room.vacatedLists >> own << own : 0;
    std::uint32_t moved = 0;
    if (fitting == 0) {
        const std::size_t fitted = room.items.fit(room.used, capacity);
        room.items.reserve(fitted + capacity);
        // What the segments that the run passed by leave over serves later runs.
        const std::size_t left = std::exchange(room.used, fitted + capacity);
        room.items.forEachPart(left, fitted, [this](std::size_t from, std::size_t size) {
            vacate(static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(size));
        });
        moved = static_cast<std::uint32_t>(fitted);
    } else {
        const auto list = static_cast<unsigned>(std::countr_zero(fitting));
        Arr<Room::Place>& places = room.vacated[list];
        const Room::Place place = places.back();
        places.pop_back();
        if (places.empty()) {
            room.vacatedLists &= ~(std::uint32_t{1} << list);
        }
        moved = place.begin;
        // What is left is none or room for a run.
        if (place.capacity > capacity) {
            vacate(place.begin + capacity, place.capacity - capacity);
        }
    }
    if (links.size == 1) {
        *room.items.at(moved) = links.only;
    } else {
        vacate(links.begin, had);
        std::copy_n(edgesAt(links), links.size, room.items.at(moved));
    }
    links.begin = moved;
}

inline void StepGraph::append(Links& links, Edge* items, Edge item) {
    if (links.size == 0) {
        links.only = item;
        links.size = 1;
        return;
    }
    if (links.isFull()) {
        grow(links);
        items = m_edges.items.at(links.begin);
    }
    items[links.size++] = item;
}

// The log takes a page more whenever it has filled those it has.
inline void StepGraph::log(NodeId entry) {
    if (m_logged == m_parentPages.size() * kParentPageSize) {
        m_parentPages.push_back(std::make_unique_for_overwrite<ParentPage>());
    }
    loggedAt(m_logged++) = entry;
}

inline void StepGraph::noteParent(NodeId child, NodeId parent) {
    if (child != m_loggedChild) {
        log(child | kChildMark);
        m_loggedChild = child;
    }
    log(parent);
}

// A step may name a parent twice. The second link, made at once, would only be taken right after the first wherever
// the parent's links are walked, so the parent keeps one; the child still lists the parent twice, in the order named.
inline void StepGraph::linkFound(NodeId parent, Node& child, Edge edge) {
    Node& parentNode = nodeAt(parent);
    Links& children = parentNode.children;
    Edge* const edges = edgesAt(children);
    if (children.size == 0 || edges[children.size - 1] != edge) {
        append(children, edges, edge);
        if (parentNode.open) {
            ++child.openParents;
        }
    }
    noteParent(edge.child, parent);
}

void StepGraph::link(NodeId parent, NodeId child, Link link) {
    linkFound(parent, nodeAt(child), Edge{child, link});
}

// The nodes stay where they are as others are made, so the child is looked up once for all its parents.
void StepGraph::linkParents(NodeId child, std::span<const Atom> parents, Link link) {
    Node& childNode = nodeAt(child);
    for (const Atom& parent : parents) {
        if (!parent.isWildcard()) {
            linkFound(findOrMakeNode(parent), childNode, Edge{child, link});
        }
    }
}

const StepGraph::ParentsRead& StepGraph::readParents() const {
    ParentsRead& read = m_parentsRead;
    if (read.made && read.logged == m_logged && read.nodes == m_size) {
        return read;
    }
    const auto forEachLink = [this](const auto& action) {
        NodeId child = 0;
        for (std::size_t i = 0; i < m_logged; ++i) {
            if (const NodeId entry = loggedAt(i); entry & kChildMark) {
                child = entry & ~kChildMark;
            } else {
                action(child, entry);
            }
        }
    };
    // Each child's parents are counted two places on, so that the sums leave where they begin one place on. That place
    // moves on as they are put in, and ends where they end, which is where the next child's begin.
    read.begins.assign(m_size + 2, 0);
    forEachLink([&](NodeId child, NodeId) { ++read.begins[child + 2]; });
    std::partial_sum(read.begins.begin(), read.begins.end(), read.begins.begin());
    read.parents.resize(read.begins.back());
    forEachLink([&](NodeId child, NodeId parent) { read.parents[read.begins[child + 1]++] = parent; });
    read.logged = m_logged;
    read.nodes = m_size;
    read.made = true;
    return read;
}

std::span<const StepGraph::NodeId> StepGraph::parentsOf(NodeId id) const {
    const ParentsRead& read = readParents();
    return std::span{read.parents}.subspan(read.begins[id], read.begins[id + 1] - read.begins[id]);
}

bool StepGraph::isLinked(NodeId parent, NodeId child, Link link) const {
    return std::ranges::any_of(childrenOf(parent),
                               [&](const Edge& edge) { return edge.child == child && edge.link == link; });
}

// A run left with a single link gives it to the node, and its place in the room to nobody until the next pass.
void StepGraph::unlink(NodeId parent, NodeId child) {
    Links& children = nodeAt(parent).children;
    Edge* const begin = edgesAt(children);
    const auto end =
        std::remove_if(begin, begin + children.size, [&](const Edge& edge) { return edge.child == child; });
    const auto count = static_cast<std::uint32_t>(begin + children.size - end);
    const bool wasInRoom = children.size > 1;
    children.size -= count;
    if (wasInRoom && children.size == 1) {
        children.only = *begin;
    }
    // The child's marks stay, and so does the last mark, which later links may follow.
    std::size_t kept = 0;
    NodeId loggedChild = 0;
    for (std::size_t i = 0; i < m_logged; ++i) {
        const NodeId entry = loggedAt(i);
        if (entry & kChildMark) {
            loggedChild = entry & ~kChildMark;
        }
        if (entry & kChildMark || loggedChild != child || entry != parent) {
            loggedAt(kept++) = entry;
        }
    }
    m_logged = kept;
    m_parentsRead.made = false;
    if (nodeAt(parent).open) {
        nodeAt(child).openParents -= count;
        enqueueIfReady(child);
    }
}

void StepGraph::open(NodeId id) {
    Node& node = nodeAt(id);
    node.open = true;
    ++m_openCount;
    m_opened.push_back(id);
    for (const Edge& edge : childrenOf(id)) {
        ++nodeAt(edge.child).openParents;
    }
    enqueueIfReady(id);
}

void StepGraph::close(NodeId id) {
    Node& node = nodeAt(id);
    node.open = false;
    node.preferred = false;
    --m_openCount;
    for (const Edge& edge : childrenOf(id)) {
        --nodeAt(edge.child).openParents;
        enqueueIfReady(edge.child);
    }
}

void StepGraph::enqueueIfReady(NodeId id) {
    if (isReady(id)) {
        m_ready[static_cast<std::size_t>(nodeAt(id).stage)].push_back(id);
        if (nodeAt(id).preferred) {
            m_preferredReady.push_back(id);
        }
    }
}

std::optional<StepGraph::NodeId> StepGraph::takeFrom(std::deque<NodeId>& queue) {
    while (!queue.empty()) {
        const NodeId id = queue.front();
        queue.pop_front();
        if (isReady(id)) {
            return id;
        }
    }
    return std::nullopt;
}

std::optional<StepGraph::NodeId> StepGraph::takeReady() {
    for (std::deque<NodeId>& queue : m_ready) {
        if (const std::optional<NodeId> id = takeFrom(queue)) {
            return id;
        }
    }
    return std::nullopt;
}

void StepGraph::prefer(NodeId id) {
    for (Arr<NodeId> pending{id}; !pending.empty();) {
        const NodeId next = pending.back();
        pending.pop_back();
        Node& node = nodeAt(next);
        if (node.open && !node.preferred) {
            node.preferred = true;
            enqueueIfReady(next);
            const std::span<const NodeId> parents = parentsOf(next);
            pending.insert(pending.end(), parents.begin(), parents.end());
        }
    }
}

std::optional<StepGraph::NodeId> StepGraph::takePreferred() {
    std::optional<NodeId> id = takeFrom(m_preferredReady);
    while (id && !nodeAt(*id).preferred) {
        id = takeFrom(m_preferredReady);
    }
    return id;
}

// A node is set up anew when it is made again, so emptying the graph leaves the nodes as they are.
void StepGraph::clear() {
    m_steps.clear();
    m_wildcardClasses.clear();
    m_size = 0;
    emptyRoom(m_edges.items.capacity());
    m_logged = 0;
    m_loggedChild = ~NodeId{0};
    m_parentsRead.made = false;
    emptyRuns(m_runs.getRoom(), m_runRoom.lines.capacity());
    for (std::deque<NodeId>& queue : m_ready) {
        queue.clear();
    }
    m_preferredReady.clear();
    m_opened.clear();
    m_openCount = 0;
}

void StepGraph::trimRoom() {
    // A pass empties its graph as it ends, and emptying again would sweep the whole table for nothing.
    if (m_size != 0) {
        clear();
    }
    static_assert(kKeptNodes % kPageSize == 0);
    if (m_pages.size() > kKeptNodes / kPageSize) {
        m_pages.resize(kKeptNodes / kPageSize);
    }
    m_steps.trim(kKeptNodes);
    static_assert(kKeptLines * kSlotsInLine >= 4 * kKeptNodes);
    emptyRuns(kKeptRuns, kKeptLines);
    emptyRoom(kKeptLinks);
    static_assert(kKeptLinks % kParentPageSize == 0);
    if (m_parentPages.size() > kKeptLinks / kParentPageSize) {
        m_parentPages.resize(kKeptLinks / kParentPageSize);
    }
    m_parentsRead = {};
}

Arr<StepGraph::NodeId> StepGraph::findCycle() {
    while (!nodeAt(m_opened.front()).open) {
        m_opened.pop_front();
    }
    // Every open node has an open parent, so walking upwards must come round.
    Arr<NodeId> path;
    Set<NodeId> visited;
    NodeId id = m_opened.front();
    while (visited.insert(id).second) {
        path.push_back(id);
        id = *std::ranges::find_if(parentsOf(id), [this](NodeId parent) { return nodeAt(parent).open; });
    }
    path.erase(path.begin(), std::ranges::find(path, id));
    std::ranges::reverse(path);
    return path;
}

}  // namespace brelm
