/*
 * Creates sheets, places views on them and keeps track of which sheets are open. A sheet holds no
 * list of its viewports: each viewport names its sheet as its owner view, and the sheet finds them
 * by searching the document. The open sheets are a set of ids in a state object of the document,
 * apart from the elements, so opening and closing work on a const document. Readers of that set
 * check each id against the document before they trust it.
 */
#include "essentials/sheets/DBDrawing.h"

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "essentials/sheets/Viewport.h"
#include "essentials/views/DBViewType.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<DBDrawing, DBView> DBDrawing::kClass{"DBDrawing"};

namespace {

class OpenDrawings : public DocumentState {
public:
    using DocumentState::DocumentState;

    IdSet ids;
};

}  // namespace

DBDrawing& DBDrawing::create(ADocument& doc, const AString& name) {
    auto made = std::make_unique<DBDrawing>(doc, DBViewType::getDefDBViewTypeId(doc, ViewFamily::Sheet));
    made->setName(name);
    made->setViewScale(1);
    DBDrawing& drawing = finishCreatingDBView(std::move(made));
    openDBDrawing(doc, drawing.getId());
    return drawing;
}

Arr<ElementId> DBDrawing::getViewportIds() const {
    Arr<ElementId> ids;
    // Goes through the viewports of the whole document, so the cost grows with all of them and not
    // with those of this sheet.
    for (const ElementId id : getDocument().getIdsOfClass(Viewport::kClass)) {
        if (getDocument().require<Viewport>(id).getDrawingId() == getId()) {
            ids.push_back(id);
        }
    }
    return ids;
}

const Viewport* DBDrawing::getViewport(ElementId id) const {
    const auto* viewport = getDocument().get<Viewport>(id);
    return viewport && viewport->getDrawingId() == getId() ? viewport : nullptr;
}

Viewport& DBDrawing::placeView(DBView& view, const XYZ& offset) {
    if (view.getViewType() == ViewType::Sheet || view.isTemplate()) {
        throw InvalidOperationException("Only a view of the model can be placed on a sheet.");
    }
    // The view's own viewports decide this, so a second placement on the same sheet is refused as
    // well. Both checks come before the viewport is made, and a refusal leaves nothing behind.
    if (!view.isAllowedOnMultipleSheets() && !view.getSheetViewportIds().empty()) {
        throw InvalidOperationException("The view is already placed on a sheet.");
    }
    Viewport& viewport = view.newViewport(getId());
    viewport.setOffset(offset);
    return viewport;
}

bool DBDrawing::maybeVisibleInView(const Element& element) const {
    return element.isElementViewSpecificToDBView(getId()) && DBView::maybeVisibleInView(element);
}

Arr<ElementId> getOpenDBDrawings(const ADocument& doc) {
    const IdSet& open = doc.getState<OpenDrawings>().ids;
    Arr<ElementId> ids;
    for (const ElementId id : open) {
        // Deleting a sheet does not take its id out of the set here, so an id that no longer names
        // a sheet is passed over.
        if (doc.get<DBDrawing>(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

bool isDBDrawingOpen(const ADocument& doc, ElementId drawingId) {
    return doc.getState<OpenDrawings>().ids.contains(drawingId) && doc.get<DBDrawing>(drawingId);
}

void openDBDrawing(const ADocument& doc, ElementId drawingId) {
    // Keeps an id that names no sheet from getting into the set.
    doc.require<DBDrawing>(drawingId);
    doc.getState<OpenDrawings>().ids.insert(drawingId);
}

void closeDBDrawing(const ADocument& doc, ElementId drawingId) {
    doc.getState<OpenDrawings>().ids.erase(drawingId);
}

}  // namespace brelm
