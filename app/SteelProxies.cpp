#include "app/SteelProxies.h"

#include "database/ADocument.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "foundation/Exceptions.h"
#include "geometry/loops/CurveLoop.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElement.h"
#include "steel/SteelProxyElementSketchHelper.h"
#include "steel/TemporarySteelProxyElement.h"

namespace trabeon {

namespace {

/// Opens the temporary proxy's sketch, lets the user draw, and finishes: the model then makes or reshapes the object,
/// and the sketch and the temporary proxy are gone.
Pick finishSketch(ADocument& doc, TemporarySteelProxyElement& temporary,
                  const std::function<void(SketchEditor&)>& draw) {
    SketchEditor editor(temporary);
    draw(editor);
    if (failed(editor.finish())) {
        // The posted fault blocks the commit.
        return {};
    }
    if (!didLastProxySketchReachModel(doc)) {
        throw InvalidOperationException("The fabrication model made nothing of the sketch.");
    }
    return editor.getFinalSelection();
}

TemporarySteelProxyElement& startSketch(ADocument& doc, GeomObjectType type, const GUIDvalue& guid,
                                        ElementId permanentId, const Arr<InputMemberId>& hosts, const Plane& plane) {
    TemporarySteelProxyElement& temporary = *TemporarySteelProxyElement::create(&doc, type, guid);
    temporary.setAssociatedPermanentElemId(permanentId);
    temporary.setHostIds_(hosts);
    Sketch& sketch = createSketch(doc, plane);
    sketch.setUserId(temporary.getId());
    temporary.setSketchId(sketch.getId());
    return temporary;
}

}  // namespace

Pick sketchSteelObject(Project& project, GeomObjectType type, const Arr<ElementId>& hostIds, const Plane& plane,
                       const std::function<void(SketchEditor&)>& draw) {
    return project.edit("Sketch steel object", [&] {
        ADocument& doc = project.document();
        // A hole or cut becomes a part of its member, and has no element of its own.
        const ElementId permanentId =
            selectsNewPart(type) ? kInvalidId : SteelProxyElement::create(&doc, type)->getId();
        TemporarySteelProxyElement& temporary =
            startSketch(doc, type, {}, permanentId, InputMemberId::wholeElements(hostIds), plane);
        return finishSketch(doc, temporary, draw);
    });
}

Pick reshapeSteelObject(Project& project, ElementId proxyId, const std::function<void(SketchEditor&)>& draw) {
    return project.edit("Reshape steel object", [&] {
        ADocument& doc = project.document();
        const auto& proxy = doc.require<SteelProxyElement>(proxyId);
        const GUIDvalue guid = SteelElementCell::getExternalId(&doc, proxyId);
        const Owner<ISteelElement> object = SteelModelManager::getInstance().getObject(doc, guid);
        if (!object) {
            throw ArgumentException("proxyId", "The proxy shows no object of the fabrication model.");
        }
        const OwnerArr<CurveLoop> outline = object->getSketchedOutline();
        const std::optional<Plane> plane = outline.empty() ? std::nullopt : outline.front()->getPlane();
        if (!plane) {
            throw ArgumentException("proxyId", "The object was not drawn by sketch.");
        }
        TemporarySteelProxyElement& temporary =
            startSketch(doc, proxy.getGeomType(), guid, proxyId, proxy.getHostIds_(), *plane);
        // The old outline is there before the sketch opens, so that its curves count as the ones first drawn.
        Sketch& sketch = *doc.get<Sketch>(temporary.getSketchId());
        const Owner<SketchHelper> helper = createHelper<SketchHelper>(temporary);
        for (const Owner<CurveLoop>& loop : outline) {
            for (const GCurve& curve : *loop) {
                helper->updateForAddedCurve(sketch.addCurve(curve).getId());
            }
        }
        return finishSketch(doc, temporary, draw);
    });
}

}  // namespace trabeon
