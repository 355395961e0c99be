// Whether a project is shared among several users, which of its elements are checked out, and the partitions into
// which the project's types are put. A shared project has a central model ("database/merging/CentralModel.h"), which
// records who has what checked out; a local copy learns of it whenever it checks out or synchronises.
#pragma once

#include <optional>

#include "database/AppInfo.h"
#include "database/ElementType.h"

namespace brelm {

enum class CheckoutStatus { notOwned = 0, ownedByOtherUser = 1, ownedByCurrentUser = 2 };

/// A partition of a shared project: the system partition of a kind, or the partition of one family of types of that
/// kind.
struct Partition {
    PartitionType type = kDefaultPartitionType;
    bool system = false;
    /// Empty for a system partition.
    AString familyName;

    bool operator==(const Partition&) const = default;
};

class Worksharing : public AppInfo {
public:
    static const PersistentClass<Worksharing, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::worksharing;

    AppInfoType getInfoType() const override { return kInfoType; }

    bool isEnabled() const { return m_enabled; }
    /// Sharing a project puts each of its types and unique elements into a partition; from then on each new one goes
    /// into one as it is added.
    void setEnabled(bool enabled);
    CheckoutStatus getCheckoutStatus(ElementId id) const;
    void setCheckoutStatus(ElementId id, CheckoutStatus status);
    /// Those of the elements that are owned by someone.
    const Map<ElementId, CheckoutStatus>& getCheckoutStatuses() const { return m_statuses; }
    void setCheckoutStatuses(Map<ElementId, CheckoutStatus> statuses);
    /// The partition of a type or unique element of a shared project; none for any other element.
    std::optional<Partition> getPartition(ElementId id) const;

    void onElementAddition(ElementId id) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    /// Who has what checked out is each copy's own; the partitions of what comes over come with it.
    void mergeIntoSelf(const AppInfo* other, const IdSet& gone, const IdSet& kept, const IdSet& takenOver) override;

private:
    void place(const Element& element);

    bool m_enabled = false;
    Map<ElementId, Partition> m_partitions;
    /// Elements that are not listed are not owned.
    Map<ElementId, CheckoutStatus> m_statuses;
};

namespace WorksharingUtils {
/// `notOwned` in a document that is not shared.
CheckoutStatus getCheckoutStatus(const ADocument& doc, ElementId id);
}  // namespace WorksharingUtils

namespace EditabilityUtil {
/// Whether this copy may change the element: not while another user has it checked out, for the central's version
/// of it would win.
bool establishEditability(const ADocument& doc, ElementId id);
}  // namespace EditabilityUtil

}  // namespace brelm
