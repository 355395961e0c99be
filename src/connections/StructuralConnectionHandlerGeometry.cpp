// Where a connection stands and how its members leave it, computed afresh from the members at every question.

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionRepresentorData.h"
#include "connections/StructuralConnectionUtil.h"

namespace trabeon {

XYZ StructuralConnectionHandler::getOrigin() const {
    ComputeStructuralConnectionRepresentorData data(getDocument(), getId());
    return data.compute() ? data.getOrigin() : XYZ{};
}

XYZ StructuralConnectionHandler::getConnectedElementDir(const InputMemberId& member) const {
    if (m_inputMemberIds.empty()) {
        return {};
    }
    ComputeStructuralConnectionRepresentorData data(getDocument(), getId());
    return data.compute() ? data.getMemberDirection(member.getElementId()) : XYZ{};
}

bool StructuralConnectionHandler::computeHypotheticalBBox(std::array<XYZ, 2>& bbox) const {
    if (StructuralConnectionUtil::isGenericConnectionType(getDocument(), m_typeId)) {
        return false;
    }
    ComputeStructuralConnectionRepresentorData data(getDocument(), getId());
    // The box is measured from the origin, which must be known first.
    return data.compute() && data.computeHypotheticalBBox(bbox);
}

}  // namespace trabeon
