#include "essentials/views/GView.h"

#include <algorithm>
#include <deque>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "essentials/views/DBView.h"
#include "foundation/Exceptions.h"

namespace brelm {

/// The windows that have been opened on the document's views. Each stays where it is until the document closes, since
/// controls keep pointers to them; a window follows its view when a merge moves the view to another id.
class GView::OpenWindows : public DocumentState {
public:
    using DocumentState::DocumentState;

    GView& of(ElementId viewId) {
        const auto [found, added] = m_byView.try_emplace(viewId, nullptr);
        if (added) {
            try {
                found->second = &m_windows.emplace_back(getDocument(), viewId);
            } catch (...) {
                m_byView.erase(found);
                throw;
            }
        }
        return *found->second;
    }

    bool isOpen(ElementId viewId) const { return m_byView.contains(viewId); }

    void onElementsRenumbered(const Map<ElementId, ElementId>& newIds) override {
        // All that move are taken out first, as one may move to the id that another leaves. Moving the entries from
        // map to map allocates nothing, so taking a merge back cannot fail here. A window that stands where one moves
        // to is that of an element that has left the id, and is no longer found.
        Map<ElementId, GView*> moving;
        for (const auto& [oldId, newId] : newIds) {
            if (auto entry = m_byView.extract(oldId)) {
                moving.insert(std::move(entry));
            }
        }
        while (!moving.empty()) {
            auto entry = moving.extract(moving.begin());
            GView& window = *entry.mapped();
            window.m_viewId = newIds.at(entry.key());
            entry.key() = window.m_viewId;
            if (auto refused = m_byView.insert(std::move(entry)); !refused.inserted) {
                refused.position->second = &window;
            }
        }
    }

private:
    std::deque<GView> m_windows;
    Map<ElementId, GView*> m_byView;
};

namespace {

/// The share of the window that a fitted view takes up.
constexpr double kFitFraction = 0.9;
/// A window never fits less of the model than this, in feet.
constexpr double kLeastFittedSize = 10;

}  // namespace

GView& GView::of(const DBView& view) {
    return view.getDocument().getState<OpenWindows>().of(view.getId());
}

GView* GView::getActive(const ADocument& doc) {
    const DBView* view = getActiveView(doc);
    return view ? &of(*view) : nullptr;
}

bool GView::isOpen(const DBView& view) {
    return view.getDocument().getState<OpenWindows>().isOpen(view.getId());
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
