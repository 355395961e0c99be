/*
 * Gives the warning its persistent fields, its order among posted warnings, its message and the
 * elements it depends on. One table, indexed by the type's integer value, supplies both the type
 * names and the failure definitions, so the constructor, the message and the header's intactness
 * check agree on which values are types. The constructor refuses an unknown type by throwing,
 * while createBasicFailureMessage looks the type up again and gives no message for a value outside
 * the table.
 */
#include "steel/CustomConnectionWarning.h"

#include <tuple>

#include "database/failures/FailureMessage.h"
#include "foundation/Exceptions.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

const PersistentClass<CustomConnectionWarning, PostedWarning> CustomConnectionWarning::kClass{
    "CustomConnectionWarning",
    Version{1},
    {
        field("m_connectionId", &CustomConnectionWarning::m_connectionId),
        field("m_otherId", &CustomConnectionWarning::m_otherId),
        field("m_type", &CustomConnectionWarning::m_type),
    }};

namespace {

struct TypeEntry {
    const char* name;
    const FailureDefinition* definition;
};

/// By type value.
const Arr<TypeEntry>& typeTable() {
    // The row order is the enum's order: row 0 serves SimpleConnTooFarRefs and row 1
    // WrongCustomType. A new type needs its row at the position of its value.
    static const Arr<TypeEntry> table{
        {"SimpleConnTooFarRefs", &StructuralCustomConnectionFailures::SimpleConnectionTooFarRefs},
        {"WrongCustomType", &StructuralCustomConnectionFailures::StructuralCustomConnectionWrongType},
    };
    return table;
}

const TypeEntry* entryOf(CustomConnectionWarning::Type type) {
    const auto index = static_cast<std::int64_t>(type);
    // The comparison is signed and 64 bits wide, so -1 is refused instead of turning into a huge
    // index; 2 equals the table size and is refused too.
    return index >= 0 && index < static_cast<std::int64_t>(typeTable().size()) ? &typeTable()[index] : nullptr;
}

}  // namespace

const char* CustomConnectionWarning::getTypeName(Type type) {
    const TypeEntry* entry = entryOf(type);
    return entry ? entry->name : nullptr;
}

CustomConnectionWarning::CustomConnectionWarning(Type type, ElementId connectionId, ElementId otherId)
    : m_connectionId(connectionId), m_otherId(otherId), m_type(type) {
    if (!getTypeName(type)) {
        throw ArgumentOutOfRangeException("type", "Please refer to CustomConnectionWarning::Type.");
    }
}

int CustomConnectionWarning::internalCompare(const PostedWarning& other) const {
    const auto* that = dynamic_cast<const CustomConnectionWarning*>(&other);
    if (!that) {
        // Warnings of another class order after this one.
        return -1;
    }
    // The type decides first: a warning of type 0 on connection 900 comes before one of type 1 on
    // connection 10.
    return compareValues(
        std::tuple(static_cast<std::int32_t>(m_type), m_connectionId.value(), m_otherId.value()),
        std::tuple(static_cast<std::int32_t>(that->m_type), that->m_connectionId.value(), that->m_otherId.value()));
}

std::optional<FailureMessage> CustomConnectionWarning::createBasicFailureMessage(ADocument& /*doc*/) const {
    const TypeEntry* entry = entryOf(m_type);
    if (!entry) {
        return std::nullopt;
    }
    FailureMessage message(*entry->definition, m_connectionId);
    message.setRefsToShow(m_otherId.value() >= 0 ? IdSet{m_otherId} : IdSet{});
    return message;
}

void CustomConnectionWarning::addDeletionParents(IdSet& parents) const {
    parents.insert(m_connectionId);
    // No other element is no parent: a warning whose parent is missing goes.
    if (m_otherId.isValid()) {
        parents.insert(m_otherId);
    }
}

}  // namespace trabeon
