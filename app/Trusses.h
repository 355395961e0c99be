// Commands on trusses: placing one, pinning and unpinning its members, mirroring and exploding it, and adding braces
// of the user's own. Points are feet.
#pragma once

#include "app/Project.h"
#include "essentials/sketches/SketchEditor.h"
#include "trusses/TrussElement.h"

namespace trabeon {

// Placing and editing a truss

/// A truss of the type along the line, on the sketch plane of the level, or on the sketch plane. On an upright sketch
/// plane the truss takes a plane of its own through the line. Throws ArgumentException for a line that does not lie on
/// the plane, or stands upright.
ElementId placeTruss(Project& project, ElementId trussTypeId, ElementId planeOrLevelId, const XYZ& start,
                     const XYZ& end);
/// A new base line for the truss: on its sketch plane, or, on a plane of its own, any line that is not upright. Throws
/// ArgumentException for an element that is no truss, and for any other line.
void setTrussBaseLine(Project& project, ElementId trussId, const XYZ& start, const XYZ& end);
/// The truss leaves its sketch plane for a plane of its own through its base line; it then follows its reference level
/// and what its ends are joined to. Throws ArgumentException for an element that is no truss.
void detachTrussFromWorkPlane(Project& project, ElementId trussId);
/// An unpinned member keeps where the user moves it, as an offset from its place in the layout. Throws
/// ArgumentException for an element that is no member of a truss, and InvalidOperationException when the truss
/// cannot pin or unpin it.
void setTrussMemberPinned(Project& project, ElementId memberId, bool pinned);
/// About a vertical plane; any other is refused with ArgumentException, as `Project::mirror` refuses it.
void mirrorTruss(Project& project, ElementId trussId, const XYZ& pointOnPlane, const XYZ& normal);
/// Deletes the truss; its members stay as ordinary beams and braces. Throws ArgumentException for an element that is
/// no truss.
void explodeTruss(Project& project, ElementId trussId);

// What a truss holds

/// The members of the truss, in the order in which it keeps them. Throws ArgumentException for an element that is no
/// truss.
Arr<ElementId> getTrussMembers(const Project& project, ElementId trussId);
/// The curves that the truss draws: its stick and the curves of its members. Throws ArgumentException for an element
/// that is no truss.
OwnerArr<GCurve> getTrussCurves(const Project& project, ElementId trussId);

struct TrussMemberInfo {
    /// -1 for an element that is no member of a truss.
    ElementId trussId;
    /// Whether the truss holds the member in its place.
    bool locked = false;
    ElementTypeKey kind = ElementTypeKey::None;
};
TrussMemberInfo getTrussMemberInfo(const Project& project, ElementId memberId);

// Braces of the user's own

/// A brace of the type, hosted by the truss, between two points of its members. Each end keeps its place along the
/// member that it is joined to as the truss changes. Throws ArgumentException for an element that is no truss, a type
/// that is no framing type, and points that do not lie apart.
ElementId addTrussBrace(Project& project, ElementId trussId, ElementId typeId, const XYZ& start, const XYZ& end);

// Chords that follow a roof or floor

/// The chord follows the underside (top chord) or the upper side (bottom chord) of the roof or floor where the truss's
/// plane cuts it; a profile of the truss's own goes. Throws ArgumentException for an element that is no truss, and for
/// one that is no roof or floor with a solid.
void attachTrussChord(Project& project, ElementId trussId, ElementId hostId, TrussChordLocation chord);
/// The chord takes its place from the family again. Throws ArgumentException for an element that is no truss.
void detachTrussChord(Project& project, ElementId trussId, TrussChordLocation chord);

// The profile

/// Lays the chords out along the lines of the user's own, which replace those of an earlier profile. Throws
/// ArgumentException for an element that is no truss, and for chords that do not make a truss over its base line.
void setTrussProfile(Project& project, ElementId trussId, const Arr<const GCurve*>& top,
                     const Arr<const GCurve*>& bottom);
/// Opens the truss's profile, which starts as the truss stands when it has none, makes the changes and finishes it, as
/// one command. A profile that does not make a truss blocks the command with `CommandFailed`. Throws
/// ArgumentException for an element that is no truss, and InvalidOperationException when its profile cannot be made.
void editTrussProfile(Project& project, ElementId trussId, const std::function<void(SketchEditor&)>& changes);
/// The truss takes its chords from its family again. Throws ArgumentException for an element that is no truss.
void removeTrussProfile(Project& project, ElementId trussId);

}  // namespace trabeon
