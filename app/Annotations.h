// Commands that put tags, dimensions, spot elevations and text notes into a view. Points are in the model, in feet;
// what goes into a dependent view goes into its primary view. Each throws ArgumentException for a view template.
#pragma once

#include "app/Project.h"
#include "essentials/annotation/AnnotationAlignment.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/TagNote.h"
#include "families/instances/FamInstUserData.h"

namespace trabeon {

/// Adds a family of tags for elements of the category, with one label and one type, and answers the type. Throws
/// ArgumentException for a category whose elements have no tags, and as `addFamily` does.
ElementId addTagType(Project& project, ElementId taggedCategoryId, const AString& familyName,
                     const Arr<ParamFormatting>& label = {ParamFormatting(TagNote::kTypeNameParam)});

/// Without a head the tag stands at its usual place, and without a type it takes the first for the element's category.
/// Throws ArgumentException for a type, a view-specific element or a type that is not a tag's, and
/// InvalidOperationException when no tag is loaded for the category.
ElementId addTag(Project& project, ElementId viewId, const TaggedRef& host, const std::optional<XYZ>& head = {},
                 ElementId typeId = {});
inline ElementId addTag(Project& project, ElementId viewId, ElementId hostId, const std::optional<XYZ>& head = {},
                        ElementId typeId = {}) {
    return addTag(project, viewId, TaggedRef(hostId), head, typeId);
}
/// Lets the tag stand for one more element. Throws ArgumentException for a type, a view-specific element, or one of
/// another category than the element that the tag stands for.
void addToTag(Project& project, ElementId tagId, const TaggedRef& host);
/// Copies annotations of one view into another, where they stand as they stood. Answers the copy of each.
Map<ElementId, ElementId> copyToView(Project& project, const IdSet& ids, ElementId fromViewId, ElementId toViewId);
/// Gives the tag a leader that ends freely at the point, for the first element that it tags.
void setTagLeaderEnd(Project& project, ElementId tagId, const XYZ& point);

/// A reference is `GeomRef(id)` for a grid or a member's line, `GeomRef(id, kNoTag, end)` for an end, or names a face.
/// The dimension line passes through `linePoint`. Throws ArgumentException unless the references are two or more
/// points or parallel lines of the view.
ElementId addDimension(Project& project, ElementId viewId, const Arr<GeomRef>& refs, const XYZ& linePoint);
/// The length along the arc between two places on it. Throws ArgumentException unless the references are an arc in
/// the view and two places along it.
ElementId addArcLengthDimension(Project& project, ElementId viewId, const GeomRef& arc, const GeomRef& from,
                                const GeomRef& to);
/// On a face, at an end, or at the point of a member's line that is nearest to the given one. Throws
/// ArgumentException for any other reference, or a point that is not finite.
ElementId addSpotElevation(Project& project, ElementId viewId, const GeomRef& ref, const XYZ& point);
/// At the point of the member's line nearest to the given one, telling the height of its top or its bottom there.
/// Throws ArgumentException for an element with no location curve.
ElementId addSpotElevationOnMember(Project& project, ElementId viewId, ElementId memberId, const XYZ& point,
                                   SpotElevationLocation location);
/// The note's box has its top left at the point; its lines wrap at the width on paper, in feet, or not at all for 0.
/// Throws ArgumentException for a point that is not finite or a width below 0.
ElementId addTextNote(Project& project, ElementId viewId, const AString& text, const XYZ& position,
                      double paperWidth = 0);
/// Replaces the text of the note.
void setTextNoteText(Project& project, ElementId noteId, const AString& text);
/// Lines up tags and text notes of a view with the one that lies furthest towards the edge; span symbols stay where
/// they are. Answers those that moved.
IdSet alignAnnotations(Project& project, ElementId viewId, const Arr<ElementId>& ids, AlignEdge edge);
/// What a dimension or spot elevation reads, in feet.
Arr<double> measure(const Project& project, ElementId dimensionId);

}  // namespace trabeon
