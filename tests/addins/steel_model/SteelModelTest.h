// The steel column C from 0 to 10 and the steel beam B1 on its top along x, with the steel model installed, for the
// tests of the model itself.
#pragma once

#include "addins/steel_model/SteelModel.h"
#include "addins/steel_model/SteelShapes.h"
#include "connections/StructuralConnectionHandler.h"
#include "essentials/steel/ISteelElement.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"
#include "support/DetailedConnections.h"
#include "support/ModelTest.h"
#include "support/SteelFrame.h"

namespace trabeon {

using namespace steel_model;

class SteelModelTest : public ProviderFirst, public ModelTest, protected SteelFrame {
protected:
    SteelModelTest() : SteelFrame(project, 10) { model.install(); }

    /// The model's handle of the object, which it keeps.
    ISteelElement& object(const GUIDvalue& guid) {
        ISteelElement* handle = model.getObject(doc(), guid);
        EXPECT_NE(handle, nullptr);
        return *handle;
    }
    GUIDvalue objectOf(ElementId id) { return model.getObjectIdOfElement(doc(), id); }
    GUIDvalue fabricate(ElementId id) {
        project.edit("Fabricate", [&] { model.addFabricationData(doc(), {id}, false); });
        return objectOf(id);
    }
    /// A detailed connection of the type on the members, which the model builds in the regeneration that follows.
    ElementId connect(const Arr<ElementId>& members, const GUIDvalue& typeId, const Arr<XYZ>& points = {},
                      const Arr<GUIDvalue>& pointIds = {}) {
        Arr<ConnectionInputPoint> inputPoints;
        for (std::size_t i = 0; i < points.size(); ++i) {
            inputPoints.emplace_back(points[i], i < pointIds.size() ? pointIds[i] : GUIDvalue::generate());
        }
        return project.edit("Connect",
                            [&] { return createDetailedConnection(doc(), members, typeId, inputPoints).getId(); });
    }
    /// What the model answers when asked for a template of the components.
    struct Template {
        AString bytes;
        AString hash;
        GUIDvalue uniqueId;
        Arr<int> positions;
    };
    std::optional<Template> makeTemplate(ElementId connection, const Arr<ElementId>& components) {
        OwnerArr<Pick> picks;
        for (const ElementId id : components) {
            picks.push_back(std::make_unique<Pick>(id));
        }
        std::uint8_t* buffer = nullptr;
        int size = 0;
        Template made;
        if (!model.createUserConnectionTemplate(doc(), connection, picks, {}, true, buffer, size, made.hash,
                                                made.uniqueId, made.positions)) {
            return std::nullopt;
        }
        made.bytes.assign(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
        model.freeBuffer(buffer);
        return made;
    }
    const SteelObject& part(ElementId connection, int key) {
        const SteelObject* found = model.findPart(doc(), objectOf(connection), key);
        EXPECT_NE(found, nullptr) << "no part " << key;
        return *found;
    }
    Outline outlineOfPart(ElementId connection, int key) { return drawnOutline(part(connection, key).m_guid); }
    Outline drawnOutline(const GUIDvalue& guid) {
        SteelElementGeometryData data;
        object(guid).getGraphics(false, data);
        Outline box;
        for (const Owner<GNode>& node : data.fine) {
            box.add(node->getOutline());
        }
        return box;
    }

    SteelModel model;
    const ElementId c = column;
    const ElementId b1 = beam;
};

}  // namespace trabeon
