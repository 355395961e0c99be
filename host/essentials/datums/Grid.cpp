/*
 * Makes upright grids from a level line or arc plus a height range, and ties grids into chains.
 * The curve is kept at z 0 and the heights hold all of the vertical position; getSurface, getPlane
 * and the bounding box put the two together. Changes of ends, heights or chain go through
 * touchExtents, while transform touches the plane. A grid and its chain refer to each other by id,
 * and the deletion methods of both classes keep those references up to date.
 */
#include "essentials/datums/Grid.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/Atom.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/surfaces/CylSurf.h"

namespace brelm {

const PersistentClass<Grid, DatumPlane> Grid::kClass{"Grid",
                                                     {
                                                         field("m_curve", &Grid::m_curve),
                                                         field("m_heights", &Grid::m_heights),
                                                         field("m_chainId", &Grid::m_chainId),
                                                     }};

const PersistentClass<GridChain, Element> GridChain::kClass{"GridChain", {field("m_gridIds", &GridChain::m_gridIds)}};

namespace {

void dropToPlan(GCurve& curve) {
    // For a level curve, moving by the start's z brings every point to 0: a start at z 12 moves
    // the curve down by 12.
    curve.move({0, 0, -curve.getEnd(0).z});
}

Owner<GCurve> makeGridCurve(const GCurve& curve) {
    const bool lineOrArc = curve.curveType() == CurveType::Line || curve.curveType() == CurveType::Arc;
    // Boundness is tested first, since the tests after it ask for the ends. The span along z
    // covers the whole curve and not just its ends: an upright half circle has both ends at one
    // height and is still refused.
    if (!lineOrArc || !curve.isBound() || !curve.getEnd(0).isFinite() || !curve.getEnd(1).isFinite() ||
        curve.isTooShort() || curve.spanAlong(kZAxis, curve.getEndParams()).length() > kEpsilon) {
        throw ArgumentException("curve", "A grid must be a level line or arc of some length.");
    }
    Owner<GCurve> inPlan = curve.copy();
    inPlan->setTag(0);
    dropToPlan(*inPlan);
    return inPlan;
}

const Interval& requireRisingHeights(const Interval& heights) {
    // The finite test is needed besides the comparison, because a NaN length compares false with
    // the tolerance and would slip through.
    if (!std::isfinite(heights.length()) || heights.length() < kShortCurveTolerance) {
        throw ArgumentException("heights", "The top of a grid must lie above its bottom.");
    }
    return heights;
}

}  // namespace

Grid& Grid::create(ADocument& doc, const AString& name, const GCurve& curve, const Interval& heights) {
    // The constructor checks the curve and the heights, and requireFreeName the name, all before
    // addElement, so a refused grid never enters the document.
    auto grid = std::make_unique<Grid>(doc, name, curve, heights);
    grid->requireFreeName();
    grid->setDesignOptionId(getActiveDesignOption(doc));
    return doc.addElement(std::move(grid));
}

Grid::Grid(ADocument& doc, const AString& name, const GCurve& curve, const Interval& heights)
    : DatumPlane(doc, name), m_curve(makeGridCurve(curve)), m_heights(requireRisingHeights(heights)) {}

void Grid::setEnd(int end, const XYZ& point) {
    if (end != 0 && end != 1) {
        throw ArgumentOutOfRangeException("end", "The end must be 0 or 1.");
    }
    Interval params = m_curve->getEndParams();
    // The curve lies at z 0, so the point is brought there before it is projected.
    params[end] = m_curve->projectPoint(point.withZ(0)).param;
    if (isCurved()) {
        // An angle on an arc can come back whole turns away, so the moved end is rebuilt from the
        // sweep, with the other end fixed. With low at 1 and end 1 projected to 8.28, the length
        // 7.28 normalizes to about 1, which puts high at 2.
        const double sweep = normalizeAngle(params.length());
        params[end] = end == 0 ? params.high - sweep : params.low + sweep;
    }
    // Trimming is tried on a copy, so m_curve is unchanged when the result is refused.
    Owner<GCurve> curve = m_curve->copy();
    if (!curve->trim(params) || curve->isTooShort()) {
        throw ArgumentException("point", "The grid would have no length left.");
    }
    if (!curvesAreAlmostEqual(*curve, *m_curve)) {
        // Comes before the assignment, as the curve is replaced directly and not through setField.
        preTouchElement();
        m_curve = std::move(curve);
        touchExtents();
    }
}

void Grid::setHeights(const Interval& heights) {
    if (setField(*this, m_heights, requireRisingHeights(heights))) {
        touchExtents();
    }
}

void Grid::touchExtents() const {
    markAtomTouched(AtomKind::gridExtents);
    markAtomTouched(AtomKind::gridHeights);
}

Outline Grid::get3dBBox() const {
    const Outline plan = m_curve->getOutline();
    return {plan.min.withZ(m_heights.low), plan.max.withZ(m_heights.high)};
}

void Grid::setGridChainId(ElementId chainId) {
    // A chain decides whether two grids cross where they meet, as their ends do.
    if (setField(*this, m_chainId, chainId)) {
        touchExtents();
    }
}

Owner<Surface> Grid::getSurface() const {
    const auto* arc = classCast<const GArc*>(m_curve.get());
    if (!arc) {
        // Only a line gets here, so getPlane has a value, with its envelope already set.
        return getPlane()->copy();
    }
    // The arc's centre is at z 0, which makes the cylinder's v the model's height, as the envelope
    // below requires.
    Owner<Surface> surface =
        std::make_unique<CylSurf>(arc->getCenter(), arc->getXVec(), arc->getYVec(), kZAxis, arc->getRadius());
    const Interval& params = m_curve->getEndParams();
    surface->setEnvelope({{params.low, m_heights.low}, {params.high, m_heights.high}});
    return surface;
}

std::optional<Plane> Grid::getPlane() const {
    if (classCast<const GArc*>(m_curve.get())) {
        return std::nullopt;
    }
    // The origin is the point at parameter 0, which need not be an end of the grid. Moving an end
    // therefore changes the envelope but not the origin. A line with parameters 5 to 25 and the
    // default heights gets the envelope (5, -100) to (25, 1000).
    Plane plane = Plane::fromAxes(m_curve->evaluate(0), m_curve->getTangent(0), kZAxis);
    const Interval& params = m_curve->getEndParams();
    plane.setEnvelope({{params.low, m_heights.low}, {params.high, m_heights.high}});
    return plane;
}

ElementId Grid::getCategoryId() const {
    return CategoryId::grids;
}

void Grid::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::gridExtents, getId());
    atoms.emplace_back(AtomKind::gridHeights, getId());
    DatumPlane::getAllAtoms(atoms);
}

