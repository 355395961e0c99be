/*
 * Puts a distance label at each end's side of a selected point that stands on a curve, and turns
 * an edited label into a new place for the point. A control keeps nothing but its point and its
 * end, so reading, drawing and editing each look up the point, its reference and the host's curve
 * afresh. The reference's normalized parameter is the shared source: getDistance scales it by the
 * curve's length, and setDistance works backwards from a length to a parameter. The label carries
 * the command id that leads typed text to setDistance.
 */
#include "essentials/points/PointHostDistanceControl.h"

#include "database/ADocument.h"
#include "database/units/Formatting.h"
#include "essentials/points/OwnedPointCell.h"
#include "essentials/points/PointOnCurve.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GCurve.h"
#include "graphics/GRep.h"
#include "graphics/GText.h"

namespace brelm {

const PersistentClass<PointHostDistanceControl, ViewControl> PointHostDistanceControl::kClass{
    "PointHostDistanceControl", {field("m_end", &PointHostDistanceControl::m_end)}};

namespace {

const TextFormat kDistanceText{.size = 3.0 / 32 / 12};

/// The point's place on its curve, unless the owner keeps such dimensions to itself.
const PointOnCurveReference* shownReference(const Element& element) {
    const auto* point = dynamic_cast<const PointElement*>(&element);
    // A point without an OwnedPointCell has no owner to ask and passes; where the cell exists, it
    // can veto the dimension.
    const OwnedPointCell* owned = point ? point->getCell<OwnedPointCell>() : nullptr;
    if (!point || (owned && !owned->canShowHostingRelatedDBars_(nullptr))) {
        return nullptr;
    }
    // The cast gives null for a cell of another kind, such as that of a point on a face, so those
    // points get no controls.
    return dynamic_cast<const PointOnCurveReference*>(point->getCell<PointElementReference>());
}

const ControlProvider kPointHostDistances{
    "PointHostDistances", [](const Element& selected, const GView&, OwnerArr<Element>& controls) {
        if (shownReference(selected)) {
            for (const int end : {0, 1}) {
                controls.push_back(
                    std::make_unique<PointHostDistanceControl>(selected.getDocument(), selected.getId(), end));
            }
        }
    }};

// The static_cast in the action relies on the predicate at the end, which admits only
// PointHostDistanceControl.
const ControlCommand kEditHostDistance{
    CoreId::EditHostDistance, "Set distance along host",
    [](Element& control, const ControlInput& input) {
        static_cast<PointHostDistanceControl&>(control).setDistance(input.requireText());
    },
    [](const Element& control) { return control.isKindOf(PointHostDistanceControl::kClass); }};

}  // namespace

std::optional<double> PointHostDistanceControl::getDistance() const {
    const Element* point = getDocument().getElement(getPointId());
    const PointOnCurveReference* reference = point ? shownReference(*point) : nullptr;
    const Owner<GCurve> curve = reference ? reference->getCurve(getDocument()) : nullptr;
    if (!curve) {
        return std::nullopt;
    }
    // On a curve 20 feet long with parameter 0.25, end 0 reads 5 and end 1 reads 15; the two
    // distances add up to the length.
    const double fraction = m_end == 0 ? reference->getNormalizedParam() : 1 - reference->getNormalizedParam();
    return fraction * curve->length();
}

// Every check comes before the first change, so a refused text leaves the point and its cell as
// they were.
void PointHostDistanceControl::setDistance(const AString& text) {
    ADocument& doc = getDocument();
    auto& point = doc.require<PointElement>(getPointId());
    const PointOnCurveReference* reference = shownReference(point);
    const Owner<GCurve> curve = reference ? reference->getCurve(doc) : nullptr;
    const std::optional<double> distance = parseValue(doc.getAUnits(), SpecTypeId::Length, text);
    // A curve of zero length is refused too, because the length is the divisor below.
    if (!curve || curve->length() <= 0) {
        throw ArgumentException("text", "The point is no longer on a curve.");
    }
    if (const OwnedPointCell* owned = point.getCell<OwnedPointCell>(); owned && owned->shouldSuppressMove_()) {
        throw InvalidOperationException("The point's owner keeps it where it is.");
    }
    // Zero and the full length are both accepted, and put the point on an end of the curve.
    if (!distance || *distance < 0 || *distance > curve->length()) {
        throw ArgumentException("text", "The distance must be a length along the host.");
    }
    // Typing 5 at end 1 of a 20 foot curve gives the fraction 0.25 and the parameter 0.75, which
    // is 15 feet from end 0.
    const double fraction = *distance / curve->length();
    const double normalized = m_end == 0 ? fraction : 1 - fraction;
    const XYZ place = curve->evaluateNormalized(normalized);
    // The host and tag are copied out here because the next call replaces the cell that reference
    // points into; don't use reference after it. The cell and the position both come from the same
    // parameter, so they agree.
    const CurveSnap snap{reference->getHostId(), reference->getCurveTag(), normalized, place};
    point.setPointElementReference(std::make_unique<PointOnCurveReference>(snap));
    point.setPosition(place);
}

// With parameter 0.4 the label of end 0 sits at 0.2 and that of end 1 at 0.7. The two stay half
// the parameter range apart, wherever the point is.
Owner<GRep> PointHostDistanceControl::generateGRep(const DBView& view, bool& useModelGRep) const {
    useModelGRep = false;
    const Element* point = getDocument().getElement(getPointId());
    const PointOnCurveReference* reference = point ? shownReference(*point) : nullptr;
    const Owner<GCurve> curve = reference ? reference->getCurve(getDocument()) : nullptr;
    const std::optional<double> distance = getDistance();
    if (!curve || !distance) {
        return nullptr;
    }
    // Halfway between the end and the point, along the curve.
    const double fraction =
        m_end == 0 ? reference->getNormalizedParam() / 2 : (1 + reference->getNormalizedParam()) / 2;
    auto graphics = std::make_unique<GRep>(kInvalidId, GObjectType::Annotation);
    graphics->setFlag(NodeFlag::OnTop);
    GText& text = graphics->add<GText>(formatLength(getDocument().getAUnits(), *distance),
                                       curve->evaluateNormalized(fraction), kDistanceText, view.getViewScale(),
                                       view.getViewDirections().right, view.getViewDirections().up);
    text.setControlCommand(CoreId::EditHostDistance);
    return graphics;
}

}  // namespace brelm
