// A finding that the document keeps until it is withdrawn, stops holding, or one of its elements is deleted. It is a
// persistent class; its copy in the document goes through the field table.
//
//     BasicWarning{id, WarningType::reactionsOutOfDate}.updateWarning(doc, !upToDate);
#pragma once

#include <cstddef>
#include <optional>

#include "database/failures/FailureMessage.h"
#include "database/failures/WarningType.h"
#include "foundation/PersistentClass.h"

namespace brelm {

class PostedWarning : public AObject {
public:
    static const PersistentClass<PostedWarning, AObject> kClass;

    /// Posts a copy unless an equal warning is there, or withdraws the equal one. A new warning's message is built
    /// once, now, and is shown when the transaction commits if the warning still stands and holds.
    void updateWarning(ADocument& doc, bool present) const;

    virtual WarningType getWarningType() const = 0;
    /// Called only with a warning of the same type and class. Negative, 0 for the same finding, or positive.
    virtual int internalCompare(const PostedWarning& other) const = 0;
    /// The same for any two warnings of the class that `internalCompare` finds equal. Warnings without elements are
    /// filed under it, so that finding one compares it only with those of the same hash; the base gives every warning
    /// the same one.
    virtual std::size_t getCompareHash() const { return 0; }
    /// Nothing for a warning that shows no message.
    virtual std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const = 0;

    /// The elements with any of which the warning goes. Equal warnings share one of them, or have none.
    virtual void addDeletionParents(IdSet& parents) const = 0;
    /// The elements under which the warning is listed; by default its deletion parents.
    virtual void elemsPosted(IdSet& ids) const { addDeletionParents(ids); }

    /// Asked when a transaction commits that posted the warning or changed one of its elements; for a warning without
    /// elements, at every commit. The base asks that its deletion parents exist.
    virtual bool isStillValid(const ADocument& doc) const;
    /// Further elements, such as settings, after whose change `isStillValid` must be asked.
    virtual void addValidityParents(const ADocument& /*doc*/, IdSet& /*parents*/) const {}
    /// Asked of a warning read from a file: false when its fields hold what no warning of its class can, and the file
    /// is refused as damaged.
    virtual bool isIntact() const { return true; }
};

using PostedWarningPredicate = std::function<bool(const PostedWarning&)>;

/// A warning on one element, with the host's message for its type, or with the message of a failure definition.
class BasicWarning : public PostedWarning {
public:
    static const PersistentClass<BasicWarning, PostedWarning> kClass;

    BasicWarning() = default;
    BasicWarning(ElementId id, WarningType type) : m_elemId(id), m_type(type) {}
    BasicWarning(ElementId id, const FailureDefinitionId& definitionId)
        : m_elemId(id), m_type(WarningType::ofFailureDefinition), m_failureDefinitionId(definitionId) {}

    ElementId getElementId() const { return m_elemId; }
    WarningType getWarningType() const override { return m_type; }
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override { parents.insert(m_elemId); }

    /// Null unless the warning is of a failure definition.
    const FailureDefinitionId& getFailureDefinitionId() const { return m_failureDefinitionId; }

private:
    ElementId m_elemId;
    WarningType m_type = WarningType::none;
    FailureDefinitionId m_failureDefinitionId;
};

/// For `internalCompare`: `return compareValues(std::tie(m_id, m_end), std::tie(that.m_id, that.m_end));`.
template <class T>
int compareValues(const T& a, const T& b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

}  // namespace brelm
