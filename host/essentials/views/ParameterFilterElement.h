// A named filter of views: the categories whose elements it selects. The document's record of view filters lists it
// by name.
#pragma once

#include "database/AppInfo.h"
#include "database/Element.h"

namespace brelm {

class ParameterFilterElement : public Element {
public:
    static const PersistentClass<ParameterFilterElement, Element> kClass;

    static ParameterFilterElement& create(ADocument& doc, const AString& name, const IdSet& categoryIds);

    ParameterFilterElement() = default;
    ParameterFilterElement(ADocument& doc, const AString& name, const IdSet& categoryIds)
        : Element(doc), m_name(name), m_categories(categoryIds) {}

    AString getName() const override { return m_name; }
    const IdSet& getCategories() const { return m_categories; }
    /// For upgrades of old documents, whose categories were renumbered: stores them unchecked.
    void setCategoriesForOldModels(const IdSet& categoryIds);

private:
    AString m_name;
    IdSet m_categories;
};

/// The kinds of filter that the document's record lists.
enum class ViewFilterKind { parameter = 4 };

/// The document's view filters by kind and name.
class AllViewFiltersAppInfo : public AppInfo {
public:
    static const PersistentClass<AllViewFiltersAppInfo, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::allViewFilters;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// By name.
    Map<AString, ElementId> getKnownFilters(ViewFilterKind kind) const;

    void onElementAddition(ElementId id) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    /// A filter that comes over in a merge is entered as an added one is.
    void mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& kept, const IdSet& takenOver) override;

private:
    Map<int, Map<AString, ElementId>> m_filters;
};

}  // namespace brelm
