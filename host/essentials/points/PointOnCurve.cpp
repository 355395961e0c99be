#include "essentials/points/PointOnCurve.h"

#include "database/ADocument.h"
#include "database/deletion/DeletionArgs.h"
#include "database/regeneration/RegenStep.h"
#include "geometry/Tolerances.h"
#include "geometry/curves/GCurve.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/Pick.h"

namespace brelm {

const PersistentClass<PointOnCurveReference, PointElementReference> PointOnCurveReference::kClass{
    "PointOnCurveReference",
    {
        field("m_hostId", &PointOnCurveReference::m_hostId),
        field("m_curveTag", &PointOnCurveReference::m_curveTag),
        field("m_normalizedParam", &PointOnCurveReference::m_normalizedParam),
    }};

namespace {

/// The tagged curve of the element's graphics, where it shows.
std::optional<PlacedNode<GCurve>> findCurve(const ADocument& doc, ElementId elementId, int tag) {
    const Element* element = doc.getElement(elementId);
    const GRep* graphics = element ? element->getGRep() : nullptr;
    if (!graphics || tag == kNoTag) {
        return std::nullopt;
    }
    for (const PlacedNode<GCurve>& curve : parseForGNodes<GCurve>(*graphics)) {
        if (curve.node->getTag() == tag) {
            return curve;
        }
    }
    return std::nullopt;
}

/// Follows the host's curve whenever the host has changed.
class PointFollowsCurveStep final : public RegenStep {
public:
    PointFollowsCurveStep(ElementId pointId, ElementId hostId)
        : RegenStep(PointElement::getPointAtom(pointId)), m_hostId(hostId) {}

    void getParents(const ADocument& /*doc*/, Arr<Atom>& parents) const override {
        parents.push_back(Atom::element(m_hostId));
    }

    Err execute(ADocument& doc) override {
        auto* point = doc.get<PointElement>(getElementId());
        const auto* reference = point ? point->getCell<PointOnCurveReference>() : nullptr;
        const std::optional<XYZ> place = reference ? reference->evaluate(doc) : std::nullopt;
        if (!place || vecDist(*place, point->getPosition()) <= kEpsilon) {
            setStepDidNothing();
            return Err::Ok;
        }
        point->setPosition(*place);
        return Err::Ok;
    }

private:
    ElementId m_hostId;
};

}  // namespace

std::optional<CurveSnap> snapToPickedCurve(const ADocument& doc, const XYZ& point, const Pick& pick) {
    const ElementId hostId = pick.getElementId();
    const int tag = pick.first().getTagFromEnd();
    const std::optional<PlacedNode<GCurve>> curve = findCurve(doc, hostId, tag);
    if (!curve || !curve->node->isBound()) {
        return std::nullopt;
    }
    const Owner<GCurve> placed = curve->copyInPlace();
    const CurveProjection foot = placed->projectPoint(point);
    const double normalized = placed->normalizeParam(foot.param);
    if (foot.distance > kEpsilon || normalized < -kEpsilon || normalized > 1 + kEpsilon) {
        return std::nullopt;
    }
    return CurveSnap{hostId, tag, std::clamp(normalized, 0.0, 1.0), foot.point};
}

std::optional<XYZ> PointOnCurveReference::evaluate(const ADocument& doc) const {
    const std::optional<PlacedNode<GCurve>> curve = findCurve(doc, m_hostId, m_curveTag);
    if (!curve || !curve->node->isBound()) {
        return std::nullopt;
    }
    return curve->copyInPlace()->evaluateNormalized(m_normalizedParam);
}

void PointOnCurveReference::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<PointFollowsCurveStep>(getElementId(), m_hostId));
}

void PointOnCurveReference::addDeletionParents(DeletionParents& parents) const {
    parents.addWatched(m_hostId);
}

void PointOnCurveReference::updateForDeletion(UpdateForDeletionArgs& args) {
    if (args.isDeleted(m_hostId)) {
        static_cast<PointElement*>(getElement())->setPointElementReference(nullptr);
    }
}

}  // namespace brelm
