/*
 * Creates floors and foundation slabs, and works out their heights, slope and analytical outline
 * without needing a solid. Pivot, gradient and frame are stored in plan; heights come from
 * getElevationAt, which adds level, offset and slope, and on which getPlane and getReferenceFrame
 * build. Changes of sketch, type or level reach the floor through its definition atom. A motion is
 * split in transform: the sketch takes the plan part and the offset takes the vertical part.
 */
#include "building/floors/Floor.h"

#include "building/floors/FloorGStep.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "building/types/HostObjTypes.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/helpers/MoveHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/ids/SpecialIds.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/DoNothingStep.h"
#include "database/regeneration/GeomStepList.h"
#include "essentials/datums/Level.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "foundation/Exceptions.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Projection.h"

namespace brelm {

const PersistentClass<CeilingAndFloor, HostObj> CeilingAndFloor::kClass{"CeilingAndFloor"};

const PersistentClass<Floor, CeilingAndFloor> Floor::kClass{"Floor",
                                                            Version{1},
                                                            {
                                                                field("m_levelId", &Floor::m_levelId),
                                                                field("m_sketchId", &Floor::m_sketchId),
                                                                field("m_offset", &Floor::m_offset),
                                                                field("m_referenceFrame", &Floor::m_referenceFrame),
                                                                field("m_pivot", &Floor::m_pivot),
                                                                field("m_gradient", &Floor::m_gradient),
                                                                field("m_isFooting", &Floor::m_isFooting),
                                                                field("m_structural", &Floor::m_structural),
                                                                field("m_spanAngle", &Floor::m_spanAngle),
                                                                field("m_analyzesAs", &Floor::m_analyzesAs),
                                                                field("m_analyticalPlane", &Floor::m_analyticalPlane),
                                                            }};

namespace {

class FloorSketchHelper : public SketchHelper {
public:
    using SketchHelper::SketchHelper;

    // A floor has a single sketch, so an index other than 0 gives the invalid id.
    ElementId getSketchId(int index) const override {
        return index == 0 ? getElement<Floor>().getSketchId() : kInvalidId;
    }

    void updateCurveAuxData(CurveElem& curve) const override {
        // Data already on the curve stays, since new data would wipe out its cantilevers and
        // analytical offset.
        if (!curve.getCell<SlopeOffsetCurveData>()) {
            curve.setUserData(std::make_unique<SlopeOffsetCurveData>());
        }
    }

    // The floor is shaped by this sketch, so a constraint to the floor itself would make the
    // sketch depend on its own result.
    bool allowConstraintReference(ElementId id) const override { return id != getElement().getId(); }
};

class FloorMoveHelper : public MoveHelper {
public:
    using MoveHelper::MoveHelper;

    bool allowMirrorOrRotateZ() const override { return false; }
    std::optional<Trf> getElementRefPointTrf() const override { return getElement<Floor>().getReferenceFrame(); }

