/*
 * Stores the steel model's id, its overall data and the bytes of each object by GUID, and
 * pre-touches the record for object data only when something changes.
 */
#include "database/records/SteelModelInfo.h"

#include "database/Setter.h"

namespace brelm {

const PersistentClass<SteelModelInfo, AppInfo> SteelModelInfo::kClass{
    "SteelModelInfo",
    {field("m_extModelId", &SteelModelInfo::m_extModelId), field("m_modelData", &SteelModelInfo::m_modelData),
     field("m_objectData", &SteelModelInfo::m_objectData)}};

void SteelModelInfo::setExtModelId(const AString& id) {
    setField(*this, m_extModelId, id);
}

void SteelModelInfo::setModelData(SteelModelBytes bytes) {
    setField(*this, m_modelData, std::move(bytes));
}

const SteelModelBytes* SteelModelInfo::getObjectData(const GUIDvalue& guid) const {
    return m_objectData.get(guid);
}

void SteelModelInfo::setObjectData(const GUIDvalue& guid, SteelModelBytes bytes) {
    const SteelModelBytes* old = m_objectData.get(guid);
    // Equal bytes are dropped here, so writing the same data twice makes no change for undo. An
    // object stored with empty bytes still counts as kept, since only a null pointer means absent.
    if (!old || *old != bytes) {
        preTouchAppInfo();
        m_objectData.insert_or_assign(guid, std::move(bytes));
    }
}

void SteelModelInfo::removeObjectData(const GUIDvalue& guid) {
    // Removing an unknown GUID leaves the record untouched.
    if (m_objectData.get(guid)) {
        preTouchAppInfo();
        m_objectData.erase(guid);
    }
}

Arr<GUIDvalue> SteelModelInfo::getObjectIds() const {
    Arr<GUIDvalue> ids;
    ids.reserve(m_objectData.size());
    for (const auto& [guid, bytes] : m_objectData) {
        ids.push_back(guid);
    }
    return ids;
}

}  // namespace brelm