Err Grid::transform(const Trf& trf, Arr<Atom>* atoms) {
    if (!vecsAreParallel(trf.basis[2], kZAxis)) {
        return Err::BadArguments;
    }
    // Given a list, the call only reports the atom and moves nothing.
    if (atoms) {
        atoms->push_back(getPlaneAtom());
        return Err::Ok;
    }
    const auto movedHeight = [&trf](double z) { return trf.transformPoint({0, 0, z}).z; };
    preTouchElement();
    m_curve->transform(trf);
    // Takes the vertical part back out of the curve, since the heights carry it. Moved up by 10,
    // the curve returns to z 0 and heights of -100 to 1000 become -90 to 1010.
    dropToPlan(*m_curve);
    markAtomTouched(AtomKind::datumPlane);
    // A motion that turns z over swaps top and bottom, so between puts them in rising order again;
    // setHeights would throw otherwise.
    setHeights(Interval::between(movedHeight(m_heights.low), movedHeight(m_heights.high)));
    return Err::Ok;
}

void Grid::addDeletionParents(DeletionParents& parents) const {
    DatumPlane::addDeletionParents(parents);
    parents.addWatched(m_chainId);
}

void Grid::updateForDeletion(UpdateForDeletionArgs& args) {
    // The grid outlives its chain. Clearing the id through the setter also touches the extents,
    // because the grid may now cross its former neighbours.
    if (args.isDeleted(m_chainId)) {
        setGridChainId(kInvalidId);
    }
    DatumPlane::updateForDeletion(args);
}

GridChain& GridChain::create(ADocument& doc, const IdSet& gridIds) {
    if (gridIds.size() < 2) {
        throw ArgumentException("gridIds", "A chain needs two grids at least.");
    }
    // Every grid is checked before the chain is made, so a refusal leaves none of them linked.
    for (const ElementId id : gridIds) {
        if (const Grid& grid = doc.require<Grid>(id); grid.getGridChainId().isValid()) {
            throw ArgumentException("gridIds", "Grid " + grid.getText() + " is in a chain already.");
        }
    }
    auto made = std::make_unique<GridChain>(doc);
    made->m_gridIds = gridIds;
    GridChain& chain = doc.addElement(std::move(made));
    // The chain has to be in the document first, as the grids store its id.
    for (const ElementId id : gridIds) {
        doc.require<Grid>(id).setGridChainId(chain.getId());
    }
    return chain;
}

bool GridChain::areGridsInSameGridChain(const Grid& a, const Grid& b) {
    // Two grids without a chain both hold an invalid id and would compare equal, hence the
    // validity test.
    return a.getGridChainId().isValid() && a.getGridChainId() == b.getGridChainId();
}

void GridChain::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addAnyOf(m_gridIds);
}

void GridChain::updateForDeletion(UpdateForDeletionArgs& args) {
    setField(*this, m_gridIds, args.survivorsOrLast(m_gridIds));
    Element::updateForDeletion(args);
}

}  // namespace brelm
