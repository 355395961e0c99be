// A view placed on a sheet. It draws, at the view's scale, what the view shows within its shown outline, and it belongs
// to the sheet, with which it is deleted. A view that is deleted takes its viewports along.
#pragma once

#include "database/Element.h"
#include "geometry/Outline.h"
#include "geometry/XYZ.h"

namespace brelm {

class DBView;

class Viewport : public Element {
public:
    static const PersistentClass<Viewport, Element> kClass;

    Viewport() = default;
    /// Not yet added: `DBView::newViewport` adds it.
    Viewport(ADocument& doc, ElementId drawingId, ElementId viewId);

    ElementId getDrawingId() const { return getOwnerDBViewId(); }
    ElementId getDBViewId() const { return m_viewId; }
    /// Null when the view is gone.
    const DBView* getDBView() const;
    /// Where the origin of the view's frame lies on the sheet, in feet on paper.
    const XYZ& getOffset() const { return m_offset; }
    void setOffset(const XYZ& offset);

    /// The box of the model, in the model's coordinates, of which the viewport shows what lies within. By default all
    /// that the view draws. False when it shows nothing.
    virtual bool getShownModelOutline(Outline& outline) const;
    /// From the model that the view shows to the sheet.
    Trf getModelToSheetTrf() const;

    /// The view's graphics within the shown outline, each top node kept whole or left out.
    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    ElementId getCategoryId() const override;
    void addDeletionParents(DeletionParents& parents) const override;

private:
    ElementId m_viewId;
    XYZ m_offset;
};

}  // namespace brelm
