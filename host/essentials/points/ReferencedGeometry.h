// The pieces of an element's geometry that the references of points name by their tags, where they show, and the step
// that keeps a point where its reference places it.
#pragma once

#include <optional>

#include "database/ADocument.h"
#include "database/regeneration/RegenStep.h"
#include "essentials/points/PointElement.h"
#include "foundation/ElementId.h"
#include "geometry/Tolerances.h"
#include "graphics/GVisitor.h"

namespace brelm {

class ADocument;
class Face;
class GCurve;

/// The tagged curve, or edge of a solid, of the element's graphics, placed where it shows; null when there is none.
Owner<GCurve> findReferencedCurve(const ADocument& doc, ElementId elementId, int tag);
/// The tagged face of a solid of the element's graphics, or else one of the element's own faces.
std::optional<PlacedNode<Face>> findReferencedFace(const ADocument& doc, ElementId elementId, int tag);

/// Puts the point where its reference of that class places it, whenever one of the parents has changed.
template <class Reference>
class PointFollowsReferenceStep final : public RegenStep {
public:
    PointFollowsReferenceStep(ElementId pointId, Arr<Atom> parents)
        : RegenStep(PointElement::getPointAtom(pointId)), m_parents(std::move(parents)) {}

    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            parents->insert(parents->end(), m_parents.begin(), m_parents.end());
            return Err::Ok;
        }
        auto* point = doc.get<PointElement>(getElementId());
        const auto* reference = point ? point->getCell<Reference>() : nullptr;
        const std::optional<XYZ> place = reference ? reference->evaluate(doc) : std::nullopt;
        if (!place || vecDist(*place, point->getPosition()) <= kEpsilon) {
            setStepDidNothing();
            return Err::Ok;
        }
        point->setPosition(*place);
        return Err::Ok;
    }

private:
    Arr<Atom> m_parents;
};

}  // namespace brelm
