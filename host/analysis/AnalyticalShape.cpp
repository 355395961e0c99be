/*
 * Copies, walks, moves and compares the geometry of an analytical model. MainCurveCursor walks the
 * curves and those of the loops as one sequence, and the comparisons pair curves by their place in
 * it. getChangesFrom samples points and tells changes in plan from changes in height; isSameAs
 * adds the tags and the approximation. The cursor follows loop pointers without a test, so a shape
 * that may be damaged has to pass requireWhole first. The free functions at the end rebuild a
 * single curve through moved points.
 */
#include "analysis/AnalyticalShape.h"

#include <algorithm>
#include <span>

#include "analysis/AnalyticalOutline.h"
#include "foundation/Exceptions.h"
#include "foundation/PersistentClass.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Geometry.h"

namespace brelm {
namespace {

Owner<GCurve> copyOrNull(const Owner<GCurve>& curve) {
    return curve ? curve->copy() : nullptr;
}

// A point that goes from (0, 0, 0) to (1, 0, 2) gives 2 | 4 = 6, and one that only rises gives 4.
int changesBetween(const XYZ& a, const XYZ& b) {
    return (vecAlmostEqual2d(a, b) ? 0 : AnalyticalOutline::kChangedInPlan) |
           (std::abs(a.z - b.z) <= kEpsilon ? 0 : AnalyticalOutline::kChangedInHeight);
}

constexpr int kChangedBothWays = AnalyticalOutline::kChangedInPlan | AnalyticalOutline::kChangedInHeight;

/// Three points fix a line or an arc; five also an ellipse.
int changesBetween(const GCurve* a, const GCurve* b) {
    // Two nulls are alike; a curve on one side only counts as changed both ways.
    if (!a || !b) {
        return a == b ? 0 : kChangedBothWays;
    }
    int changes = 0;
    for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        changes |= changesBetween(a->evaluateNormalized(fraction), b->evaluateNormalized(fraction));
    }
    return changes;
}

/// Walks the curves and then those of the loops, as `getMainCurves` lists them: comparing two shapes, as each step
/// does with the shape that it made before, makes no lists.
class MainCurveCursor {
public:
    explicit MainCurveCursor(const AnalyticalShape& shape) : m_shape(shape), m_list(shape.curves) { skipFinished(); }

    bool atEnd() const { return m_atEnd; }
    const GCurve* operator*() const { return m_list[m_index].get(); }
    void operator++() {
        ++m_index;
        skipFinished();
    }

private:
    void skipFinished() {
        // Repeats because the curves or a loop may be empty. With no curves and one loop of four,
        // the constructor already steps to that loop; after its fourth curve index 4 equals the
        // size, no loop is left and the walk ends.
        while (!m_atEnd && m_index == m_list.size()) {
            if (m_nextLoop < m_shape.loops.size()) {
                m_list = m_shape.loops[m_nextLoop++]->getCurves();
            } else {
                m_atEnd = true;
            }
            m_index = 0;
        }
    }

    const AnalyticalShape& m_shape;
    std::span<const Owner<GCurve>> m_list;
    bool m_atEnd = false;
    std::size_t m_nextLoop = 0;
    std::size_t m_index = 0;
};

std::size_t countMainCurves(const AnalyticalShape& shape) {
    std::size_t count = shape.curves.size();
    for (const Owner<CurveLoop>& loop : shape.loops) {
        count += loop->getCurves().size();
    }
    return count;
}

}  // namespace

const PersistentClass<AnalyticalShape> AnalyticalShape::kClass{
    "AnalyticalShape",
    {
        field("curves", &AnalyticalShape::curves),
        field("loops", &AnalyticalShape::loops),
        field("surface", &AnalyticalShape::surface),
        field("rigidLinks", &AnalyticalShape::rigidLinks),
        field("approximation", &AnalyticalShape::approximation),
        field("body", &AnalyticalShape::body),
    }};

// Defined here because the header only declares Geometry, and destroying what m_sheet owns needs
// the whole type.
AnalyticalShape::AnalyticalShape() = default;
AnalyticalShape::AnalyticalShape(AnalyticalShape&&) noexcept = default;
AnalyticalShape& AnalyticalShape::operator=(AnalyticalShape&&) noexcept = default;
AnalyticalShape::~AnalyticalShape() = default;

// Deep, apart from m_sheet, which the copy makes for itself when its face is asked for.
AnalyticalShape AnalyticalShape::copy() const {
    AnalyticalShape result;
    result.curves.reserve(curves.size());
    for (const Owner<GCurve>& curve : curves) {
        result.curves.push_back(copyOrNull(curve));
    }
    result.loops = copyLoops(loops);
    result.surface = surface ? surface->copy() : nullptr;
    result.rigidLinks = {copyOrNull(rigidLinks[0]), copyOrNull(rigidLinks[1])};
    result.approximation = copyOrNull(approximation);
    result.body = body;
    return result;
}

Arr<const GCurve*> AnalyticalShape::getMainCurves() const {
    Arr<const GCurve*> all;
    forEachMainCurve([&](const GCurve* curve) { all.push_back(curve); });
    return all;
}

void AnalyticalShape::forEachMainCurve(FunctionRef<void(const GCurve*)> visit) const {
    for (MainCurveCursor at(*this); !at.atEnd(); ++at) {
        visit(*at);
    }
}

