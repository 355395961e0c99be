// A steel column "C1" from 0 to 20 and a steel beam "B1" across it at 10, for the tests of steel connections.
#pragma once

#include "app/SteelConnections.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "support/ModelTest.h"
#include "support/SteelFrame.h"

namespace trabeon {

class ConnectionTest : public ModelTest, protected SteelFrame {
protected:
    ConnectionTest() : SteelFrame(project, 20) {}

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
};

}  // namespace trabeon
