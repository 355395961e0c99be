// Lining up several annotations of a view at one edge, as the user does with a selection of tags and notes. A class
// says how its annotations take part with a `HelperFactory<AnnotationMultipleAlignmentHelper, ...>`; the others line up
// by their head or their text's place.
#pragma once

#include "database/helpers/ElementHelper.h"
#include "geometry/Trf.h"

namespace brelm {

class DBView;

enum class AlignEdge { Left, Right, Top, Bottom };

class AnnotationMultipleAlignmentHelper : public ElementHelper {
public:
    using ElementHelper::ElementHelper;

    /// Whether it lines up with others at all.
    virtual bool canAlign() const;
    /// Runs before anything moves.
    virtual void prepareForAlignment(const DBView& /*view*/) const {}
    /// The points of it that are lined up; the one furthest towards the edge is the annotation's.
    virtual Arr<XYZ> getAlignmentPoints(const DBView& view) const;
    /// What moves along with it.
    virtual Arr<ElementId> getElementsMovedAlong() const { return {}; }
    /// The motion that takes its point by the offset, which lies in the view's plane; null leaves it where it is.
    virtual Owner<Trf> createAlignmentMotion(const DBView& view, const XYZ& offset) const;
};

/// Lines the annotations up with the one that lies furthest towards the edge, as the view sees it. Answers those that
/// moved.
IdSet alignAnnotations(ADocument& doc, const DBView& view, const Arr<ElementId>& ids, AlignEdge edge);

}  // namespace brelm
