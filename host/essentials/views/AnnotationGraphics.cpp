/*
 * Builds the shared pieces of annotation graphics: an empty representation styled by category,
 * text laid in the view's plane, and the angle that keeps such text readable.
 */
#include "essentials/views/AnnotationGraphics.h"

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBView.h"

namespace brelm {

Owner<GRep> createAnnotationGRep(const Element& element) {
    auto gRep = std::make_unique<GRep>(element.getId(), GObjectType::Annotation);
    gRep->setGStyleId(element.getDocument().getCategoryTable().getGStyleId(element.getCategoryId()));
    return gRep;
}

GText& addAnnotationText(GGroup& group, const DBView& view, const AString& text, const XYZ& position, TextAlign align,
                         double angle) {
    // The rotation acts in the view's own frame, about its z axis, and the frame then carries it
    // into the model, so the text stays in the view's plane.
    const Trf turned = view.getViewFrame() * Trf::rotation(kZAxis, angle);
    const TextFormat format{.size = annotationSetting(AnnotationSetting::TextSize, view.getAUnits()), .align = align};
    return group.add<GText>(text, position, format, view.getViewScale(), turned.basis[0], turned.basis[1]);
}

double getReadableAngle(const DBView& view, const XYZ& direction) {
    const ViewDirections directions = view.getViewDirections();
    // Directions half a turn apart give the same line of text, hence the remainder by pi. Then 135
    // degrees becomes -45, while 90 stays 90; the tolerance keeps a nearly vertical direction from
    // flipping.
    const double angle = std::fmod(vecAngle(directions.right, direction, directions.view), kPi);
    return angle > kHalfPi + kAngleTolerance ? angle - kPi : angle;
}

}  // namespace brelm
