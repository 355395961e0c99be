// Small geometric helpers of trusses: the horizontal frame in which a truss keeps the offsets of its members, and the
// end points of a member as its record places it. Vectors and points are feet.
#pragma once

#include <optional>

#include "foundation/Err.h"
#include "geometry/XYZ.h"
#include "shared/Trabeon.h"

namespace trabeon {

class HeldElement;
class TrussElement;

/// Along the base line in plan, across it (the along-axis turned clockwise seen from above), and up. Nothing for a
/// truss without a base line, or with a vertical one.
struct TrussFrame {
    XYZ along;
    XYZ across;
};
std::optional<TrussFrame> getTrussFrame(const TrussElement& truss);

/// Nothing when the truss has no horizontal frame.
std::optional<XYZ> toTrussLocalVector(const TrussElement& truss, const XYZ& world);
/// The world vector of a local offset; the offset unchanged when the truss has no horizontal frame.
XYZ fromTrussLocalVector(const TrussElement& truss, const XYZ& local);

/// The record's reference point moved by its own offset, turned into the world, and by the whole offset.
/// `Err::NotMine` for an end that the record does not have.
Err getHeldElemEndPoint(const TrussElement& truss, const HeldElement& record, XYZ& point, int end);
Arr<XYZ> getHeldElemEndPoints(const TrussElement& truss, const HeldElement& record);

}  // namespace trabeon
