// A view on the screen: which part of it the window shows, and how large. It is neither saved nor undone, and lives as
// long as its document, so a control may keep a pointer to it.
#pragma once

#include <optional>

#include "foundation/ElementId.h"
#include "geometry/XYZ.h"

namespace brelm {

class ADocument;
class DBView;

class GView {
public:
    static constexpr UV kWindowPixels{1200, 900};

    /// Opens the view's window on first request.
    static GView& of(const DBView& view);
    /// Null without an active view.
    static GView* getActive(const ADocument& doc);
    /// Whether the view's window has been opened.
    static bool isOpen(const DBView& view);

    GView(const ADocument& doc, ElementId viewId) : m_doc(doc), m_viewId(viewId) {}

    ElementId getDBViewId() const { return m_viewId; }
    /// Throws ArgumentException while the view is deleted.
    const DBView& getDBView() const;

    /// Pixels to a foot of the model.
    double getPixelScale() const { return getWindow().pixelScale; }
    bool isModelPointInsideDisplay(const XYZ& point) const;
    /// Throws ArgumentException unless the scale is above 0.
    void zoomTo(const XYZ& center, double pixelScale);
    /// The window takes in all of the view as it is when next asked. It does so at first.
    void zoomFit() { m_window.reset(); }

private:
    class OpenWindows;

    struct Window {
        XYZ center;
        double pixelScale;
    };

    const Window& getWindow() const;

    const ADocument& m_doc;
    ElementId m_viewId;
    mutable std::optional<Window> m_window;
};

}  // namespace brelm
