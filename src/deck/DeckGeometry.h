// The curve loops and faces of a floor's section graphics as the deck drawing works on them: the borders of a cut face
// and of its layers, the panels of a deck layer onto which the profile is laid, the pieces of a loop within the
// deck's runs, and the editing and marking of faces and edges.
//
// A loop here is an open chain of curves. Fragment ends come in pairs, each the start and the end of one run of the
// deck; the last of an odd number is ignored.
#pragma once

#include "foundation/Err.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace brelm {
class Edge;
class Face;
class GGroup;
class Geometry;
}  // namespace brelm

namespace trabeon {

/// About a tenth of a degree: a face whose normal turns further towards the viewer than this looks back at them.
inline constexpr double kLooksBackAtViewer = -0.0017453292519943279;

/// The start of the first curve and the end of the last; the zero point for an empty loop.
XYZ loopStartOf(const CurveLoop& loop);
XYZ loopEndOf(const CurveLoop& loop);
/// Flips the loop when its end lies behind its start.
void orientLoopAlong(CurveLoop& loop, const XYZ& direction);

/// One stretch of a deck layer between its top and bottom borders.
struct DeckPanel {
    /// Both lengthened where the section's border runs along the deck.
    Owner<CurveLoop> top;
    Owner<CurveLoop> bottom;
    // Before lengthening: the start and the end cross segments of the panel.
    XYZ topStart;
    XYZ bottomStart;
    XYZ topEnd;
    XYZ bottomEnd;
};

/// The two borders of the face that lie on neither reference: a set of faces each, or a loop each. `Err::Failed` for
/// wrong parameters, `Err::NoLoops` unless exactly two result. With faces the loops come in the order that turns
/// counter-clockwise about the normal; with loops the upper comes first, and both start at reference 0.
Err getCutFaceBorderLoops(const Face* face, Arr<const Face*>* const refFaces[2], const OwnerArr<CurveLoop>& refLoops,
                          const XYZ& normal, OwnerArr<CurveLoop>* out);

/// Trims the ends of the loop until each runs along the direction. A flag is cleared, and a tangent recorded where a
/// curve is cut short, for each end that had to be trimmed.
void fixOrientedCurveLoopEnds(Owner<CurveLoop>* loop, const XYZ& dir, double tol, bool flags[2], XYZ tangents[2]);

/// Fixes both borders and cuts away what lies beyond their trimmed ends. False when a border is left empty; the face
/// is then hidden.
bool trimFaceAtBorderEnds(Face* face, Geometry* geometry, const XYZ& dir, OwnerArr<CurveLoop>* borders, double tol,
                          bool flags[2]);

/// One panel for each smooth stretch of the two borders, which must have as many. 0 on failure.
int makeDeckPanels(Owner<CurveLoop> borders[2], double width, OwnerArr<DeckPanel>* panels, const bool endFlags[2]);

/// How far along a panel's top the last point was found, so that points taken in order do not walk it from its start.
struct PanelCursor {
    int curve = 0;
    double before = 0;
};

/// Where a point of the profile, repeated `offset` along the deck, lies on the panel.
bool mapProfilePointToPanel(const DeckPanel& panel, const XYZ corners[2], double offset, const XYZ& profilePoint,
                            XYZ* out, double tol, PanelCursor* cursor = nullptr);

/// Splits the loop where the line through the segment, lengthened at both ends, first crosses it ahead.
bool splitLoopByCrossLine(Owner<CurveLoop>* loop, const XYZ segment[2], Owner<CurveLoop>* before,
                          Owner<CurveLoop>* after, double tol);

/// Consumes the loop, giving the pieces that lie within the runs; with borders, each piece is closed onto border 1.
Err cutLoopByFragms(Owner<CurveLoop>* loop, Owner<CurveLoop> borders[2], const Arr<XYZ>& ends, const XYZ& dir,
                    OwnerArr<CurveLoop>* pieces, double tol);

/// `Err::NotFound` when the plane meets none of the loop's curves, `Err::Failed` without a loop.
Err intersectPlaneWithLoop(const Plane& plane, const Owner<CurveLoop>& loop, XYZ* out, double tol);

/// Replaces the stretch of the face's boundary that its loop runs from the start to the end by the piece. `Err::Failed`
/// when an edge cannot be made.
Err editFaceAlongLoop(Face* face, CurveLoop* piece, Geometry* geometry, const XYZ ends[2], double tol);

/// Bridges a gap before the copies of the source's curves with a line.
void appendLoop(Owner<CurveLoop>* to, const Owner<CurveLoop>& from);
void attachLoopToGroup(const Owner<CurveLoop>& loop, GGroup* group, ElementId styleId);
int makeCurveLoopsFromCurves(const Arr<GCurve*>& curves, OwnerArr<CurveLoop>* out);

/// Hides the edges of the face that lie on one of the faces within a run; `reveal` shows them again.
void hideEdgesInsideFragments(Face* face, Arr<const Face*>* faces, const Arr<XYZ>& ends, bool reveal);
/// Leaves the drawing of the cut face's outline to the faces of its layers.
void markCutFaceEdges(Face* face);
/// Hands the look of an edge of a layer's face to the edge of the cut face on which it lies.
void transferEdgeStyle(Geometry* geometry, Face* cutFace, Edge* edge, double tol);
bool isFaceOnPositiveSide(const Face* face, const Plane& plane, double tol);

/// The style field of a graphics node, bits 5 to 8 of its flags: 0 drawn, 5 a seam, 7 hidden.
int getStyleField(const GNode& node);
void setStyleField(GNode& node, int value);

namespace StructUtil {
/// Along the direction onto the plane; the point itself for a direction parallel to the plane.
void projectPntOntoPlaneAlongDir(const XYZ& pnt, const XYZ& dir, const XYZ& planeNormal, const XYZ& planeOrigin,
                                 XYZ* result);
}  // namespace StructUtil

}  // namespace trabeon
