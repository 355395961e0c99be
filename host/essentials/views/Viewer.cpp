/*
 * Stands for its owner view by taking its name from that view on every call, so it keeps no copy
 * that could go stale.
 */
#include "essentials/views/Viewer.h"

#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "essentials/views/DBView.h"

namespace brelm {

const PersistentClass<Viewer, Element> Viewer::kClass{"Viewer"};

const DBView* Viewer::getDBView() const {
    return getOwnerDBView(*this);
}

AString Viewer::getName() const {
    const DBView* view = getDBView();
    // Empty while no view owns the element.
    return view ? view->getName() : AString();
}

ElementId Viewer::getCategoryId() const {
    return CategoryId::viewers;
}

ParameterValue Viewer::getParameterValueImpl(ElementId paramId) const {
    // Other parameters are left to the base class.
    return paramId == ParamId::viewerName ? ParameterValue(getName()) : Element::getParameterValueImpl(paramId);
}

}  // namespace brelm
