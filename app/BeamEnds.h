// Commands on the ends of beams at their joins. End 0 is the start of a member, and end 1 its end; another end throws
// ArgumentOutOfRangeException. Each throws ArgumentException where it is given an element that is no beam.
//
// Where two level beams meet at a corner, the shorter runs on and the other stops at its face. Extending that one too
// miters them. Beams that meet in a vertical plane, as at a gable, are mitered unasked.
#pragma once

#include <array>
#include <optional>

#include "app/Project.h"
#include "families/StructuralEnums.h"
#include "graphics/Pick.h"

namespace trabeon {

/// Extends an end of a beam or a column into its join, or draws it back. A join that cannot take that stays as it is.
void setEndExtended(Project& project, ElementId memberId, int end, bool extended);
/// Gives the ends of a beam the extensions of another of its type, as far as its own joins allow. Throws
/// ArgumentException for beams of two types.
void matchBeamEnds(Project& project, ElementId sourceId, ElementId targetId);
/// Makes a brace of a beam, which gives up its extensions and miters, or a beam of a brace. Throws ArgumentException
/// for any other member or kind, and for a member of a truss.
void setFramingKind(Project& project, ElementId memberId, StructType kind);

/// Cuts the end back from a face of something that it is joined to; see `pickFace`. Throws
/// ArgumentsInconsistentException for a face that this end cannot be cut back from.
void setEndReference(Project& project, ElementId memberId, int end, const Pick& face);
/// The end is cut back from its join again, as if it had never had a reference.
void removeEndReference(Project& project, ElementId memberId, int end);

/// The line along which a miter cuts two beam ends, or would, as two points in feet. Nothing for beams that run in
/// one line.
std::optional<std::array<XYZ, 2>> miterLine(const Project& project, ElementId beamId, int end, ElementId otherId,
                                            int otherEnd);

// These hold for every open project, and are no undo steps.

/// Whether beams of the material show their extension arrows and miter locks. At first, all but concrete ones do.
void showBeamEndControls(StructuralMaterialType material, bool shown);
/// Draws all other elements faded. An empty set ends that.
void fadeAllBut(const IdSet& ids);

}  // namespace trabeon
