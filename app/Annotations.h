// Commands that put tags, dimensions, spot elevations and text notes into a view.
#pragma once

#include "app/Project.h"
#include "essentials/annotation/AnnotationAlignment.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/TagNote.h"
#include "families/instances/FamInstUserData.h"

namespace trabeon {

/// Adds a family of tags for elements of the category, with one label and one type, and answers the type.
ElementId addTagType(Project& project, ElementId taggedCategoryId, const AString& familyName,
                     const Arr<ParamFormatting>& label = {ParamFormatting(TagNote::kTypeNameParam)});

/// Without a head the tag stands at its usual place, and without a type it takes the first for the element's category.
ElementId addTag(Project& project, ElementId viewId, const TaggedRef& host, const std::optional<XYZ>& head = {},
                 ElementId typeId = {});
inline ElementId addTag(Project& project, ElementId viewId, ElementId hostId, const std::optional<XYZ>& head = {},
                        ElementId typeId = {}) {
    return addTag(project, viewId, TaggedRef(hostId), head, typeId);
}
/// Lets the tag stand for one more element.
void addToTag(Project& project, ElementId tagId, const TaggedRef& host);
/// Copies annotations of one view into another, where they stand as they stood. Answers the copy of each.
Map<ElementId, ElementId> copyToView(Project& project, const IdSet& ids, ElementId fromViewId, ElementId toViewId);
/// Gives the tag a leader that ends freely at the point, for the first element that it tags.
void setTagLeaderEnd(Project& project, ElementId tagId, const XYZ& point);

/// A reference is `GeomRef(id)` for a grid or a member's line, `GeomRef(id, kNoTag, end)` for an end, or names a face.
ElementId addDimension(Project& project, ElementId viewId, const Arr<GeomRef>& refs, const XYZ& linePoint);
ElementId addArcLengthDimension(Project& project, ElementId viewId, const GeomRef& arc, const GeomRef& from,
                                const GeomRef& to);
/// On a face, at an end, or at the point of a member's line that is nearest to the given one.
ElementId addSpotElevation(Project& project, ElementId viewId, const GeomRef& ref, const XYZ& point);
/// At the point of the member's line nearest to the given one, telling the height of its top or its bottom there.
ElementId addSpotElevationOnMember(Project& project, ElementId viewId, ElementId memberId, const XYZ& point,
                                   SpotElevationLocation location);
/// The note's box has its top left at the point; its lines wrap at the width on paper, or not at all for 0.
ElementId addTextNote(Project& project, ElementId viewId, const AString& text, const XYZ& position,
                      double paperWidth = 0);
void setTextNoteText(Project& project, ElementId noteId, const AString& text);
/// Lines up tags and text notes of a view with the one that lies furthest towards the edge; span symbols stay where
/// they are. Answers those that moved.
IdSet alignAnnotations(Project& project, ElementId viewId, const Arr<ElementId>& ids, AlignEdge edge);
/// What a dimension or spot elevation reads, in feet.
Arr<double> measure(const Project& project, ElementId dimensionId);

}  // namespace trabeon
