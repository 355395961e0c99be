// Commands on analytical models. Each takes the id of a member or that of its model, and throws
// ArgumentException for an element that has no model. What they set is also a parameter of the model. Offsets are
// feet.
#pragma once

#include "analysis/AnalyticalModelStick.h"
#include "app/Project.h"

namespace trabeon {

/// The model of a member, or the model itself.
const AnalyticalModel& analyticalModel(const Project& project, ElementId id);
/// Switching it off deletes the model, with all that was set on it.
void setAnalyticalModelEnabled(Project& project, ElementId memberId, bool enabled);

/// Lets every end and edge follow its neighbours, as they do at first, or keeps them all to their projections.
void setAutofix(Project& project, ElementId id, bool on);
/// An end of a stick takes the directions `EndXY` and `EndZ`. With the selector `Whole` a wall takes `Horizontal`,
/// `Top` and `Bottom`, and a floor `Vertical`. Throws ArgumentException for a method other than autodetecting or
/// keeping to the projection, and for an end or direction that the model does not have.
void setAlignment(Project& project, ElementId id, AnalyticalElementSelector selector, AnalyticalDirection direction,
                  AnalyticalAlignmentMethod method);
/// Keeps the end or edge to the projection: it no longer autodetects in that direction. Throws ArgumentException for
/// a projection that names neither a line of the member nor a datum, and for an end or direction that the model does
/// not have.
void setProjection(Project& project, ElementId id, AnalyticalElementSelector selector, AnalyticalDirection direction,
                   const AnalyticalProjection& projection);
/// Moves the model, or one end of a stick, off the place that it would have. Throws ArgumentException for an offset
/// that is not finite.
void setAnalyticalOffset(Project& project, ElementId id, const XYZ& offset,
                         AnalyticalElementSelector selector = AnalyticalElementSelector::Whole);

/// How an end of a beam, brace or column passes forces on; end 0 of a column is its foot. Throws ArgumentException for
/// another element, or an end other than 0 or 1.
void setRelease(Project& project, ElementId id, int end, ReleaseType type);
void setRelease(Project& project, ElementId id, int end, const EndRelease& release);
/// How an analysis takes the model: as a hanger, for gravity or lateral loads, as a slab or a mat, or not at all.
/// Throws ArgumentException for a way that the model's category does not offer.
void setAnalyzeAs(Project& project, ElementId id, AnalyzeAs value);

}  // namespace trabeon
