/*
 * Builds watches and ties their life to the copy and the settings they belong to.
 * `WatchElem::create` makes one rule for each quantity and numbers the rules through a
 * `MonitorRelationshipCell`, which then becomes part of the watch. The cell remembers the next
 * free key, so a rule added later can get a key that no earlier rule had.
 */
#include "essentials/copywatch/WatchElem.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "essentials/copywatch/CopyWatchProperties.h"

namespace brelm {

const PersistentClass<WatchRule> WatchRule::kClass{"WatchRule",
                                                   {
                                                       field("m_quantity", &WatchRule::m_quantity),
                                                       field("m_key", &WatchRule::m_key),
                                                   }};

const PersistentClass<MonitorRelationshipCell, Cell> MonitorRelationshipCell::kClass{
    "MonitorRelationshipCell", {field("m_nextKey", &MonitorRelationshipCell::m_nextKey)}};

const PersistentClass<WatchElem, Element> WatchElem::kClass{"WatchElem",
                                                            Version{1},
                                                            {
                                                                field("m_settingsId", &WatchElem::m_settingsId),
                                                                field("m_copyId", &WatchElem::m_copyId),
                                                                field("m_original", &WatchElem::m_original),
                                                                field("m_rules", &WatchElem::m_rules),
                                                            }};

// Storing the key and reserving it belong together; a key that the cell did not learn of could be
// handed out again.
void WatchRule::setKey(MonitorRelationshipCell& cell, int key) {
    m_key = key;
    cell.reserveKey(key);
}

void MonitorRelationshipCell::reserveKey(int key) {
    // The maximum keeps the counter from going back: with 5 as the next key, reserving 2 leaves 5,
    // and reserving 7 makes it 8.
    m_nextKey = std::max(m_nextKey, key + 1);
}

Owner<WatchElem> WatchElem::create(ADocument& doc, const CopyWatchProperties& settings, ElementId copyId,
                                   const Pick& original, const Arr<WatchedQuantity>& quantities) {
    auto watch = std::make_unique<WatchElem>(doc);
    // Only the id is kept, so the settings need to have theirs before a watch is made from them.
    watch->m_settingsId = settings.getId();
    watch->m_copyId = copyId;
    watch->m_original = original;
    auto cell = std::make_unique<MonitorRelationshipCell>();
    for (const WatchedQuantity quantity : quantities) {
        // `getNextKey` does not advance the counter; `setKey` does, by reserving the key. The
        // rules thus get 0, 1 and so on in the order of `quantities`.
        watch->m_rules.emplace_back(quantity).setKey(*cell, cell->getNextKey());
    }
    // The cell is handed over last, since the pointer is empty after the move and the rules above
    // still need it.
    watch->addCell(std::move(cell));
    return watch;
}

WatchRule& WatchElem::getWatchRuleForWrite(int index) {
    preTouchElement();
    return m_rules.at(index);
}

void WatchElem::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    // A watch without its copy or its settings watches nothing.
    parents.addEssential(m_copyId);
    parents.addEssential(m_settingsId);
}

}  // namespace brelm
