#include "database/index/ElementIndex.h"

#include <algorithm>

#include "database/Element.h"
#include "database/deletion/DeletionArgs.h"
#include "database/index/ElementTable.h"

namespace brelm {

namespace {

void eraseFiled(std::unordered_map<ElementId, IdSet>& index, ElementId key, ElementId id) {
    const auto found = index.find(key);
    if (found != index.end() && found->second.erase(id) && found->second.empty()) {
        index.erase(found);
    }
}

/// New elements have the highest ids, so they mostly go to the end.
void insertFiled(IdSet& ids, ElementId id) {
    ids.insert(ids.end(), id);
}

Arr<ElementId> askForParents(const Element& element) {
    if (element.isToldOfEveryDeletion()) {
        return {};
    }
    DeletionParents parents;
    element.addDeletionParents(parents);
    parents.essential.merge(parents.watched);
    parents.essential.erase(element.getId());
    return {parents.essential.begin(), parents.essential.end()};
}

Outline askForBox(const Element& element) {
    const bool inModel = !element.isViewSpecific() && !element.isTemporary();
    return inModel ? element.getBoundingBox() : Outline{};
}

}  // namespace

void ElementIndex::add(const Element& element) {
    const ElementId id = element.getId();
    m_entries.try_emplace(id);
    insertFiled(m_byClass[&element.getRuntimeClass()], id);
    if (element.isToldOfEveryDeletion()) {
        m_trackerIds.insert(id);
    }
    markStale(id);
}

void ElementIndex::remove(const Element& element) {
    const ElementId id = element.getId();
    Entry& entry = m_entries.at(id);
    fileByCategory(id, entry, kInvalidId);
    m_byBox.erase(id);
    fileByParents(id, entry, {});
    m_byClass[&element.getRuntimeClass()].erase(id);
    m_trackerIds.erase(id);
    m_entries.erase(id);
}

void ElementIndex::markStale(ElementId id) {
    const auto found = m_entries.find(id);
    if (found == m_entries.end()) {
        return;
    }
    for (const Aspect aspect : {category, box, parents}) {
        if (!std::exchange(found->second.stale[aspect], true)) {
            m_staleIds[aspect].push_back(id);
        }
    }
}

void ElementIndex::refresh() {
    for (const Aspect aspect : {category, box, parents}) {
        refresh(aspect);
    }
}

void ElementIndex::refresh(Aspect aspect) {
    // An element may query the index while it answers, so each id leaves the list before its element is asked.
    Arr<ElementId>& staleIds = m_staleIds[aspect];
    std::ranges::reverse(staleIds);
    while (!staleIds.empty()) {
        const ElementId id = staleIds.back();
        staleIds.pop_back();
        const auto found = m_entries.find(id);
        if (found == m_entries.end() || !std::exchange(found->second.stale[aspect], false)) {
            continue;
        }
        const Element& element = *m_elements.find(id);
        if (aspect == category) {
            fileByCategory(id, found->second, element.getCategoryId());
        } else if (aspect == box) {
            m_byBox.set(id, askForBox(element));
        } else {
            fileByParents(id, found->second, askForParents(element));
        }
    }
}

void ElementIndex::fileByCategory(ElementId id, Entry& entry, ElementId categoryId) {
    if (entry.categoryId == categoryId) {
        return;
    }
    eraseFiled(m_byCategory, entry.categoryId, id);
    entry.categoryId = categoryId;
    if (categoryId.isValid()) {
        insertFiled(m_byCategory[categoryId], id);
    }
}

void ElementIndex::fileByParents(ElementId id, Entry& entry, Arr<ElementId> parentIds) {
    for (const ElementId former : entry.parentIds) {
        if (!std::ranges::binary_search(parentIds, former)) {
            eraseFiled(m_children, former, id);
        }
    }
    for (const ElementId parent : parentIds) {
        if (!std::ranges::binary_search(entry.parentIds, parent)) {
            insertFiled(m_children[parent], id);
        }
    }
    entry.parentIds = std::move(parentIds);
}

Arr<ElementId> ElementIndex::getIdsOfClass(const ARuntimeClass& runtimeClass) const {
    Arr<ElementId> ids;
    for (const auto& [filedClass, filedIds] : m_byClass) {
        if (filedClass->isKindOf(runtimeClass)) {
            const auto added = ids.insert(ids.end(), filedIds.begin(), filedIds.end());
            std::inplace_merge(ids.begin(), added, ids.end());
        }
    }
    return ids;
}

Arr<ElementId> ElementIndex::getIdsOfCategory(ElementId categoryId) {
    refresh(category);
    const auto found = m_byCategory.find(categoryId);
    return found == m_byCategory.end() ? Arr<ElementId>{} : Arr<ElementId>(found->second.begin(), found->second.end());
}

Arr<ElementId> ElementIndex::getIdsIntersecting(const Outline& outline) {
    refresh(box);
    return m_byBox.query(outline);
}

Outline ElementIndex::getModelOutline() {
    refresh(box);
    return m_byBox.getOutline();
}

const IdSet& ElementIndex::getChildren(ElementId id) {
    static const IdSet none;
    refresh(parents);
    const auto found = m_children.find(id);
    return found == m_children.end() ? none : found->second;
}

const Arr<ElementId>& ElementIndex::getParents(ElementId id) {
    refresh(parents);
    return m_entries.at(id).parentIds;
}

}  // namespace brelm
