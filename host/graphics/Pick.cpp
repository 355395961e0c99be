/*
 * Builds and compares picks, and finds the node that a pick names in a tree of graphics. The
 * setters work on the last entry, so an element is pushed first, then its tags and kind.
 * `findPickedNode` joins the tags of all entries and walks the tree, while `countOmittedTags`
 * scores the path to each node; the path that leaves out the fewest tags wins.
 */
#include "graphics/Pick.h"

#include <algorithm>
#include <tuple>

#include "foundation/PersistentClass.h"
#include "graphics/GVisitor.h"

namespace brelm {
namespace {

// How many tagged nodes of the path the tags leave out; nothing when they do not lie on it in order, ending with it.
std::optional<int> countOmittedTags(const Arr<const GNode*>& path, const Arr<int>& tags) {
    // The last tag must belong to the node itself, or every node below the right one would match
    // as well. Neither list may be empty here; `findPickedNode` returns early when there are no
    // tags.
    if (path.back()->getTag() != tags.back()) {
        return std::nullopt;
    }
    auto wanted = tags.rbegin();
    int omitted = 0;
    // Goes from the bottom up and takes each wanted tag at the first node that bears it. A path
    // tagged 5, 8, 3 with the tags {5, 3} matches 3, omits 8 and matches 5, which gives 1; the
    // tags {8, 5, 3} would leave 8 unmatched and give nothing.
    for (auto node = path.rbegin(); node != path.rend(); ++node) {
        if (wanted != tags.rend() && (*node)->getTag() == *wanted) {
            ++wanted;
        } else if ((*node)->getTag() != kNoTag) {
            ++omitted;
        }
    }
    return wanted == tags.rend() ? std::optional(omitted) : std::nullopt;
}

}  // namespace

const PersistentClass<ElemPick, AObject> ElemPick::kClass{
    "ElemPick",
    Version{1},
    {
        field("m_elementId", &ElemPick::m_elementId),
        field("m_tags", &ElemPick::m_tags),
        field("m_kind", &ElemPick::m_kind),
        field("m_end", &ElemPick::m_end),
        field("m_linkTypeId", &ElemPick::m_linkTypeId),
        foreignField("m_linkedElementId", &ElemPick::m_linkedElementId),
    }};

const PersistentClass<Pick, AObject> Pick::kClass{
    "Pick", Version{2}, {field("m_entries", &Pick::m_entries), field("m_subelement", &Pick::m_subelement)}};

int ElemPick::getTag(int position) const {
    return position >= 0 && position < numTags() ? m_tags[position] : kNoTag;
}

bool ElemPick::operator==(const ElemPick& other) const {
    // Compares the ids through the getter, so it does not matter which of the two id fields holds
    // them.
    return getElementId() == other.getElementId() && m_tags == other.m_tags && m_kind == other.m_kind &&
           m_end == other.m_end && m_linkTypeId == other.m_linkTypeId;
}

bool ElemPick::operator<(const ElemPick& other) const {
    const auto key = [](const ElemPick& pick) {
        return std::tie(pick.m_tags, pick.m_kind, pick.m_end, pick.m_linkTypeId);
    };
    if (getElementId() != other.getElementId()) {
        return getElementId() < other.getElementId();
    }
    return key(*this) < key(other);
}

const ElemPick& Pick::operator[](int index) const {
    // Static because it is returned by reference. `last()` on an empty pick asks for index -1 and
    // ends up here, which lets the getters do without a check.
    static const ElemPick kNoEntry;
    return index >= 0 && index < size() ? m_entries[index] : kNoEntry;
}

Pick Pick::getLinkedPick() const {
    Pick linked;
    for (int i = 1; i < size() && isLinkPick(); ++i) {
        const ElemPick& entry = m_entries[i];
        // The new pick holds no link entry at first, so the id goes into the ordinary field and
        // counts as local to the linked document. The kind is copied after the push, so a nested
        // link affects just the entries behind it.
        linked.pushElementId(entry.getElementId());
        ElemPick& copy = linked.m_entries.back();
        copy.m_tags = entry.m_tags;
        copy.m_kind = entry.m_kind;
        copy.m_end = entry.m_end;
        copy.m_linkTypeId = entry.m_linkTypeId;
    }
    linked.m_subelement = m_subelement && !linked.isEmpty();
    return linked;
}

void Pick::pushElementId(ElementId id) {
    // Looked up before the new entry is added. The link itself thus keeps an ordinary id, and
    // those pushed after `setBlmLink` get the foreign one.
    const bool inLink =
        std::ranges::any_of(m_entries, [](const ElemPick& entry) { return entry.m_kind == PickKind::Link; });
    ElemPick& entry = m_entries.emplace_back();
    (inLink ? entry.m_linkedElementId : entry.m_elementId) = id;
}

void Pick::popElementId() {
    if (!isEmpty()) {
        m_entries.pop_back();
    }
}

void Pick::setElementId(ElementId id) {
    if (isEmpty()) {
        m_entries.emplace_back();
    }
    m_entries.front().m_elementId = id;
}

bool Pick::pushTag(int tag) {
    if (isEmpty() || tag == kNoTag) {
        return false;
    }
    m_entries.back().m_tags.push_back(tag);
    return true;
}

int Pick::popTag() {
    const int tag = last().getTagFromEnd();
    if (last().numTags() > 0) {
        m_entries.back().m_tags.pop_back();
    }
    return tag;
}

void Pick::setSubelement() {
    setKind(PickKind::Subelement);
    markSubelement();
}

void Pick::setKind(PickKind kind) {
    if (!isEmpty()) {
        m_entries.back().m_kind = kind;
        // An end or a link type belongs to the old kind. `setLinear` and `setBlmLink` therefore
        // fill in theirs after this call, not before.
        m_entries.back().m_end = -1;
        m_entries.back().m_linkTypeId = kInvalidId;
    }
}

void Pick::setLinear(int end) {
    setKind(PickKind::Linear);
    if (!isEmpty()) {
        m_entries.back().m_end = end;
    }
}

void Pick::setBlmLink(ElementId linkTypeId) {
    setKind(PickKind::Link);
    if (!isEmpty()) {
        m_entries.back().m_linkTypeId = linkTypeId;
    }
}

PlacedNode<GNode> findPickedNode(const GNode& root, const Pick& pick, const GFilterTestData& filter) {
    Arr<int> tags;
    for (const ElemPick& entry : pick.getEntries()) {
        tags.insert(tags.end(), entry.getTags().begin(), entry.getTags().end());
    }
    if (tags.empty()) {
        return {pick.isEmpty() ? nullptr : &root, {}};
    }
    PlacedNode<GNode> best;
    std::optional<int> fewestOmitted;
    const auto consider = [&](const GNode& node, const GVisitor& at) {
        const std::optional<int> omitted = countOmittedTags(at.getPath(), tags);
        // With equal counts the node that was visited first stays.
        if (omitted && (!fewestOmitted || *omitted < *fewestOmitted)) {
            best = {&node, at.getTrf()};
            fewestOmitted = omitted;
        }
        // No path can omit fewer than 0 tags, so an exact match ends the walk. While nothing is
        // found the empty optional does not equal 0, and the walk goes on.
        return fewestOmitted == 0 ? Walk::Stop : Walk::Into;
    };
    walkGNodes(root, consider, filter);
    return best;
}

}  // namespace brelm
