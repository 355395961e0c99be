/*
 * Decides whether a steel member's family geometry and its fabrication solid have the same
 * cross-section. The first non-empty solid of each is copied into the family's coordinates, cut by
 * one shared plane at right angles to the member's line, and the curves of the two cut faces are
 * paired off. Collinear neighbours are merged in the family's outline before the pairing. Nothing
 * is kept between calls, and the cuts work on copies, so the model's solids stay as they are.
 * Err::Ok says only that a comparison was made; the answer is in the flag.
 */
#include "connections/StructuralConnectionTestUtil.h"

#include <cmath>

#include "connections/StructuralConnectionRepresentorData.h"
#include "database/ADocument.h"
#include "essentials/views/DBView.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "steel/SteelElementCell.h"

namespace trabeon {

namespace {

/// How far apart corners and radii may lie and still match.
constexpr double kMatchTolerance = 0.0005;
// Applied to squared lengths, so it stands for a relative distance of about 1e-9. For two points
// 100 from the origin the squares add up to 20000, the limit is 2e-14, and the points may lie
// about 1.4e-7 apart.
constexpr double kSamePointTolerance = 1e-18;

/// The model as the fabrication shape is drawn: a 3D view at the finest level.
constexpr GFilterTestData kShapeFilter = GFilterTestData::model(DetailLevel::Fine);

// The tolerance grows with the points' distance from the origin. Two points that both lie almost
// at the origin count as the same without the relative test, whose limit would shrink to nothing
// there.
bool samePoint(const XYZ& p, const XYZ& q) {
    const double sizes = p.dot(p) + q.dot(q);
    const XYZ d = p - q;
    return sizes < kSamePointTolerance || d.dot(d) <= kSamePointTolerance * sizes;
}

// Tests each axis by itself, not the distance: a difference of 0.0004 on all three axes passes,
// though the points are then about 0.0007 apart.
bool near(const XYZ& p, const XYZ& q) {
    return std::abs(p.x - q.x) < kMatchTolerance && std::abs(p.y - q.y) < kMatchTolerance &&
           std::abs(p.z - q.z) < kMatchTolerance;
}

// Arcs are compared by centre and radius, not by their ends. A curve that is neither arc nor line
// matches nothing, so an outline that holds one never agrees with another.
bool curvesMatch(const GCurve& a, const GCurve& b) {
    const auto* arcA = dynamic_cast<const GArc*>(&a);
    const auto* arcB = dynamic_cast<const GArc*>(&b);
    if (arcA && arcB) {
        return near(arcA->getCenter(), arcB->getCenter()) &&
               std::abs(arcA->getRadius() - arcB->getRadius()) < kMatchTolerance;
    }
    if (dynamic_cast<const GLine*>(&a) && dynamic_cast<const GLine*>(&b)) {
        // Either direction will do, because the loops of the two solids need not run the same way
        // round.
        return (near(a.getEnd(0), b.getEnd(0)) && near(a.getEnd(1), b.getEnd(1))) ||
               (near(a.getEnd(0), b.getEnd(1)) && near(a.getEnd(1), b.getEnd(0)));
    }
    return false;
}

/// The line that two lines make which continue each other, if they do.
Owner<GCurve> joined(const GCurve& a, const GCurve& b) {
    // A result of 0 from vecsAreParallel rules the pair out. The two lines must then share an end,
    // in any of four pairings, and the new line spans the other two ends: (0,0)-(4,0) and
    // (4,0)-(10,0) give (0,0)-(10,0). The new line may run against the old ones, which curvesMatch
    // allows for.
    if (!dynamic_cast<const GLine*>(&a) || !dynamic_cast<const GLine*>(&b) ||
        vecsAreParallel(a.getEnd(1) - a.getEnd(0), b.getEnd(1) - b.getEnd(0)) == 0) {
        return nullptr;
    }
    const XYZ a0 = a.getEnd(0);
    const XYZ a1 = a.getEnd(1);
    const XYZ b0 = b.getEnd(0);
    const XYZ b1 = b.getEnd(1);
    if (samePoint(a1, b0)) {
        return std::make_unique<GLine>(a0, b1);
    }
    if (samePoint(a0, b1)) {
        return std::make_unique<GLine>(a1, b0);
    }
    if (samePoint(a0, b0)) {
        return std::make_unique<GLine>(a1, b1);
    }
    if (samePoint(a1, b1)) {
        return std::make_unique<GLine>(a0, b0);
    }
    return nullptr;
}

// Outer and inner loops go into one flat list, in loop order, so the neighbours that mergeOutline
// looks at follow each other along a loop. Inactive edges are left out.
OwnerArr<GCurve> outlineOf(const Face& face) {
    OwnerArr<GCurve> outline;
    for (const EdgeLoop& loop : face.getLoops()) {
        for (const EdgeUse& use : loop) {
            if (use.edge().isActive()) {
                outline.push_back(use.convertToCrv());
            }
        }
    }
    return outline;
}

/// The first solid that is not empty, with where it stands.
std::optional<PlacedNode<Geometry>> firstSolid(const GNode& graphics) {
    for (const PlacedNode<Geometry>& solid : parseForGeometry(graphics, kShapeFilter)) {
        if (!solid.node->geomIsEmpty()) {
            return solid;
        }
    }
    return std::nullopt;
}

/// The section face of a copy of the solid, brought by the transform, cut across at the point.
std::optional<OwnerArr<GCurve>> sectionOutline(const Geometry& solid, const Trf& trf, const Plane& plane) {
    // The transform changes the geometry in place, so it is done on a copy and the model's solid
    // is left alone.
    Owner<Geometry> copy = solid.copy();
    if (!trf.isIdentity()) {
        copy->transform(trf);
    }
    const PlaneCut cut = copy->cutWithPlane(plane);
    // A plane that yields no face gives no outline, which the caller reports as nothing to compare
    // and not as a difference.
    if (!cut.cutFace) {
        return std::nullopt;
    }
    return outlineOf(*cut.cutFace);
}

}  // namespace

// Tells of the link only. A linked member can still have no solid to show, in which case
// getFabricationShape returns null.
bool StructuralConnectionTestUtil::hasFabricationShape(const ADocument& doc, ElementId id) {
    const auto* instance = doc.get<FamilyInstance>(id);
    return instance && SteelElementCell::canHaveCell(instance) &&
           SteelElementCell::getSteelElementProperties(*instance) != nullptr;
}

Owner<Geometry> StructuralConnectionTestUtil::getFabricationShape(const FamilyInstance& famInst) {
    const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(famInst);
    const ADocument& doc = famInst.getDocument();
    if (!cell || !doc.get<DBView>(doc.getActiveViewId())) {
        return nullptr;
    }
    const GNode* graphics = cell->getViewIndependentGraphics();
    if (!graphics || graphics->numSubNodes() == 0) {
        return nullptr;
    }
    // The shape is the last child of the model's graphics. An instance node has one child, which it places, so it
    // is read whole.
    const GNode& shape =
        dynamic_cast<const GInstance*>(graphics) ? *graphics : *graphics->getSubNode(graphics->numSubNodes() - 1);
    // The copy has its placement worked in, so the caller needs only the member's own transform to
    // bring it to the family's coordinates. Null when every solid found is empty.
    const std::optional<PlacedNode<Geometry>> solid = firstSolid(shape);
    return solid ? solid->copyInPlace() : nullptr;
}

Err StructuralConnectionTestUtil::sameFamilyAndFabricationShape(const ADocument& doc, ElementId id, bool& sameShape) {
    // Set before the first return, so that each early exit leaves it false.
    sameShape = false;
    const Element* element = doc.getElement(id);
    if (!element) {
        return Err::NotFound;
    }
    const auto* instance = dynamic_cast<const FamilyInstance*>(element);
    if (!instance || !doc.get<DBView>(doc.getActiveViewId()) || !SteelElementCell::canHaveCell(instance)) {
        return Err::NothingToDo;
    }
    const Owner<Geometry> fabrication = getFabricationShape(*instance);
    // An instance with solids of its own has them where it stands; the symbol's are in the family's coordinates.
    const bool ownSolids = CopyGeomToInstGStep::getCopyStep(*instance) != nullptr;
    const GRep* familyGraphics = ownSolids ? instance->getGRep() : instance->getGRepFromSymbol();
    std::optional<PlacedNode<Geometry>> family = familyGraphics ? firstSolid(*familyGraphics) : std::nullopt;
    if (!fabrication || !family) {
        return Err::NothingToDo;
    }
    // Both are compared in the family's coordinates, across the middle of the member.
    const Owner<GCurve> location = ComputeStructuralConnectionRepresentorData::getElementCurve(*instance, -1);
    // The cast also fails for a null curve, so a member without a location ends here too.
    if (!dynamic_cast<const GLine*>(location.get())) {
        return Err::NothingToDo;
    }
    const Trf toFamily = instance->getTrf().inverse();
    // Solids of the instance stand in the model, so the inverse is put in front of their own
    // placement: a point goes through family->trf first and through toFamily second. The symbol's
    // solids need no such step.
    if (ownSolids) {
        family->trf = toFamily * family->trf;
    }
    const Owner<GCurve> line = copyOf(*location);
    line->transform(toFamily);
    // Half of each end, added up, is the midpoint. Ends at (0,0,0) and (10,0,0) give the middle
    // (5,0,0), and the direction from there to the second end gives the plane's normal (1,0,0).
    const XYZ middle = line->getEnd(0) * 0.5 + line->getEnd(1) * 0.5;
    const Plane across((line->getEnd(1) - middle).unit(), middle);
    std::optional<OwnerArr<GCurve>> familyOutline = sectionOutline(*family->node, family->trf, across);
    const std::optional<OwnerArr<GCurve>> fabricationOutline = sectionOutline(*fabrication, toFamily, across);
    if (!familyOutline || !fabricationOutline) {
        return Err::NothingToDo;
    }
    // Has to come before the sizes are compared, since each merge shortens the list by one.
    mergeOutline(*familyOutline);
    // outlinesMatch looks only for counterparts of the family's curves, so equal sizes are what
    // makes the match hold both ways. The lower limit of two keeps out empty outlines, which would
    // otherwise match trivially.
    sameShape = familyOutline->size() >= 2 && familyOutline->size() == fabricationOutline->size() &&
                outlinesMatch(*familyOutline, *fabricationOutline);
    return Err::Ok;
}

// Starts over after each merge, because the erase shifts the indices and the longer line may
// continue its next neighbour as well. It ends because each merge removes a curve. A rectangle
// with one side in two pieces goes from five lines to four.
void StructuralConnectionTestUtil::mergeOutline(OwnerArr<GCurve>& outline) {
    for (bool merged = true; merged;) {
        merged = false;
        const std::size_t count = outline.size();
        for (std::size_t i = 0; count >= 2 && i < count && !merged; ++i) {
            // Wraps round, so the last curve can join the first. With a single curve, next would
            // be the curve itself, which the test for two or more prevents.
            const std::size_t next = (i + 1) % count;
            if (Owner<GCurve> line = joined(*outline[i], *outline[next])) {
                // Stored before the erase, as the erase can move it: with five curves and i = 4,
                // next is 0, and the merged line ends up at index 3.
                outline[i] = std::move(line);
                outline.erase(outline.begin() + static_cast<std::ptrdiff_t>(next));
                merged = true;
            }
        }
    }
}

// Each fabrication curve can be used once, so a curve that occurs twice in the family's outline
// needs two counterparts. An empty family outline gives true.
bool StructuralConnectionTestUtil::outlinesMatch(const OwnerArr<GCurve>& family, const OwnerArr<GCurve>& fabrication) {
    Arr<bool> taken(fabrication.size(), false);
    bool all = true;
    for (const Owner<GCurve>& curve : family) {
        bool found = false;
        for (std::size_t j = 0; j < fabrication.size() && !found; ++j) {
            if (!taken[j] && curvesMatch(*curve, *fabrication[j])) {
                taken[j] = true;
                found = true;
            }
        }
        all = all && found;
    }
    return all;
}

}  // namespace trabeon
