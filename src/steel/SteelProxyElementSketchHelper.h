// How a steel proxy is drawn by sketch: one closed outline, which the model gets with the plane's normal and the
// proxy's hosts when sketching ends. The sketch belongs to a temporary proxy, which remembers the curves drawn, the
// element being reshaped and its object; finishing removes the sketch and the temporary proxy, and selects the
// permanent proxy, or the part that a hole or cut became.
#pragma once

#include "essentials/sketches/SketchHelper.h"
#include "essentials/steel/GeomObjectType.h"
#include "shared/Trabeon.h"

namespace brelm {
class CurveLoop;
}  // namespace brelm

namespace trabeon {

class SteelProxyElement;

class SteelProxyElementSketchHelper : public SketchHelper {
public:
    explicit SteelProxyElementSketchHelper(SteelProxyElement& proxy);

    ElementId getSketchId(int index = 0) const override;
    AString getSketchBasedElementName() const override;
    void updateForAddedCurve(ElementId curveElemId) override;
    /// One closed loop; bolts, anchors, shear studs and holes must also be a rectangle or two arcs.
    Err updateForChangedSketch(Sketch& sketch, SketchFault* fault) override;
    void endEditingUpdate() override {}
    void possiblyDeleteSketchAfterEditing() override;
    Pick getSelectionPickOnEndOrCancelSketchEditing() const override;
    bool faintNonSketchElementWhileEditing(const Element& element) const override;
    PlaneValidator allowSketchPlane(SketchPlaneUse, const Sketch*) const override { return PlaneValidator::Any; }
    Err updateForNewSketchPlane() override { return Err::Ok; }

private:
    SteelProxyElement& proxy() const;
};

/// The loops of the sketch, a single one started where the user's first remaining curve stood in the drawing order
/// (or at its lowest tag), so that the model sees the outline begin where it did.
void getOrderedCurveLoops(const SteelProxyElement& proxy, const Sketch* sketch, OwnerArr<CurveLoop>& loops);

/// The resource that names a sketched object of the kind; empty for a kind that is not sketched.
AString sketchNameOfObjectType(GeomObjectType type);

/// What the last finished sketch of a proxy came to in the document: whether the model made or reshaped the object.
bool didLastProxySketchReachModel(const ADocument& doc);

namespace SteelProxyElementUtil {

/// Warns when the active view cannot show the modifiers just made on the elements. Throws ArgumentNullException "doc".
void showWarningModifierNotVisible(ADocument* doc, const Arr<ElementId>& ids);
void showWarningModifierNotVisible_(ADocument* doc, const Arr<ElementId>& ids);

}  // namespace SteelProxyElementUtil

}  // namespace trabeon
