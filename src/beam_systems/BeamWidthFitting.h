// Under clear spacing the gap between the faces of the beams that actually stand must be the clear spacing, whatever
// their widths. The lines of a new layout are moved, dropped or added to the beams of the last one, whose records are
// then keyed to the lines that they now stand on.
#pragma once

#include "beam_systems/JoistSystem.h"
#include "geometry/curves/GCurve.h"

namespace trabeon {

struct BeamWidthFitting {
    JoistSystem& system;
    double clearSpacing = 0;
    XYZ origin;
    XYZ spacingDir;
    double span = 0;
    /// Of the beam type.
    double width = 0;
    int previousLineCount = 0;
    int refIndex = 0;
    double shift = 0;
    /// Where the lines that had beams before this layout stood, from the origin along the spacing direction.
    const Map<int, double>& activeLinePositions;

    /// Changes the lines in place.
    void fit(OwnerArr<GCurve>& lines);

private:
    struct Reach;

    double oldWidth(int line) const;
    int oldReferenceLine(const OwnerArr<GCurve>& lines) const;
    void offset(OwnerArr<GCurve>& lines, int line, double distance) const;
    bool placeReferenceLine(OwnerArr<GCurve>& lines, Reach& reach) const;
    void fitTowardsMinimum(OwnerArr<GCurve>& lines, Reach& reach) const;
    void fitTowardsMaximum(OwnerArr<GCurve>& lines, Reach& reach) const;
    void extendAtMinimum(OwnerArr<GCurve>& lines, Reach& reach) const;
    void extendAtMaximum(OwnerArr<GCurve>& lines, Reach& reach) const;
    void rekey(int newRefIndex, int oldRefIndex, int newCount, bool minEdge, bool maxEdge);
};

}  // namespace trabeon
