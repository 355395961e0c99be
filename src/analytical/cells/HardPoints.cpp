// The hard points of a curved beam: where other members end on it, and its approximation must have a vertex.
#include <algorithm>

#include "analysis/AnalyticalModel.h"
#include "analytical/cells/AnalyticalFramingCell.h"
#include "analytical/geometry/Intersections.h"
#include "analytical/octree/AnalyticalOctreeNeighborHelper.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/RegenStep.h"
#include "database/upgrades/Upgrades.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GCurve.h"
#include "shared/ScalarCompare.h"

namespace trabeon {
namespace {

// Both switches must be on, since hard points serve only as vertices of the approximation. A
// missing cell reads as no, so callers may pass one.
bool keepsHardPoints(const AnalyticalFramingCell* cell) {
    return cell && cell->getHardPointsFlag() && cell->getTesselateFlag();
}

// Members of other categories may be close to the beam and still add no vertex to it.
bool canMakeHardPoint(const Element& element) {
    const ElementId categoryId = element.getCategoryId();
    return categoryId == CategoryId::analyticalColumns || categoryId == CategoryId::analyticalBeams ||
           categoryId == CategoryId::analyticalBraces;
}

/// Searches again when the switch changes or a connected member is deleted.
class AnalyticalHardPointsParamStep final : public RegenStep {
public:
    explicit AnalyticalHardPointsParamStep(ElementId id) : RegenStep(AtomKind::hardPointsParameter, id) {}

    std::size_t getPlainSize() const override { return sizeof(AnalyticalHardPointsParamStep); }

    // Works in two modes. Given a list, it only names the parameter that the step depends on and
    // computes nothing; without a list it does the search. Touching useHardPoints is thus what
    // makes the step run again.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->push_back(Atom::parameter(getElementId(), ParamId::useHardPoints));
            return Err::Ok;
        }
        Element* element = doc.getElement(getElementId());
        const AnalyticalFramingCell* cell = element ? element->getCell<AnalyticalFramingCell>() : nullptr;
        Set<double> params;
        IdSet connections;
        // A search that fails finds nothing, which clears what is stored.
        if (keepsHardPoints(cell)) {
            cell->getRealHardPointsParams(params, connections);
        }
        // The result is compared through the read-only cell first, and write access is taken only
        // for a real difference. Otherwise the step reports that it did nothing.
        if (keepsHardPoints(cell) && cell->hardPointsDiffer(params, connections)) {
            element->getCellForWrite<AnalyticalFramingCell>()->saveHardPointsParams(params, connections);
        } else {
            setStepDidNothing();
        }
        return Err::Ok;
    }
};

const NamedUpgrade kFindHardPointConnections{{"upgradeAnalyticalFramingCellHardPointConections", ReleaseVersion{6},
                                              "E03C0F2A-EC49-4325-95EB-7856CC46FD6E", RunOn::oldDocuments},
                                             forEachElement<AnalyticalModel>([](AnalyticalModel& model) {
                                                 // Nothing is searched during the upgrade itself:
                                                 // touching the parameter makes
                                                 // AnalyticalHardPointsParamStep, whose parent it is,
                                                 // find the connections.
                                                 if (keepsHardPoints(model.getCell<AnalyticalFramingCell>())) {
                                                     model.markParameterTouched(ParamId::useHardPoints);
                                                 }
                                             })};

}  // namespace

void AnalyticalFramingCell::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<AnalyticalHardPointsParamStep>(getElementId()));
}

void AnalyticalFramingCell::setTesselateFlag(bool on) {
    // The new value is stored in any case, but the parameter is touched only if it differs, so
    // setting the same value twice causes no regeneration. setHardPointsFlag works in the same
    // way.
    if (std::exchange(m_bTesselate, on) != on) {
        markParameterTouched(ParamId::tessellateCurve);
    }
}

void AnalyticalFramingCell::setHardPointsFlag(bool on) {
    if (std::exchange(m_bHardPoints, on) != on) {
        markParameterTouched(ParamId::useHardPoints);
    }
}

void AnalyticalFramingCell::setMaxDeviation(double deviation) {
    // A deviation that is almost equal to the old one is dropped, not stored.
    if (!scalarAlmostEqual(deviation, m_maxDeviation)) {
        m_maxDeviation = deviation;
        markParameterTouched(ParamId::tessellationTolerance);
    }
}

