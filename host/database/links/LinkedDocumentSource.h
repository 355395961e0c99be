// What an element derives from, besides `Element`, when it places another document in its own.
#pragma once

#include "geometry/Trf.h"

namespace brelm {

class ADocument;
class HostOrLinkElementId;

class LinkedDocumentSource {
public:
    /// Null while the link is not loaded.
    virtual const ADocument* getLinkedDocument() const = 0;
    /// From the linked document's coordinates to the host's.
    virtual Trf getLinkTrf() const = 0;

protected:
    ~LinkedDocumentSource() = default;
};

/// From the coordinates of the document that holds the element to those of `doc`; the identity for one of its own.
Trf getLinkTrf(const ADocument& doc, const HostOrLinkElementId& id);

}  // namespace brelm
