// A shared project keeps one central model file. Each user works in a local copy made from it, and brings the copy and
// the central up to date with each other when it suits him ("database/merging/CentralModel.h"). This record tells a
// document where its central lies, and what a local copy knew of the central when it last did so.
#pragma once

#include <cstdint>
#include <optional>

#include "database/AppInfo.h"
#include "database/files/ModelPath.h"
#include "foundation/ElementId.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

/// A digest of each saved element's stored fields, by which two versions of a document tell what changed.
using ElementStates = Map<ElementId, std::uint64_t>;

/// How states were digested. The values are stored.
enum class StateDigest { former = 0, current = 1 };

class CentralModelInfo : public AppInfo {
public:
    static const PersistentClass<CentralModelInfo, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::centralModel;

    CentralModelInfo() = default;
    CentralModelInfo(ModelPath centralPath, bool localCopy);

    AppInfoType getInfoType() const override { return kInfoType; }
    // The record changes only where undo is cleared after it, or where no undo may take the change back, and its ids
    // are those of the central.
    bool copyAppInfoForUndo() const override { return false; }
    void remapIds(const MergeIdMaps& /*maps*/) override {}

    ModelPath getCentralPath() const { return ModelPath(m_centralPath); }
    bool isLocalCopy() const { return m_localCopy; }
    /// The elements as the central had them when this copy last took it in.
    const ElementStates& getCentralStates() const { return m_centralStates; }
    /// A copy made by an earlier version of the program holds states digested as it did them.
    StateDigest getCentralStatesDigest() const { return m_statesDigest; }
    /// Of the current digest.
    void setCentralStates(ElementStates states);

    /// The GUID that the unique ids of the elements (`Element::getUniqueId`) take in the central and in each of its
    /// local copies: the central's own, so that an element has one unique id wherever it is. Null in a central or copy
    /// made by an earlier version of the program, whose elements take their document's GUID as they always did.
    const GUIDvalue& getModelGuid() const { return m_modelGuid; }
    void setModelGuid(const GUIDvalue& guid);

    /// In the central: the local copy, by its document's GUID, that has each element checked out.
    const Map<ElementId, GUIDvalue>& getCheckouts() const { return m_checkouts; }
    void setCheckouts(Map<ElementId, GUIDvalue> checkouts);

    /// In a copy: how often its undo list had been cleared when the copy took the central's states, as it was made
    /// or synchronised, which leaves the list empty. Its steps hold every change since only while the count is the
    /// same. The count is not saved: a copy opened again has none.
    std::optional<std::uint64_t> getUndoClearsAtCentralStates() const { return m_undoClearsAtCentralStates; }
    void setUndoClearsAtCentralStates(std::uint64_t clears) { m_undoClearsAtCentralStates = clears; }

    /// In a copy: what this document has itself checked out of the central since it took the central's states, each
    /// as the central had it then. Undoing the check out does not take an element out of it, since the central goes on
    /// recording the element as the copy's. Not saved: a copy opened again, or a second one opened from the same
    /// file, has the same identity in the central but cannot tell from which versions of the central its own were
    /// made.
    const IdSet& getCheckedOutHere() const { return m_checkedOutHere; }
    void setCheckedOutHere(IdSet ids) noexcept { m_checkedOutHere = std::move(ids); }

private:
    AString m_centralPath;
    bool m_localCopy = false;
    ElementStates m_centralStates;
    Map<ElementId, GUIDvalue> m_checkouts;
    StateDigest m_statesDigest = StateDigest::current;
    GUIDvalue m_modelGuid;
    std::optional<std::uint64_t> m_undoClearsAtCentralStates;
    IdSet m_checkedOutHere;
};

/// The states of all saved elements of the document.
ElementStates getElementStates(const ADocument& doc, StateDigest kind = StateDigest::current);
/// Brings the states of the document up to date for those elements, the only ones that changed since.
void updateElementStates(ElementStates& states, const ADocument& doc, const Arr<ElementId>& ids,
                         StateDigest kind = StateDigest::current);

}  // namespace brelm
