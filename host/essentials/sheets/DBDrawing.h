// A sheet: paper on which views are placed through viewports. A sheet is drawn at full size, and shows nothing of the
// model but through its viewports. The user opens and closes sheets; which are open is not saved.
#pragma once

#include "essentials/views/DBView.h"

namespace brelm {

class Viewport;

class DBDrawing : public DBView {
public:
    static const PersistentClass<DBDrawing, DBView> kClass;

    /// Adds an open sheet.
    static DBDrawing& create(ADocument& doc, const AString& name);

    DBDrawing() = default;
    DBDrawing(ADocument& doc, ElementId typeId) : DBView(doc, typeId) {}

    /// By ascending id, which is the order of their making.
    Arr<ElementId> getViewportIds() const;
    /// Null for an id that names no viewport of this sheet.
    const Viewport* getViewport(ElementId id) const;
    /// Asks the view for a new viewport, with the view's origin at the offset, in feet on paper. Throws
    /// InvalidOperationException for a view that cannot be placed here: a sheet, a template, or one on another sheet
    /// that may not be on several.
    Viewport& placeView(DBView& view, const XYZ& offset);

    ViewType getViewType() const override { return ViewType::Sheet; }
    bool maybeVisibleInView(const Element& element) const override;
};

/// By ascending id.
Arr<ElementId> getOpenDBDrawings(const ADocument& doc);
bool isDBDrawingOpen(const ADocument& doc, ElementId drawingId);
/// Opening and closing change nothing in the document.
void openDBDrawing(const ADocument& doc, ElementId drawingId);
void closeDBDrawing(const ADocument& doc, ElementId drawingId);

}  // namespace brelm
