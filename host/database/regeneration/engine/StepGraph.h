// The order of one regeneration pass: a node for each atom that the pass has met, and links from parents to children.
//
// A node is open while its atom may still change. It is ready when it is open and none of its parents is. The graph
// grows while the pass runs, and a closed node can be opened again.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <deque>
#include <memory>
#include <optional>
#include <span>

#include "database/regeneration/RegenStep.h"
#include "foundation/OpenTable.h"
#include "foundation/memory/CacheLine.h"

namespace brelm {

class StepGraph {
public:
    using NodeId = std::uint32_t;

    enum class Link : std::uint8_t {
        trigger,   ///< Orders, and wakes the child when the parent changes.
        yielding,  ///< The same, but gives way in a cycle; the child then runs whatever the parent does.
        orderOnly,
    };

    /// Among ready nodes, those of an earlier stage go first. Steps that gather the results of others thus come as late
    /// as they can, and seldom have to run again for an atom that was touched after them.
    enum class Stage : std::uint8_t { ordinary, geometry, finishing, watching };

    /// The most nodes that a graph holds: a link keeps its child's number and its kind in one word.
    static constexpr std::size_t kMaxNodes = std::size_t{1} << 30;
    /// An element's run of slots is fifteen sixteenths full at most, so that a search ends at an empty slot. A search
    /// compares the hashes in the run's line or few lines before it reads a node, and fuller runs take a fifth fewer
    /// of the lines that a large pass writes anew, which would otherwise take a good part of what its nodes take.
    static constexpr std::size_t kSlotsFullSixteenths = 15;
    /// The slots of a node by its atom in a line of the processor's cache.
    static constexpr std::size_t kSlotsInLine = 8;

    struct Edge {
        NodeId child : 30;
        Link link : 2;

        bool operator==(const Edge&) const = default;
    };
    static_assert(sizeof(Edge) == sizeof(NodeId));

    /// Where a node's links to its children lie. A single link lies in the node itself, where the place of a run
    /// would, as a third or more of a large pass's nodes have one child, which closing the node then reads without
    /// another line. More lie in a run in the graph's room for links. They come one at a time, and the run doubles its
    /// room whenever they fill it, so that its room follows from its size. Taking links out leaves the run less room
    /// than it has, which only moves it sooner.
    struct Links {
        union {
            std::uint32_t begin = 0;  ///< Of the run, from two links on.
            Edge only;
        };
        std::uint32_t size = 0;

        /// Of the run in the room.
        std::uint32_t capacity() const { return size < 2 ? 0 : std::bit_ceil(size); }
        /// Whether one more link moves the links: from the node into the room, or to a larger place in it.
        bool isFull() const { return size != 0 && (size & (size - 1)) == 0; }
    };

    /// A node holds its atom's parts, and no more of the atom: the class of a wildcard, which hardly any node has,
    /// lies in the graph, and so do its parents, which only a cycle and an atom held back ask for. So a node takes 32
    /// bytes, two to a line of the processor's cache, and what a search of the table reads of it lies on one line.
    struct Node {
        std::int64_t elementId = ElementId{}.value();
        std::int64_t index = Atom::kNoIndex;
        Links children;
        std::uint32_t openParents = 0;
        AtomKind kind : 16 = AtomKind::none;
        Stage stage : 2 = Stage::ordinary;
        bool open : 1 = false;
        bool preferred : 1 = false;
        bool wildcard : 1 = false;
        bool hasStep : 1 = false;  ///< Whether `stepOf` answers a step, without reading the list of steps.

        // The pass's own marks
        bool linked : 1 = false;      ///< Its children have been looked up.
        bool propagated : 1 = false;  ///< Its step was added by `propagateStep`.
        bool woken : 1 = false;       ///< Its step is to run.
        bool touched : 1 = false;
        bool mustChange : 1 = false;        ///< It was touched since it was last settled.
        bool changedElsewhere : 1 = false;  ///< It changed as another version worked it out; see `RegenRequest`.
        bool ran : 1 = false;
        bool changed : 1 = false;
        bool enrolled : 1 = false;       ///< On an element's own atom: the element's steps are in the graph.
        bool ownerEnrolled : 1 = false;  ///< The steps of its atom's element are in the graph.

        ElementId getElementId() const { return ElementId{elementId}; }
    };
    static_assert(sizeof(Node) == 32);

