// The planes on which the ends of a slanted column lie.
#pragma once

#include <optional>

#include "geometry/surfaces/Plane.h"

namespace brelm {

class ADocument;
class CDJoinInfo;
class Element;
class FamilyInstance;

namespace SlantedColumnUtil {

/// The plane that the structural module gives the end, moved out along the column by the end's cut extension. Where
/// the module has posted that the cut is impossible, the square end.
std::optional<Plane> getOffsetEndCutPlane(const FamilyInstance& column, int end);

/// The plane of the beam that the end is aligned with, through the point where the column's axis meets it. Unless the
/// end is cut along the beam, the plane is square to the column there. Nothing when the axis runs along that plane.
std::optional<Plane> getTopOrBottomPntForAttachColumnToBeam(const FamilyInstance& column, int end, const Element& beam);
/// Whether a column ended square in this beam before its ends had cuts of their own: it did in concrete.
bool wasEndSquareAtBeam(const FamilyInstance& beam);

}  // namespace SlantedColumnUtil

namespace StructColumnJoinOrderUtils {

/// After the beam that runs over a slanted column has changed: has all ends of the join shaped anew.
void updateGeomStepsForSlantedColumnJoin(const ADocument& doc, const CDJoinInfo& join);

}  // namespace StructColumnJoinOrderUtils

}  // namespace brelm
