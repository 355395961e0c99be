// The symbolic cutback: in a view the stick of a beam or brace stops short of the members and walls that its ends are
// joined to, so that the drawing shows a small gap at each connection.

#include <cmath>

#include "database/ADocument.h"
#include "database/categories/GStyleElem.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "framing/StructFramUserData.h"
#include "framing/miters/BeamMiterGStep.h"
#include "framing/symbols/SymbolicCutback.h"
#include "geometry/curves/GLine.h"
#include "geometry/intersection/CurveIntersection.h"
#include "geometry/intersection/SurfaceIntersection.h"
#include "geometry/surfaces/Projection.h"
#include "graphics/GGroup.h"
#include "graphics/GRep.h"
#include "graphics/cutting/FirstRayIntersector.h"
#include "settings/StructuralSettings.h"
#include "trusses/TrussElement.h"

namespace trabeon {

namespace {

/// A face is taken only when the stick meets it at more than a tenth of a degree.
constexpr double kGrazingIncidence = 0.0017453292519943279;
constexpr double kNoHit = 1e30;
/// At least this share of the stick remains, however large the cutbacks.
constexpr double kRemainingShare = 0.05;

bool isFramingOrColumn(const Element& element) {
    return element.getCategoryId() == CategoryId::structuralFraming ||
           element.getCategoryId() == CategoryId::structuralColumns;
}

/// The webs of a truss whose type says so stop right at their neighbours.
bool isTrussWebWithoutCutback(const FamilyInstance& brace) {
    ElementId trussId;
    if (!TrussElement::isTrussMember(brace, &trussId)) {
        return false;
    }
    const Element* truss = brace.getDocument().getElement(trussId);
    const Element* trussType = truss ? brace.getDocument().getElement(truss->getTypeId()) : nullptr;
    return trussType && trussType->getIntParam(ParamId::trussWebsHaveSymbolicCutback) == 0;
}

/// The cutback of the settings, which is a length on paper, as a length in the model.
double getCutbackInModel(const FamilyInstance& instance, const DBView& view) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(view.getDocument());
    const bool isBeam = instance.getStructType() == StructType::Beam;
    double onPaper = 1.0;
    if (settings) {
        onPaper = isBeam ? settings->getSymbolicCutbackForBeamAndTruss() : settings->getSymbolicCutbackForBrace();
    }
    if (!isBeam && isTrussWebWithoutCutback(instance)) {
        onPaper = 0;
    }
    return onPaper / view.getViewScale();
}

IdPredicate hiddenStylesOf(const DBView& view) {
    return [&view](ElementId styleId) {
        const auto* style = view.getDocument().get<GStyleElem>(styleId);
        return style && view.isCategoryHidden(style->getStyledCategoryId());
    };
}

/// How a stick is measured against one of the elements that its end is joined to.
struct Sighting {
    /// The stick is seen along it, so that it meets the outlines that it passes in front of or behind.
    std::optional<XYZ> direction;
    double tolerance = 0;
    bool wantsStick = true;
    /// A column family may ask to be cut back from the box of its symbol.
    bool usesSymbolBox = false;
};

std::optional<Sighting> chooseSighting(const DBView& view, const GCurve& curve, int end, const Element& other,
                                       double cutback) {
    if (!isFramingOrColumn(other)) {
        return Sighting{view.getViewDirection()};
    }
    const auto* member = dynamic_cast<const FamilyInstance*>(&other);
    if (!member) {
        return std::nullopt;
    }
    const StructType type = member->getStructType();
    const bool isMember = type == StructType::Beam || type == StructType::Brace || type == StructType::Column;
    if (isMember && view.getViewType() != ViewType::ThreeD && isAlignedWithViewDirection(view, *member)) {
        const bool isColumn = other.getCategoryId() == CategoryId::structuralColumns;
        return Sighting{
            view.getViewDirection(), cutback, !isColumn,
            isColumn && member->getFamily().getBeamCutbackForColumn() == BeamCutbackForColumn::FromBoundingBox};
    }
    const auto [start, finish] = member->getEnds();
    const XYZ tangent = curve.getTangent(curve.getEndParam(end));
    return Sighting{vecUnit(tangent.cross(finish - start))};
}

/// Where, beyond the parameter at which the curve enters the box of what it was shown, its end stops: nothing when
/// the curve cannot be seen against the box, and no parameter when it does not enter it.
std::optional<std::optional<double>> findEntryIntoBox(const GCurve& ray, const Outline& box, const Sighting& sighting) {
    Owner<GCurve> projected =
        sighting.direction ? projectCurveOnToPlane(ray, box.center(), *sighting.direction) : ray.copy();
    if (!projected) {
        return std::nullopt;
    }
    const std::optional<Interval> inside =
        curveParamRangeInBox(*projected, sighting.tolerance, box.getMinimumPoint(), box.getMaximumPoint());
    if (!inside || inside->low <= kEpsilon) {
        return std::optional<double>();
    }
    double hit = inside->low;
    if (sighting.direction) {
        const GLine across = GLine::unbound(projected->evaluate(hit), *sighting.direction);
        const CurveIntersection met = intersectCurves(ray, across, Extent::Unbounded, Extent::Unbounded);
        if (met.crosses() && std::abs(met.points.front().firstParam) < kNoHit) {
            hit = met.points.front().firstParam;
        }
    }
    return ray.findNextParamGivenDist(hit, sighting.tolerance);
}

}  // namespace

