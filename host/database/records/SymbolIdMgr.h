// What a document remembers for the placing of new elements: the parameters that each kind of them starts with.
#pragma once

#include <compare>

#include "database/AppInfo.h"
#include "database/parameters/ParamSet.h"

namespace brelm {

/// A kind of new element.
struct ParamSetKey {
    enum class Kind { systemElement = 0, familyInstance = 5 };
    static constexpr int kNoVariant = -1;
    /// Of structural framing.
    static constexpr int kBeam = 8;

    Kind kind = Kind::familyInstance;
    ElementId categoryId;
    int variant = kNoVariant;

    auto operator<=>(const ParamSetKey&) const = default;
};

class SymbolIdMgr : public AppInfo {
public:
    static const PersistentClass<SymbolIdMgr, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::defaultTypes;

    AppInfoType getInfoType() const override { return kInfoType; }

    // Null when it keeps none.
    const ParamSet* getParamSet(const ParamSetKey& key) const;
    ParamSet* getParamSetForWrite(const ParamSetKey& key);
    void setParamSet(const ParamSetKey& key, ParamSet params);

private:
    Map<ParamSetKey, ParamSet> m_paramSets;
};

}  // namespace brelm
