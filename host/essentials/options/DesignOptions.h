// Design options: alternatives for a part of the model. An element lies in one option or in the main model (-1), and
// must not depend on what may not be there with it.
#pragma once

#include "database/AppInfo.h"
#include "database/Element.h"

namespace brelm {

class DesignOption : public Element {
public:
    static const PersistentClass<DesignOption, Element> kClass;

    /// Adds an option. A primary one is the alternative that the main model counts on. Throws ArgumentException for an
    /// empty name.
    static DesignOption& create(ADocument& doc, const AString& name, bool primary = false);

    using Element::Element;

    AString getName() const override { return m_name; }
    bool isPrimary() const { return m_primary; }
    bool retainAsParentInCutting() const override { return true; }

private:
    AString m_name;
    bool m_primary = false;
};

/// Knows the option that the user works in. A document has it from its first option on.
class DesignOptionMgr : public AppInfo {
public:
    static const PersistentClass<DesignOptionMgr, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::designOptionMgr;

    bool haveDesignOptions() const;
    ElementId getActiveOption() const { return m_activeOptionId; }
    /// Throws ArgumentException for anything but an option or -1.
    void setActiveOption(ElementId optionId);

    AppInfoType getInfoType() const override { return kInfoType; }
    void onElementDeletion(const Arr<ElementId>& ids) override;

private:
    ElementId m_activeOptionId;
};

constexpr bool isMainModel(ElementId optionId) {
    return !optionId.isValid();
}
constexpr bool isOptionNotMainModel(ElementId optionId) {
    return optionId.isValid();
}
bool isMainModelOrPrimaryOption(const ADocument& doc, ElementId optionId);
/// The option that new elements go into; -1 for the main model.
ElementId getActiveDesignOption(const ADocument& doc);

/// Anything may refer to the main model and to its own option; the main model also to a primary option.
bool canReferenceOneWayGivenDesignOptionRules(const ADocument& doc, ElementId fromOptionId, ElementId toOptionId);
bool canReferenceOneWayGivenDesignOptionRules(const Element& from, const Element& to);

}  // namespace brelm
