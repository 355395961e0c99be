/*
 * Gives a selected truss a drag handle at both ends: the registered provider makes one control per
 * end for the window's view, and each control then decides for itself which views show it.
 */
#include "trusses/TrussEndControl.h"

#include "database/ADocument.h"
#include "essentials/controls/ViewControl.h"
#include "essentials/views/DBView.h"
#include "essentials/views/GView.h"
#include "geometry/curves/GLine.h"
#include "trusses/TrussElement.h"

namespace trabeon {

const PersistentClass<TrussEndControl, CurveElemEndControl> TrussEndControl::kClass{"TrussEndControl", Version{1}, {}};

bool TrussEndControl::isVisible(const DBView& view) const {
    const auto* truss = getDocument().get<TrussElement>(getCurveId());
    if (!truss) {
        return false;
    }
    if (view.getViewType() != ViewType::ThreeD) {
        const GLine* line = truss->getBaseLine();
        // For unit vectors the dot is the cosine of the angle between them, so the limit hides
        // handles within about 0.0026 degrees of end-on. The absolute value covers a truss that
        // runs towards the viewer as well as away.
        if (line && std::abs(line->getDirVec().dot(view.getViewDirections().view)) > 0.999999999) {
            return false;
        }
    }
    return isElementViewSpecificToDBView(view.getId()) || getDBViewId() == view.getId();
}

namespace {

const ControlProvider kTrussEndControls{
    "TrussEnds", [](const Element& selected, const GView& window, OwnerArr<Element>& controls) {
        if (selected.isKindOf(TrussElement::kClass)) {
            for (const int end : {0, 1}) {
                controls.push_back(std::make_unique<TrussEndControl>(selected.getDocument(), selected.getId(), end,
                                                                     window.getDBViewId()));
            }
        }
    }};

}  // namespace

}  // namespace trabeon
