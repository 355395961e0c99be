#include "database/transactions/ChangeSet.h"

#include <ranges>

#include "database/ADocument.h"
#include "database/AppInfo.h"
#include "database/index/ElementTable.h"
#include "database/transactions/UndoItem.h"
#include "foundation/Cloning.h"

namespace brelm {

namespace {

template <class Changes, class Key, class T>
void keepFirstState(Changes& changes, Key key, const T& object) {
    if (!changes.contains(key)) {
        // The snapshot comes first, so that no entry is left without one if taking it throws.
        Owner<T> snapshot = cloneObject(object);
        changes[key].otherState = std::move(snapshot);
    }
}

template <class Changes>
void appendChanges(Changes& earlier, Changes& later) {
    earlier.merge(later);
    // What is left was touched by both: the earlier set has its first state.
    for (auto& [key, change] : later) {
        if (change.deleted) {
            auto& first = earlier.at(key);
            first.deleted = true;
            first.parked = std::move(change.parked);
        }
    }
}

}  // namespace

ChangeSet::ChangeSet(const ADocument& doc) : m_otherNextId(doc.getNextElementId()) {}
ChangeSet::ChangeSet(ChangeSet&&) noexcept = default;
ChangeSet& ChangeSet::operator=(ChangeSet&&) noexcept = default;
ChangeSet::~ChangeSet() = default;

void ChangeSet::keep(const Element& element) {
    keepFirstState(m_elements, element.getId(), element);
}

void ChangeSet::keep(const AppInfo& record) {
    keepFirstState(m_records, record.getInfoType(), record);
}

void ChangeSet::noteAdded(const Element& element) {
    m_elements[element.getId()].added = true;
}

void ChangeSet::noteAdded(const AppInfo& record) {
    m_records[record.getInfoType()].added = true;
}

void ChangeSet::makeRoomFor(ElementId id) {
    m_elements.try_emplace(id);
}

void ChangeSet::releaseRoomFor(ElementId id) {
    const auto found = m_elements.find(id);
    if (found != m_elements.end()) {
        const Change<Element>& change = found->second;
        if (!change.otherState && !change.parked && !change.added && !change.deleted) {
            m_elements.erase(found);
        }
    }
}

void ChangeSet::noteDeleted(Owner<Element> element) {
    Change<Element>& change = m_elements[element->getId()];
    change.deleted = true;
    change.parked = std::move(element);
}

void ChangeSet::addItem(Owner<UndoItem> item) {
    m_items.push_back(std::move(item));
}

void ChangeSet::append(ChangeSet later) {
    appendChanges(m_elements, later.m_elements);
    appendChanges(m_records, later.m_records);
    std::ranges::move(later.m_items, std::back_inserter(m_items));
}

void ChangeSet::makeRoomForItems(std::size_t count) {
    brelm::makeRoomFor(m_items, count);
}

void ChangeSet::prune(OwnerArr<AObject>& discarded) {
    const auto leftOut = [](ElementId id, const Change<Element>& change) {
        return ElementTable::isTemporaryId(id) || (change.added && change.deleted);
    };
    std::size_t objects = 0;
    for (const auto& [id, change] : m_elements) {
        objects += leftOut(id, change) && change.parked;
    }
    brelm::makeRoomFor(discarded, objects);
    for (auto entry = m_elements.begin(); entry != m_elements.end();) {
        auto& [id, change] = *entry;
        if (leftOut(id, change)) {
            if (change.parked) {
                discarded.push_back(std::move(change.parked));
            }
            entry = m_elements.erase(entry);
        } else {
            ++entry;
        }
    }
}

Arr<ElementId> ChangeSet::getElementIds() const {
    const auto ids = std::views::keys(m_elements);
    return {ids.begin(), ids.end()};
}

ChangeSet::Outcome ChangeSet::exchange(ADocument& doc) {
    // All or nothing. Each element and record is exchanged whole or not at all, and a failure exchanges those before it
    // back: the exchange is its own inverse.
    Outcome outcome;
    auto element = m_elements.begin();
    auto record = m_records.begin();
    try {
        for (; element != m_elements.end(); ++element) {
            exchangeElement(doc, element->first, element->second, &outcome);
        }
        for (; record != m_records.end(); ++record) {
            exchangeRecord(doc, record->first, record->second);
        }
    } catch (...) {
        for (auto done = std::make_reverse_iterator(record); done != m_records.rend(); ++done) {
            exchangeRecord(doc, done->first, done->second);
        }
        for (auto done = std::make_reverse_iterator(element); done != m_elements.rend(); ++done) {
            exchangeElement(doc, done->first, done->second, nullptr);
        }
        throw;
    }

    const ElementId nextId = doc.getNextElementId();
    doc.m_elements->setNextId(std::exchange(m_otherNextId, nextId));
    return outcome;
}

void ChangeSet::exchangeElement(ADocument& doc, ElementId id, Change<Element>& change, Outcome* outcome) {
    const bool entersOrLeaves = change.added != change.deleted;
    // What may fail and changes nothing comes first: the outcome, and the notice of the change.
    if (outcome) {
        const bool outAfterwards = entersOrLeaves != static_cast<bool>(change.parked);
        IdSet& ids = outAfterwards ? outcome->removedIds : outcome->restoredIds;
        ids.insert(ids.end(), id);
    }
    doc.noteChanged(id);

    Element& element = change.parked ? *change.parked : *doc.getElement(id);
    const auto swapStates = [&] {
        if (change.otherState) {
            swapFields(element, *change.otherState);
            element.bindParts();
        }
    };
    swapStates();
    if (!entersOrLeaves) {
        return;
    }
    try {
        if (change.parked) {
            doc.enterElement(std::move(change.parked));
        } else {
            change.parked = doc.extractElement(id);
        }
    } catch (...) {
        // An element that fails to enter stays parked, and one that fails to leave stays in the document.
        swapStates();
        throw;
    }
}

void ChangeSet::exchangeRecord(ADocument& doc, AppInfoType type, Change<AppInfo>& change) {
    if (change.otherState) {
        swapFields(*doc.getAppInfo(type), *change.otherState);
    } else if (change.parked) {
        // The place is made before the record moves, so a failure leaves it parked.
        doc.m_appInfos[type] = std::move(change.parked);
    } else {
        change.parked = std::move(doc.m_appInfos.extract(type).mapped());
    }
}

void ChangeSet::replayItems(ADocument& doc, Direction direction) {
    if (direction == Direction::redo) {
        for (const Owner<UndoItem>& item : m_items) {
            item->redo(doc);
        }
    } else {
        for (const Owner<UndoItem>& item : std::views::reverse(m_items)) {
            item->undo(doc);
        }
    }
}

}  // namespace brelm
