// The user's moves, rotations, mirrorings and pins. They only move the chosen elements: what is attached to those
// follows through regeneration.
#pragma once

#include "foundation/ElementId.h"

namespace brelm {

class ADocument;
class DBView;
class Pick;
struct Trf;
struct XYZ;

/// Applies a rigid motion or a mirroring. First every element hears of the whole selection (`preMoveUpdateIfNeeded`).
/// Throws, and changes nothing, for an unknown id, a transform that is not rigid, and an element that is pinned, has no
/// place of its own or refuses the motion. All of these throw ArgumentException.
void transformElements(ADocument& doc, const IdSet& ids, const Trf& trf);
/// The translation by `delta`, in feet, each element along the direction that its move helper allows.
void moveElements(ADocument& doc, const IdSet& ids, const XYZ& delta);
/// Drags the picked element, or part of it, as far as the view lets it go. Refuses what `transformElements` refuses.
void dragPick(ADocument& doc, const Pick& pick, const XYZ& delta, const DBView* view = nullptr);

/// Throws ArgumentException for an element that cannot be pinned.
void setElementPinned(ADocument& doc, ElementId id, bool pinned);

}  // namespace brelm
