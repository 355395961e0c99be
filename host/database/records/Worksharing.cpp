#include "database/records/Worksharing.h"

#include "database/ADocument.h"
#include "database/Setter.h"

namespace brelm {

const PersistentClass<Worksharing, AppInfo> Worksharing::kClass{
    "Worksharing",
    Version{1},
    {field("m_enabled", &Worksharing::m_enabled), field("m_statuses", &Worksharing::m_statuses)}};

void Worksharing::setEnabled(bool enabled) {
    setField(*this, m_enabled, enabled);
}

CheckoutStatus Worksharing::getCheckoutStatus(ElementId id) const {
    const auto found = m_statuses.find(id);
    return found == m_statuses.end() ? CheckoutStatus::notOwned : found->second;
}

void Worksharing::setCheckoutStatus(ElementId id, CheckoutStatus status) {
    if (getCheckoutStatus(id) == status) {
        return;
    }
    preTouchAppInfo();
    if (status == CheckoutStatus::notOwned) {
        m_statuses.erase(id);
    } else {
        m_statuses[id] = status;
    }
}

namespace WorksharingUtils {

CheckoutStatus getCheckoutStatus(const ADocument& doc, ElementId id) {
    const auto* worksharing = doc.getAppInfo<Worksharing>();
    return doc.isWorksharingEnabled() ? worksharing->getCheckoutStatus(id) : CheckoutStatus::notOwned;
}

}  // namespace WorksharingUtils

}  // namespace brelm
