// What a project file holds of its steel fabrication model: the model's id, set with its first object, and the model's
// data, which the host keeps as bytes without reading them. Undo keeps it like any record, and a project opened without
// the model carries it along untouched.
#pragma once

#include "database/AppInfo.h"
#include "foundation/GUIDvalue.h"
#include "foundation/SharedMap.h"

namespace brelm {

using SteelModelBytes = Arr<std::byte>;

class SteelModelInfo : public AppInfo {
public:
    static const PersistentClass<SteelModelInfo, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::steelModel;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// Empty until the model makes its first object in the document.
    const AString& getExtModelId() const { return m_extModelId; }
    void setExtModelId(const AString& id);

    /// What the model keeps of the document as a whole.
    const SteelModelBytes& getModelData() const { return m_modelData; }
    void setModelData(SteelModelBytes bytes);

    /// What the model keeps of one of its objects; null for an object that it does not keep.
    const SteelModelBytes* getObjectData(const GUIDvalue& guid) const;
    /// A pre-touch of the record copies none of the objects, so that changing one costs only that one.
    void setObjectData(const GUIDvalue& guid, SteelModelBytes bytes);
    void removeObjectData(const GUIDvalue& guid);
    /// Ascending.
    Arr<GUIDvalue> getObjectIds() const;

private:
    AString m_extModelId;
    SteelModelBytes m_modelData;
    SharedMap<GUIDvalue, SteelModelBytes> m_objectData;
};

}  // namespace brelm
