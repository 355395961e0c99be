// What an element derives from, besides `Element`, when it places another document in its own.
#pragma once

#include "geometry/Trf.h"

namespace brelm {

class ADocument;

class LinkedDocumentSource {
public:
    /// Null while the link is not loaded.
    virtual const ADocument* getLinkedDocument() const = 0;
    /// From the linked document's coordinates to the host's.
    virtual Trf getLinkTrf() const = 0;

protected:
    ~LinkedDocumentSource() = default;
};

}  // namespace brelm
