// A watch: the relation between a copy and the original in the other model that it was copied from, with the rules by
// which the two are compared. Its cell hands out the keys of the rules.
#pragma once

#include "database/Cell.h"
#include "database/Element.h"
#include "graphics/Pick.h"

namespace brelm {

class CopyWatchProperties;
class MonitorRelationshipCell;

/// What of the two elements is to stay the same.
enum class WatchedQuantity { place = 0, elevation = 1, name = 2, type = 3 };

class WatchRule {
public:
    static const PersistentClass<WatchRule> kClass;

    WatchRule() = default;
    explicit WatchRule(WatchedQuantity quantity) : m_quantity(quantity) {}

    WatchedQuantity getQuantity() const { return m_quantity; }
    /// -1 until the cell of its watch gave it one.
    int getKey() const { return m_key; }
    /// Gives the rule a key of the cell, which hands out no smaller one afterwards.
    void setKey(MonitorRelationshipCell& cell, int key);

private:
    WatchedQuantity m_quantity = WatchedQuantity::place;
    int m_key = -1;
};

class MonitorRelationshipCell : public Cell {
public:
    static const PersistentClass<MonitorRelationshipCell, Cell> kClass;

    static const ARuntimeClass* getUniqueCellClassStatic() { return &ARuntimeClass::of<MonitorRelationshipCell>(); }
    const ARuntimeClass* getUniqueCellClassVirtual() const override { return getUniqueCellClassStatic(); }

    int getNextKey() const { return m_nextKey; }
    int takeNextKey() { return m_nextKey++; }
    void reserveKey(int key);

private:
    int m_nextKey = 0;
};

class WatchElem : public Element {
public:
    static const PersistentClass<WatchElem, Element> kClass;

    /// Not added yet: `addWatchElementToADoc` adds it while the settings are being edited.
    static Owner<WatchElem> create(ADocument& doc, const CopyWatchProperties& settings, ElementId copyId,
                                   const Pick& original, const Arr<WatchedQuantity>& quantities);

    using Element::Element;

    ElementId getSettingsId() const { return m_settingsId; }
    ElementId getCopyId() const { return m_copyId; }
    /// Through the link of its settings.
    const Pick& getOriginal() const { return m_original; }

    int getNumWatchRules() const { return static_cast<int>(m_rules.size()); }
    const WatchRule& getWatchRule(int index) const { return m_rules.at(index); }
    /// Pre-touches.
    WatchRule& getWatchRuleForWrite(int index);

    void addDeletionParents(DeletionParents& parents) const override;

private:
    ElementId m_settingsId;
    ElementId m_copyId;
    Pick m_original;
    Arr<WatchRule> m_rules;
};

}  // namespace brelm