    /// The node's atom.
    Atom atomOf(NodeId id) const {
        const Node& node = nodeAt(id);
        return node.wildcard ? wildcardAtomOf(id) : Atom{node.kind, node.getElementId(), node.index};
    }
    /// Null for a node without a step. The steps lie apart from the nodes, by node, so that emptying the graph reads
    /// the steps and not every node.
    RegenStep* stepOf(NodeId id) const { return m_steps[id]; }
    void setStep(NodeId id, Owner<RegenStep>&& step) {
        Node& node = nodeAt(id);
        if (node.hasStep) {
            m_steps.take(id).reset();
        }
        node.hasStep = step != nullptr;
        m_steps.set(id, std::move(step));
    }
    /// Leaves the node without a step.
    Owner<RegenStep> takeStep(NodeId id);

    Node& operator[](NodeId id) { return nodeAt(id); }
    const Node& operator[](NodeId id) const { return nodeAt(id); }
    /// Makes a closed node if the atom has none.
    NodeId nodeOf(const Atom& atom);
    std::optional<NodeId> find(const Atom& atom) const;
    /// The nodes are numbered from 0 in the order in which they were made.
    std::size_t size() const { return m_size; }

    /// Valid until the next link is made. A walk that may make links goes by place, with `childAt`.
    std::span<const Edge> childrenOf(NodeId id) const { return view(nodeAt(id).children); }
    Edge childAt(NodeId id, std::size_t i) const { return edgesAt(nodeAt(id).children)[i]; }
    /// In the order linked. Valid until the next link is made or taken away.
    std::span<const NodeId> parentsOf(NodeId id) const;

    void link(NodeId parent, NodeId child, Link link);
    /// Links the node to the atoms that a step names as its parents, in their order, as `link` would one after the
    /// other, each from its own node, made where it has none. Wildcards are left out: a pass links what matches them
    /// as it meets it.
    void linkParents(NodeId child, std::span<const Atom> parents, Link link);
    bool isLinked(NodeId parent, NodeId child, Link link) const;
    void unlink(NodeId parent, NodeId child);

    void open(NodeId id);
    void close(NodeId id);
    bool hasOpenNodes() const { return m_openCount != 0; }
    /// Nothing when all is closed, or what is open waits in a cycle.
    std::optional<NodeId> takeReady();

    /// Marks the node and its open ancestors, for `takePreferred`.
    void prefer(NodeId id);
    /// The next ready node among the marked ones.
    std::optional<NodeId> takePreferred();

    /// Open nodes of which each is a parent of the next, and the last of the first. For when none is ready.
    Arr<NodeId> findCycle();

    /// Empties the graph for another pass. It keeps its nodes and the room for their links, as the passes of one
    /// regeneration are much alike.
    void clear();
    /// Empties the graph, and gives back the nodes and the room for links beyond those of an edit's usual pass.
    void trimRoom();

private:
    struct ElementRun;
    struct Slot;

    bool isReady(NodeId id) const { return nodeAt(id).open && nodeAt(id).openParents == 0; }
    void enqueueIfReady(NodeId id);
    std::optional<NodeId> takeFrom(std::deque<NodeId>& queue);
    /// The place of the element's run in `m_runs`, made empty where the element has none.
    std::size_t runOf(std::int64_t element);
    /// The slot of the run that holds the atom's node, or the empty one where it would go.
    std::size_t slotOf(const Atom& atom, std::uint32_t hash, const ElementRun& run, const Slot* slots) const;
    /// `nodeOf` where a run of atoms is looked up: the atom's node is most often there already.
    [[gnu::always_inline]] NodeId findOrMakeNode(const Atom& atom);
    /// A node for the atom, the last made.
    NodeId makeNode(const Atom& atom);
    /// Moves the run to lines with room for one more atom, and counts that atom.
    void growRun(ElementRun& run);
    /// So many free lines, `lines` a power of two, taken from those that a run left or from the end of the room.
    std::uint32_t takeLines(std::uint32_t lines);
    /// Empties the runs, and gives back their room beyond so many runs and lines.
    void emptyRuns(std::size_t keptRuns, std::size_t keptLines);
    /// The link from the parent, the child's node found already.
    [[gnu::always_inline]] void linkFound(NodeId parent, Node& child, Edge edge);
    /// A wildcard names no element, so the class is looked at only where neither names one.
    bool holds(NodeId id, const Atom& atom) const {
        const Node& node = nodeAt(id);
        return node.elementId == atom.getElementId().value() && node.index == atom.getOtherElementId().value() &&
               node.kind == atom.getKind() &&
               (node.elementId != kInvalidId.value() || wildcardClassOf(id) == atom.getWildcardClass());
    }
    const ARuntimeClass* wildcardClassOf(NodeId id) const;
    Atom wildcardAtomOf(NodeId id) const;