std::optional<Interval> curveParamRangeInBox(const GCurve& curve, double margin, const XYZ& min, const XYZ& max) {
    const XYZ low = min - XYZ{margin, margin, margin};
    const XYZ high = max + XYZ{margin, margin, margin};
    std::optional<Interval> range;
    for (int axis = 0; axis < 3; ++axis) {
        XYZ normal;
        normal[axis] = 1;
        for (const XYZ& corner : {low, high}) {
            const SurfaceCurveIntersection met = intersectSurfWithCurve(Plane(normal, corner), curve);
            for (const SurfaceCrossing& crossing : met.points) {
                bool isOnFace = true;
                for (int other = 0; other < 3; ++other) {
                    isOnFace = isOnFace && crossing.point[other] >= low[other] - kEpsilon &&
                               crossing.point[other] <= high[other] + kEpsilon;
                }
                if (!isOnFace) {
                    continue;
                }
                if (!range) {
                    range = Interval{crossing.param, crossing.param};
                }
                range->low = std::min(range->low, crossing.param);
                range->high = std::max(range->high, crossing.param);
            }
        }
    }
    return range;
}

bool isAlignedWithViewDirection(const DBView& view, const FamilyInstance& instance) {
    const CurveDriver* driver = instance.getCurveDriver();
    if (driver && (!driver->getGeomCurve() || driver->getGeomCurve()->curveType() != CurveType::Line)) {
        return false;
    }
    const auto [start, end] = instance.getEnds();
    const std::optional<XYZ> along = vecUnit(end - start);
    const std::optional<XYZ> viewDirection = vecUnit(view.getViewDirection());
    return !along || !viewDirection || std::abs(along->dot(*viewDirection)) > 0.999999999;
}

std::optional<double> StructFramUserData::getSymbolicSetbackForExtend(int end) const {
    const FamilyInstance& instance = getInstance();
    const FamInstCurveDriver* driver = instance.getFamInstCurveDriver();
    if (driver && driver->isAttachedToWall(end)) {
        return driver->support(end) == EndSupport::Extended ? std::optional(0.0) : std::nullopt;
    }
    if (!isExtendedAtEnd(end)) {
        return std::nullopt;
    }
    // A locked miter that is drawn retracted is cut back as any retracted end is.
    if (isMiterLockedAtEnd(end) && !isSymbolicExtendedAtEnd(end) && BeamMiterGStep::getBeamMiterGStep(instance, end)) {
        return std::nullopt;
    }
    return 0.0;
}