// The parameters stay as they are and only the connections go, so hardPointsDiffer reports a
// difference at the next search that finds a connected member.
void AnalyticalFramingCell::clearHardPointConnections() {
    preTouchElement();
    m_hardPointConnections.clear();
}

void AnalyticalFramingCell::saveHardPointsParams(const Set<double>& params, const IdSet& connections) {
    // Returns before preTouchElement, so that a beam with no hard points before or after is not
    // marked as modified.
    if (params.empty() && connections.empty() && m_hardPointsParams.empty() && m_hardPointConnections.empty()) {
        return;
    }
    preTouchElement();
    m_hardPointConnections = connections;
    // Only changed parameters move the vertices. If one member replaces another at the same place,
    // the connections change but the tessellation is left untouched.
    if (std::exchange(m_hardPointsParams, params) != params) {
        markAtomTouched(AtomKind::analyticalTessellation);
    }
}

// Connections must match exactly, while parameters are compared pair by pair with a tolerance, so
// rounding noise in a projection does not count as a change. A different number of parameters
// does.
bool AnalyticalFramingCell::hardPointsDiffer(const Set<double>& params, const IdSet& connections) const {
    return connections != m_hardPointConnections ||
           !std::ranges::equal(params, m_hardPointsParams, [](double a, double b) { return scalarAlmostEqual(a, b); });
}

Err AnalyticalFramingCell::getRealHardPointsParams(Set<double>& params, IdSet& connections) const {
    // Emptied before the first return, so a failed search leaves no old parameters behind. The
    // connections are not emptied here; the caller passes in an empty set.
    params.clear();
    const AnalyticalOctreeTracker* octree =
        getElement() ? AnalyticalTrackUtil::getAnalyticalOctreeTracker(getDocument()) : nullptr;
    if (!octree) {
        return Err::BadArguments;
    }
    // The octree search is the coarse pass and reaches as far as the allowed deviation;
    // filterHardPointsParams then keeps only the ends that touch the curve within kEpsilon.
    const auto options = AnalyticalOctreeNeighborOptions().setTolerance(m_maxDeviation);
    const IdSet neighbors =
        AnalyticalOctreeNeighborHelper(octree, options, getElement()->getId()).extractAllNeighborIds();
    if (neighbors.empty()) {
        return Err::NothingToDo;
    }
    return succeeded(filterHardPointsParams(neighbors, params, connections)) ? Err::Ok : Err::Failed;
}

Err AnalyticalFramingCell::filterHardPointsParams(const IdSet& neighbors, Set<double>& params,
                                                  IdSet& connections) const {
    if (!getElement()) {
        return Err::BadArguments;
    }
    const AnalyticalModel* model = getAnalyticalModel();
    const GCurve* curve = model ? model->getCurve() : nullptr;
    if (!curve) {
        // A model without a curve is a failure, while having no model at all just means that there
        // is nothing to do.
        return model ? Err::Failed : Err::NothingToDo;
    }
    for (const ElementId id : neighbors) {
        const auto* neighbor = getDocument().get<AnalyticalModel>(id);
        const GCurve* other = neighbor && canMakeHardPoint(*neighbor) ? neighbor->getCurve() : nullptr;
        if (!other) {
            continue;
        }
        for (const XYZ& end : other->getEnds()) {
            // Each end is tested by itself. A beam that touches the curve with one end adds one
            // parameter; one that touches it with both adds two parameters but only one
            // connection.
            if (AnalyticalUtil::checkPointCoincidenceWithCurve(*curve, end, kEpsilon)) {
                params.insert(curve->projectPoint(end).param);
                connections.insert(id);
            }
        }
    }
    return Err::Ok;
}

void AnalyticalFramingCell::dumpTessellate(ADumpContext& dc) const {
    dc.print("Analytical Framing Cell Tessellate\n");
    dc.print(m_bTesselate ? "Tessellate enabled\n" : "Tessellate disabled\n");
    dc.print(m_bHardPoints ? "Hard Points enabled\n" : "Hard Points disabled\n");
    dc.printf("Tessellation tolerance = %lf\n", m_maxDeviation);
    dc.print("Tessellation parameters:\n");
    for (const double param : m_hardPointsParams) {
        dc.printf("%5.3lf;", param);
    }
    dc.print("\n");
}

}  // namespace trabeon
