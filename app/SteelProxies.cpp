/*
 * Runs a sketch on a temporary proxy, through which the fabrication model makes a new object or
 * reshapes an existing one. Each command is a single edit: startSketch ties a temporary proxy to a
 * new sketch, the caller's function draws in it, and finishSketch closes it and checks that the
 * model took the result. A new object starts with an empty sketch. Reshaping first finds the
 * model's object by its GUID, then goes through redrawOutline, which fills the sketch with the
 * present outline. Exceptions leave the edit, which undoes what was created on the way.
 */
#include "app/SteelProxies.h"

#include "database/ADocument.h"
#include "database/helpers/SubelementHelper.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/SteelModelManager.h"
#include "essentials/steel/SteelSubelementUtils.h"
#include "foundation/Exceptions.h"
#include "geometry/loops/CurveLoop.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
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
    // A sketch can finish without a fault and still give the model nothing to build. The throw
    // then takes back the whole command, including a permanent proxy that sketchSteelObject has
    // just created.
    if (!didLastProxySketchReachModel(doc)) {
        throw InvalidOperationException("The fabrication model made nothing of the sketch.");
    }
    return editor.getFinalSelection();
}

// The sketch and the temporary proxy must know each other: the sketch gets the proxy as its user,
// and the proxy gets the sketch's id, by which redrawOutline finds the sketch again. The invalid
// permanentId stands for an object that gets no element of its own.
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

/// Opens a sketch of the object's present outline in its plane, so that its curves count as the ones first drawn, and
/// finishes it after the user's changes: the object keeps its GUID.
Pick redrawOutline(ADocument& doc, const ISteelElement& object, GeomObjectType type, ElementId permanentId,
                   const Arr<InputMemberId>& hosts, const char* argument,
                   const std::function<void(SketchEditor&)>& draw) {
    const OwnerArr<CurveLoop> outline = object.getSketchedOutline();
    // The first loop alone gives the plane. No loops, or a first loop without a plane, both leave
    // it empty and are refused below before anything is created.
    const std::optional<Plane> plane = outline.empty() ? std::nullopt : outline.front()->getPlane();
    if (!plane) {
        throw ArgumentException(argument, "The object was not drawn by sketch.");
    }
    // Passing on the object's own GUID is what makes this a change of that object instead of a new
    // one.
    TemporarySteelProxyElement& temporary = startSketch(doc, type, object.getUniqueId(), permanentId, hosts, *plane);
    Sketch& sketch = *doc.get<Sketch>(temporary.getSketchId());
    const Owner<SketchHelper> helper = createHelper<SketchHelper>(temporary);
    for (const Owner<CurveLoop>& loop : outline) {
        for (const GCurve& curve : *loop) {
            // The curves are all in place before the caller's function runs, so one that changes
            // nothing finishes with the outline as it was.
            helper->updateForAddedCurve(sketch.addCurve(curve).getId());
        }
    }
    return finishSketch(doc, temporary, draw);
}

}  // namespace

Pick sketchSteelObject(Project& project, GeomObjectType type, const Arr<ElementId>& hostIds, const Plane& plane,
                       const std::function<void(SketchEditor&)>& draw) {
    return project.edit("Sketch steel object", [&] {
        ADocument& doc = project.document();
        // A hole or cut becomes a part of its member, and has no element of its own.
        const ElementId permanentId =
            selectsNewPart(type) ? kInvalidId : SteelProxyElement::create(&doc, type)->getId();
        // The empty GUID marks the object as new, where redrawOutline passes that of an existing
        // one.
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
        // Type and hosts come from the proxy, which keeps them itself; a part has no proxy, so
        // reshapeSteelPart gets both from the model's object.
        return redrawOutline(doc, *object, proxy.getGeomType(), proxyId, proxy.getHostIds_(), "proxyId", draw);
    });
}

Pick reshapeSteelPart(Project& project, const Pick& part, const std::function<void(SketchEditor&)>& draw) {
    return project.edit("Reshape steel part", [&] {
        ADocument& doc = project.document();
        const Element* element = part.isEmpty() ? nullptr : doc.getElement(part.getElementId());
        const Owner<SubelementHelper> helper = element ? SubelementHelper::createHelper(*element) : nullptr;
        const int key = helper ? helper->getSubelementKey(part) : -1;
        if (key == -1) {
            throw ArgumentException("part", "The pick names no part.");
        }
        // The helper decides this for the single part, so one part of an element may be redrawn
        // while its neighbour may not.
        if (!helper->isSketchEditEnabled(key)) {
            throw InvalidOperationException("The outline of this part cannot be redrawn.");
        }
        const GUIDvalue guid = SteelSubelementUtils::getExtId(*element, key);
        const Owner<ISteelElement> object = SteelModelManager::getInstance().getObject(doc, guid);
        if (!object) {
            throw ArgumentException("part", "The part shows no object of the fabrication model.");
        }
        // The part stays on the members that it was made on.
        Arr<InputMemberId> hosts;
        // The model names its inputs by GUID, and one that leads to no element of this document is
        // passed over: of three inputs with one unknown, two hosts remain.
        for (const GUIDvalue& input : object->getConnectedElementsUids()) {
            if (const ElementId hostId = SteelElementsLinksTracker::getBrelmId(&doc, input); hostId.isValid()) {
                hosts.emplace_back(hostId, -1);
            }
        }
        // With no input found in the document, the element that shows the part serves as its only
        // host, so that the list is never empty.
        if (hosts.empty()) {
            hosts.emplace_back(element->getId(), -1);
        }
        return redrawOutline(doc, *object, object->getObjectType(), element->getId(), hosts, "part", draw);
    });
}

}  // namespace trabeon