    bool shouldSuppressGenTrf(TrfInfo& info) const override {
        // The floor's height is measured from its level. If both rise by 2 feet, the level already
        // carries the floor up, and adding 2 to the offset as well would raise it by 4. The answer
        // stays false so that the plan part still applies.
        if (info.movesToo(getElement().getAssocLevelId())) {
            info.trf.origin.z = 0;
        }
        return false;
    }
};

const HelperFactory<SketchHelper, Floor, FloorSketchHelper> kFloorSketchHelper;
const HelperFactory<MoveHelper, Floor, FloorMoveHelper> kFloorMoveHelper;

/// A mirror turns the right of every curve into its left.
void swapSidesOfEdges(const Sketch& sketch) {
    for (const ElementId id : sketch.getCurveElemIds()) {
        if (auto* data = sketch.getCurveElem(id)->getCellForWrite<SlopeOffsetCurveData>()) {
            // An edge with a cantilever of 2 carries -2 after the mirror, and so still reaches out
            // to the same side of the floor.
            data->setConcreteCantilever(-data->getConcreteCantilever());
            data->setSteelCantilever(-data->getSteelCantilever());
            data->setAnalyticalOffset(-data->getAnalyticalOffset());
        }
    }
}

}  // namespace

Arr<const Face*> CeilingAndFloor::getTopOrBottomFaces(FloorSide side) const {
    Arr<const Face*> faces = getGeometry() ? getGeometry()->getFaces() : Arr<const Face*>();
    const FaceOrigin cap = side == FloorSide::Top ? FaceOrigin::EndCap : FaceOrigin::StartCap;
    // This filters the local list, not the solid. A top divided into several faces gives them all,
    // in the solid's order.
    std::erase_if(faces, [cap](const Face* face) { return face->getHistory().kind != cap; });
    return faces;
}

const Face* CeilingAndFloor::getBasicTopOrBottomFace(FloorSide side) const {
    const Arr<const Face*> faces = getTopOrBottomFaces(side);
    return faces.empty() ? nullptr : faces.front();
}

Floor& Floor::create(ADocument& doc, ElementId typeId, const OwnerArr<CurveLoop>& outline, ElementId levelId,
                     double offset, bool structural) {
    const bool isFooting = doc.require<FloorType>(typeId).isFoundationSlab();
    const auto& level = doc.require<Level>(levelId);
    // Tested before the sketch is added, so that a bad offset leaves no sketch behind.
    if (!std::isfinite(offset)) {
        throw ArgumentException("offset", "The offset must be finite.");
    }
    Sketch& sketch = createSketch(doc, doc.require<SketchPlane>(level.getSketchPlaneId()));
    Outline box;
    for (const Owner<CurveLoop>& loop : outline) {
        for (const GCurve& curve : *loop) {
            box.add(sketch.addCurve(curve).getGeomCurve().getOutline());
        }
    }
    // The loops are read back just to test the outline; the floor goes on using the sketch, not
    // this list.
    if (OwnerArr<CurveLoop> loops; failed(sketch.getCurveLoops(loops)) || loops.empty()) {
        throw ArgumentException("outline", "The outline of a floor must be closed loops that are clear of each other.");
    }

    auto made = std::make_unique<Floor>(doc, typeId);
    made->m_levelId = levelId;
    made->m_sketchId = sketch.getId();
    made->m_offset = offset;
    // The frame starts at the middle of the outline: for one from (0, 0) to (20, 10) its origin is
    // (10, 5, 0). Height is left out here because getReferenceFrame adds it.
    made->m_referenceFrame = Trf::translation(box.center().withZ(0));
    made->m_isFooting = isFooting;
    // A foundation slab bears load whatever the caller passed.
    made->m_structural = structural || isFooting;
    made->m_analyzesAs = isFooting ? AnalyzesAsType::Mat : AnalyzesAsType::OneWaySlab;
    createHostObjStructUserData(*made);
    Floor& floor = doc.addElement(std::move(made));
    // The move has emptied the local pointer, so the remaining steps use the reference that the
    // document returned.
    floor.getGeomStepsForWrite().addGStep(std::make_unique<FloorGStep>());
    sketch.setUserId(floor.getId());
    return floor;
}

Owner<HostObjStructUserData> Floor::makeStructUserData() const {
    return DLLAccess_Trabeon::getInstance().createStructFloorUserData();
}

Sketch* Floor::getSketch() const {
    return getDocument().get<Sketch>(m_sketchId);
}

// Without layers the thickness is 0, and top and underside coincide.
double Floor::getDefaultThickness() const {
    const CompoundStructure* layers = getCompoundStructure();
    return layers ? layers->getWidth() : 0;
}

void Floor::setSlope(const XYZ& pivot, const XYZ& gradient) {
    if (!pivot.isFinite() || !gradient.isFinite()) {
        throw ArgumentException("gradient", "The slope must be finite.");
    }
    // Both are flattened into plan, because getElevationAt takes a dot product with them, and a z
    // part would count as extra height.
    setField(*this, m_pivot, pivot.withZ(0), AtomKind::definition);
    setField(*this, m_gradient, gradient.withZ(0), AtomKind::definition);
}

double Floor::getElevationAt(FloorSide side, const XYZ& point) const {
    const auto* level = getDocument().get<Level>(m_levelId);
    // With the level at 10, an offset of 0.5, a gradient of 0.75 along X and a point 4 feet uphill
    // of the pivot, the top is at 10 + 0.5 + 3 = 13.5.
    const double top = (level ? level->getElevation() : 0) + m_offset + m_gradient.dot(point - m_pivot);
    // Thickness is measured square to the slope, so the vertical distance is longer by the root of
    // 1 + gradient squared. One foot at a gradient of 0.75 takes up 1.25 feet of height.
    return side == FloorSide::Top ? top : top - getDefaultThickness() * (kZAxis - m_gradient).length();
}

Plane Floor::getPlane(FloorSide side) const {
    const XYZ origin = m_pivot.withZ(getElevationAt(side, m_pivot));
    // The cross product of these axes is (-gradient.x, -gradient.y, 1), so the normal points
    // upward on any slope.
    return Plane::fromAxes(origin, {1, 0, m_gradient.x}, {0, 1, m_gradient.y});
}

Err Floor::getAnalyticalBoundary(bool withCantilevers, const Plane& plane, OwnerArr<CurveLoop>& loops) const {
    loops.clear();
    const Sketch* sketch = getSketch();
    if (!sketch) {
        return Err::NotFound;
    }
    OwnerArr<CurveLoop> drawn;
    const Err result = withCantilevers ? DLLAccess_Trabeon::getInstance().applySketchCantilevers(*sketch, drawn)
                                       : sketch->getCurveLoops(drawn);
    // Loops delivered along with an error are projected too, and that error is returned at the
    // end, so callers must look at the result and not just at the loops.
    for (const Owner<CurveLoop>& loop : drawn) {
        if (!loops.emplace_back(projectCurveLoopOntoSurface(plane, *loop, kZAxis))) {
            // A loop cannot be dropped vertically onto an upright plane. The loops already
            // projected go too, so that no partial boundary remains.
            loops.clear();
            return Err::Parallel;
        }
    }
    return result;
}

Trf Floor::getReferenceFrame() const {
    // The frame is lifted to the top at its own origin but not tilted with the slope.
    return Trf::translation(kZAxis * getElevationAt(FloorSide::Top, m_referenceFrame.origin)) * m_referenceFrame;
}

void Floor::setAnalyzesAs(AnalyzesAsType value) {
    setParameterField(*this, m_analyzesAs, value, ParamId::floorAnalyzeAs);
}

void Floor::setAnalyticalPlane(ElementId id) {
    setField(*this, m_analyticalPlane, id);
}

void Floor::setAnalyticalProjectionsMigrated() {
    setAnalyticalPlane(AnalyticalPlaneId::keptInCell);
}

ElementId Floor::getCategoryId() const {
    return m_isFooting ? CategoryId::structuralFoundations : CategoryId::floors;
}

void Floor::getDetermRegenSteps(RegenSteps& steps) const {
    // The step computes nothing. It ties the definition atom to the sketch's curves, the type's
    // content and the level's plane, so that whatever depends on the definition is updated when
    // one of these changes.
    const Arr<Atom> parents{
        Sketch::getAbsorbedCurvesAtom(m_sketchId), {AtomKind::content, getTypeId()}, {AtomKind::datumPlane, m_levelId}};
    steps.push_back(std::make_unique<DoNothingStep>(Atom{AtomKind::definition, getId()}, parents));
    CeilingAndFloor::getDetermRegenSteps(steps);
}

Err Floor::setLevel(ElementId levelId) {
    ADocument& doc = getDocument();
    const auto* level = doc.get<Level>(levelId);
    Sketch* sketch = getSketch();
    if (!level || !sketch) {
        return Err::BadArguments;
    }
    if (!setField(*this, m_levelId, levelId, AtomKind::definition)) {
        return Err::Ok;
    }
    // Read before the sketch gets its new plane, as the old id could not be found afterwards. The
    // old plane is deleted only if nothing else depends on it.
    const ElementId oldPlaneId = sketch->getSketchPlaneId();
    const Err result =
        sketch->setSketchPlaneExternal(cloneSketchPlane(doc, doc.require<SketchPlane>(level->getSketchPlaneId())));
    if (succeeded(result) && !doc.hasChildren(oldPlaneId)) {
        doc.deleteElementAndChildren(oldPlaneId);
    }
    return result;
}

Err Floor::transform(const Trf& trf, Arr<Atom>* atoms) {
    Sketch* sketch = getSketch();
    // The Z axis must stay upright: shifts, turns about Z and mirrors in upright planes pass,
    // while a tilt is refused, since slope is held in the gradient alone.
    if (!sketch || !vecAlmostEqual(trf.basis[2], kZAxis)) {
        return Err::BadArguments;
    }
    Trf inPlan = trf;
    inPlan.origin.z = 0;
    // The sketch goes first, so that if it refuses, the floor's own fields are still unchanged.
    if (const Err result = sketch->transform(inPlan, atoms); failed(result)) {
        return result;
    }
    // Given a list, the call reports the atoms that would change and leaves the floor's fields
    // alone.
    if (atoms) {
        atoms->emplace_back(AtomKind::definition, getId());
        return Err::Ok;
    }
    // A move by (3, 0, 2) shifts the sketch 3 feet along X and takes an offset of 1 to 3.
    setParameterField(*this, m_offset, m_offset + trf.origin.z, ParamId::floorOffset);
    setField(*this, m_referenceFrame, inPlan * m_referenceFrame);
    // The pivot moves as a point and the gradient as a vector, so a plain shift keeps the tilt,
    // while a turn also turns the uphill direction.
    setSlope(inPlan.transformPoint(m_pivot), inPlan.transformVector(m_gradient));
    if (!trf.isTranslation()) {
        // A quarter turn takes an angle of 0 to pi / 2. The result lies between -pi and pi, and a
        // plain shift skips this, so the stored angle is not rewritten.
        const XYZ span = trf.transformVector(getSpanDirection());
        setParameterField(*this, m_spanAngle, std::atan2(span.y, span.x), ParamId::floorSpanDirection);
    }
    if (trf.hasReflection()) {
        swapSidesOfEdges(*sketch);
    }
    markAtomTouched(AtomKind::definition);
    return Err::Ok;
}

void Floor::addDeletionParents(DeletionParents& parents) const {
    CeilingAndFloor::addDeletionParents(parents);
    parents.addEssential(m_levelId);
    // The floor cannot exist without its level or sketch, but outlives its analytical plane, which
    // is merely watched so that updateForDeletion can reset it.
    parents.addEssential(m_sketchId);
    parents.addWatched(m_analyticalPlane);
}

void Floor::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_analyticalPlane)) {
        setAnalyticalPlane(AnalyticalPlaneId::autodetect);
    }
    CeilingAndFloor::updateForDeletion(args);
}

void Floor::addCopyChildren(IdSet& children) const {
    CeilingAndFloor::addCopyChildren(children);
    // The copy needs a sketch of its own, since the floor's outline is held there.
    children.insert(m_sketchId);
}

}  // namespace brelm
