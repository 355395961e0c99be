// The support state of one analytical member: what it rests on, what rests on it, its neighbours, and whether it
// counts as supported. The support tracker keeps one for each member, and pre-touches itself when it hands one out for
// writing.
//
// Its support records lie by value in one block, and each list of ids in one more: a member has a handful of each. A
// file holds them as an array of records and two sets of ids.
#pragma once

#include <span>

#include "analytical/supports/AnalyticalSupportInfo.h"
#include "foundation/InlineObjectArr.h"

namespace trabeon {

/// The records that a member holds, records of old files among them.
using SupportRecords = InlineObjectArr<AnalyticalSupportInfo, AnalyticalSupportPoint, AnalyticalSupportCurve,
                                       AnalyticalSupportSurface, AnalyticalSupportInfo>;

class AnalyticalSupportData {
public:
    static const PersistentClass<AnalyticalSupportData> kClass;

    const SupportRecords& getSupportInfos() const { return m_oInfoArray; }
    IdSet getSupportingElements() const;
    /// Keeps copies, in the order given.
    void setSupportInfos(const SupportInfos& infos);
    /// Takes over the records, as the rules made them, in the order given.
    void setSupportInfos(SupportInfos&& infos);
    /// The new records of a supporter take the place of all its old ones. Then all are sorted by priority, and those
    /// without one are dropped.
    void mergeSupportInfos(const SupportInfos& infos);
    /// Drops every record that names one of the supporters. False when there was none.
    bool removeSupportInfos(const IdSet& supporters);
    /// The same, of supporters that ascend.
    bool removeSupportInfos(std::span<const ElementId> supporters);

    // The ids of the two lists ascend.

    const Arr<ElementId>& getElementsSupported() const { return m_elementsSupported; }
    bool isSupporting(ElementId id) const;
    /// Ignores the invalid id.
    void addElementSupported(ElementId id);
    void removeElementSupported(ElementId id);
    void removeElementsSupported(const IdSet& ids);
    void clearElementsSupported() { m_elementsSupported.clear(); }

    const Arr<ElementId>& getNeighbors() const { return m_neighbors; }
    bool hasNeighbor(ElementId id) const;
    void setNeighbors(const IdSet& ids) { m_neighbors.assign(ids.begin(), ids.end()); }
    /// Takes over a list that ascends, each id once.
    void takeNeighbors(Arr<ElementId>&& ascending);
    void addNeighbor(ElementId id);
    void removeNeighbors(const IdSet& ids);

    /// Whether each list ascends without an id given twice, which a damaged file or a change of ids may spoil.
    bool listsAreInOrder() const;
    void sortLists();

    /// As of the member's last support test; true before the first.
    bool isSupported() const { return m_supported; }
    void setSupported(bool supported) { m_supported = supported; }

    /// Makes point and curve records of those that are older than these classes. It reads only the old fields, so it
    /// must not meet newer records.
    void upgradeSupportDataForSubclass();
    /// Names analytical models in place of physical elements. `modelIds` remembers the answers.
    void upgradePhysicalToAnalytical(const ADocument& doc, Map<ElementId, ElementId>& modelIds);

private:
    SupportRecords m_oInfoArray;
    Arr<ElementId> m_elementsSupported;
    Arr<ElementId> m_neighbors;
    bool m_supported = true;
};

}  // namespace trabeon
