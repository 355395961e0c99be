// What the analysis asks of a beam or brace: what its analytical geometry depends on, the plane in which its model is
// projected, how an analytical end gets onto a pick, and whether it belongs to a truss.

#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/geometry/MemberCurves.h"
#include "analytical/geometry/WallGeometry.h"
#include "building/walls/VWall.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/AtomKind.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "framing/StructFramUserData.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "graphics/Pick.h"
#include "shared/NearestPoint.h"
#include "shared/OwnAnalyticalCurve.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

// Gathers the atoms that a member's analytical geometry depends on, and works out how far one of
// its analytical ends must move to reach a pick. The dependencies come from both ends in turn:
// first the leader that the framing cell took there, then what the curve driver references, where
// columns, beams and structural walls each add their own kinds of atoms. For a pick, the member's
// active line and its projection plane go to a finder for family instances or one for walls, and
// the adjustment is the target less the end's present position. The truss questions are passed on
// to the truss element.
bool isAttachedAtAnEndTo(const CurveDriver& driver, ElementId otherId) {
    return driver.isAttachedAtEndTo(0, otherId) || driver.isAttachedAtEndTo(1, otherId);
}

/// The parameters of a model that say how its curves are tessellated.
void addTessellationParents(ElementId modelId, Arr<Atom>& parents) {
    for (const ElementId paramId : {ParamId::tessellateCurve, ParamId::tessellationTolerance, ParamId::useHardPoints}) {
        parents.emplace_back(AtomKind::parameter, modelId, paramId);
    }
}

/// The leader that the cell has taken for the end in plan, when that is a column: what its rigid links depend on.
ElementId addLeaderParents(const ADocument& doc, const AnalyticalFramingCell* cell, int end, Arr<Atom>& parents) {
    // A member without a cell and a leader id that finds no element end alike: no atom is added,
    // and the invalid id tells the caller that no column leads this end.
    const Element* leader = cell ? doc.getElement(cell->getLeaderXY(end)) : nullptr;
    if (!leader) {
        return kInvalidId;
    }
    if (leader->getCategoryId() == CategoryId::structuralColumns) {
        if (const ElementId modelId = leader->getAnalyticalModelId(); modelId.isValid()) {
            parents.emplace_back(AtomKind::parameter, modelId, ParamId::columnRigidLinks);
        }
        return leader->getId();
    }
    // Here the leader carries the rigid link parameter itself, so the atom names the leader and
    // not a model looked up from it.
    if (leader->getCategoryId() == CategoryId::analyticalColumns) {
        parents.emplace_back(AtomKind::parameter, leader->getId(), ParamId::columnRigidLinks);
        return leader->getId();
    }
    return kInvalidId;
}

