// How the host's editing reaches a truss: moving and mirroring it, pasting it, which family it is edited in, and what
// it clears after regeneration.

#include "building/HostObj.h"
#include "building/floors/Floor.h"
#include "building/roofs/Roof.h"
#include "database/ADocument.h"
#include "database/helpers/FamilyHelper.h"
#include "database/helpers/MoveHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/RegenHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/drivers/CDUtil.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBView.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Diagnostics.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/Pick.h"
#include "trusses/TrussAttachment.h"
#include "trusses/TrussCurveDriver.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

/// The normal of the plane that the truss stands in.
std::optional<XYZ> trussPlaneNormal(const TrussElement& truss) {
    if (!truss.hasComputedSketchPlane()) {
        if (const auto* plane = truss.getDocument().get<SketchPlane>(truss.getAssocSketchPlaneId())) {
            return plane->getZVector();
        }
    }
    const GLine* line = truss.getBaseLine();
    if (!line) {
        return std::nullopt;
    }
    const XYZ direction = (line->getEnd(1) - line->getEnd(0)).unit();
    const XYZ across = direction.cross(kZAxis).unit();
    const XYZ normal = across.cross(direction).unit();
    return vecIsNull(across) || vecIsNull(normal) ? std::nullopt : std::optional<XYZ>(normal);
}

}  // namespace

/// A truss stays upright: it may only turn about the vertical, or be mirrored in a vertical plane.
class TrussElementMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    bool allowMirrorOrRotateZ() const override { return false; }

    // In a plan or 3D view a truss on its sketch plane is dragged across its line; in a section, up and down.
    std::optional<XYZ> getSpecialAllowedDir(const DBView& view) const override {
        const auto& truss = getElement<TrussElement>();
        const GLine* line = truss.getBaseLine();
        switch (view.getViewType()) {
            case ViewType::FloorPlan:
            case ViewType::CeilingPlan:
            case ViewType::ThreeD: {
                if (!line) {
                    return std::nullopt;
                }
                XYZ normal = kZAxis;
                if (!truss.hasComputedSketchPlane()) {
                    normal = trussPlaneNormal(truss).value_or(kZAxis);
                }
                return normal.cross((line->getEnd(1) - line->getEnd(0)).unit());
            }
            case ViewType::Section: return kZAxis;
            default: return std::nullopt;
        }
    }

    // A truss on a sketch plane moves within it.
    XYZ getActualMoveDir(const XYZ& delta) const override {
        const auto& truss = getElement<TrussElement>();
        if (!truss.hasComputedSketchPlane()) {
            if (const std::optional<XYZ> normal = trussPlaneNormal(truss)) {
                return delta - *normal * delta.dot(*normal);
            }
        }
        return delta;
    }

    // A truss that follows a level or sketch plane which moves too is carried by it, or keeps only the horizontal part
    // of a translation.
    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        const auto& truss = getElement<TrussElement>();
        const bool translation = info.type == MoveType::translation;
        if (truss.getTrussCurveDriver() && truss.hasComputedSketchPlane()) {
            const ElementId levelId = truss.getElementIdParam(ParamId::trussReferenceLevel);
            if (levelId.isValid() && info.movesToo(levelId)) {
                if (!translation) {
                    return true;
                }
                info.trf.origin.z = 0;
            }
            return false;
        }
        if (info.movesToo(truss.getAssocSketchPlaneId())) {
            return true;
        }
        const auto* plane = truss.getDocument().get<SketchPlane>(truss.getAssocSketchPlaneId());
        const ElementId refId = plane ? plane->getRefElemId() : kInvalidId;
        if (refId.isValid() && info.movesToo(refId)) {
            const Element* ref = truss.getDocument().getElement(refId);
            if (!ref || ref->getCategoryId() != CategoryId::levels || !translation) {
                return true;
            }
            info.trf.origin.z = 0;
        }
        return false;
    }

