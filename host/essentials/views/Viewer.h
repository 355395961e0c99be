// The element that stands for a view inside the model and draws what the view itself adds to it, such as the frame of
// a table. It shows only in its own view, and the two are deleted and copied together.
#pragma once

#include "database/Element.h"

namespace brelm {

class Viewer : public Element {
public:
    static const PersistentClass<Viewer, Element> kClass;

    using Element::Element;

    ElementId getDBViewId() const { return getOwnerDBViewId(); }
    /// Null until a view has taken it.
    const DBView* getDBView() const;

    /// That of its view.
    AString getName() const override;
    ElementId getCategoryId() const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
};

}  // namespace brelm
