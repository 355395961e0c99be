// One member of a steel connection or of a steel proxy: a whole element, or one part of an element that the steel
// fabrication model holds under a key.
#pragma once

#include <compare>

#include "foundation/GUIDvalue.h"
#include "foundation/PersistentClass.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Pick;
}  // namespace brelm

namespace trabeon {

class InputMemberId {
public:
    static const PersistentClass<InputMemberId> kClass;
    /// The key of a member that is the whole element.
    static constexpr int kWholeElement = -1;

    /// The whole-element members of the ids, in their order.
    static Arr<InputMemberId> wholeElements(const Arr<ElementId>& ids);

    InputMemberId() = default;
    InputMemberId(ElementId elementId, int subelementKey) : m_elementId(elementId), m_subelementKey(subelementKey) {}

    ElementId getElementId() const { return m_elementId; }
    int getSubelementKey() const { return m_subelementKey; }
    /// Every key but -1 names a part, a negative one too.
    bool isSubelement() const { return m_subelementKey != kWholeElement; }

    /// By element id, then by key: the whole element comes before its parts.
    auto operator<=>(const InputMemberId&) const = default;

    /// The id of the member's object in the steel fabrication model; null for an element that has none.
    GUIDvalue toFabricationUniqueId(const ADocument& doc) const;
    /// A pick that selects the member; empty when it cannot be named.
    Owner<Pick> toReference(const ADocument& doc) const;

private:
    ElementId m_elementId;
    int m_subelementKey = kWholeElement;
};

}  // namespace trabeon