std::optional<double> measureToSupport(const DBView& view, const GCurve& curve, int end, const Element& other,
                                       double cutback) {
    const std::optional<Sighting> sighting = chooseSighting(view, curve, end, other, cutback);
    if (!sighting) {
        return std::nullopt;
    }
    const auto* member = dynamic_cast<const FamilyInstance*>(&other);
    GGroup stick;
    const FamInstUserData* otherData = member ? member->getFamInstUserData() : nullptr;
    const bool hasStick = sighting->wantsStick && otherData && otherData->addStickSymbolForBeamSetback(stick, &view);

    // For members the ray runs toward the end and on past it, for anything else away from the end.
    const bool framingOrColumn = isFramingOrColumn(other);
    Owner<GCurve> ray = curve.copy();
    const bool reversed = (curve.getEndParam(end) > curve.getEndParam(1 - end)) != framingOrColumn;
    if (reversed) {
        ray->flip();
    }
    const GNode* target = other.getGRep();
    if (sighting->usesSymbolBox) {
        const std::optional<Trf> toSymbol = member->getTrf().invert();
        target = member->getGRepFromSymbol();
        if (!target || !toSymbol) {
            return std::nullopt;
        }
        ray->transform(*toSymbol);
    }

    RayOptions options{view.initGFilterTestData(other.getCategoryId()), sighting->direction, sighting->tolerance,
                       hiddenStylesOf(view)};
    FirstRayIntersector intersector(*ray, std::move(options));
    intersector.traverse(*target);
    if (hasStick) {
        intersector.traverse(stick);
    }
    const std::optional<RayHit>& met = intersector.getHit();
    std::optional<double> hit = met ? std::optional(met->param) : std::nullopt;
    if (sighting->usesSymbolBox && !intersector.getOutline().isEmpty()) {
        const std::optional<std::optional<double>> entry = findEntryIntoBox(*ray, intersector.getOutline(), *sighting);
        if (!entry) {
            return std::nullopt;
        }
        if (*entry) {
            hit = **entry;
        }
    }
    if (!hit || *hit >= kNoHit) {
        return std::nullopt;
    }
    // A face counts where the ray enters a member, or leaves anything else, and does not merely graze it.
    if (met && met->face &&
        !(framingOrColumn ? met->incidence <= -kGrazingIncidence : met->incidence >= kGrazingIncidence)) {
        return std::nullopt;
    }
    const double atEnd = ray->getEndParam(reversed ? 1 - end : end);
    const double distance = (*hit - atEnd) * (framingOrColumn ? -1 : 1);
    if (distance > ray->getEndParams().length() - kEpsilon) {
        return std::nullopt;
    }
    return distance;
}

void cutBackStickEnds(const DBView& view, GCurve& curve, double cutback, ElementId self,
                      const std::function<Arr<ElementId>(int end)>& supportsAt) {
    const ADocument& doc = view.getDocument();
    std::array<double, 2> amounts{};
    for (const int end : {0, 1}) {
        const Arr<ElementId> joined = supportsAt(end);
        if (joined.empty()) {
            continue;
        }
        double best = -kNoHit;
        for (const ElementId id : joined) {
            const Element* other = doc.getElement(id);
            if (!other || id == self || !other->getGRep() || other->getGRep()->hasFlag(NodeFlag::SeeThrough)) {
                continue;
            }
            if (const std::optional<double> distance = measureToSupport(view, curve, end, *other, cutback)) {
                best = std::max(best, *distance);
            }
        }
        if (best == -kNoHit || std::abs(best) <= kEpsilon) {
            best = 0;
        }
        const double param = curve.getEndParam(end);
        const double inward = curve.getEndParam(1 - end) > param ? 1 : -1;
        const double stop = param + inward * best;
        amounts[end] = std::abs(stop - param);
        if (cutback > kEpsilon) {
            amounts[end] = std::abs(curve.findNextParamGivenDist(stop, inward * cutback) - param);
        }
    }
    const double limit = (1 - kRemainingShare) * curve.getEndParams().length();
    const double total = amounts[0] + amounts[1];
    if (total > limit) {
        for (double& amount : amounts) {
            amount *= limit / total;
        }
    }
    curve.boundCurve(curve.getEndParam(0) + amounts[0], curve.getEndParam(1) - amounts[1]);
}

void StructFramUserData::applySymbolicCutback(const DBView& view, GCurve& curve) const {
    const FamilyInstance& instance = getInstance();
    const StructCurveDriverBase* driver = instance.getStructCurveDriverBase();
    if (!driver) {
        return;
    }
    const bool isBeam = instance.getStructType() == StructType::Beam;
    cutBackStickEnds(view, curve, getCutbackInModel(instance, view), instance.getId(), [&](int end) {
        if (isBeam && getSymbolicSetbackForExtend(end)) {
            return Arr<ElementId>{};
        }
        return driver->getReferencedElements(end);
    });
}

}  // namespace trabeon
