// The one place through which the host and the modules reach the parts of steel elements, the plates, bolts and cuts
// that live only in the steel fabrication model. The module supplies it and keeps, for each document, what it has read
// of the model; the model tells it here when its objects change.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;
class GNode;
class SteelElementTempGeometryContainer;
struct Trf;

using SteelGraphicsByElement = Map<ElementId, Owner<GNode>>;

class SteelSubelementFactory {
public:
    virtual ~SteelSubelementFactory() = default;

    /// Null while no module supplies one.
    static SteelSubelementFactory* getFactory() { return s_factory; }
    /// The module sets it as it loads, and clears it as it goes.
    static void setFactory(SteelSubelementFactory* factory) { s_factory = factory; }

    // Caching, in the words of the model's objects

    /// Reads the parts of each element's object, by its GUID, and builds their graphics.
    virtual void prepareGraphics(ADocument& doc, const Map<ElementId, GUIDvalue>& objects) = 0;
    /// Hands over the graphics of every element of the document that has any, and forgets the document.
    virtual void releaseDocumentGraphics(ADocument& doc, SteelGraphicsByElement& graphics) = 0;
    /// Takes the new graphics of the elements, and tells those who draw that the elements' parts changed.
    virtual void updateSubelements(ADocument& doc, SteelGraphicsByElement graphics) = 0;
    /// Forgets the parts of the objects; with no GUID, those of every object of the document.
    virtual void dropSubelementItems(ADocument& doc, const Arr<GUIDvalue>& guids) = 0;
    /// Forgets all of the document.
    virtual void dropDocument(ADocument& doc) = 0;
    /// Gives the cached graphics of the object the transform.
    virtual void setCacheTransform(ADocument& doc, const GUIDvalue& guid, const Trf& transform) = 0;
    /// Where the model leaves geometry that it computed ahead of the parts' asking; made empty on first request.
    virtual SteelElementTempGeometryContainer& getTempGeometryContainer(ADocument& doc) = 0;

private:
    static SteelSubelementFactory* s_factory;
};

}  // namespace brelm
