// The symbol that elements of a class get when the user annotates all of a view. A class registers its helper with a
// `HelperFactory<AnnotationHelper, ...>`.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "database/links/HostOrLinkElementId.h"

namespace brelm {

class AnnotationHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    // `doc` holds the view; the helper's element may lie in a document that is linked into it.
    virtual void placeAnnotation(ADocument& doc, ElementId viewId, ElementId symbolId,
                                 const HostOrLinkElementId& host) const = 0;
    virtual bool hasAnnotation(const ADocument& doc, ElementId viewId, const HostOrLinkElementId& host) const = 0;
};

}  // namespace brelm
