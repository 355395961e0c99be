// The autofix of one member in one direction: its cell chooses its leaders from what the tracker holds. The edge of a
// floor's sketch chooses its own, in plan.
#include "analysis/AnalyticalModel.h"
#include "analysis/FloorEdges.h"
#include "analytical/autofix/AnalyticalAutofixTracker.h"
#include "analytical/autofix/AutofixSteps.h"
#include "analytical/cells/AnalyticalCell.h"
#include "analytical/tracking/AnalyticalSetTracker.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/floors/Floor.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ADocument.h"
#include "database/modules/DLLAccess_LoadwiseDB.h"
#include "essentials/sketches/CurveElem.h"

namespace trabeon {
namespace {

const Floor* floorOfCurve(const CurveElem& curve) {
    return classCast<const Floor*>(curve.getUser());
}

/// An edge of a floor's sketch takes the leaders in plan that the tracker gives it, sorted by the floor's cell.
void autofixSketchCurve(ADocument& doc, CurveElem& curve) {
    const AnalyticalAutofixTracker* tracker = AnalyticalTrackUtil::getAnalyticalAutofixTracker(doc);
    const AnalyticalLeaderData* data = tracker ? tracker->getAnalyticalLeaderData(curve.getId()) : nullptr;
    const Floor* floor = floorOfCurve(curve);
    const AnalyticalCell* floorCell = floor ? AnalyticalCell::getCell(floor) : nullptr;
    if (!data || !floorCell) {
        return;
    }
    const Arr<IdSet> groups = floorCell->sortLeaders(true, data->getLeaders(true));
    const auto* edge = classCast<const SlopeOffsetCurveData*>(curve.getUserData());
    const std::optional<EdgeLeaders> chosen = edge ? chooseEdgeLeaders(curve, groups) : std::nullopt;
    if (!chosen || (chosen->primary == edge->getPrimaryLeader() && chosen->secondary == edge->getSecondaryLeader())) {
        return;
    }
    auto& writable = static_cast<SlopeOffsetCurveData&>(*curve.getUserDataForWrite());
    writable.setPrimaryLeader(chosen->primary);
    writable.setSecondaryLeader(chosen->secondary);
}

class AnalyticalAutofixRegenStep final : public RegenStep {
public:
    using RegenStep::RegenStep;

    std::size_t getPlainSize() const override { return sizeof(AnalyticalAutofixRegenStep); }

    // A leader can move while its id stays: the cell's answer, not a pre-touch, says whether the step changed anything.
    bool usePretouchAsStepDidNothingCriterion() const override { return false; }

    bool isAboutToDoNothing(const ADocument& doc) const override {
        const Element* element = doc.getElement(getElementId());
        if (!element) {
            return false;
        }
        if (const auto* curve = classCast<const CurveElem*>(element)) {
            const Floor* floor = curve->getSketch() ? floorOfCurve(*curve) : nullptr;
            if (!floor) {
                return false;
            }
            element = floor;
        }
        const Element* member = AnalyticalModel::getAnalyticalModelParent(element);
        return !member || !DLLAccess_LoadwiseDB::getInstance().getElementAnalysisFlag(*member);
    }

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            const Element* element = doc.getElement(getElementId());
            if (!element) {
                return Err::Ok;
            }
            if (const AnalyticalCell* cell = element->getCell<AnalyticalCell>()) {
                cell->addAutofixPropertyAtoms(*parents);
            }
            if (const ElementId setTrackerId = AnalyticalTrackUtil::getAnalyticalSetTrackerId(doc);
                setTrackerId.isValid()) {
                parents->emplace_back(AtomKind::autofixPropagation, setTrackerId);
            }
            parents->insert(parents->end(), {{AtomKind::autofixRequest, getElementId(), autofixIndex(true)},
                                             {AtomKind::autofixRequest, getElementId(), autofixIndex(false)}});
            return Err::Ok;
        }
        Element* element = doc.getElement(getElementId());
        if (!element || element->isUnplaced()) {
            return Err::Ok;
        }
        const int direction = getAtom().getOtherData();
        if (auto* curve = classCast<CurveElem*>(element); curve && direction == autofixIndex(true)) {
            autofixSketchCurve(doc, *curve);
            return Err::Ok;
        }
        // Without pre-touching the element: the cell's setters do that when they change something. The cell answers
        // whether its leaders, chain or alignment changed, or a leader is still moving in this update; otherwise what
        // follows the member has nothing new to read.
        auto* cell = const_cast<AnalyticalCell*>(element->getCell<AnalyticalCell>());
        const bool ran = cell && (direction == autofixIndex(true) || direction == autofixIndex(false));
        setStepDidNothing(!ran || cell->processAutofix(direction == autofixIndex(true), *element) != Err::Ok);
        return Err::Ok;
    }
};

}  // namespace

Owner<RegenStep> makeAutofixRegenStep(const Atom& key) {
    return std::make_unique<AnalyticalAutofixRegenStep>(key);
}

}  // namespace trabeon
