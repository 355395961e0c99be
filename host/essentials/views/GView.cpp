#include "essentials/views/GView.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"

namespace brelm {

namespace {

class OpenWindows : public DocumentState {
public:
    using DocumentState::DocumentState;

    Map<ElementId, GView> byView;
};

/// The share of the window that a fitted view takes up.
constexpr double kFitFraction = 0.9;
/// A window never fits less of the model than this, in feet.
constexpr double kLeastFittedSize = 10;

}  // namespace

GView& GView::of(const DBView& view) {
    const ADocument& doc = view.getDocument();
    return doc.getState<OpenWindows>().byView.try_emplace(view.getId(), doc, view.getId()).first->second;
}

GView* GView::getActive(const ADocument& doc) {
    const DBView* view = getActiveView(doc);
    return view ? &of(*view) : nullptr;
}

bool GView::isOpen(const DBView& view) {
    return view.getDocument().getState<OpenWindows>().byView.contains(view.getId());
}

const DBView& GView::getDBView() const {
    return m_doc.require<DBView>(m_viewId);
}

const GView::Window& GView::getWindow() const {
    if (!m_window) {
        const DBView& view = getDBView();
        const Outline model = view.getModelOutline();
        const Outline shown = model.isEmpty() ? Outline::around(kOrigin, kOrigin) : model;
        const XYZ size = shown.transformed(view.getViewFrame().inverse()).size();
        const double scale = std::min(kWindowPixels.u / std::max(size.x, kLeastFittedSize),
                                      kWindowPixels.v / std::max(size.y, kLeastFittedSize));
        m_window = {shown.center(), kFitFraction * scale};
    }
    return *m_window;
}

bool GView::isModelPointInsideDisplay(const XYZ& point) const {
    const ViewDirections directions = getDBView().getViewDirections();
    const XYZ pixels = (point - getWindow().center) * getPixelScale();
    return std::abs(pixels.dot(directions.right)) <= kWindowPixels.u / 2 &&
           std::abs(pixels.dot(directions.up)) <= kWindowPixels.v / 2;
}

void GView::zoomTo(const XYZ& center, double pixelScale) {
    if (!center.isFinite() || !std::isfinite(pixelScale) || pixelScale <= 0) {
        throw ArgumentException("pixelScale", "The zoom must be above 0, at a finite point.");
    }
    m_window = {center, pixelScale};
}

}  // namespace brelm
