// The parts of one element that live outside the document, as its sub-element factory keeps them: the host asks an
// item for a part's parameters, box and geometry, and the items of an element for the chain of parts above a part.
#pragma once

#include "database/parameters/ParameterValue.h"
#include "foundation/Containers.h"
#include "foundation/ElementId.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class GNode;
struct Outline;
struct Trf;

class SubelementItem {
public:
    virtual ~SubelementItem() = default;

    virtual int getKey() const = 0;
    /// The part's own object.
    virtual GUIDvalue getUniqueId() const = 0;
    /// The object of the part that holds this one; the null GUID for the element itself.
    virtual GUIDvalue getParentUniqueId() const = 0;
    virtual ElementId getCategoryId() const = 0;
    virtual void listParams(Arr<ElementId>& params) const = 0;
    virtual void listAllParams(Arr<ElementId>& params) const = 0;
    /// `Err::Failed` when nothing can be asked, `Err::NotMine` when the part has no such parameter.
    virtual ParameterValue getParameterValue(ElementId paramId) const = 0;
    virtual bool isParameterModifiable(ElementId paramId) const = 0;
    virtual Err setParameterValue(ElementId paramId, const ParameterValue& value) = 0;
    /// False when the part has no box.
    virtual bool getBoundingBox(Outline& box) const = 0;
    virtual int getObjectType() const = 0;
    /// The part's geometry at the three levels of detail, and the transform that carries it to its place. With
    /// `direct` it is computed now rather than taken from what was computed ahead. False when there is none.
    virtual bool getGeometry(bool direct, Owner<GNode>& fine, Owner<GNode>& medium, Owner<GNode>& coarse,
                             Owner<Trf>& transform) const = 0;
};

/// All parts of one element, by key.
class SubelementItems {
public:
    virtual ~SubelementItems() = default;

    /// The part of the key, or null; the element itself is not among them.
    virtual SubelementItem* getItem(int key) const = 0;
    virtual Arr<int> getKeys() const = 0;
    /// The keys of the parts above the part, from the nearest up to the element's own; empty for a key it lacks.
    virtual Arr<int> getKeyPath(int key) const = 0;
};

}  // namespace brelm
