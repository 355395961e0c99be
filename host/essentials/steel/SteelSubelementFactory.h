// The one place through which the host and the modules reach the parts of steel elements, the plates, bolts and cuts
// that live only in the steel fabrication model. The module supplies it and keeps, for each document, what it has read
// of the model; the model tells it here when its objects change.
#pragma once

#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;
class Element;
class GNode;
class ParameterValue;
class Pick;
class SteelElementCellBase;
class SubelementItem;
class SubelementItems;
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

    // The parts of an element, by its steel cell

    /// Null when the cell's element has no object in the model.
    virtual SubelementItems* getSubelementItems(const SteelElementCellBase* cell) = 0;
    /// Null for a key that the element's parts do not hold.
    virtual SubelementItem* getSubelementItem(const SteelElementCellBase* cell, int key) = 0;
    /// Has the model delete the part; false when there is no such part or no model.
    virtual bool deleteSubelement(const SteelElementCellBase* cell, int key) = 0;
    /// `Err::NotFound` without the part.
    virtual Err listParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) = 0;
    virtual Err listAllParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) = 0;
    /// `Err::BadArguments` without an output, `Err::NotFound` without the part or its value.
    virtual Err getParameterValue(const SteelElementCellBase* cell, int key, ElementId paramId,
                                  Owner<ParameterValue>* value) = 0;
    virtual Err isParameterModifiable(const SteelElementCellBase* cell, int key, ElementId paramId,
                                      bool* modifiable) = 0;
    virtual Err setParameterValue(Element* element, int key, ElementId paramId, const ParameterValue* value) = 0;
    /// The key of the part that a pick of a part names, or -1.
    virtual int getSubelementKey(const SteelElementCellBase* cell, const Pick* pick) = 0;
    /// The pick of the part; empty when the element has no such part.
    virtual Owner<Pick> getSubelementPick(const SteelElementCellBase* cell, const int& key) = 0;
    /// Whether the model is computing the element.
    virtual bool isCalculating(const SteelElementCellBase* cell) = 0;
    /// While a custom connection is edited: whether a pick on the element's drawn graphics names one of its parts, in
    /// which case it becomes a pick of that part.
    virtual bool acceptCustomConnectionPick(const SteelElementCellBase* cell, Pick* pick) = 0;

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
    /// Forgets all of every document, as the model that it was read from goes.
    virtual void dropAllDocuments() = 0;
    /// Gives the cached graphics of the object the transform.
    virtual void setCacheTransform(ADocument& doc, const GUIDvalue& guid, const Trf& transform) = 0;
    /// Where the model leaves geometry that it computed ahead of the parts' asking; made empty on first request.
    virtual SteelElementTempGeometryContainer& getTempGeometryContainer(ADocument& doc) = 0;

private:
    static SteelSubelementFactory* s_factory;
};

}  // namespace brelm
