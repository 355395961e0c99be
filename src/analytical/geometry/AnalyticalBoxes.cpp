/*
 * Converts an empty Outline to nothing through unlessEmpty, so callers need only test the
 * optional. One route reads the element's stored box, the other works from its analytical model.
 */
#include "analytical/geometry/AnalyticalBoxes.h"

#include "analysis/AnalyticalModel.h"
#include "database/ADocument.h"
#include "geometry/curves/GCurve.h"
#include "graphics/GRep.h"

namespace trabeon::AnalyticalUtil {
namespace {

std::optional<Outline> unlessEmpty(const Outline& box) {
    return box.isEmpty() ? std::nullopt : std::optional(box);
}

}  // namespace

std::optional<Outline> getAnalyticalBBox(const Element& element) {
    return unlessEmpty(element.getBoundingBox());
}

std::optional<Outline> getAnalyticalBBox(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    return element ? getAnalyticalBBox(*element) : std::nullopt;
}

std::optional<Outline> getAnalyticalBBoxOld(const Element& element) {
    const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(&element);
    if (!model) {
        return std::nullopt;
    }
    // Graphics count only when the element is itself the model. A member with a separate model, or
    // a model whose graphics are missing or empty, is measured from its active curves instead.
    Outline box = model == &element && model->getGRep() ? model->getGRep()->getBBox() : Outline{};
    if (box.isEmpty()) {
        for (const GCurve* curve : model->getCurves(AnalyticalCurveType::Active)) {
            box.add(curve->getOutline());
        }
    }
    return unlessEmpty(box);
}

}  // namespace trabeon::AnalyticalUtil