/// Where the member's analytical line meets what was picked, seen in its projection plane.
std::optional<XYZ> findTargetOnInstance(const FamilyInstance& picked, const GCurve& pickedCurve, int pickedEnd,
                                        const GLine& own, const Plane& plane) {
    const auto* line = classCast<const GLine*>(&pickedCurve);
    if (!line) {
        return std::nullopt;
    }
    const auto meetPlane = [&](const GLine& across) -> std::optional<XYZ> {
        const SurfaceCurveIntersection met = intersectPlaneWithLine(plane, across, Extent::Unbounded);
        return met.crosses() ? std::optional(met.points.front().point) : std::nullopt;
    };
    // The lines are taken as unbounded, so a target may lie beyond the drawn ends of either
    // member. A footing is met on the vertical through its line's origin, whatever direction that
    // line has. A type without a case gives no target.
    switch (picked.getStructType()) {
        case StructType::Column: return meetPlane(*line);
        case StructType::Footing: return meetPlane(GLine::unbound(line->getOrigin(), kZAxis));
        case StructType::Beam:
        case StructType::Brace: {
            // An end of -1 means that the curve itself was picked. With end 0 or 1 the target is
            // that end point as it stands, even if it lies off the projection plane; another
            // number gives none.
            if (pickedEnd != -1) {
                return isEndIndex(pickedEnd) ? std::optional(line->getEnd(pickedEnd)) : std::nullopt;
            }
            const CurveIntersection met = intersectCurves(own, *line, Extent::Unbounded, Extent::Unbounded);
            if (met.crosses()) {
                return met.points.front().point;
            }
            // Members that pass each other meet where the other, laid into the plane, crosses this one.
            const XYZ start = plane.projectPntToPlane(line->getEnd(0));
            const XYZ finish = plane.projectPntToPlane(line->getEnd(1));
            // A member square to the plane is laid into it as a single point, which has no
            // direction to make a line of.
            if (vecDist(start, finish) <= kEpsilon) {
                return std::nullopt;
            }
            // For example, this member runs along x at height 0 and the other along y at x = 4 and
            // height 1. They never meet in space, but laid into the horizontal plane the other
            // crosses at (4, 0, 0), and that is the target.
            const CurveIntersection inPlane =
                intersectCurves(own, GLine(start, finish), Extent::Unbounded, Extent::Unbounded);
            return inPlane.crosses() ? std::optional(inPlane.points.front().point) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

// Tries the wall's curve first and its surface second. The position of the end, `from`, serves to
// choose among several crossings, as when the line cuts a curved wall twice.
std::optional<XYZ> findTargetOnWall(const VWall& wall, const GCurve& wallCurve, const GLine& own, const Plane& plane,
                                    const XYZ& from) {
    // An upright curve is crossed with the plane instead of with the member's line, which it may
    // pass at a distance. The plane is never upright itself, because its normal has a z above
    // zero, so an upright line does cross it.
    if (const auto* line = classCast<const GLine*>(&wallCurve); line && vecsAreParallel(line->getDirVec(), kZAxis)) {
        const SurfaceCurveIntersection met = intersectPlaneWithLine(plane, *line, Extent::Unbounded);
        return met.crosses() ? std::optional(met.points.front().point) : std::nullopt;
    }
    Arr<XYZ> points;
    const CurveIntersection met = intersectCurves(own, wallCurve, Extent::Unbounded, Extent::Unbounded);
    for (const CurveCrossing& crossing : met.points) {
        points.push_back(crossing.point);
    }
    // A line that runs above or below the wall's curve misses it but can still pass through the
    // wall's surface. The surface is built only in that case.
    if (points.empty()) {
        if (const Owner<Surface> surface = AnalyticalUtil::getWallAnalyticalSurface(wall)) {
            for (const SurfaceCrossing& crossing : intersectSurfWithCurve(*surface, own, Extent::Unbounded).points) {
                points.push_back(crossing.point);
            }
        }
    }
    // Of several, the one nearest to the end.
    return nearestTo(from, points);
}

}  // namespace

// Without a curve driver there are no ends to ask, and the list stays as it came. Atoms are
// appended without a search for equal ones, so the same atom can be in the list twice, for
// instance when both ends reference one wall.
void StructFramUserData::getBaseAnalyticalModelParents(Arr<Atom>& parents) const {
    const FamilyInstance& instance = getInstance();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if (!driver) {
        return;
    }
    const ADocument& doc = getDocument();
    const auto* cell = classCast<const AnalyticalFramingCell*>(AnalyticalCell::getCell(&instance));
    EndReferences referenced;
    for (const int end : {0, 1}) {
        // This comes before the walk through the references, because its result decides below
        // whether a column's rigid link atom is still to be added.
        const ElementId supportColumn = addLeaderParents(doc, cell, end, parents);
        driver->getReferencedElements(end, referenced);
        for (const ElementId id : referenced) {
            // The member can turn up among its own references. It is skipped, since otherwise it
            // would become a parent of itself.
            const Element* other = id == instance.getId() ? nullptr : doc.getElement(id);
            if (!other) {
                continue;
            }
            // Most of what an end references is beams joined there that it does not frame into; their models are
            // not needed.
            const auto modelOf = [other] { return AnalyticalModel::getAnalyticalModelFromElement(other); };
            const auto* member = classCast<const FamilyInstance*>(other);
            const StructType type = member ? member->getStructType() : StructType::NonStructural;
            // The model is looked up for columns alone. A column without one falls through the
            // remaining tests and adds nothing.
            if (const AnalyticalModel* model = type == StructType::Column ? modelOf() : nullptr) {
                parents.emplace_back(AtomKind::geomStep, model->getId(), model->getMainGeomStepId());
                if (model->getId() != supportColumn) {
                    parents.emplace_back(AtomKind::parameter, model->getId(), ParamId::columnRigidLinks);
                }
            } else if (type == StructType::Beam) {
                const CurveDriver* otherDriver = member->getCurveDriver();
                const bool attached = isAttachedAtAnEndTo(*driver, id);
                // The attachment must be one-sided. A joist that ends at the middle of a girder is
                // attached to it while the girder is not attached back, so the joist depends on
                // the girder's analytical geometry. Two beams that meet at a corner are attached
                // to each other, and neither counts as framing into the other here.
                const bool framesIntoSide =
                    attached && !(otherDriver && isAttachedAtAnEndTo(*otherDriver, instance.getId()));
                if (framesIntoSide) {
                    const AnalyticalModel* model = modelOf();
                    if (model) {
                        parents.emplace_back(AtomKind::analyticalGeometry, model->getId());
                    }
                    // The analytical curves of a curved beam also follow its tessellation
                    // settings, so these become parents beside the geometry.
                    const FamInstCurveDriver* curved = member->getFamInstCurveDriver();
                    if (curved && curved->isCurvedBeam() && model) {
                        addTessellationParents(model->getId(), parents);
                    }
                    continue;
                }
                // Chords that are attached to each other do not get here through the one-sided
                // case. They depend on the other's curve, its autofix atoms and some parameters of
                // its model, not on its analytical geometry.
                if (attached && cell && cell->areBothTrussChords(other)) {
                    // End 0 is asked first, so if both ends are joined to the other chord, the
                    // join at end 0 counts.
                    const std::optional<int> joinEnd =
                        driver->getJoinEndOf(0, id) ? driver->getJoinEndOf(0, id) : driver->getJoinEndOf(1, id);
                    parents.emplace_back(AtomKind::curve, id);
                    if (joinEnd && *joinEnd > 0) {
                        parents.emplace_back(AtomKind::curveEnd, id, *joinEnd);
                    }
                    parents.emplace_back(AtomKind::autofix, id, 0);
                    parents.emplace_back(AtomKind::autofix, id, 1);
                    if (const AnalyticalModel* model = modelOf()) {
                        parents.emplace_back(AtomKind::parameter, model->getId(), ParamId::beamVerticalProjection);
                        addTessellationParents(model->getId(), parents);
                    }
                }
            }
            // A family instance is never a wall.
            const auto* wall = member ? nullptr : classCast<const VWall*>(other);
            if (wall && wall->isStructural()) {
                // The projection parameter belongs to the wall, not to its model, and is a parent
                // even while the wall has no model.
                parents.emplace_back(AtomKind::parameter, id, ParamId::wallHorizontalProjection);
                if (const AnalyticalModel* model = modelOf()) {
                    parents.emplace_back(AtomKind::analyticalGeometry, model->getId());
                }
            }
        }
    }
}

// The error, if wanted, is `NotMine` for a missing model or main curve, `Failed` for a first curve
// that is not straight, and `VerticalMember` for an upright line.
std::optional<Plane> StructFramUserData::getAnalyticalProjectionPlane(const FamilyInstance& instance, Err* err) {
    const auto fail = [&](Err why) {
        if (err) {
            *err = why;
        }
        return std::nullopt;
    };
    const AnalyticalModel* model = instance.getAnalyticalModel();
    const Arr<const GCurve*> curves = model ? model->getCurves(AnalyticalCurveType::Main) : Arr<const GCurve*>{};
    if (curves.empty()) {
        return fail(Err::NotMine);
    }
    const auto* line = classCast<const GLine*>(curves.front());
    if (!line) {
        return fail(Err::Failed);
    }
    // With u = (0.6, 0, 0.8) the normal below becomes (-0.48, 0, 0.36). Its product with u is
    // -0.288 + 0.288 = 0, and it has no part along the horizontal (0, 1, 0), so both directions
    // lie in the plane.
    const XYZ u = line->getDirVec().unit();
    // This must come before the normal is formed: for u = (0, 0, 1) all three of its terms are
    // zero, and no plane follows.
    if (vecsAreParallel(u, kZAxis)) {
        return fail(Err::VerticalMember);
    }
    // The plane holds the line and the horizontal across it.
    const XYZ normal{-u.x * u.z, -u.y * u.z, u.x * u.x + u.y * u.y};
    if (err) {
        *err = Err::Ok;
    }
    return Plane(normal, line->getOrigin());
}

Err StructFramUserData::determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const {
    if (pick.isEmpty() || !isEndIndex(end)) {
        return Err::BadArguments;
    }
    // Cleared once the arguments have passed, so that a later failure leaves a zero move. After
    // `BadArguments` the caller's value is untouched.
    adjustment = {};
    const FamilyInstance& instance = getInstance();
    const AnalyticalModel* model = instance.getAnalyticalModel();
    // The end to be moved is that of the active curve, whereas the projection plane is taken from
    // the main curve.
    const Arr<const GCurve*> curves = model ? model->getCurves(AnalyticalCurveType::Active) : Arr<const GCurve*>{};
    const auto* own = curves.empty() ? nullptr : classCast<const GLine*>(curves.front());
    if (!own) {
        return Err::Failed;
    }
    const XYZ from = own->getEnd(end);
    const std::optional<Plane> plane = getAnalyticalProjectionPlane(instance);
    if (!plane) {
        return Err::Failed;
    }
    const Element* picked = getDocument().getElement(pick.getElementId());
    const GCurve* pickedCurve = picked ? AnalyticalUtil::getAnalyticalCurve(*picked, pick.first().getTag()) : nullptr;
    if (!pickedCurve) {
        return Err::Failed;
    }
    // The picked curve belongs to an analytical element, but the choice of finder rests on the
    // physical member behind it.
    const Element* pickedMember = AnalyticalModel::getAnalyticalModelParent(picked);
    std::optional<XYZ> target;
    if (const auto* other = classCast<const FamilyInstance*>(pickedMember)) {
        target = findTargetOnInstance(*other, *pickedCurve, pick.first().getEnd(), *own, *plane);
        // A beam or brace picked along its curve and not at an end may give no crossing, say
        // because it is parallel or curved. That is reported as `NotMine`, apart from the other
        // failures.
        if (!target && (other->getStructType() == StructType::Beam || other->getStructType() == StructType::Brace) &&
            pick.first().getEnd() == -1) {
            return Err::NotMine;
        }
    } else if (const auto* wall = classCast<const VWall*>(pickedMember)) {
        target = findTargetOnWall(*wall, *pickedCurve, *own, *plane, from);
    } else {
        return Err::NothingToDo;
    }
    if (!target) {
        return Err::Failed;
    }
    adjustment = *target - from;
    return Err::Ok;
}

void StructFramUserData::clearAnalyticalCurves() {
    renewOwnAnalyticalCurve(getInstance());
}

bool StructFramUserData::isTrussMember(bool* locked) const {
    return TrussElement::isTrussMember(getInstance(), nullptr, locked);
}

// The ids are added to what the set holds already. For a member outside a truss, or a truss id
// that finds no element, the set stays as it is.
void StructFramUserData::getTrussMemberIds(IdSet& ids) const {
    ElementId trussId;
    if (!TrussElement::isTrussMember(getInstance(), &trussId)) {
        return;
    }
    if (const auto* truss = getDocument().get<TrussElement>(trussId)) {
        for (const HeldElement& held : truss->getHeldElems()) {
            ids.insert(held.getElemId());
        }
    }
}

}  // namespace trabeon
