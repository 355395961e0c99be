/*
 * Draws a placed view on its sheet by copying the top graphics nodes of the view's elements and
 * moving the copies onto the paper. A viewport stores just the view's id and an offset; the sheet
 * is its owner view. Drawing takes the shown outline first, picks nodes against it in the model's
 * coordinates, and only then applies the transform to the sheet.
 */
#include "essentials/sheets/Viewport.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/views/DBView.h"
#include "graphics/GOutliner.h"
#include "graphics/GRep.h"

namespace brelm {

const PersistentClass<Viewport, Element> Viewport::kClass{"Viewport",
                                                          {
                                                              field("m_viewId", &Viewport::m_viewId),
                                                              field("m_offset", &Viewport::m_offset),
                                                          }};

Viewport::Viewport(ADocument& doc, ElementId drawingId, ElementId viewId) : Element(doc), m_viewId(viewId) {
    setOwnerDBView(drawingId);
}

const DBView* Viewport::getDBView() const {
    return getDocument().get<DBView>(m_viewId);
}

void Viewport::setOffset(const XYZ& offset) {
    setField(*this, m_offset, offset, AtomKind::element);
}

bool Viewport::getShownModelOutline(Outline& outline) const {
    const DBView* view = getDBView();
    // The outline is overwritten even when the answer is false: a missing view leaves it empty.
    outline = view ? view->getModelOutline() : Outline{};
    return !outline.isEmpty();
}

Trf Viewport::getModelToSheetTrf() const {
    const DBView* view = getDBView();
    // The view's scaled frame applies first and the offset after it, so the offset is not scaled.
    // A model point that the frame puts at (0.5, 0, 0) lands at (1.5, 0, 0) with an offset of (1,
    // 0, 0).
    return view ? Trf::translation(m_offset) * view->getGlobalToViewFrameTrfWithViewScale() : Trf{};
}

Owner<GRep> Viewport::generateGRep(const DBView& /*view*/, bool& /*useModelGRep*/) const {
    Owner<GRep> gRep = createBaseGRep();
    gRep->setObjectType(GObjectType::Annotation);
    const DBView* shown = getDBView();
    Outline outline;
    if (!shown || !getShownModelOutline(outline)) {
        return gRep;
    }
    const Trf toSheet = getModelToSheetTrf();
    for (const ElementId id : shown->getCandidateIds()) {
        const std::shared_ptr<const GRep> part = shown->getGRep(id);
        if (!part) {
            continue;
        }
        // The filter comes from the shown view, not from the sheet, so that a node is measured by
        // what that view draws of the element's category.
        const GFilterTestData filter = shown->initGFilterTestData(getDocument().require(id).getCategoryId());
        for (const Owner<GNode>& node : part->getSubNodes()) {
            // Both boxes are in the model's coordinates here; the test would be meaningless after
            // the transform. A node that only partly reaches into the outline is kept whole.
            if (outline.intersects(GOutliner::computeOutline(*node, filter))) {
                // The graphics are shared with the shown view, so a copy is transformed and the
                // original stays as it is.
                Owner<GNode> placed = node->copyNode();
                placed->transform(toSheet);
                gRep->attachSubNode(std::move(placed));
            }
        }
    }
    return gRep;
}

ElementId Viewport::getCategoryId() const {
    return CategoryId::viewports;
}

void Viewport::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_viewId);
}

}  // namespace brelm
