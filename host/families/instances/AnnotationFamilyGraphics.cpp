/*
 * Hangs a symbol's shared graphics into another element's group as a single node, with a placement
 * built from the view's directions.
 */
#include "families/instances/AnnotationFamilyGraphics.h"

#include "database/ADocument.h"
#include "essentials/views/DBView.h"
#include "families/types/FamilySymbol.h"
#include "graphics/GInstance.h"
#include "graphics/GRep.h"

namespace brelm {

Err addAnnotationFamilyToGGroup(const ADocument& doc, ElementId symbolId,
                                const AnnotationFamilyToGGroupOptions& options, GGroup& group) {
    const auto* symbol = doc.get<FamilySymbol>(symbolId);
    // At scale 1 in a view of scale 0.01 the symbol grows 100 times; a view scale of 0 gives
    // infinity, which the check below refuses.
    const double size = options.scale / options.view.getViewScale();
    if (!symbol || !symbol->getGRep() || !std::isfinite(size) || size <= 0) {
        return Err::BadArguments;
    }
    const ViewDirections view = options.view.getViewDirections();
    const XYZ x = view.right * std::cos(options.rotation) + view.up * std::sin(options.rotation);
    const XYZ y = view.view.cross(x);
    const Trf placement = Trf::frame(options.origin, options.flipX ? -x : x, options.flipY ? -y : y, view.view);
    // Read from right to left: the symbol's origin moves to zero before the scaling, so it lands
    // on options.origin at every size.
    group.add<GInstance>(symbol->getSharedGRep(),
                         placement * Trf::scaling(size, {}) * Trf::translation(-symbol->getOrigin()));
    return Err::Ok;
}

}  // namespace brelm
