// The graphics of one element: the group at the top, which knows the element's id and its box.
#pragma once

#include "graphics/GGroup.h"

namespace brelm {

enum class GObjectType { Undefined = 0, Model = 1, Annotation = 2, ViewSpecificModel = 3 };

class GRep final : public GGroup {
public:
    static const PersistentClass<GRep, GGroup> kClass;

    explicit GRep(ElementId elementId = {}, GObjectType objectType = GObjectType::Model)
        : m_objectType(objectType), m_elementId(elementId) {}

    ElementId getElementId() const { return m_elementId; }
    void setElementId(ElementId id) { m_elementId = id; }
    GObjectType getObjectType() const { return m_objectType; }
    void setObjectType(GObjectType type) { m_objectType = type; }

    /// The box that was set, or else that of all nodes, measured now. Empty when there is none.
    Outline getBBox() const { return m_bBox.isEmpty() ? getOutline() : m_bBox; }
    void setBBox(const Outline& box) { m_bBox = box; }
    /// Measures the nodes once and for all; call it when the graphics are complete.
    void setBBox() { m_bBox = getOutline(); }

    Owner<GGroup> copyWithoutSubNodes() const override;
    Owner<GNode> copyNode() const override { return std::make_unique<GRep>(*this); }
    void transform(const Trf& trf) override;

private:
    // The type comes first, so that it lies in the room that the group leaves at its end.
    GObjectType m_objectType;
    ElementId m_elementId;
    Outline m_bBox;
};

using GElement = GRep;

}  // namespace brelm
