// What the user can do about the errors of a steel connection, short of deleting it.
#pragma once

#include "database/failures/FailureResolution.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// Gives a connection of a wrong type the generic type, made first when the document has none.
class ChangeStructuralConnectionTypeToGeneric : public FailureResolution {
public:
    ChangeStructuralConnectionTypeToGeneric(ElementId connectionId, ElementId genericTypeId)
        : m_connectionId(connectionId), m_genericTypeId(genericTypeId) {}
    Err execute(ADocument& doc) override;

private:
    ElementId m_connectionId;
    ElementId m_genericTypeId;
};

/// Drops members that lie too far from the rest of the connection.
class RemoveStructuralConnectionRefs : public FailureResolution {
public:
    RemoveStructuralConnectionRefs(ElementId connectionId, Arr<ElementId> memberIds)
        : m_connectionId(connectionId), m_memberIds(std::move(memberIds)) {}
    Err execute(ADocument& doc) override;

private:
    ElementId m_connectionId;
    Arr<ElementId> m_memberIds;
};

/// Takes a steel element out of the group that it may not be in, with its analytical model if that is in the group.
class StructuralConnectionElementUngroup : public FailureResolution {
public:
    /// Without a group, the one that the element is in when the resolution runs.
    StructuralConnectionElementUngroup(ElementId elementId, ElementId groupId)
        : m_elementId(elementId), m_groupId(groupId) {}
    Err execute(ADocument& doc) override;

private:
    ElementId m_elementId;
    ElementId m_groupId;
};

/// Gives a connection the generic type once the regeneration in which its type was found wrong is over.
class ChangeConnectionTypeToGenericCB : public AfterExecutionCallback {
public:
    ChangeConnectionTypeToGenericCB(ElementId connectionId, ElementId genericTypeId)
        : m_connectionId(connectionId), m_genericTypeId(genericTypeId) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_connectionId;
    ElementId m_genericTypeId;
};

}  // namespace trabeon
