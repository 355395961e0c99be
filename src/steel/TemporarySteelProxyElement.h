// The steel proxy that exists while the user sketches a steel object: it remembers the curves drawn, the element whose
// object is being reshaped (a proxy or a connection; -1 for a new object) and that object's GUID (invalid for a new
// one). When the sketch ends it hands the outline to the model and is deleted
// ("steel/SteelProxyElementSketchHelper.h").
#pragma once

#include "foundation/GUIDvalue.h"
#include "graphics/GVisitor.h"
#include "steel/SteelProxyElement.h"

namespace trabeon {

class TemporarySteelProxyElement : public SteelProxyElement {
public:
    static const PersistentClass<TemporarySteelProxyElement, SteelProxyElement> kClass;

    TemporarySteelProxyElement() = default;
    /// Throws ArgumentOutOfRangeException "type" for a kind that has no name.
    TemporarySteelProxyElement(ADocument& doc, GeomObjectType type, const GUIDvalue& guid);

    /// Throws ArgumentNullException "aDoc" and ArgumentOutOfRangeException "type". Unlike a proxy it never has a
    /// pattern helper.
    static TemporarySteelProxyElement* create(ADocument* aDoc, GeomObjectType type, const GUIDvalue& guid);

    /// Records a curve once, in the order of drawing.
    void addSketchCurveElemId(ElementId curveId);
    /// A deleted curve stays in its place as -1.
    const Arr<ElementId>& getSketchCurveElemIds() const { return m_sketchCurveElemIds; }
    ElementId getAssociatedPermanentElemId() const { return m_associatedPermanentElemId; }
    void setAssociatedPermanentElemId(ElementId id);
    const GUIDvalue& getExtGuid() const { return m_extGuid; }
    void setExtGuid(const GUIDvalue& guid);

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;

private:
    friend class PersistentClass<TemporarySteelProxyElement, SteelProxyElement>;

    Arr<ElementId> m_sketchCurveElemIds;
    ElementId m_associatedPermanentElemId;
    GUIDvalue m_extGuid;
};

/// Collects the groups drawn for one part of a steel element: those tagged with the part's key. With `partsOnly` a
/// group counts only when it is marked as a part's group, and the walk looks inside the others.
class SubelemGraphicsFinder : private GVisitor {
public:
    SubelemGraphicsFinder(int key, bool partsOnly, Arr<const GNode*>& found)
        : m_key(key), m_partsOnly(partsOnly), m_found(found) {}

    void find(const GNode& root) { traverse(root); }

private:
    void visit(const GNode& node) override;

    int m_key;
    bool m_partsOnly;
    Arr<const GNode*>& m_found;
};

}  // namespace trabeon