protected:
    Err genericTrfImpl(const TrfInfo& info, Arr<Atom>* atoms) override {
        auto& truss = getElement<TrussElement>();
        if (atoms) {
            atoms->emplace_back(AtomKind::curve, truss.getId());
            return Err::Ok;
        }
        if (info.type == MoveType::mirror) {
            // A mirror in a plane that is not vertical would turn the truss over: it is refused and changes nothing.
            const XYZ normal = info.getMirrorNormal();
            if (std::abs(normal.z) > kEpsilon) {
                return Err::Ok;
            }
            truss.setHorizOffset(-truss.getHorizOffset(false));
            truss.setRotAngle(-truss.getRotAngle(false));
            CDUtil::transformCurve(truss, info.trf);
            if (TrussCurveDriver* driver = truss.getTrussCurveDriverFW()) {
                driver->setShouldSkipAdjTrf(true);
            }
        } else if (!info.trf.isIdentity()) {
            CDUtil::transformCurve(truss, info.trf);
        }
        // The lines of the profile go with the truss, unless the move takes the sketch along already.
        if (Sketch* sketch = truss.getProfileSketch(); sketch && !info.movesToo(sketch->getId())) {
            return sketch->transform(info.trf);
        }
        return Err::Ok;
    }
};

/// A pasted truss finds its sketch plane and reference level again, or derives them anew.
class TrussElementPasteHelper : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    void addDummyParents(IdSet& parents) const override {
        const auto& truss = getElement<TrussElement>();
        for (const TrussAttachToGStep* step : truss.getAllAttachToGSteps()) {
            if (step->getAttachToId().isValid()) {
                parents.insert(step->getAttachToId());
            }
        }
        if (truss.getCurveDriver()) {
            if (truss.getAssocSketchPlaneId().isValid()) {
                parents.insert(truss.getAssocSketchPlaneId());
            }
            const ElementId levelId = truss.getElementIdParam(ParamId::trussReferenceLevel);
            if (levelId.isElement()) {
                parents.insert(levelId);
            }
        }
    }

    Err replaceDummyParents(const IdSet& dummyIds, FindNewHostArgs& args) override {
        auto& truss = getElement<TrussElement>();
        TrussCurveDriver* driver = truss.getTrussCurveDriverFW();
        if (!driver) {
            return Err::Ok;
        }
        if (truss.hasComputedSketchPlane()) {
            const auto found = args.getOldToNewIds().find(driver->getRefLevelId());
            if (driver->getRefLevelId().isValid() && found != args.getOldToNewIds().end() && found->second.isValid()) {
                driver->setRefLevelId(truss, found->second, false);
            }
        } else {
            truss.preTouchElement();
            driver->setRefLevelId(truss, kInvalidId, true);
        }
        rehostAttachedChords(truss, dummyIds, args);
        return Err::Ok;
    }

