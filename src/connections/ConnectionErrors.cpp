// How the errors of a connection reach the user: as failures of the document, each with the way out it offers.

#include "connections/ConnectionResolutions.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "essentials/options/ElementGroup.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

// The table is read by position, so its entries must stand in the order of the enumerators,
// counted from zero. A value beyond the table gives null instead of a read past its end, and
// handleError tells a bad value by that null.
const char* getName(StructuralConnectionErrorType type) {
    static constexpr const char* kNames[] = {
        "NoError",
        "NotEnoughRefs",
        "NoSingleRef",
        "SetOfRefsChanged",
        "CannotGenerate",
        "TooFarRefs",
        "TooFarAndNotEnoughRefs",
        "CannotReplaceRefs",
        "WrongType",
        "TypeChangedToGeneric",
        "TypeInfoNotAvailable",
        "WrongCustomType",
        "SectionHasIncompleteDefinition",
        "ForbiddenElementInGroup",
        "EmptyCustomConnection",
        "CannotCreateCustomConnection",
        "CustomConnectionComponentsRelationship",
    };
    const auto index = static_cast<std::size_t>(type);
    return index < std::size(kNames) ? kNames[index] : nullptr;
}

namespace {

using Type = StructuralConnectionErrorType;

/// The failure that tells of the error; null for the errors that are told in other ways, or not at all.
const FailureDefinition* failureOf(Type type) {
    using namespace StructuralConnectionFailures;
    using namespace StructuralCustomConnectionFailures;
    // Each enumerator named above has its case and there is no default, so a compiler that checks
    // switches can point at a newly added one. The four that break out end in null, for which
    // handleError posts nothing.
    switch (type) {
        case Type::NotEnoughRefs: return &StructuralConnectionNotEnoughRefs;
        case Type::NoSingleRef: return &StructuralConnectionNoSingleRef;
        case Type::SetOfRefsChanged: return &StructuralConnectionSetOfRefsChanged;
        case Type::CannotGenerate: return &StructuralConnectionCannotGenerate;
        case Type::TooFarRefs: return &StructuralConnectionTooFarRefs;
        case Type::TooFarAndNotEnoughRefs: return &StructuralConnectionTooFarNotEnoughRefs;
        case Type::CannotReplaceRefs: return &StructuralConnectionCannotReplaceRefs;
        case Type::WrongType: return &StructuralConnectionWrongType;
        case Type::TypeChangedToGeneric: return &StructuralConnectionTypeChangedToGeneric;
        case Type::TypeInfoNotAvailable: return &StructuralConnectionTypeInfoNotAvailable;
        case Type::ForbiddenElementInGroup: return &StructuralConnectionForbiddenElementInGroup;
        case Type::EmptyCustomConnection: return &StructuralCustomConnectionEmpty;
        case Type::CannotCreateCustomConnection: return &StructuralCannotCreateCustomConnection;
        case Type::NoError:
        case Type::WrongCustomType:
        case Type::SectionHasIncompleteDefinition:
        case Type::CustomConnectionComponentsRelationship: break;
    }
    return nullptr;
}

// Hangs on the message the way out that suits the error, if there is one. The meaning of ids
// depends on the case: for TooFarRefs they are the members to drop, for ForbiddenElementInGroup a
// single id is the group to leave, and the other cases do not read them.
void addResolution(FailureMessage& message, Type type, ElementId connectionId, const Arr<ElementId>* ids,
                   const ADocument& doc) {
    switch (type) {
        case Type::NotEnoughRefs:
        case Type::NoSingleRef:
        case Type::TooFarAndNotEnoughRefs:
        case Type::CannotReplaceRefs:
            message.addResolution(FailureResolutionType::deleteElements,
                                  std::make_unique<DeleteElements>(connectionId));
            break;
        case Type::TooFarRefs:
            if (ids) {
                message.addResolution(FailureResolutionType::detachElements,
                                      std::make_unique<RemoveStructuralConnectionRefs>(connectionId, *ids));
            }
            break;
        // The search may find no generic type, and none can be made here because the document is
        // const. The invalid id is stored then, and the resolution makes the type when it runs.
        case Type::WrongType:
            message.addResolution(FailureResolutionType::fixElements,
                                  std::make_unique<ChangeStructuralConnectionTypeToGeneric>(
                                      connectionId, StructuralConnectionHandlerType::findGenericConnectionType(doc)));
            break;
        case Type::TypeChangedToGeneric: message.setShouldIgnoreAtoms(true); break;
        // Here connectionId is the element to take out. Exactly one id names the group; with none,
        // or with two, the invalid id makes execute use the group that the element is in at that
        // time.
        case Type::ForbiddenElementInGroup:
            message.addResolution(FailureResolutionType::detachElements,
                                  std::make_unique<StructuralConnectionElementUngroup>(
                                      connectionId, ids && ids->size() == 1 ? ids->front() : kInvalidId));
            break;
        default: break;
    }
}

/// The id when it names a generic type, or else that of a new generic type; -1 when none can be made.
ElementId genericTypeOrNew(ADocument& doc, ElementId typeId) {
    // The id is tested again because time passes between the posting of the callback and its run,
    // and the type found earlier may be gone by then.
    if (StructuralConnectionUtil::isGenericConnectionType(doc, typeId)) {
        return typeId;
    }
    const StructuralConnectionHandlerType* made = StructuralConnectionHandlerType::createGeneric(doc);
    return made ? made->getId() : kInvalidId;
}

}  // namespace

