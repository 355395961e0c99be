// The step by which an element system finds which members are to be made or deleted, and the callbacks that do it and
// that push new member types and values onto members after the pass.
#pragma once

#include "database/regeneration/AfterExecutionCallback.h"
#include "database/regeneration/RegenStep.h"
#include "shared/Trabeon.h"
#include "trusses/ElementTypeKey.h"

namespace trabeon {

/// Posts one `AddDeleteTrussElementsCallback` when some record needs a member made or deleted.
class ElementSystemAddDeleteMembersRegenStep : public RegenStep {
public:
    explicit ElementSystemAddDeleteMembersRegenStep(ElementId systemId);

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override;
};

/// Deletes the members that are no longer wanted, then makes those that are missing, and joins the new ones.
class AddDeleteTrussElementsCallback : public AfterExecutionCallback {
public:
    explicit AddDeleteTrussElementsCallback(ElementId systemId) : m_systemId(systemId) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_systemId;
};

/// Gives every member of one kind the type and values of its type info.
class ChangeTrussElemPropsCallback : public AfterExecutionCallback {
public:
    ChangeTrussElemPropsCallback(ElementId systemId, ElementTypeKey kind) : m_systemId(systemId), m_kind(kind) {}
    Err operator()(ADocument& doc) override;

private:
    ElementId m_systemId;
    ElementTypeKey m_kind;
};

}  // namespace trabeon
