// What the model of a beam has beyond any stick: rigid links to its columns, and the polyline of a curved beam.
#include <algorithm>

#include "analysis/AnalyticalCellInterface.h"
#include "analysis/AnalyticalModelStick.h"
#include "analysis/AnalyticalShape.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GPolyLine.h"

namespace brelm {
namespace {

// Gives a polyline through the arc's ends and, if asked, its hard points, with each stretch
// between them divided evenly. The deviation must be above zero, as the widest angle is a divisor
// below; adjust sees to that.
Owner<GCurve> approximateArc(const GArc& curve, const AnalyticalTessellationSettings& settings) {
    const Interval range = curve.getEndParams();
    Arr<double> vertices{range.low};
    if (settings.getHardPointsFlag()) {
        for (const double param : settings.getHardPointsParams()) {
            // Each hard point is compared with the last vertex taken, so they count in rising
            // order: of 0.2, 0.5 and 0.3 the last is left out. Repeats and points at the arc's
            // ends drop out too, so no stretch between hard points has zero length.
            if (param > vertices.back() + kEpsilon && param < range.high - kEpsilon) {
                vertices.push_back(param);
            }
        }
    }
    vertices.push_back(range.high);

    // The fewest equal chords between two vertices that stray from the arc by no more than the deviation.
    const double widestAngle = 2 * std::acos(1 - std::min(settings.getMaxDeviation() / curve.getRadius(), 1.0));
    // A chord over an angle w strays from the arc by r(1 - cos(w / 2)), which gives the widest
    // angle above. The cap of 1.0 keeps acos in its range: a deviation as large as the radius
    // allows a half circle in one chord.
    Arr<XYZ> points{curve.getEnd(0)};
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        const Interval stretch{vertices[i - 1], vertices[i]};
        // With radius 10 and deviation 0.1 the widest angle is about 0.283, so a quarter circle of
        // 1.571 comes to 5.55 and gets 6 chords. Taking off the small amount keeps an exact
        // multiple from gaining a chord through rounding.
        const int chords = std::max(1, static_cast<int>(std::ceil(stretch.length() / widestAngle - kEpsilon)));
        // Starts at 1 because the first vertex of the stretch is already the last point of the
        // list.
        for (int chord = 1; chord <= chords; ++chord) {
            points.push_back(curve.evaluate(stretch.at(1.0 * chord / chords)));
        }
    }
    return std::make_unique<GPolyLine>(points);
}

bool isBrace(const FamilyInstance& member) {
    return member.getStructType() == StructType::Brace;
}

}  // namespace

const PersistentClass<AnalyticalModelFraming, AnalyticalModelStick> AnalyticalModelFraming::kClass{
    "AnalyticalModelFraming"};

// Any structural type other than a brace is treated as a beam here, which also decides the
// parameters that the stick offers.
AnalyticalModelFraming::AnalyticalModelFraming(const FamilyInstance& member)
    : AnalyticalModelStick(member, isBrace(member) ? CategoryId::analyticalBraces : CategoryId::analyticalBeams,
                           isBrace(member) ? AnalyzeAs::Lateral : AnalyzeAs::Gravity) {}

const GCurve* AnalyticalModelFraming::getApproximation() const {
    // Null when the shape has no polyline; adjust makes one only for an arc that is to be
    // approximated.
    return getShape().approximation.get();
}

AnalyticalModelFraming::EndColumns AnalyticalModelFraming::getColumnsAtEnd(int end) const {
    EndColumns columns;
    const AnalyticalCellInterface* cell = getCellInterface();
    // Without a cell or a family instance the list stays empty.
    if (const FamilyInstance* instance = cell ? getInstance() : nullptr) {
        EndReferences ids;
        getColumnsAtEnd(*instance, *cell, end, ids, columns);
    }
    return columns;
}

void AnalyticalModelFraming::getColumnsAtEnd(const FamilyInstance& instance, const AnalyticalCellInterface& cell,
                                             int end, EndReferences& ids, EndColumns& columns) const {
    // Joins what the end references with the leaders it autodetects, and keeps those that are or
    // have a column's model. The columns are written anew on each call, so a caller can reuse both
    // lists for its next end.
    columns.clear();
    // What the end references comes each once; a leader may be among it.
    if (const FamInstCurveDriver* driver = instance.getFamInstCurveDriver()) {
        driver->getReferencedElements(end, ids);
    } else {
        ids.clear();
    }
    const AutodetectLeaders leaders =
        cell.getElementsAutodetectingTo(end == 0 ? AnalyticalDirection::Start : AnalyticalDirection::End);
    ids.reserve(ids.size() + leaders.size());
    for (const ElementId leader : leaders) {
        // The search also covers the leaders added just before, so an element that leads in more
        // than one direction is taken once.
        if (leader.isValid() && std::ranges::find(ids, leader) == ids.end()) {
            ids.push_back(leader);
        }
    }
    // From the lowest id up.
    std::ranges::sort(ids);
    const ADocument& doc = getDocument();
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element) {
            continue;
        }
        // Only a column's model is a column's: the model of any other member is not looked for, which spares reading
        // its structural data and its model. A member names its model, which is looked up as a column's at once; a
        // model names none.
        const auto* member = classCast<const FamilyInstance*>(element);
        if (member && member->getStructType() != StructType::Column) {
            continue;
        }
        const ElementId modelId = element->getAnalyticalModelId();
        const auto* column = modelId.isValid() ? doc.get<AnalyticalModelColumn>(modelId)
                                               : classCast<const AnalyticalModelColumn*>(element);
        if (column) {
            columns.push_back(column);
        }
    }
}

