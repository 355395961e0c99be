/*
 * Keeps one map for the whole program from key to helper, which a helper enters on construction
 * and leaves on destruction. The map holds plain pointers and owns nothing. A document's element
 * is found through its UniqueElementsTracking record, while recovery walks the map and asks each
 * helper whether its element is required.
 */
#include "database/records/UniqueElementHelper.h"

#include "database/records/UniqueElementsTracking.h"

namespace brelm {

namespace {

// Built on first use, so static helpers in other source files can register in whatever order they
// are initialised.
Map<UniqueKey, const UniqueElementHelper*>& uniqueElementHelpers() {
    static Map<UniqueKey, const UniqueElementHelper*> helpers;
    return helpers;
}

}  // namespace

UniqueElementHelper::UniqueElementHelper(const ARuntimeClass& elementClass, UniqueKey key)
    : m_elementClass(&elementClass), m_key(key) {
    uniqueElementHelpers()[key] = this;
}

UniqueElementHelper::~UniqueElementHelper() {
    uniqueElementHelpers().erase(m_key);
}

ElementId UniqueElementHelper::getUniqueElementId(const ADocument& doc, UniqueKey key) {
    const auto* tracking = doc.getAppInfo<UniqueElementsTracking>();
    return tracking ? tracking->getElementId(key) : kInvalidId;
}

const UniqueElementHelper* UniqueElementHelper::find(const ARuntimeClass& elementClass) {
    for (const auto& [key, helper] : uniqueElementHelpers()) {
        if (helper->m_elementClass == &elementClass) {
            return helper;
        }
    }
    return nullptr;
}

Arr<AString> UniqueElementHelper::recoverMissingElements(ADocument& doc) {
    Arr<AString> reported;
    for (const auto& [key, helper] : uniqueElementHelpers()) {
        const bool required = doc.isFamilyOwned() ? helper->isRequiredInFamilies() : helper->isRequiredInProjects();
        // A recorded id whose element cannot be fetched counts as missing too.
        if (!required || getUniqueElement(doc, key)) {
            continue;
        }
        helper->setUp(doc);
        if (!helper->recoverSilently()) {
            reported.push_back(helper->getDisplayName());
        }
    }
    return reported;
}

}  // namespace brelm