    /// Room in segments that stay where they are: the first holds `kFirst` items, and each later one as many as all
    /// before it, so that the room doubles as it takes a segment, and an item's segment follows from the highest bit
    /// of its number. So growing copies nothing, where a pass larger than any before would otherwise copy all it has
    /// each time its room doubles. A run of items lies in one segment, from the first place that `fit` answers.
    template <class T, std::size_t kFirst>
    class SegmentedRoom {
        static_assert(std::has_single_bit(kFirst) && kFirst >= 2);

    public:
        /// The item of the number, which must lie in the room.
        T* at(std::size_t i) const { return reinterpret_cast<T*>(m_bases[logOf(i)] + i * sizeof(T)); }
        std::size_t capacity() const { return m_capacity; }
        /// Makes the room hold at least so many items.
        void reserve(std::size_t items) {
            if (items > m_capacity) {
                grow(items);
            }
        }
        /// Gives back the segments beyond so many items.
        void trim(std::size_t kept) {
            while (!m_segments.empty() && m_capacity - lastSize() >= kept) {
                m_capacity -= lastSize();
                m_segments.pop_back();
            }
        }
        /// Where from `begin` on a run of so many items first lies in one segment.
        static std::size_t fit(std::size_t begin, std::size_t items) {
            while (begin + items > segmentEndOf(begin)) {
                begin = segmentEndOf(begin);
            }
            return begin;
        }
        /// Hands what lies between the two numbers to `visit` segment by segment, each part's first number and size.
        template <class Visit>
        static void forEachPart(std::size_t begin, std::size_t end, Visit&& visit) {
            while (begin < end) {
                const std::size_t stop = std::min(end, segmentEndOf(begin));
                visit(begin, stop - begin);
                begin = stop;
            }
        }
        /// The end of the segment that holds the item of the number.
        static std::size_t segmentEndOf(std::size_t i) { return std::size_t{2} << logOf(i); }

    private:
        /// The highest bit of the number, or for one in the first segment that of half the segment: a segment beyond
        /// the first holds the numbers of one highest bit.
        static int logOf(std::size_t i) { return 63 - std::countl_zero(i | kFirst / 2); }
        std::size_t lastSize() const { return m_segments.size() == 1 ? kFirst : m_capacity / 2; }
        void grow(std::size_t items) {
            while (m_capacity < items) {
                const std::size_t size = m_capacity == 0 ? kFirst : m_capacity;
                Owner<T[]> segment = std::make_unique_for_overwrite<T[]>(size);
                // Where the segment's first number would put it: its address less the room before it.
                m_bases[static_cast<std::size_t>(logOf(m_capacity))] =
                    reinterpret_cast<std::uintptr_t>(segment.get()) - m_capacity * sizeof(T);
                m_segments.push_back(std::move(segment));
                m_capacity += size;
            }
        }

        Arr<Owner<T[]>> m_segments;
        std::size_t m_capacity = 0;
        /// By the highest bit of the numbers that it holds, each segment's address less the room before it, so that an
        /// item's address is that and its number's share of the room.
        std::array<std::uintptr_t, 64> m_bases{};
    };

    /// Room for the links of an edit's usual pass, at some ten for each node, which is also the first segment of the
    /// room for links.
    static constexpr std::size_t kKeptLinks = 16384;
    /// The room for links, and how much of it the runs take. A run that moves leaves its old place to a later run
    /// that fits in it, so that a pass allocates only when this room doubles, and the links of a pass lie close
    /// together; emptying keeps the room as it is, so that a later pass writes its links over those of the pass
    /// before. Nothing in the room is read before it is written.
    struct Room {
        SegmentedRoom<Edge, kKeptLinks> items;
        std::size_t used = 0;
        /// A place that a run moved away from, or that a run left of a larger one.
        struct Place {
            std::uint32_t begin;
            std::uint32_t capacity;
        };
        /// The places by the power of two at or below their room.
        std::array<Arr<Place>, 32> vacated;
        /// Those of the lists that hold places, a bit for each.
        std::uint32_t vacatedLists = 0;
    };
    /// A node without links may have no room for them.
    Edge* edgesAt(Links& links) const {
        return links.size == 0 ? nullptr : links.size == 1 ? &links.only : m_edges.items.at(links.begin);
    }
    const Edge* edgesAt(const Links& links) const {
        return links.size == 0 ? nullptr : links.size == 1 ? &links.only : m_edges.items.at(links.begin);
    }
    std::span<const Edge> view(const Links& links) const { return {edgesAt(links), links.size}; }
    /// Empties the room, and gives it back beyond so many links.
    void emptyRoom(std::size_t kept);
    /// Appends to the links, which lie at `items`, moving them when they have no space left where they are. The first
    /// goes into the node.
    [[gnu::always_inline]] void append(Links& links, Edge* items, Edge item);
    /// Moves full links to where they have room for one more, a single one from the node into the room.
    void grow(Links& links);
    void vacate(std::uint32_t begin, std::uint32_t capacity);