// Links the beam's end to the nearest point on a column that has rigid links switched on. Gives
// null when there is no such column, or when the end is already so close that the link would be
// too short for a curve.
Owner<GCurve> AnalyticalModelFraming::makeRigidLink(int end, const XYZ& point) const {
    std::optional<CurveProjection> nearest;
    for (const AnalyticalModelColumn* column : getColumnsAtEnd(end)) {
        const GCurve* line = column->getCurve();
        if (line && column->hasRigidLinks()) {
            const CurveProjection foot = line->closestPointWithinBounds(point);
            // At equal distance the earlier column stays. As the columns come in rising order of
            // id, the choice is the same on every pass.
            nearest = nearest && nearest->distance <= foot.distance ? nearest : foot;
        }
    }
    if (!nearest || nearest->distance < kShortCurveTolerance) {
        return nullptr;
    }
    // Both links run the way the beam does, into its start and out of its end, so that link, curve
    // and link follow on from one another.
    return end == 0 ? std::make_unique<GLine>(nearest->point, point) : std::make_unique<GLine>(point, nearest->point);
}

void AnalyticalModelFraming::updateRigidLinks(const IdSet& columnIds) {
    // The set may hold ids of models or of the elements they belong to, so both are looked up.
    const auto isAmongThem = [&](const AnalyticalModelColumn* column) {
        return columnIds.contains(column->getId()) || columnIds.contains(column->getElementId());
    };
    for (const int end : {0, 1}) {
        // An end that has a link counts whatever the set holds, since its column may be the one
        // that has gone. The atom touched is one that getAdjustmentParents names, which is how the
        // links come to be made again.
        if (getShape().rigidLinks[end] || std::ranges::any_of(getColumnsAtEnd(end), isAmongThem)) {
            markAtomTouched(AtomKind::analyticalRigidLink);
        }
    }
}

// Has to name what adjust reads: a value used there but not named here could change and leave the
// old links or polyline standing.
void AnalyticalModelFraming::getAdjustmentParents(Arr<Atom>& parents) const {
    AnalyticalModelStick::getAdjustmentParents(parents);
    const AnalyticalCellInterface* cell = getCellInterface();
    if (!cell) {
        return;
    }
    parents.emplace_back(AtomKind::analyticalRigidLink, getId());
    const FamilyInstance* instance = getInstance();
    EndReferences ids;
    EndColumns columns;
    for (const int end : {0, 1}) {
        // Its joins, which its curve may outlast, say which columns it rests on.
        parents.emplace_back(AtomKind::endJoin, getElementId(), end);
        if (instance) {
            getColumnsAtEnd(*instance, *cell, end, ids, columns);
        }
        for (const AnalyticalModelColumn* column : columns) {
            // The switch is named even while it is off, so that turning it on is noticed. The
            // column's line is a parent only while the switch is on, since makeRigidLink uses it
            // only then.
            parents.push_back(Atom::parameter(column->getId(), ParamId::columnRigidLinks));
            if (column->hasRigidLinks()) {
                parents.emplace_back(AtomKind::analyticalGeometry, column->getId(), kAdjustedGeometryIndex);
            }
        }
    }
    if (canApproximate()) {
        for (const ElementId paramId :
             {ParamId::tessellateCurve, ParamId::tessellationTolerance, ParamId::useHardPoints}) {
            parents.push_back(Atom::parameter(getId(), paramId));
        }
        for (const AtomKind kind : {AtomKind::hardPointsParameter, AtomKind::analyticalTessellation}) {
            parents.emplace_back(kind, getId());
        }
    }
}

void AnalyticalModelFraming::adjust(AnalyticalShape& shape) const {
    AnalyticalModelStick::adjust(shape);
    if (shape.curves.empty()) {
        return;
    }
    // Taken after the stick's own adjustment, which may replace the curve; a reference from before
    // it would point to a curve that is gone. The links are measured from the ends as that step
    // left them.
    const GCurve& curve = *shape.curves.front();
    for (const int end : {0, 1}) {
        shape.rigidLinks[end] = makeRigidLink(end, curve.getEnd(end));
    }
    // The polyline is kept beside the arc and does not replace it, so the curve and the rigid
    // links keep the true shape.
    if (const auto* arc = classCast<const GArc*>(&curve); arc && isApproximated() && getApproximationDeviation() > 0) {
        shape.approximation = approximateArc(*arc, *getTessellationSettings());
    }
}

}  // namespace brelm
