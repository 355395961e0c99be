// The geometry step of a beam system. Each run lays out the grid lines from the sketch and the layout rule, fits them
// to the widths of the beams that stand under clear spacing, trims them to the boundary, lifts them onto sloped
// supports and keeps one held beam per piece. It makes and deletes no beam: the system's callbacks do that afterwards.
#pragma once

#include "database/regeneration/GeomStep.h"
#include "geometry/curves/GCurve.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace trabeon {

class JoistSystem;

class JoistSystemGridLinesGStep : public GeomStep {
public:
    static const PersistentClass<JoistSystemGridLinesGStep, GeomStep> kClass;

    /// The most lines that a system of the current version lays.
    static constexpr int kMaxLines = 500;

    JoistSystemGridLinesGStep() = default;

    GStepType getGStepType() const override { return GStepType::curves; }
    void getParents(Arr<Atom>& parents) const override;
    Err regen(Element& element) override;
    void getNonBRepGeomPtrs(Arr<const GNode*>& nodes) const override;

    /// The boundary, then the pieces of the grid lines, all raised by the system's elevation.
    const OwnerArr<GCurve>& getGridLines() const { return m_pGridLines; }
    OwnerArr<GCurve>& getGridLinesForWrite() { return m_pGridLines; }
    /// The number of lines of the last layout.
    int getNumLines() const { return m_numLines; }
    /// The direction of the last stored line across the normal; zero without lines.
    XYZ getGridLinesDirection(const XYZ& normal) const;
    void clearGridLines();

private:
    friend class PersistentClass<JoistSystemGridLinesGStep, GeomStep>;

    /// How far the elevation raises the lines: along the sketch's normal, turned up where it faces down. The elevation
    /// is a height, as the beams' offset and a vertical move take it, so a plane that faces down, such as the underside
    /// of a slab, must not draw the lines below the beams.
    static XYZ elevationOffset(const XYZ& normal, double elevation);
    /// Raises the curve by the elevation and keeps it under the tag of its source's history.
    void storeCurve(Owner<GCurve> curve, int sourceId, const XYZ& elevation);
    /// Keeps the boundary's curves as reference lines; answers the first id that the pieces of the lines may take.
    int storeBoundary(const OwnerArr<CurveLoop>& loops, const XYZ& elevation);
    /// The lines across the loops by the system's rule, fitted to the widths of their beams where the rule is a clear
    /// spacing. False, with nothing to lay, when the layout fails or would give too many beams, which is posted.
    bool layOutLines(JoistSystem& system, const OwnerArr<CurveLoop>& loops, const XYZ& origin, const XYZ& lineDir,
                     const XYZ& spacingDir, const Map<int, double>& activeLinePositions, OwnerArr<GCurve>& lines) const;
    /// The lines of the last layout, for the fitting to read the widths of their beams.
    int previousLineCount(const JoistSystem& system) const;
    static Map<int, double> activeLinePositionsOf(const JoistSystem& system, const XYZ& origin, const XYZ& spacingDir);
    /// Cuts the lines into pieces, keeps them, and gives each piece its held beam.
    void layPieces(JoistSystem& system, const OwnerArr<CurveLoop>& loops, const OwnerArr<GCurve>& lines,
                   const XYZ& normal, const XYZ& elevation, int firstPieceId, bool directionChanged);
    /// The layout of systems of the first version, which laid their lines one by one outwards from a start line.
    Err regenLegacy(JoistSystem& system);

    int m_numLines = 0;
    OwnerArr<GCurve> m_pGridLines;
};

}  // namespace trabeon
