// The base geometry of beams, braces, columns and footings.
#include "analysis/AnalyticalModelStick.h"
#include "analysis/Autodetection.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "database/Setter.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamilyInstance.h"

namespace brelm {
namespace {

/// Where a projection onto a line of a beam's section puts an end. A column has no such lines: its ends are its top and
/// its bottom, and its axis is its centre.
XYZ projectEndOntoSection(const FamilyInstance& member, int end, bool xy, AnalyticalProjectionType type,
                          const XYZ& point) {
    using enum AnalyticalProjectionType;
    // Center is applied in both passes, across the section and up it, while Top and Bottom count
    // only in the pass for height. With another type, or a member that is not a curve-driven
    // framer, the point comes back as it was.
    if (!member.isCurveDrivenFramer() || (type != Center && (xy || (type != Top && type != Bottom)))) {
        return point;
    }
    const MemberSection section = member.getStructCurveDriverBase()->getSection(end);
    const double up = type == Top ? section.up.high : type == Bottom ? section.up.low : section.up.at(0.5);
    const XYZ onSection = section.at(section.across.at(0.5), up);
    // The point moves along one axis of the section: basis 1 in plan, basis 2 in height. If the
    // top lies 0.5 above the end along basis 2, the dot product is 0.5 and the end rises by that
    // much, keeping its place along the beam.
    const XYZ& axis = section.frame.basis[xy ? 1 : 2];
    return point + axis * (onSection - point).dot(axis);
}

// Each end is taken in plan first and then in height, and the second pass starts from the result
// of the first. A datum goes before the projection type, and an end that the datum cannot reach
// stays where it is.
Owner<GCurve> projectStick(const GCurve& curve, const FamilyInstance& member, const AnalyticalModelStick& model) {
    std::array<XYZ, 2> ends = curve.getEnds();
    for (const int end : {0, 1}) {
        for (const bool xy : {true, false}) {
            const AnalyticalProjection projection = model.getEffectiveProjection(end, xy);
            const auto datum = findDatumTarget(member.getDocument(), projection.datumId, xy);
            ends[end] = datum ? datum->reach(ends[end]).value_or(ends[end])
                              : projectEndOntoSection(member, end, xy, projection.type, ends[end]);
        }
    }
    return curveWithEnds(curve, ends[0], ends[1]);
}

}  // namespace

const PersistentClass<AnalyticalStickGStep, AnalyticalMainGStep> AnalyticalStickGStep::kClass{"AnalyticalStickGStep"};

// Prefers the first of the member's own analytical lines and falls back on its driving curve. A
// column drawn from the top down is flipped, so that end 0 is its lower end when projectStick asks
// for the projection of each end by number.
Owner<GCurve> AnalyticalStickGStep::getLocationCurve(const FamilyInstance& member) {
    OwnerArr<GCurve> drawn = member.getAnalyticalModelLines();
    Owner<GCurve> curve = drawn.empty() ? member.getCurve() : std::move(drawn.front());
    if (curve && member.getStructType() == StructType::Column && curve->getEnd(0).z > curve->getEnd(1).z) {
        curve->flip();
    }
    return curve;
}

AnalyticalShape AnalyticalStickGStep::computeShape(const Element& member, const AnalyticalModel* model) const {
    AnalyticalShape shape;
    const auto* instance = classCast<const FamilyInstance*>(&member);
    Owner<GCurve> curve = instance ? getLocationCurve(*instance) : nullptr;
    // Without a family instance or a curve the shape stays empty, which callers must expect.
    if (!curve) {
        return shape;
    }
    const auto* stick = classCast<const AnalyticalModelStick*>(model);
    Owner<GCurve> projected = stick ? projectStick(*curve, *instance, *stick) : nullptr;
    // projectStick only reads the curve, so the original can still be handed over when there is no
    // stick model or the projection gives null.
    shape.curves.push_back(projected ? std::move(projected) : std::move(curve));
    // Replaces the attributes that the curve brought from the member with those of a newly made
    // line.
    shape.curves.front()->copyAttributesFrom(GLine(kOrigin, kXAxis, 0));
    return shape;
}

const PersistentClass<AnalyticalIsolatedFoundationGStep, AnalyticalStickGStep>
    AnalyticalIsolatedFoundationGStep::kClass{
        "AnalyticalIsolatedFoundationGStep",
        {field("m_noLongerTransient", &AnalyticalIsolatedFoundationGStep::m_noLongerTransient)}};

// Footings ignore the model. One made in place is represented by its bounding box and has no
// curve; another gets a line from its top to its bottom, or nothing if the two coincide.
AnalyticalShape AnalyticalIsolatedFoundationGStep::computeShape(const Element& member,
                                                                const AnalyticalModel* model) const {
    const auto* instance = classCast<const FamilyInstance*>(&member);
    if (!instance || instance->getStructType() != StructType::Footing) {
        return AnalyticalStickGStep::computeShape(member, model);
    }
    AnalyticalShape shape;
    if (instance->isInPlace()) {
        shape.body = instance->getBoundingBox();
    } else if (const auto [bottom, top] = instance->getEnds(); !vecAlmostEqual(bottom, top)) {
        shape.curves.push_back(std::make_unique<GLine>(top, bottom, 0));
    }
    return shape;
}

// The pointer belongs to the shape now held, so fetch it again after setAnalyticalCurve, which
// puts another shape in its place.
const GCurve* AnalyticalIsolatedFoundationGStep::getAnalyticalCurve() const {
    return getShape().curves.empty() ? nullptr : getShape().curves.front().get();
}

const GLine* AnalyticalIsolatedFoundationGStep::getAnalyticalLine() const {
    return dynamic_cast<const GLine*>(getAnalyticalCurve());
}

// The whole shape is replaced, so a body it had goes too. Null leaves an empty shape, for which
// getAnalyticalCurve answers null.
void AnalyticalIsolatedFoundationGStep::setAnalyticalCurve(Owner<GCurve> curve) {
    AnalyticalShape shape;
    if (curve) {
        shape.curves.push_back(std::move(curve));
    }
    preTouchElement();
    setShape(std::make_shared<const AnalyticalShape>(std::move(shape)));
}

void AnalyticalIsolatedFoundationGStep::setNoLongerTransient(bool value) {
    setField(*this, m_noLongerTransient, value);
}

}  // namespace brelm
