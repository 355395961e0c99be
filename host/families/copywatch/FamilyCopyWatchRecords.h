// The copy-and-monitor records of family instances: vertical columns, which the module copies between matching
// levels, and instances of a category that are placed at a point.
#pragma once

#include "essentials/copywatch/CopyWatchSettingsFncRegRec.h"

namespace brelm {

class ColumnCopyWatchSettingsFncReg final : public CopyWatchSettingsFncRegRec {
public:
    /// Each column type, copied with the type of the same family and name until the user chooses another.
    bool typeFilterFunc(const ADocument& host, const ADocument& source, ElementId id, std::int64_t& number,
                        ElementId& hostTypeId, bool forSettings) const override;
    /// Whether a copy is split at every level between its ends, at first not.
    void paramFnc(Arr<ElementId>& paramIds, Arr<int>& pages, Arr<ParameterValue>& values) const override;
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
};

class FixtureCopyWatchFunctionRegRec final : public CopyWatchSettingsFncRegRec {
public:
    explicit FixtureCopyWatchFunctionRegRec(ElementId categoryId) : m_categoryId(categoryId) {}

    ElementId getCategoryId() const { return m_categoryId; }

    bool typeFilterFunc(const ADocument& host, const ADocument& source, ElementId id, std::int64_t& number,
                        ElementId& hostTypeId, bool forSettings) const override;
    bool elementFilterFnc(const ADocument& host, const ADocument& source, ElementId id,
                          const CopyWatchProperties& settings, bool forCopy) const override;
    /// A copy takes the type that the settings give its original's type, or keeps what copying matched or copied.
    Err copyElementFnc(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                       Arr<ElementId>& newIds, CopyWatchCopyMap& copyMap,
                       const CopyWatchProperties& settings) const override;
    bool allowsNestedLinks() const override;

private:
    ElementId m_categoryId;
};

}  // namespace brelm
