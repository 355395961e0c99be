/*
 * Does the work of three steel servers. Each hands its work to `answer`, which first keeps the id
 * it was given and runs the work only when the server is told to. The work finds its object by
 * that id, answers false when something it needs is absent, and otherwise writes a changed
 * outline, ranges text or thickness back.
 */
#include "support/SteelServers.h"

#include <charconv>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"
#include "essentials/steel/SteelModelManager.h"
#include "geometry/loops/CurveLoop.h"
#include "graphics/Pick.h"
#include "steel/SteelElementsLinksTracker.h"

namespace trabeon {
namespace {

// Marks the ranges as written by `RangesServer`. The space belongs to it, so that the number
// starts right after, as in "width 3".
constexpr std::string_view kRangesServerWord = "width ";

/// The connection element of the object, or null.
StructuralConnectionHandler* connectionOfObject(ADocument& doc, const GUIDvalue& connectionUid) {
    return doc.get<StructuralConnectionHandler>(SteelElementsLinksTracker::getBrelmId(&doc, connectionUid));
}

}  // namespace

bool HoleServer::holeDefinition_(HoleDefinitionServiceData& data) {
    return answer(data.getHoleUid(), [&] {
        ADocument& doc = *data.getDocument();
        const Owner<ISteelElement> hole = SteelModelManager::getInstance().getObject(doc, data.getHoleUid());
        ISteelModelCallback* model = SteelModelManager::getInstance().getModelCallback();
        if (!hole || !model || hole->getObjectType() != GeomObjectType::holes) {
            return false;
        }
        OwnerArr<CurveLoop> outline = hole->getSketchedOutline();
        if (outline.empty()) {
            return false;
        }
        Outline box;
        for (const Owner<CurveLoop>& loop : outline) {
            box.add(loop->getOutline());
        }
        // A second pass, as the centre is known only once every loop is in the box. All loops
        // scale about that one centre and so keep their arrangement: at a scale of 0.5, an outline
        // of 0.5 by 0.2 becomes 0.25 by 0.1 in the same place.
        for (const Owner<CurveLoop>& loop : outline) {
            loop->transformLoop(Trf::scaling(presented().holeScale, box.center()));
        }
        OwnerArr<Pick> hosts;
        for (const GUIDvalue& member : hole->getConnectedElementsUids()) {
            // A member without a valid element id is left out of the hosts and does not stop the
            // change.
            if (const ElementId id = SteelElementsLinksTracker::getBrelmId(&doc, member); id.isValid()) {
                hosts.push_back(std::make_unique<Pick>(id));
            }
        }
        return model->modifyExternalObject(doc, data.getHoleUid(), hosts, GeomObjectType::holes, outline,
                                           hole->getNormal().value_or(kZAxis));
    });
}

bool RangesServer::modifyConnectionRanges_(ModifyConnectionRangesServiceData& data) {
    return answer(data.getConnectionUid(), [&] {
        ADocument& doc = *data.getDocument();
        const StructuralConnectionHandler* connection = connectionOfObject(doc, data.getConnectionUid());
        auto* type = connection ? doc.get<StructuralConnectionHandlerType>(connection->getTypeId()) : nullptr;
        if (!type || !data.getWindowHandle()) {
            return false;
        }
        // A type without ranges counts as 0 and gets "width 1", the next run gives "width 2".
        // Ranges in any other text count as 0 too and are replaced.
        const AString ranges = AString(kRangesServerWord) + std::to_string(rangesWidth(*type) + 1);
        type->setRangesOfApplicabilityBuffer(ranges.data(), static_cast<int>(ranges.size()));
        return true;
    });
}

bool ParametersServer::modifyConnectionParameters_(ModifyConnectionParametersServiceData& data) {
    return answer(data.getConnectionUid(), [&] {
        ADocument& doc = *data.getDocument();
        const Owner<ISteelElement> body = SteelModelManager::getInstance().getObject(doc, data.getConnectionUid());
        if (!body || body->getObjectType() != GeomObjectType::connectionBody || !data.getModelessManager()) {
            return false;
        }
        const std::optional<ParameterValue> thickness = body->getParameterValue(ParamId::steelThickness);
        if (!thickness || !thickness->isDouble()) {
            return false;
        }
        // A thickness of 0.0625 becomes 0.078125, and each further run adds as much again.
        return body->setParameterValue(ParamId::steelThickness, ParameterValue(thickness->asDouble() + 1.0 / 64));
    });
}

int rangesWidth(const StructuralConnectionHandlerType& type) {
    const int size = type.getRangesOfApplicabilityBufferSize();
    if (size == 0) {
        return 0;
    }
    AString bytes(static_cast<std::size_t>(size), '\0');
    type.getRangesOfApplicabilityBuffer(bytes.data(), size);
    if (!bytes.starts_with(kRangesServerWord)) {
        return 0;
    }
    // Stays 0 when no digits follow the word or the number does not fit an int. Reading stops at
    // the first character that is no digit.
    int width = 0;
    std::from_chars(bytes.data() + kRangesServerWord.size(), bytes.data() + bytes.size(), width);
    return width;
}

}  // namespace trabeon
