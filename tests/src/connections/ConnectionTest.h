// A steel column "C1" from 0 to 20 and a steel beam "B1" across it at 10, for the tests of steel connections.
#pragma once

#include "app/Datums.h"
#include "app/Families.h"
#include "app/Members.h"
#include "app/SteelConnections.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "support/ModelTest.h"

namespace trabeon {

class ConnectionTest : public ModelTest {
protected:
    const StructuralConnectionHandler& connection(ElementId id) const {
        return project.get<StructuralConnectionHandler>(id);
    }
    Arr<InputMemberId> members(ElementId id) const { return connection(id).getInputMemberIds(); }
    static InputMemberId whole(ElementId id) { return {id, InputMemberId::kWholeElement}; }
    IdSet connectionTypes() const {
        IdSet ids;
        StructuralConnectionHandlerType::getAllConnectionHandlerTypes(project.document(), ids);
        return ids;
    }

    const ElementId ground = addLevel(project, "Ground", 0);
    const ElementId top = addLevel(project, "Top", 20);
    const ElementId columnType = addIShapedType(project, MemberKind::Column, "C1", {1, 1, 0.05, 0.05});
    const ElementId beamType = addIShapedType(project, MemberKind::Framing, "B1", {0.5, 1, 0.05, 0.05});
    const ElementId column = placeColumn(project, columnType, {0, 0, 0}, 20);
    const ElementId beam = placeBeam(project, beamType, {0, 0, 10}, {20, 0, 10});
};

}  // namespace trabeon