private:
    /// An attached chord whose roof or floor was pasted as a stand-in follows the roof or floor at the new place that
    /// holds its profile, of lowest id.
    static void rehostAttachedChords(TrussElement& truss, const IdSet& dummyIds, FindNewHostArgs& args) {
        ADocument& doc = truss.getDocument();
        std::array<ElementId, 2> targets{};
        bool anyDummy = false;
        for (const TrussAttachmentType kind : {TrussAttachmentType::Top, TrussAttachmentType::Bottom}) {
            const TrussAttachToGStep* step = truss.getAttachToGStep(kind);
            targets[static_cast<int>(kind)] = step ? step->getAttachToId() : kInvalidId;
            anyDummy |= step && dummyIds.contains(step->getAttachToId());
        }
        if (!anyDummy) {
            return;
        }
        Arr<const HostObj*> candidates;
        for (const ElementId id : doc.getIdsIntersecting(truss.getBoundingBox().withMargin(1.0 / 64))) {
            const Element* element = doc.getElement(id);
            const auto* host = dynamic_cast<const HostObj*>(element);
            if (host && (dynamic_cast<const Roof*>(host) || dynamic_cast<const Floor*>(host)) &&
                args.isCandidate(*host)) {
                candidates.push_back(host);
            }
        }
        std::ranges::sort(candidates, {}, &Element::getId);
        OwnerArr<GCurve> top;
        OwnerArr<GCurve> bottom;
        if (!candidates.empty()) {
            truss.getProfile(&top, &bottom);
        }
        for (const TrussAttachmentType kind : {TrussAttachmentType::Top, TrussAttachmentType::Bottom}) {
            const ElementId target = targets[static_cast<int>(kind)];
            if (!target.isValid() || !dummyIds.contains(target)) {
                continue;
            }
            const OwnerArr<GCurve>& profile = kind == TrussAttachmentType::Top ? top : bottom;
            const auto holds =
                std::ranges::find_if(candidates, [&](const HostObj* host) { return holdsProfile(*host, profile); });
            if (holds != candidates.end()) {
                truss.joinToElem(*holds, kind);
            } else if (args.canKeepDummyHost()) {
                args.bringAllNecessaryDummyParentsToLife(doc, target);
            }
        }
    }

    /// Whether each curve lies, at every point of its tessellation, in some one face of the host's solid.
    static bool holdsProfile(const HostObj& host, const OwnerArr<GCurve>& profile) {
        const Geometry* geometry = host.getGeometry();
        if (!geometry || profile.empty()) {
            return false;
        }
        const TessellationTols tols{.maxSag = 1.0 / 12};
        return std::ranges::all_of(profile, [&](const Owner<GCurve>& curve) {
            const Tessellation points = tessellateCurve(*curve, tols);
            if (points.points.empty()) {
                return false;
            }
            return std::ranges::any_of(geometry->getFaces(), [&](const Face* face) {
                return std::ranges::all_of(points.points, [&](const XYZ& point) {
                    return face->pntxyzWithinFace(point).position != FacePosition::Outside;
                });
            });
        });
    }
};

/// A truss is edited in the family of its type.
class TrussElementFamilyHelper : public FamilyHelper {
public:
    using FamilyHelper::FamilyHelper;

    ElementId getFamilyIdForEditing() const override {
        const auto& truss = getElement<TrussElement>();
        const auto* symbol = truss.getDocument().get<FamilySymbol>(truss.getTypeId());
        return symbol ? symbol->getSymbolFamilyId() : kInvalidId;
    }
};

/// After a mirror the base line is left where the mirror put it, for one regeneration.
class TrussElementRegenHelper : public RegenHelper {
public:
    using RegenHelper::RegenHelper;

    void postRegenUpdate(const IdSet& changedIds) override {
        RegenHelper::postRegenUpdate(changedIds);
        auto& truss = getElement<TrussElement>();
        if (changedIds.contains(truss.getId())) {
            if (const TrussCurveDriver* driver = truss.getTrussCurveDriver()) {
                driver->setShouldSkipAdjTrf(false);
            }
        }
    }
};

Err TrussElement::movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms) {
    const int end = pick.isEmpty() ? -1 : pick.last().getEnd();
    if (atoms || !isEndIndex(end) || !getBaseLine()) {
        return Element::movePick(delta, pick, atoms);
    }
    return CDUtil::setLineEnd(*this, end, getBaseLine()->getEnd(end) + delta);
}

std::optional<XYZ> TrussElement::getPreferredMoveNormVector(const Pick&) const {
    if (getTrussCurveDriver() && hasComputedSketchPlane()) {
        return kZAxis;
    }
    return m_pCurveDriver ? m_pCurveDriver->getNormal() : std::nullopt;
}

namespace {

const HelperFactory<MoveHelper, TrussElement, TrussElementMoveHelper> kTrussMoveHelper;
const HelperFactory<PasteHelper, TrussElement, TrussElementPasteHelper> kTrussPasteHelper;
const HelperFactory<FamilyHelper, TrussElement, TrussElementFamilyHelper> kTrussFamilyHelper;
const HelperFactory<RegenHelper, TrussElement, TrussElementRegenHelper> kTrussRegenHelper;

}  // namespace

}  // namespace trabeon
