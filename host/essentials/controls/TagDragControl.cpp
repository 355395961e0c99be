// The handle by which the head of a selected tag is dragged.
#include "database/ADocument.h"
#include "database/moving/Moving.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/controls/ViewControl.h"
#include "essentials/views/DBView.h"
#include "graphics/GBitmap.h"
#include "graphics/GRep.h"

namespace brelm {

namespace {

// The handle names no view of its own, so any view may come to draw it. That is why `generateGRep`
// asks each view about the tag first.
class TagDragControl : public ViewControl {
public:
    static const PersistentClass<TagDragControl, ViewControl> kClass;

    TagDragControl() = default;
    explicit TagDragControl(const Element& tag) : ViewControl(tag.getDocument(), tag.getId()) {}

    void dragTo(const XYZ& point) {
        // The drag is measured from the point where the handle is drawn and loses its part along
        // the view direction, so the tag stays at its depth. In a view along (0, 0, 1), a handle
        // at (1, 1, 0) dragged to (4, 3, 7) moves the tag by (3, 2, 0).
        const XYZ delta =
            vecDecompose(point - getTag().getDragControlCoord(), getOwnerDBView(getTag())->getViewDirection()).across;
        moveElements(getDocument(), {getTargetId()}, delta);
    }

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override {
        useModelGRep = false;
        if (!view.maybeVisibleInView(getTag())) {
            return nullptr;
        }
        return generateControlGRep(BitmapType::DragPoint, getTag().getDragControlCoord(), CoreId::DragEnd);
    }

private:
    // The tag is looked up by id at each use instead of being held by pointer.
    const IndependentTag& getTag() const { return getDocument().require<IndependentTag>(getTargetId()); }
};

const PersistentClass<TagDragControl, ViewControl> TagDragControl::kClass{"TagDragControl"};

const ControlProvider kTagDragControls{"TagHead",
                                       [](const Element& selected, const GView&, OwnerArr<Element>& controls) {
                                           // The owner view is a precondition of `dragTo`, which
                                           // takes the view direction from it.
                                           if (selected.isKindOf(IndependentTag::kClass) && getOwnerDBView(selected)) {
                                               controls.push_back(std::make_unique<TagDragControl>(selected));
                                           }
                                       }};

// Shares its id with the other end and line handles; the class test keeps it to tags' handles and
// backs the cast.
const ControlCommand kDragTag{CoreId::DragEnd, "Drag tag",
                              [](Element& control, const ControlInput& input) {
                                  static_cast<TagDragControl&>(control).dragTo(input.requirePoint());
                              },
                              [](const Element& control) { return control.isKindOf(TagDragControl::kClass); }};

}  // namespace
}  // namespace brelm