void AnalyticalShape::forEachMainCurveForWrite(FunctionRef<void(GCurve&)> visit) {
    for (MainCurveCursor at(*this); !at.atEnd(); ++at) {
        // The cursor reads through a const reference, but this method is not const, so the curves
        // may be written.
        visit(const_cast<GCurve&>(**at));
    }
}

Outline AnalyticalShape::getOutline() const {
    Outline box = body.value_or(Outline{});
    for (const Owner<GCurve>& curve : curves) {
        box.add(curve->getOutline());
    }
    for (const Owner<CurveLoop>& loop : loops) {
        box.add(loop->getOutline());
    }
    for (const Owner<GCurve>& link : rigidLinks) {
        if (link) {
            box.add(link->getOutline());
        }
    }
    return box;
}

const Face* AnalyticalShape::getFace() const {
    if (!surface || loops.empty()) {
        return nullptr;
    }
    // Kept for later requests, so it shows the loops and the surface as they were at the first
    // one; move drops it for that reason.
    if (!m_sheet) {
        m_sheet = std::make_unique<Geometry>();
        m_sheet->addFace(loops, *surface);
    }
    const Arr<const Face*> faces = std::as_const(*m_sheet).getFaces();
    return faces.empty() ? nullptr : faces.front();
}

void AnalyticalShape::move(const XYZ& offset) {
    if (offset == XYZ{}) {
        return;
    }
    forEachMainCurveForWrite([&](GCurve& curve) { curve.move(offset); });
    for (GCurve* curve : {rigidLinks[0].get(), rigidLinks[1].get(), approximation.get()}) {
        if (curve) {
            curve->move(offset);
        }
    }
    if (surface) {
        surface->move(offset);
    }
    m_sheet.reset();
}

int AnalyticalShape::getChangesFrom(const AnalyticalShape& other) const {
    // Equal counts are settled first, because the walk below tests only one of its two cursors for
    // the end.
    if (countMainCurves(*this) != countMainCurves(other) || loops.size() != other.loops.size() ||
        body.has_value() != other.body.has_value()) {
        return kChangedBothWays;
    }
    int changes = body ? changesBetween(body->min, other.body->min) | changesBetween(body->max, other.body->max) : 0;
    for (MainCurveCursor mine(*this), theirs(other); !mine.atEnd(); ++mine, ++theirs) {
        changes |= changesBetween(*mine, *theirs);
    }
    for (const int end : {0, 1}) {
        changes |= changesBetween(rigidLinks[end].get(), other.rigidLinks[end].get());
    }
    return changes;
}

bool AnalyticalShape::isSameAs(const AnalyticalShape& other) const {
    // With a null on either side the owners are equal only when both are null.
    const bool sameApproximation = approximation && other.approximation
                                       ? curvesAreAlmostEqual(*approximation, *other.approximation)
                                       : approximation == other.approximation;
    if (!sameApproximation || getChangesFrom(other) != 0) {
        return false;
    }
    // The same count of curves, which any change of it would have shown.
    for (MainCurveCursor mine(*this), theirs(other); !mine.atEnd(); ++mine, ++theirs) {
        if ((*mine)->getTag() != (*theirs)->getTag()) {
            return false;
        }
    }
    return true;
}

void AnalyticalShape::requireWhole() const {
    const auto hasGap = [](const auto& owners) { return std::ranges::any_of(owners, std::logical_not{}); };
    // A null loop is caught before its curves are asked for. The rigid links and the approximation
    // are not tested, since null is an ordinary value for them.
    const auto loopHasGap = [&](const Owner<CurveLoop>& loop) { return !loop || hasGap(loop->getCurves()); };
    if (hasGap(curves) || std::ranges::any_of(loops, loopHasGap)) {
        throw CorruptDataException("The geometry of an analytical model has an empty entry.");
    }
}

Owner<GCurve> curveThrough(const GCurve& curve, const XYZ& start, const XYZ& middle, const XYZ& end) {
    const XYZ shift = start - curve.getEnd(0);
    const bool isLine = curve.curveType() == CurveType::Line;
    Owner<GCurve> result;
    // A line from (0, 0, 0) to (10, 0, 0) that is asked to run from (1, 0, 0) to (11, 0, 0) is
    // copied and moved by (1, 0, 0). If its end stays at (10, 0, 0), the shifts differ and a new
    // line of length 9 is made below.
    if (vecAlmostEqual(end - curve.getEnd(1), shift) &&
        (isLine || vecAlmostEqual(middle - curve.getMidpoint(), shift))) {
        // A plain move keeps the parameters, which hard points go by.
        result = curve.copy();
        if (shift != XYZ{}) {
            result->move(shift);
        }
        return result;
    }
    // An arc is built again through the three points. Any other curve that is not a line finds no
    // case here and gives null, as do points that yield no arc.
    if (isLine) {
        result = std::make_unique<GLine>(start, end);
    } else if (const auto arc = GArc::throughPoints(start, middle, end); arc && curve.curveType() == CurveType::Arc) {
        result = arc->copy();
    }
    if (!result || result->isTooShort()) {
        return nullptr;
    }
    result->copyAttributesFrom(curve);
    return result;
}

Owner<GCurve> curveWithEnds(const GCurve& curve, const XYZ& start, const XYZ& end) {
    // If the start moves by 2 and the end stays, the middle moves by 1. If both move alike, so
    // does the middle, and curveThrough makes a plain move, which works for every type of curve.
    const XYZ meanShift = midpoint(start - curve.getEnd(0), end - curve.getEnd(1));
    return curveThrough(curve, start, curve.getMidpoint() + meanShift, end);
}

}  // namespace brelm
