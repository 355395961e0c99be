/*
 * Keeps design options as elements of the document and the active one as a single id in
 * DesignOptionMgr, and answers whether one element may refer to another across options. The
 * manager is added together with an option, so code that reads the active option must also cope
 * with a document that has no manager yet. The reference rules compare option ids and look an
 * option up only when the main model refers to an option.
 */
#include "essentials/options/DesignOptions.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<DesignOption, Element> DesignOption::kClass{"DesignOption",
                                                                  {
                                                                      field("m_name", &DesignOption::m_name),
                                                                      field("m_primary", &DesignOption::m_primary),
                                                                  }};

const PersistentClass<DesignOptionMgr, AppInfo> DesignOptionMgr::kClass{
    "DesignOptionMgr",
    {
        field("m_activeOptionId", &DesignOptionMgr::m_activeOptionId),
    }};

DesignOption& DesignOption::create(ADocument& doc, const AString& name, bool primary) {
    if (name.empty()) {
        throw ArgumentException("name", "The name must not be empty.");
    }
    auto option = std::make_unique<DesignOption>(doc);
    option->m_name = name;
    option->m_primary = primary;
    // The manager comes before the option, so that no option stands in a document without the
    // record that resets the active id when that option is deleted.
    doc.getOrAddAppInfo<DesignOptionMgr>();
    return doc.addElement(std::move(option));
}

bool DesignOptionMgr::haveDesignOptions() const {
    return !getDocument().getIdsOfClass(DesignOption::kClass).empty();
}

void DesignOptionMgr::setActiveOption(ElementId optionId) {
    // The lookup is made only for its exception. An invalid id skips it, which is how the user
    // gets back to the main model.
    if (isOptionNotMainModel(optionId)) {
        getDocument().require<DesignOption>(optionId);
    }
    setField(*this, m_activeOptionId, optionId);
}

void DesignOptionMgr::onElementDeletion(const Arr<ElementId>& ids) {
    // Resetting to the invalid id skips the lookup in `setActiveOption`, so this works whether or
    // not the deleted option can still be found.
    if (std::ranges::count(ids, m_activeOptionId) > 0) {
        setActiveOption(kInvalidId);
    }
}

bool isMainModelOrPrimaryOption(const ADocument& doc, ElementId optionId) {
    if (isMainModel(optionId)) {
        return true;
    }
    // An id that names no option gives null here and counts as not primary.
    const auto* option = doc.get<DesignOption>(optionId);
    return option && option->isPrimary();
}

ElementId getActiveDesignOption(const ADocument& doc) {
    const auto* manager = doc.getAppInfo<DesignOptionMgr>();
    return manager ? manager->getActiveOption() : kInvalidId;
}

bool canReferenceOneWayGivenDesignOptionRules(const ADocument& doc, ElementId fromOptionId, ElementId toOptionId) {
    // The rule has a direction. With a primary option 7 and a secondary option 8, the main model
    // may refer to 7 but not to 8, both may refer to the main model, and 7 and 8 may not refer to
    // each other.
    return isMainModel(toOptionId) || fromOptionId == toOptionId ||
           (isMainModel(fromOptionId) && isMainModelOrPrimaryOption(doc, toOptionId));
}

bool canReferenceOneWayGivenDesignOptionRules(const Element& from, const Element& to) {
    // An element that may violate the rules is let through before any option is compared.
    return from.canRefViolateDesignOptionRules() ||
           canReferenceOneWayGivenDesignOptionRules(from.getDocument(), from.getDesignOptionId(),
                                                    to.getDesignOptionId());
}

}  // namespace brelm
