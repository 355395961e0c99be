/*
 * Cuts and joins members: sketched openings, elements modelled in place on a face, cuts by void
 * instances, and joins in which one element cuts another. The two sketching commands share
 * `outlineOnFace`, which turns loose corners into a closed loop on the face before the edit
 * begins. The other commands look up both elements inside the edit, and the void cuts turn a
 * failed status into an ArgumentException.
 */
#include "app/Openings.h"

#include "database/ElementType.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/sketches/Opening.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CutPairGStep.h"
#include "families/solids/InstanceVoidCut.h"
#include "families/solids/SketchedFormGStep.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/Plane.h"

namespace trabeon {

namespace {

/// The outline of a sketch on the face, through the corners in order, put into the plane of the face.
OwnerArr<CurveLoop> outlineOnFace(const Project& project, const GeomRef& face, const Arr<XYZ>& corners,
                                  const char* what) {
    // The cast answers null for a curved surface and for no surface at all, so both end in the
    // same exception. `what` opens the message and so starts with a capital.
    const Owner<Surface> surface = getReferencedSurface(project.document(), face);
    const auto* plane = dynamic_cast<const Plane*>(surface.get());
    if (!plane) {
        throw ArgumentException("face", formatString("%s is sketched on a flat face.", what));
    }
    if (corners.size() < 3 || std::ranges::any_of(corners, [](const XYZ& corner) { return !corner.isFinite(); })) {
        throw ArgumentException("corners", "An outline needs at least three corners, given by finite numbers.");
    }
    OwnerArr<CurveLoop> outline;
    outline.push_back(std::make_unique<CurveLoop>());
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const XYZ from = plane->projectPntToPlane(corners[i]);
        const XYZ to = plane->projectPntToPlane(corners[(i + 1) % corners.size()]);
        outline.front()->append(std::make_unique<GLine>(from, to));
    }
    return outline;
}

}  // namespace

ElementId addOpening(Project& project, ElementId memberId, const GeomRef& face, const Arr<XYZ>& corners) {
    const OwnerArr<CurveLoop> outline = outlineOnFace(project, face, corners, "An opening");
    return project.edit("Add opening",
                        [&] { return Opening::create(project.document(), memberId, face, outline).getId(); });
}

ElementId modelInPlace(Project& project, ElementId typeId, const GeomRef& face, const Arr<XYZ>& corners, double depth) {
    const OwnerArr<CurveLoop> outline = outlineOnFace(project, face, corners, "An element modelled in place");
    return project.edit("Model in place", [&] {
        FamilyInstance& instance = createSketchedInPlaceInstance(project.document(), typeId, face, outline, depth);
        // The new instance is brought up to date within the same edit, before its id is handed
        // out.
        instance.makeConsistent();
        return instance.getId();
    });
}

void cutWithVoid(Project& project, ElementId memberId, ElementId voidId) {
    project.edit("Cut with void", [&] {
        ADocument& doc = project.document();
        // The member comes first and the void second; the order decides which of them loses
        // material.
        if (failed(InstanceVoidCutUtils::addInstanceVoidCut(doc, doc.require(memberId), doc.require(voidId)))) {
            throw ArgumentException("voidId", "Only a void instance can cut, and only a member with a solid.");
        }
    });
}

void uncutWithVoid(Project& project, ElementId memberId, ElementId voidId) {
    project.edit("Uncut with void", [&] {
        ADocument& doc = project.document();
        if (failed(InstanceVoidCutUtils::removeInstanceVoidCut(doc, doc.require(memberId), doc.require(voidId)))) {
            throw ArgumentException("voidId", "The void does not cut the member.");
        }
    });
}

void joinGeometry(Project& project, ElementId cutId, ElementId cutterId) {
    if (cutId == cutterId) {
        throw ArgumentException("cutterId", "An element cannot cut itself.");
    }
    project.edit("Join geometry", [&] {
        ADocument& doc = project.document();
        // A type, a datum or a view has no solid for the other to cut or be cut by.
        for (const ElementId id : {cutId, cutterId}) {
            const Element& element = doc.require(id);
            if (dynamic_cast<const ElementType*>(&element) || !element.getGRep()) {
                throw ArgumentException(id == cutId ? "cutId" : "cutterId",
                                        "Only elements with a solid can be joined.");
            }
        }
        // The join is recorded on both elements, each naming the other. When a column cuts a beam,
        // the beam gets the step with `isCut` true and the column the one with false. Code that
        // changes one of the steps must keep the other in line with it.
        CutPairGStep::addCutPairStep(doc.require(cutId), cutterId, {.isCut = true});
        CutPairGStep::addCutPairStep(doc.require(cutterId), cutId, {.isCut = false});
    });
}

}  // namespace trabeon