namespace StructuralConnectionUtil {

void handleError(ADocument& doc, StructuralConnectionErrorType errorType, ElementId connectionId,
                 const Arr<ElementId>* ids) {
    // A value without a name is a bad argument, while a named one such as WrongCustomType passes
    // and returns quietly below, since failureOf has no failure for it.
    requireNamedValue(getName(errorType) != nullptr, "errType", "StructuralConnectionErrorType");
    const FailureDefinition* definition = failureOf(errorType);
    if (!definition) {
        return;
    }
    FailureMessage message(*definition, connectionId);
    addResolution(message, errorType, connectionId, ids, doc);
    doc.postFailure(std::move(message));
}

// Only queues the change. The generic type is searched for now, but the callback checks the id
// again and makes a type if it has to.
void changeTypeToGenericAfterExecution(ADocument& doc, ElementId connectionId) {
    doc.postAfterExecutionCallback(std::make_unique<ChangeConnectionTypeToGenericCB>(
        connectionId, StructuralConnectionHandlerType::findGenericConnectionType(doc)));
}

}  // namespace StructuralConnectionUtil

Err ChangeStructuralConnectionTypeToGeneric::execute(ADocument& doc) {
    auto* connection = doc.get<StructuralConnectionHandler>(m_connectionId);
    if (!connection) {
        return Err::Failed;
    }
    // Only an invalid id leads to a new type; a valid one that no longer names a generic type
    // fails at the next check, unlike in genericTypeOrNew. The new id is kept in the resolution,
    // so a second run starts from it.
    if (!m_genericTypeId.isValid()) {
        const StructuralConnectionHandlerType* made = StructuralConnectionHandlerType::createGeneric(doc);
        m_genericTypeId = made ? made->getId() : kInvalidId;
    }
    if (!StructuralConnectionUtil::isGenericConnectionType(doc, m_genericTypeId)) {
        return Err::Failed;
    }
    return connection->changeTypeIdInternal(m_genericTypeId);
}

Err RemoveStructuralConnectionRefs::execute(ADocument& doc) {
    auto* connection = doc.get<StructuralConnectionHandler>(m_connectionId);
    if (!connection) {
        dbgWarn("Where is the structural connection handler ?");
        return Err::Failed;
    }
    connection->removeElementIds(m_memberIds);
    return Err::Ok;
}

Err StructuralConnectionElementUngroup::execute(ADocument& doc) {
    Element* element = doc.getElement(m_elementId);
    // A missing element, like a missing group below, counts as success, as there is nothing left
    // to take out.
    if (!element) {
        return Err::Ok;
    }
    const ElementId groupId = m_groupId.isValid() ? m_groupId : element->getGroupId();
    auto* group = doc.get<ElementGroup>(groupId);
    if (!group) {
        return Err::Ok;
    }
    // The analytical model is looked up before the element leaves the group. After that removal
    // the group is fetched again by its id, because the old pointer may no longer be good, and the
    // model is removed only if it belongs to the same group.
    Element* analytical = doc.getElement(element->getAnalyticalModelId());
    group->removeMember(*element);
    if (analytical && analytical->getGroupId() == groupId) {
        if (auto* stillThere = doc.get<ElementGroup>(groupId)) {
            stillThere->removeMember(*analytical);
        }
    }
    return Err::Ok;
}

Err ChangeConnectionTypeToGenericCB::operator()(ADocument& doc) {
    auto* connection = doc.get<StructuralConnectionHandler>(m_connectionId);
    if (!connection) {
        dbgWarn("Where is the Connection Handler ?");
        return Err::Ok;
    }
    // The callback ends in Ok even when no generic type can be had; the connection then keeps its
    // type and only a debug warning tells of it.
    const ElementId typeId = genericTypeOrNew(doc, m_genericTypeId);
    if (StructuralConnectionUtil::isGenericConnectionType(doc, typeId)) {
        connection->changeTypeIdInternal(typeId);
    } else {
        dbgWarn("No Connection Handler generic type");
    }
    return Err::Ok;
}

}  // namespace trabeon
