// A warning that a document keeps about a custom connection: a simple connection whose members lie too far apart, or a
// custom connection of the wrong type. The module posts none itself; such warnings come with the files that hold them.
#pragma once

#include "database/failures/PostedWarning.h"
#include "shared/Trabeon.h"

namespace trabeon {

class CustomConnectionWarning : public PostedWarning {
public:
    static const PersistentClass<CustomConnectionWarning, PostedWarning> kClass;

    enum class Type : std::int32_t { SimpleConnTooFarRefs = 0, WrongCustomType = 1 };
    /// Null for a value that is no type.
    static const char* getTypeName(Type type);

    CustomConnectionWarning() = default;
    /// Throws ArgumentOutOfRangeException for a value that is no type.
    CustomConnectionWarning(Type type, ElementId connectionId, ElementId otherId);

    Type getType() const { return m_type; }
    ElementId getConnectionId() const { return m_connectionId; }
    ElementId getOtherId() const { return m_otherId; }

    WarningType getWarningType() const override { return WarningType::customConnection; }
    /// By type, then by the connection, then by the other element.
    int internalCompare(const PostedWarning& other) const override;
    std::optional<FailureMessage> createBasicFailureMessage(ADocument& doc) const override;
    void addDeletionParents(IdSet& parents) const override;
    bool isIntact() const override { return getTypeName(m_type) != nullptr; }

private:
    ElementId m_connectionId;
    ElementId m_otherId;
    Type m_type = Type::SimpleConnTooFarRefs;
};

}  // namespace trabeon
