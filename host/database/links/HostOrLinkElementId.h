// References to an element that may lie in a linked document.
#pragma once

#include <compare>

#include "foundation/ElementId.h"
#include "foundation/PersistentClass.h"

namespace brelm {

class ADocument;
class Element;

/// An element of a linked document. Its id is kept as a plain number, so that copying in the host never remaps it.
class ForeignElemRef {
public:
    static const PersistentClass<ForeignElemRef> kClass;

    ForeignElemRef() = default;
    explicit ForeignElemRef(ElementId foreignId) : m_id(foreignId.value()) {}

    ElementId id() const { return ElementId{m_id}; }
    bool isEmpty() const { return !id().isValid(); }

    auto operator<=>(const ForeignElemRef&) const = default;

private:
    std::int64_t m_id = kInvalidId.value();
};

class HostOrLinkElementId {
public:
    static const PersistentClass<HostOrLinkElementId> kClass;

    HostOrLinkElementId() = default;
    /// An element of the document itself.
    HostOrLinkElementId(ElementId id) : m_hostId(id) {}
    HostOrLinkElementId(ElementId linkInstanceId, ForeignElemRef linked) : m_hostId(linkInstanceId), m_linked(linked) {}

    bool isValid() const { return m_hostId.isValid(); }
    bool isInLink() const { return !m_linked.isEmpty(); }
    /// The element of the document itself on which the reference depends: the one referred to, or the link instance.
    ElementId getHostId() const { return m_hostId; }
    /// Each is -1 for a reference of the other kind.
    ElementId getLocalId() const { return isInLink() ? kInvalidId : m_hostId; }
    ElementId getLinkInstanceId() const { return isInLink() ? m_hostId : kInvalidId; }
    const ForeignElemRef& getForeignElemRef() const { return m_linked; }

    auto operator<=>(const HostOrLinkElementId&) const = default;

private:
    ElementId m_hostId;
    ForeignElemRef m_linked;
};

/// Null when the element is gone or its link is not loaded.
const Element* getElementFromCorrectDocument(const ADocument& doc, const HostOrLinkElementId& id);

}  // namespace brelm
