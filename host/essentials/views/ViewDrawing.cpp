/*
 * Turns a view into SVG text. Callbacks look up line styles and fills by id in the view's
 * document, and the candidates are then added one by one with options that say whether each is
 * selected or faint. In the active view the selection's controls follow them.
 */
#include "essentials/views/ViewDrawing.h"
#include "database/modules/DLLAccess_Trabeon.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/GStyleElem.h"
#include "database/categories/MaterialElem.h"
#include "database/helpers/AsyncModelHelper.h"
#include "database/helpers/NamingHelper.h"
#include "essentials/controls/Selection.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/sketches/SketchHelper.h"
#include "essentials/views/DBView.h"
#include "graphics/GRep.h"
#include "graphics/display/SvgDrawing.h"

namespace brelm {

namespace {

// No value means that the line is not to be drawn, because its category is hidden in the view. An
// id that names no style still gets a default style.
std::optional<GStyle> findLineStyle(const DBView& view, ElementId styleId, bool cut) {
    const ADocument& doc = view.getDocument();
    const auto* style = doc.get<GStyleElem>(styleId);
    if (!style) {
        return GStyle{};
    }
    if (view.isCategoryHidden(style->getStyledCategoryId())) {
        return std::nullopt;
    }
    // A category without a cut style of its own falls back to the style that was asked for.
    const GStyleElem* cutStyle =
        cut ? doc.getCategoryTable().getGStyleElem(style->getStyledCategoryId(), GStyleType::Cut) : nullptr;
    return (cutStyle ? cutStyle : style)->getGStyle();
}

Brush findSectionFill(const ADocument& doc, ElementId materialId) {
    const auto* material = doc.get<MaterialElem>(materialId);
    return material ? Brush{material->getCutPattern(), material->getColor()} : Brush{};
}

/// While a sketch is edited, its element says what fades into the background.
bool isFaint(const Element& element) {
    // With no edited sketch, or one without a user, the helper stays null and nothing fades on
    // this account. Elements of the sketch itself are ruled out before the helper is asked.
    const ADocument& doc = element.getDocument();
    const auto* sketch = doc.get<Sketch>(doc.getEditedSketchId());
    const Owner<SketchHelper> helper =
        sketch && sketch->getUser() ? createHelper<SketchHelper>(*sketch->getUser()) : nullptr;
    return helper && std::ranges::count(sketch->getElems(), element.getId()) == 0 &&
           helper->faintNonSketchElementWhileEditing(element);
}

// The module is tested first, so its instance is not asked for unless it is loaded.
bool isFadedByStructuralEdit(const Element& element) {
    return DLLAccess_Trabeon::isLoaded() && DLLAccess_Trabeon::getInstance().isInFadedElementsEditMode() &&
           DLLAccess_Trabeon::getInstance().isFadedElement(element);
}

void drawElement(SvgDrawing& drawing, const DBView& view, ElementId id, bool selected) {
    const std::shared_ptr<const GRep> gRep = view.getGRep(id);
    // An element that has no graphics in this view adds nothing to the drawing.
    if (!gRep) {
        return;
    }
    const Element& element = view.getDocument().require(id);
    DrawOptions options;
    options.filter = view.initGFilterTestData(element.getCategoryId());
    options.name = element.getNamingHelper()->getDistinguishingText();
    options.style = view.getDocument().getCategoryTable().getGStyleId(element.getCategoryId());
    options.selected = selected;
    // Any one of the three reasons is enough to make the element faint.
    options.faint = isFaint(element) || isFadedByStructuralEdit(element) || isAwaitingAsyncModel(element);
    drawing.add(*gRep, options);
}

}  // namespace

AString drawViewAsSvg(const DBView& view) {
    const Trf frame = view.getViewFrame();
    DrawingStyles styles;
    // The callbacks hold the view by reference, which is sound because the drawing that owns them
    // ends with this function.
    styles.lineStyle = [&view](ElementId styleId, bool cut) { return findLineStyle(view, styleId, cut); };
    styles.sectionFill = [&view](ElementId materialId, ElementId) {
        return findSectionFill(view.getDocument(), materialId);
    };
    styles.surfaceFill = [&view](ElementId materialId) {
        const auto* material = view.getDocument().get<MaterialElem>(materialId);
        // A surface without a material asks for no pattern by name, whereas a cut section without
        // one takes the default brush.
        return material ? material->getSurfaceFill() : Brush{.pattern = Brush::Pattern::None};
    };
    SvgDrawing drawing({frame.origin, frame.basis[0], frame.basis[1], view.getViewScale()}, std::move(styles));
    // An empty crop box leaves the drawing uncropped.
    if (!view.getCropBox().isEmpty()) {
        drawing.setCrop(view.getCropBox());
    }

    Selection& selection = Selection::of(view.getDocument());
    const bool isActive = view.getId() == view.getDocument().getActiveViewId();
    for (const ElementId id : view.getCandidateIds()) {
        // An element selected in the document is marked only when the view drawn is the active
        // one.
        drawElement(drawing, view, id, isActive && selection.contains(id));
    }
    if (isActive) {
        for (const ElementId id : selection.getControlIds()) {
            // The controls are passed as not selected, since they belong to the selection and are
            // not part of it.
            drawElement(drawing, view, id, false);
        }
    }
    return drawing.toSvg(view.getName());
}

}  // namespace brelm
