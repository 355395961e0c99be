/*
 * Measures a profile type by walking its curves once, growing a box while moving each curve into a
 * loop, and fills only the outputs the caller asked for.
 */
#include "families/types/ProfileOutline.h"

#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "families/types/FamilySymbol.h"

namespace brelm {

double getProfileOutline(const ADocument& doc, ElementId profileTypeId, XYZ* minCorner, XYZ* maxCorner,
                         Owner<CurveLoop>* outline) {
    const auto* type = doc.get<FamilySymbol>(profileTypeId);
    if (!type || type->getCategoryId() != CategoryId::profiles) {
        return 0;
    }
    auto loop = std::make_unique<CurveLoop>();
    Outline box;
    for (CategorizedCurve& built : type->getCurves()) {
        box.add(built.curve->getOutline());
        loop->append(std::move(built.curve));
    }
    // A type without curves returns here, as a wrong id does above, with all outputs left
    // untouched.
    if (loop->isEmpty()) {
        return 0;
    }
    if (minCorner) {
        *minCorner = box.min;
    }
    if (maxCorner) {
        *maxCorner = box.max;
    }
    if (outline) {
        *outline = std::move(loop);
    }
    return box.max.y - box.min.y;
}

}  // namespace brelm
