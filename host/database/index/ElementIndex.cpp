#include "database/index/ElementIndex.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "database/Element.h"
#include "database/deletion/DeletionArgs.h"
#include "database/index/ElementTable.h"

namespace brelm {

/// What the refresh keeps from one element to the next, so that the room of each lasts.
struct ElementIndex::Reading {
    DeletionParents parents;
    Arr<ElementId> parentIds;
    Arr<SharedIdSet> groups;
};

namespace {

/// Also drops a set that an addition which failed has left empty.
void eraseFiled(std::unordered_map<ElementId, AscendingIds>& index, ElementId key, ElementId id) {
    const auto found = index.find(key);
    if (found != index.end()) {
        found->second.erase(id);
        if (found->second.empty()) {
            index.erase(found);
        }
    }
}

Outline askForBox(const Element& element) {
    const bool inModel = !element.isViewSpecific() && !element.isTemporary();
    return inModel ? element.getBoundingBox() : Outline{};
}

}  // namespace

void ElementIndex::askForParents(const Element& element, Reading& reading) {
    Arr<ElementId>& ids = reading.parentIds;
    DeletionParents& parents = reading.parents;
    ids.clear();
    reading.groups.clear();
    if (element.isToldOfEveryDeletion()) {
        return;
    }
    parents.clear();
    element.addDeletionParents(parents);
    // Both sets ascend, so their union is read off side by side into the list.
    ids.reserve(parents.essential.size() + parents.watched.size());
    std::ranges::set_union(parents.essential, parents.watched, std::back_inserter(ids));
    if (const auto self = std::ranges::lower_bound(ids, element.getId());
        self != ids.end() && *self == element.getId()) {
        ids.erase(self);
    }
    // One copy of each set, by identity.
    std::ranges::sort(parents.watchedGroups, {}, &SharedIdSet::identity);
    const auto [first, last] = std::ranges::unique(parents.watchedGroups, {}, &SharedIdSet::identity);
    parents.watchedGroups.erase(first, last);
    reading.groups.swap(parents.watchedGroups);
}

void ElementIndex::add(const Element& element) {
    const ElementId id = element.getId();
    // Filed everywhere or nowhere: an element that cannot be filed does not enter the document, and an entry left
    // behind would name what is not there.
    try {
        std::uint8_t& marks = m_marks.slot(id);
        if (Entry& entry = m_entries.slot(id); !(marks & kFiled)) {
            entry = Entry{};
            marks = kFiled;
        }
        const auto [filed, isNewClass] = m_byClass.try_emplace(&element.getRuntimeClass());
        if (isNewClass) {
            m_kindsOf.clear();
        }
        filed->second.insert(id);
        if (element.isToldOfEveryDeletion()) {
            m_trackerIds.insert(id);
        }
        markStale(id);
    } catch (...) {
        if (const auto filed = m_byClass.find(&element.getRuntimeClass()); filed != m_byClass.end()) {
            filed->second.erase(id);
        }
        m_trackerIds.erase(id);
        m_entries.clear(id);
        m_marks.clear(id);
        throw;
    }
}

void ElementIndex::remove(const Element& element) {
    const ElementId id = element.getId();
    Entry& entry = entryOf(id);
    // Only the box index may need memory to let an element go, so a failure there leaves it filed everywhere.
    m_byBox.set(id, entry.filedBox, {});
    fileByCategory(id, entry, kInvalidId);
    fileByParents(id, {}, {});
    if (const auto filed = m_byClass.find(&element.getRuntimeClass()); filed != m_byClass.end()) {
        filed->second.erase(id);
    }
    m_trackerIds.erase(id);
    m_entries.clear(id);
    m_marks.clear(id);
}

ElementIndex::Entry& ElementIndex::entryOf(ElementId id) {
    const std::uint8_t* marks = m_marks.find(id);
    if (!marks || !(*marks & kFiled)) {
        throw std::out_of_range("The element is not filed.");
    }
    return *m_entries.find(id);
}

void ElementIndex::markStale(ElementId id) {
    mark(id, kAllStale);
}

void ElementIndex::markBoxStale(ElementId id) {
    mark(id, staleMark(box));
}

void ElementIndex::mark(ElementId id, std::uint8_t stale) {
    std::uint8_t* marks = m_marks.find(id);
    if (!marks || !(*marks & kFiled) || (*marks & stale) == stale) {
        return;
    }
    // Listed first, so that a failure leaves it as it was.
    m_staleIds.push_back(id);
    *marks |= stale;
}

void ElementIndex::markAllStale() {
    // With room for every id first, marking them needs no memory.
    const Arr<ElementId> ids = m_elements.getIds();
    m_staleIds.reserve(m_staleIds.size() + ids.size());
    for (const ElementId id : ids) {
        markStale(id);
    }
}

void ElementIndex::refresh() {
    // Each stale element once, in the order in which it was marked, for all that is stale about it: where it is listed
    // again, it is found read. Those that an element marks while it answers join the end, and are read in turn.
    Reading reading;
    for (std::size_t at = std::ranges::min(m_staleFrom); at < m_staleIds.size(); ++at) {
        const ElementId id = m_staleIds[at];
        std::uint8_t* marks = m_marks.find(id);
        if (!marks || !(*marks & kFiled) || !(*marks & kAllStale)) {
            continue;
        }
        Entry& entry = *m_entries.find(id);
        const Element& element = *m_elements.find(id);
        for (const Aspect aspect : {category, box, parents}) {
            if (!(*marks & staleMark(aspect))) {
                continue;
            }
            try {
                read(id, entry, *marks, element, aspect, reading);
            } catch (...) {
                // Those from here on are read when next asked, this one among them.
                for (std::size_t& next : m_staleFrom) {
                    next = std::min(next, at);
                }
                throw;
            }
        }
    }
    m_staleIds.clear();
    m_staleFrom.fill(0);
}

void ElementIndex::refresh(Aspect aspect) {
    // An element may query the index while it answers, so each id is passed before its element is asked.
    std::size_t& next = m_staleFrom[aspect];
    Reading reading;
    while (next < m_staleIds.size()) {
        const std::size_t at = next++;
        const ElementId id = m_staleIds[at];
        std::uint8_t* marks = m_marks.find(id);
        if (!marks || (*marks & (kFiled | staleMark(aspect))) != (kFiled | staleMark(aspect))) {
            continue;
        }
        try {
            read(id, *m_entries.find(id), *marks, *m_elements.find(id), aspect, reading);
        } catch (...) {
            next = std::min(next, at);
            throw;
        }
    }
}

void ElementIndex::read(ElementId id, Entry& entry, std::uint8_t& marks, const Element& element, Aspect aspect,
                        Reading& reading) {
    marks &= static_cast<std::uint8_t>(~staleMark(aspect));
    try {
        if (aspect == category) {
            fileByCategory(id, entry, element.getCategoryId());
        } else if (aspect == box) {
            entry.filedBox = m_byBox.set(id, entry.filedBox, askForBox(element));
        } else {
            askForParents(element, reading);
            fileByParents(id, reading.parentIds, reading.groups);
        }
    } catch (...) {
        // Filed as it was, and read again when next asked.
        marks |= staleMark(aspect);
        throw;
    }
}

void ElementIndex::fileByCategory(ElementId id, Entry& entry, ElementId categoryId) {
    if (entry.categoryId == categoryId) {
        return;
    }
    // Filed anew before it leaves the old filing, so that a failure leaves it as it was.
    if (categoryId.isValid()) {
        try {
            m_byCategory[categoryId].insert(id);
        } catch (...) {
            eraseFiled(m_byCategory, categoryId, id);
            throw;
        }
    }
    eraseFiled(m_byCategory, entry.categoryId, id);
    entry.categoryId = categoryId;
}

const Arr<const void*>& ElementIndex::groupKeysOf(ElementId id) const {
    static const Arr<const void*> none;
    const Owner<Arr<const void*>>* filed = m_groupKeys.find(id);
    return filed && *filed ? **filed : none;
}

const Arr<const void*>* ElementIndex::groupsOf(ElementId id) const {
    const Owner<Arr<const void*>>* filed = m_groupsOf.find(id);
    return filed ? filed->get() : nullptr;
}

void ElementIndex::fileByParents(ElementId id, std::span<const ElementId> parentIds,
                                 std::span<const SharedIdSet> groups) {
    Arr<const void*> keys;
    for (const SharedIdSet& group : groups) {
        keys.push_back(group.identity());
    }
    const AscendingIdsView filed = parentsOf(id);
    if (std::ranges::equal(parentIds, filed) && keys == groupKeysOf(id)) {
        return;
    }
    Owner<Arr<const void*>> groupKeys = keys.empty() ? nullptr : std::make_unique<Arr<const void*>>(std::move(keys));
    // Made before anything changes, so that keeping the new keys at the end cannot fail.
    Owner<Arr<const void*>>* keysSlot = groupKeys ? &m_groupKeys.slot(id) : nullptr;
    // Filing the new parents changes the list that `filed` views. Letting go of all of them, as removing an element
    // does, changes it only at the end, and needs no memory.
    Arr<ElementId> copied;
    if (!parentIds.empty()) {
        filed.copyTo(copied);
    }
    const AscendingIdsView former = parentIds.empty() ? filed : AscendingIdsView{std::span<const ElementId>{copied}};
    m_composedChildren.clear();
    m_composedParents.clear();
    // What is added comes first, and goes again when that fails; what then goes needs no memory. The element is filed
    // under none of the new ones before, so letting go of all of them takes back just what was added.
    const auto isNewParent = [&](ElementId parent) { return !former.contains(parent); };
    const auto isNewGroup = [&](const SharedIdSet& group) {
        return !std::ranges::binary_search(groupKeysOf(id), group.identity());
    };
    try {
        for (const ElementId parent : parentIds) {
            if (isNewParent(parent)) {
                m_links.slot(parent).insert(kChildren, id);
            }
        }
        for (const SharedIdSet& group : groups) {
            if (isNewGroup(group)) {
                joinGroup(id, group);
            }
        }
        if (!parentIds.empty()) {
            m_links.slot(id).assign(kParents, parentIds);
        }
    } catch (...) {
        for (const ElementId parent : parentIds) {
            if (isNewParent(parent)) {
                eraseLink(parent, kChildren, id);
            }
        }
        for (const SharedIdSet& group : groups) {
            if (isNewGroup(group)) {
                leaveGroup(id, group.identity());
            }
        }
        // A slot made for lists that none took.
        if (const PackedIdLists* own = m_links.find(id); own && own->empty()) {
            m_links.clear(id);
        }
        throw;
    }
    for (const ElementId parent : former) {
        if (!std::ranges::binary_search(parentIds, parent)) {
            eraseLink(parent, kChildren, id);
        }
    }
    for (const void* formerKey : groupKeysOf(id)) {
        if (!groupKeys || !std::ranges::binary_search(*groupKeys, formerKey)) {
            leaveGroup(id, formerKey);
        }
    }
    if (PackedIdLists* own = m_links.find(id)) {
        if (parentIds.empty()) {
            own->eraseList(kParents);
        }
        if (own->empty()) {
            m_links.clear(id);
        }
    }
    if (keysSlot) {
        *keysSlot = std::move(groupKeys);
    } else {
        m_groupKeys.clear(id);
    }
}

AscendingIdsView ElementIndex::parentsOf(ElementId id) const {
    const PackedIdLists* links = m_links.find(id);
    return links ? links->find(kParents) : AscendingIdsView{};
}

void ElementIndex::eraseLink(ElementId id, PackedIdLists::Key key, ElementId linked) noexcept {
    if (PackedIdLists* links = m_links.find(id)) {
        links->erase(key, linked);
        if (links->empty()) {
            m_links.clear(id);
        }
    }
}

void ElementIndex::joinGroup(ElementId id, const SharedIdSet& ids) {
    const auto [group, isNew] = m_groups.try_emplace(ids.identity());
    try {
        if (isNew) {
            group->second.ids = ids;
            for (const ElementId member : ids) {
                if (member.isElement()) {
                    Owner<Arr<const void*>>& filed = m_groupsOf.slot(member);
                    if (!filed) {
                        filed = std::make_unique<Arr<const void*>>();
                    }
                    filed->push_back(ids.identity());
                }
            }
        }
        group->second.watchers.insert(id);
    } catch (...) {
        if (group->second.watchers.empty()) {
            dropGroup(group);
        }
        throw;
    }
}

void ElementIndex::leaveGroup(ElementId id, const void* key) {
    const auto group = m_groups.find(key);
    if (group != m_groups.end() && group->second.watchers.erase(id) && group->second.watchers.empty()) {
        dropGroup(group);
    }
}

// Also where joining it failed on the way, which may have left a member with no group.
void ElementIndex::dropGroup(std::unordered_map<const void*, Group>::iterator group) {
    for (const ElementId member : group->second.ids) {
        if (Owner<Arr<const void*>>* filed = m_groupsOf.find(member); filed && *filed) {
            std::erase(**filed, group->first);
            if ((*filed)->empty()) {
                m_groupsOf.clear(member);
            }
        }
    }
    m_groups.erase(group);
}

Arr<ElementId> ElementIndex::getIdsOfClass(const ARuntimeClass& runtimeClass) const {
    auto kinds = m_kindsOf.find(&runtimeClass);
    if (kinds == m_kindsOf.end()) {
        Arr<const AscendingIds*> sets;
        for (const auto& [filedClass, filedIds] : m_byClass) {
            if (filedClass->isKindOf(runtimeClass)) {
                sets.push_back(&filedIds);
            }
        }
        kinds = m_kindsOf.emplace(&runtimeClass, std::move(sets)).first;
    }
    Arr<ElementId> ids;
    for (const AscendingIds* filedIds : kinds->second) {
        const auto added = static_cast<std::ptrdiff_t>(ids.size());
        for (const Arr<ElementId>& piece : filedIds->pieces()) {
            ids.insert(ids.end(), piece.begin(), piece.end());
        }
        std::inplace_merge(ids.begin(), ids.begin() + added, ids.end());
    }
    return ids;
}

Arr<ElementId> ElementIndex::getIdsOfCategory(ElementId categoryId) {
    refresh(category);
    const auto found = m_byCategory.find(categoryId);
    Arr<ElementId> ids;
    if (found != m_byCategory.end()) {
        for (const Arr<ElementId>& piece : found->second.pieces()) {
            ids.insert(ids.end(), piece.begin(), piece.end());
        }
    }
    return ids;
}

Arr<ElementId> ElementIndex::getIdsIntersecting(const Outline& outline) {
    refresh(box);
    return m_byBox.query(outline);
}

Outline ElementIndex::getModelOutline() {
    refresh(box);
    return m_byBox.getOutline();
}

AscendingIdsView ElementIndex::getChildren(ElementId id) {
    refresh(parents);
    const AscendingIdsView found = getChildrenOutsideGroups(id);
    const Arr<const void*>* groups = groupsOf(id);
    if (!groups || groups->empty()) {
        return found;
    }
    const auto [composed, isNew] = m_composedChildren.try_emplace(id);
    if (isNew) {
        try {
            // All ascend, so they are merged side by side, and the merged ids go in at the end.
            Arr<ElementId> ids;
            found.copyTo(ids);
            Arr<ElementId> merged;
            for (const void* key : *groups) {
                const AscendingIds& watchers = m_groups.at(key).watchers;
                merged.resize(ids.size() + watchers.size());
                merged.erase(std::ranges::set_union(ids, watchers, merged.begin()).out, merged.end());
                ids.swap(merged);
            }
            std::erase(ids, id);
            composed->second = AscendingIds(ids.begin(), ids.end());
        } catch (...) {
            // Made again when next asked, rather than answered half made.
            m_composedChildren.erase(composed);
            throw;
        }
    }
    return AscendingIdsView{composed->second};
}

AscendingIdsView ElementIndex::getChildrenOutsideGroups(ElementId id) {
    refresh(parents);
    const PackedIdLists* links = m_links.find(id);
    return links ? links->find(kChildren) : AscendingIdsView{};
}

IdSet ElementIndex::getChildrenFrom(ElementId id, ElementId first) {
    refresh(parents);
    IdSet children;
    const AscendingIdsView filed = getChildrenOutsideGroups(id);
    children.insert(filed.lower_bound(first), filed.end());
    if (const Arr<const void*>* groups = groupsOf(id)) {
        for (const void* key : *groups) {
            const AscendingIds& watchers = m_groups.at(key).watchers;
            children.insert(watchers.lower_bound(first), watchers.end());
        }
    }
    children.erase(id);
    return children;
}

bool ElementIndex::hasChildren(ElementId id) {
    refresh(parents);
    if (!getChildrenOutsideGroups(id).empty()) {
        return true;
    }
    const Arr<const void*>* groups = groupsOf(id);
    return groups && std::ranges::any_of(*groups, [&](const void* key) {
               const AscendingIds& watchers = m_groups.at(key).watchers;
               return watchers.size() > 1 || !watchers.contains(id);
           });
}

AscendingIdsView ElementIndex::getParents(ElementId id) {
    refresh(parents);
    // Throws for an element that is not filed.
    entryOf(id);
    const Arr<const void*>& groupKeys = groupKeysOf(id);
    if (groupKeys.empty()) {
        return parentsOf(id);
    }
    const auto [composed, isNew] = m_composedParents.try_emplace(id);
    if (isNew) {
        try {
            IdSet ids;
            for (const ElementId parent : parentsOf(id)) {
                ids.insert(parent);
            }
            for (const void* key : groupKeys) {
                for (const ElementId parent : m_groups.at(key).ids) {
                    if (parent.isElement()) {
                        ids.insert(parent);
                    }
                }
            }
            ids.erase(id);
            composed->second.assign(ids.begin(), ids.end());
        } catch (...) {
            // Made again when next asked, rather than answered half made.
            m_composedParents.erase(composed);
            throw;
        }
    }
    return AscendingIdsView{std::span<const ElementId>{composed->second}};
}

}  // namespace brelm
