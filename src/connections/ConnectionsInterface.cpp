// What the host asks about steel connections: whether two are the same, whether connections are being made, and which
// commands the editing of a custom connection disables.

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerTracking.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "database/ADocument.h"
#include "essentials/datums/Phases.h"
#include "foundation/Diagnostics.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "steel/StructuralConnectionCustomEditModeMgr.h"

namespace trabeon {

namespace {

constexpr double kRelativeTolerance = 1e-18;

Set<InputMemberId> memberSet(const StructuralConnectionHandler& connection) {
    const Arr<InputMemberId>& members = connection.getInputMemberIds();
    return {members.begin(), members.end()};
}

bool coincide(const XYZ& p, const XYZ& q) {
    const double sizes = p.lengthSquared() + q.lengthSquared();
    return (p - q).lengthSquared() <= kRelativeTolerance * sizes || sizes < kRelativeTolerance;
}

/// Each point of `a` has one of `b` at its place; one of `b` may serve several.
bool samePoints(const Arr<ConnectionInputPoint>& a, const Arr<ConnectionInputPoint>& b) {
    return a.size() == b.size() && std::ranges::all_of(a, [&](const ConnectionInputPoint& p) {
               return std::ranges::any_of(
                   b, [&](const ConnectionInputPoint& q) { return coincide(p.getPoint(), q.getPoint()); });
           });
}

bool sameKindOfType(const StructuralConnectionHandlerType& a, const StructuralConnectionHandlerType& b) {
    if (a.getConnectionGuid() != b.getConnectionGuid()) {
        return false;
    }
    // Generic and custom types share the invalid GUID; they are told apart by name.
    if (a.getConnectionGuid().isNull() && a.getFullName() != b.getFullName()) {
        return false;
    }
    return a.isCustom() == b.isCustom();
}

}  // namespace

bool DLLAccess_TrabeonImpl::areConnectionsEquivalent(const Element& a, const Element& b) {
    const auto* first = dynamic_cast<const StructuralConnectionHandler*>(&a);
    const auto* second = dynamic_cast<const StructuralConnectionHandler*>(&b);
    if (!first || !second || memberSet(*first) != memberSet(*second) || !elemsCoexist(a, b)) {
        return false;
    }
    const auto* firstType = a.getDocument().get<StructuralConnectionHandlerType>(first->getTypeId());
    const auto* secondType = b.getDocument().get<StructuralConnectionHandlerType>(second->getTypeId());
    if (!firstType || !secondType) {
        dbgWarn("Could not get StructuralConnectionHandlerType.");
        return false;
    }
    if (!sameKindOfType(*firstType, *secondType) || first->needsInputPoints() != second->needsInputPoints()) {
        return false;
    }
    return !first->needsInputPoints() || samePoints(first->getInputPoints(), second->getInputPoints());
}

bool DLLAccess_TrabeonImpl::isConnectionCreationScopeActive(const ADocument& doc) {
    return StructuralConnectionHandlerCreationScope::isActive(doc);
}

bool DLLAccess_TrabeonImpl::isCustomConnEditModeDisabledCommand(ADocument& doc, CoreId command) {
    return StructuralConnectionCustomEditModeMgr::getStructConnectionCustomEditModeMgr(&doc) &&
           StructuralConnectionCustomEditModeMgr::isCustomConnEditModeDisabledCommand(&doc, command);
}

}  // namespace trabeon