    /// The log of the links as they were made holds the parents' numbers, each after the number of its child, marked
    /// so, which a run of links to one child, as a step's parents are, gives once.
    static constexpr NodeId kChildMark = NodeId{1} << 31;
    static_assert(kMaxNodes <= kChildMark);
    /// The log in pages of so many, which stay where they are, so that it never copies what it holds.
    static constexpr std::size_t kParentPageBits = 13;
    static constexpr std::size_t kParentPageSize = std::size_t{1} << kParentPageBits;
    using ParentPage = std::array<NodeId, kParentPageSize>;
    NodeId& loggedAt(std::size_t i) { return (*m_parentPages[i >> kParentPageBits])[i & (kParentPageSize - 1)]; }
    NodeId loggedAt(std::size_t i) const { return (*m_parentPages[i >> kParentPageBits])[i & (kParentPageSize - 1)]; }
    [[gnu::always_inline]] void log(NodeId entry);
    [[gnu::always_inline]] void noteParent(NodeId child, NodeId parent);
    /// Each node's parents, read off the log when they are asked for: where the parents of node `i` begin, and after
    /// the last node where they end; made for a log of so many entries and so many nodes.
    struct ParentsRead {
        Arr<std::uint32_t> begins;
        Arr<NodeId> parents;
        std::size_t logged = 0;
        std::size_t nodes = 0;
        bool made = false;
    };
    const ParentsRead& readParents() const;

    /// Nodes lie in pages of so many, so that a node stays where it is while others are made, and the nodes made one
    /// after the other lie together.
    static constexpr std::size_t kPageBits = 8;
    static constexpr std::size_t kPageSize = std::size_t{1} << kPageBits;
    Node& nodeAt(NodeId id) { return m_pages[id >> kPageBits][id & (kPageSize - 1)]; }
    const Node& nodeAt(NodeId id) const { return m_pages[id >> kPageBits][id & (kPageSize - 1)]; }

    /// The nodes' steps, by node, each in a word: its address, and for a step that holds nothing but its own room, a
    /// mark in the lowest bit, which a step's alignment leaves free, and its size in words in the top bits, so that
    /// letting it go gives that room back without reading the step, which a large pass has long left behind in the
    /// processor's caches as it ends.
    class Steps {
    public:
        Steps() = default;
        Steps(const Steps&) = delete;
        Steps& operator=(const Steps&) = delete;
        ~Steps() { clear(); }

        RegenStep* operator[](NodeId id) const { return addressIn(wordAt(id)); }
        /// Into a place without a step.
        void set(NodeId id, Owner<RegenStep>&& step);
        Owner<RegenStep> take(NodeId id) { return Owner<RegenStep>(addressIn(std::exchange(wordAt(id), 0))); }
        /// Room for more nodes, those beyond the last without a step.
        void resize(std::size_t nodes);
        std::size_t capacity() const { return m_pages.size() * kPageSize; }
        /// Lets the steps go, in the order of their nodes.
        void clear();
        /// The same, and gives back the room beyond so many nodes.
        void trim(std::size_t keptNodes) {
            clear();
            if (capacity() > keptNodes) {
                m_pages.resize(keptNodes / kPageSize);
            }
        }

    private:
        static constexpr std::uint64_t kPlainMark = 1;
        static constexpr int kSizeShift = 48;
        static constexpr std::uint64_t kPlainAddressMask = ((std::uint64_t{1} << kSizeShift) - 1) & ~kPlainMark;
        static RegenStep* addressIn(std::uint64_t word) {
            const std::uint64_t address = word & kPlainMark ? word & kPlainAddressMask : word;
            return reinterpret_cast<RegenStep*>(static_cast<std::uintptr_t>(address));
        }
        static void release(std::uint64_t word);

        /// The words of a page of nodes.
        using Page = std::array<std::uint64_t, kPageSize>;
        std::uint64_t& wordAt(NodeId id) { return (*m_pages[id >> kPageBits])[id & (kPageSize - 1)]; }
        std::uint64_t wordAt(NodeId id) const { return (*m_pages[id >> kPageBits])[id & (kPageSize - 1)]; }

        /// The words lie in pages that stay where they are, so that taking room for more nodes never copies those
        /// there are; those from `m_size` on are kept for a later pass, which empties each as it takes it.
        Arr<Owner<Page>> m_pages;
        std::size_t m_size = 0;
    };

