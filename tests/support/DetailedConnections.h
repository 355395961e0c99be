// Detailed connections for the tests of the steel model and the steel code: the provider that describes their types,
// registered before a test's project is made, the document's type of a provider type, connections of such a type, and
// the outlines of their parts.
#pragma once

#include <gtest/gtest.h>

#include "addins/connection_provider/ConnectionProvider.h"
#include "addins/steel_model/SteelModel.h"
#include "addins/steel_model/SteelObject.h"
#include "app/SteelConnections.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionTypesLoader.h"
#include "connections/StructuralConnectionUtil.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon {

/// A fixture derives from it ahead of `ModelTest`: the provider is asked for its types once, when the first
/// document opens. It is installed once for the program, as an application installs it on starting, so that the
/// tests of one fixture also run one after another in one process, as the long soak round runs them.
struct ProviderFirst {
    ProviderFirst() {
        [[maybe_unused]] static const bool installed = (connection_provider::installConnectionProvider(), true);
    }
};

/// The document's type of the provider type, loaded on first use. Inside a transaction.
inline ElementId detailedConnectionType(ADocument& doc, const GUIDvalue& guid) {
    IdSet types;
    StructuralConnectionUtil::findConnectionTypes(doc, guid, types);
    return types.empty() ? StructuralConnectionTypesLoader(doc).loadType(guid) : *types.begin();
}

/// A connection of the provider type on the members, in their order, with its input points. The model builds it
/// in the regeneration that follows.
inline StructuralConnectionHandler& createDetailedConnection(ADocument& doc, const Arr<ElementId>& members,
                                                             const GUIDvalue& guid,
                                                             const Arr<ConnectionInputPoint>& points = {}) {
    Arr<InputMemberId> inputs;
    for (const ElementId id : members) {
        inputs.emplace_back(id, InputMemberId::kWholeElement);
    }
    return *StructuralConnectionHandler::create(doc, inputs, -1, detailedConnectionType(doc, guid), {}, points, false,
                                                false);
}

/// A connection placed as a generic one on the members, in their order, and then given the document's type of the
/// provider type, as a user places one.
inline ElementId placeDetailedConnection(Project& project, const GUIDvalue& guid, const Arr<ElementId>& members) {
    const ElementId type = project.edit("Load type", [&] { return detailedConnectionType(project.document(), guid); });
    const ElementId placed = placeGenericConnection(project, members);
    project.changeType(placed, type);
    return placed;
}

/// The outline of the part that the fabrication model keeps under the key in the connection's object; an empty one,
/// and a failure of the test, when there is none.
inline Outline partOutlineOf(steel_model::SteelModel& model, ADocument& doc, ElementId connectionId, int key) {
    const steel_model::SteelObject* part = model.findPart(doc, model.getObjectIdOfElement(doc, connectionId), key);
    if (!part) {
        ADD_FAILURE() << "connection " << connectionId.value() << " has no part " << key;
        return Outline{};
    }
    return SteelSubElementUtl::getKXObjectOutline(doc, part->m_guid);
}

}  // namespace trabeon
