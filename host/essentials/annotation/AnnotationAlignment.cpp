/*
 * Lines up annotations by measuring each one along a single axis of the view and moving it to the
 * place of the outermost one. The helpers say what can be aligned, where its points are and how it
 * moves. The work runs in passes: measure all, find the target, prepare all, then move, so every
 * offset comes from places taken before anything moved.
 */
#include "essentials/annotation/AnnotationAlignment.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/moving/Moving.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/TextNote.h"
#include "essentials/views/DBView.h"

namespace brelm {

// Tags and notes are the classes for which the default getAlignmentPoints has a point; the two
// have to be extended together.
bool AnnotationMultipleAlignmentHelper::canAlign() const {
    return dynamic_cast<const IndependentTag*>(&getElement()) || dynamic_cast<const TextNote*>(&getElement());
}

Arr<XYZ> AnnotationMultipleAlignmentHelper::getAlignmentPoints(const DBView& /*view*/) const {
    if (const auto* tag = dynamic_cast<const IndependentTag*>(&getElement())) {
        return {tag->getHeadPos()};
    }
    if (const auto* note = dynamic_cast<const TextNote*>(&getElement())) {
        return {note->getPosition()};
    }
    return {};
}

Owner<Trf> AnnotationMultipleAlignmentHelper::createAlignmentMotion(const DBView& /*view*/, const XYZ& offset) const {
    return std::make_unique<Trf>(Trf::translation(offset));
}

IdSet alignAnnotations(ADocument& doc, const DBView& view, const Arr<ElementId>& ids, AlignEdge edge) {
    const ViewDirections directions = view.getViewDirections();
    // Left and right edges are compared along the view's right direction, top and bottom along its
    // up direction.
    const XYZ axis = edge == AlignEdge::Left || edge == AlignEdge::Right ? directions.right : directions.up;
    const bool towardsLow = edge == AlignEdge::Left || edge == AlignEdge::Bottom;
    struct Aligned {
        ElementId id;
        Owner<AnnotationMultipleAlignmentHelper> helper;
        // The annotation's outermost place along the axis, as a signed distance.
        double at;
    };
    Arr<Aligned> aligned;
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        Owner<AnnotationMultipleAlignmentHelper> helper =
            element ? createHelperOrDefault<AnnotationMultipleAlignmentHelper>(*element) : nullptr;
        if (!helper || !helper->canAlign()) {
            continue;
        }
        Arr<double> along;
        for (const XYZ& point : helper->getAlignmentPoints(view)) {
            along.push_back(point.dot(axis));
        }
        // Without points there is no place to compare, so the annotation is left out.
        if (!along.empty()) {
            const double at = towardsLow ? std::ranges::min(along) : std::ranges::max(along);
            aligned.push_back({id, std::move(helper), at});
        }
    }
    // The search for the target below dereferences its result, so it needs at least one entry.
    if (aligned.empty()) {
        return {};
    }
    const auto byPlace = [](const Aligned& a, const Aligned& b) { return a.at < b.at; };
    // For the left edge and places 2, 5 and 9 the target is 2, and the offsets become 0, -3 and -7
    // along the axis.
    const double target =
        towardsLow ? std::ranges::min_element(aligned, byPlace)->at : std::ranges::max_element(aligned, byPlace)->at;
    for (const Aligned& one : aligned) {
        one.helper->prepareForAlignment(view);
    }
    IdSet moved;
    for (const Aligned& one : aligned) {
        const Owner<Trf> motion = one.helper->createAlignmentMotion(view, axis * (target - one.at));
        // The annotation that sets the target gets an offset of zero; with a plain translation it
        // is skipped here and is not reported as moved.
        if (!motion || motion->isIdentity()) {
            continue;
        }
        // A set, so an element that is named twice for this motion is moved once.
        IdSet ids{one.id};
        for (const ElementId along : one.helper->getElementsMovedAlong()) {
            ids.insert(along);
        }
        transformElements(doc, ids, *motion);
        // Only the annotation itself is reported, not what moved along with it.
        moved.insert(one.id);
    }
    return moved;
}

}  // namespace brelm