    /// Those from `m_size` on are kept for the nodes of a later pass, which sets each up anew.
    Arr<Owner<Node[]>> m_pages;
    std::size_t m_size = 0;
    /// In room for a page of nodes more at a time.
    Steps m_steps;
    /// The classes of the wildcards among the nodes' atoms.
    Arr<std::pair<NodeId, const ARuntimeClass*>> m_wildcardClasses;
    /// The links of all nodes to their children, each node's in one run.
    Room m_edges;
    /// The same links from the children's side, in the order made, in pages that the passes of a regeneration keep.
    Arr<Owner<ParentPage>> m_parentPages;
    std::size_t m_logged = 0;
    /// The child whose mark the log holds last.
    NodeId m_loggedChild = ~NodeId{0};
    mutable ParentsRead m_parentsRead;
    /// The nodes by their atoms, in two steps, as a pass looks up the atoms of one element together: each element's
    /// atoms lie in a run of slots of their own, one line of the cache or a few, which a table by the element finds.
    /// So the atoms of an element after the first are found in lines that are in the cache already.
    ///
    /// A node and the hash of its atom's kind and index, which places it in its element's run as the run grows and
    /// spares looking at the nodes that a search passes by.
    struct Slot {
        NodeId node;
        std::uint32_t hash;

        bool operator==(const Slot&) const = default;
    };
    static constexpr Slot kEmptySlot{~NodeId{0}, 0};
    struct alignas(kSlotsInLine * sizeof(Slot)) Line {
        std::array<Slot, kSlotsInLine> slots;
    };
    static_assert(sizeof(Line) == kCacheLineBytes);
    static constexpr Line kEmptyLine{
        {kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot}};
    /// Where an element's run lies: from line `begin`, in `1 << shift` slots, a line at least, which its atoms fill
    /// fifteen sixteenths at most.
    struct ElementRun {
        std::int64_t elementId;
        std::uint32_t begin;
        std::uint32_t count : 27;
        std::uint32_t shift : 5;

        std::size_t mask() const { return (std::size_t{1} << shift) - 1; }
        /// Whether one more atom would fill it beyond fifteen sixteenths.
        bool isFull() const { return 16 * (std::size_t{count} + 1) > kSlotsFullSixteenths * (mask() + 1); }
        bool operator==(const ElementRun&) const = default;
    };
    static_assert(sizeof(ElementRun) == 16);
    static constexpr std::uint32_t kNoLine = ~std::uint32_t{0};
    static constexpr std::uint32_t kMaxRunAtoms = (std::uint32_t{1} << 27) - 1;
    /// The runs by their element, three quarters full at most: it is searched whenever a step names another element
    /// than the atom before, and emptied whole after each pass, so that the lines it takes count more than the few
    /// slots that a search steps further.
    OpenTable<ElementRun, ElementRun{0, kNoLine, 0, 0}, 3> m_runs;
    /// What the table of runs had grown to when a regeneration last gave back a larger one than it keeps, where
    /// growing beyond what it keeps goes at once.
    std::size_t m_runsGrown = 0;
    /// Lines for the runs of an edit's usual pass, which are also the first segment of the room of the runs: a run is
    /// about half to fifteen sixteenths full, and the lines that runs left behind as they grew take about as many
    /// again.
    static constexpr std::size_t kKeptLines = 1024;
    /// The room of the runs, and how many of its lines they have taken. A run that moves leaves its lines to a later
    /// one of their size; emptying keeps the room, and a run's lines are emptied as it takes them.
    struct RunRoom {
        SegmentedRoom<Line, kKeptLines> lines;
        std::size_t used = 0;
        /// The lines that runs moved away from or that a segment left over, where each begins, by the power of two
        /// of their number.
        std::array<Arr<std::uint32_t>, 32> vacated;
    };
    RunRoom m_runRoom;
    Slot* slotsAt(std::uint32_t line) const { return m_runRoom.lines.at(line)->slots.data(); }
    /// The element looked up last, the place of its run and its slots, as the next atom looked up is most often of it
    /// too.
    static constexpr std::size_t kNoRun = ~std::size_t{0};
    std::int64_t m_lastElement = 0;
    std::size_t m_lastRun = kNoRun;
    Slot* m_lastSlots = nullptr;
    // A queued node may have stopped being ready; it is queued again when it is.
    std::array<std::deque<NodeId>, 4> m_ready;
    std::deque<NodeId> m_preferredReady;
    std::deque<NodeId> m_opened;
    std::size_t m_openCount = 0;
};

}  // namespace brelm
