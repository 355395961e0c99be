// Whether a project is shared among several users, and which of its elements another user has checked out. There is
// no central model here: the switch and the statuses are set by whoever shares the project.
#pragma once

#include "database/AppInfo.h"

namespace brelm {

enum class CheckoutStatus { notOwned = 0, ownedByOtherUser = 1, ownedByCurrentUser = 2 };

class Worksharing : public AppInfo {
public:
    static const PersistentClass<Worksharing, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::worksharing;

    AppInfoType getInfoType() const override { return kInfoType; }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    CheckoutStatus getCheckoutStatus(ElementId id) const;
    void setCheckoutStatus(ElementId id, CheckoutStatus status);

private:
    bool m_enabled = false;
    /// Elements that are not listed are not owned.
    Map<ElementId, CheckoutStatus> m_statuses;
};

namespace WorksharingUtils {
/// `notOwned` in a document that is not shared.
CheckoutStatus getCheckoutStatus(const ADocument& doc, ElementId id);
}  // namespace WorksharingUtils

}  // namespace brelm
