// The geometry of a line system: parallel lines laid across the extent of a set of boundary loops by a layout rule,
// then cut into the pieces that lie inside them. Beam systems stand their beams on these pieces; trusses use the
// extent of curves. None of it keeps state between calls.
#pragma once

#include <optional>

#include "foundation/Err.h"
#include "geometry/Interval.h"
#include "geometry/curves/GCurve.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace brelm {
class ADocument;
class Element;
class GLine;
class GeomRef;
class Sketch;
}  // namespace brelm

namespace trabeon {

namespace LineSystem {
enum RuleType : std::int32_t { FixedDistance = 1, FixedNumber = 2, MaximumSpacing = 3, ClearSpacing = 4 };
enum JustifyType : std::int32_t { Center = 1, End = 2, Begin = 3, DirectionCurve = 4 };
}  // namespace LineSystem

/// How lines are laid across an extent.
struct LineSystemLayoutRule {
    LineSystemLayoutRule() = default;
    LineSystemLayoutRule(LineSystem::RuleType rule, LineSystem::JustifyType justify, double spacing, int numberOfLines)
        : m_spacing(spacing), m_ruleType(rule), m_justifyType(justify), m_numberOfLines(numberOfLines) {}

    bool getIncludeEnds() const { return m_includeEnds; }
    void setIncludeEnds(bool includeEnds) { m_includeEnds = includeEnds; }

    /// Rule 1 the spacing, 3 the maximum spacing, 4 the clear gap between beam faces.
    double m_spacing = 0.0;
    std::int32_t m_ruleType = 0;
    std::int32_t m_justifyType = 0;
    std::int32_t m_numberOfLines = 0;
    /// A beam also stands on each edge of the extent, its face flush with the edge. Under a fixed number or a maximum
    /// spacing the rule's lines then share the extent between the edge lines; under a fixed distance or a clear gap
    /// they keep their spacing from the justified edge line, the middle or the direction line (from the edge line when
    /// the direction line runs along that edge), and one whose beam would reach into an edge beam is left out, so the
    /// uneven bay is never narrower than a beam. An extent too narrow for two edge beams gets one line in its middle.
    bool m_includeEnds = false;
};

/// Widens the interval by the extreme values of (p - origin)·direction over the points p of the curve.
void findCurveExtrema(const GCurve& curve, const XYZ& origin, const XYZ& direction, Interval& interval,
                      const TessellationTols* tols = nullptr);

struct LineSystemSpacing {
    double spacing = 0.0;
    double minExtent = 0.0;
    double maxExtent = 0.0;
};
/// The extent of the loops along the spacing direction and the distance between adjacent lines.
Err computeLineSystemSpacing(const OwnerArr<CurveLoop>& loops, const XYZ& origin, const XYZ& spacingDir,
                             const TessellationTols* tols, const LineSystemLayoutRule& rule, double beamWidth,
                             bool legacyCeiling, LineSystemSpacing& out);

/// What older systems lay differently.
struct LegacyLayout {
    bool endJustification = false;
    bool ceiling = false;
    bool reversedLines = false;
};

/// What `makeLineSystem` tells beyond its lines.
struct LineSystemLayout {
    double span = 0.0;
    /// The distance between the rule's lines; with lines on the edges, the last bay may be shorter.
    double spacing = 0.0;
    /// Clear spacing only: where the reference line stands, as a fraction of the span.
    std::optional<double> shift;
    /// The index of the line from which the others are laid, under a clear gap and, with lines on the edges, under a
    /// fixed distance too (there the edge line on the justified side, or the line nearest the middle or the direction
    /// line); 0 under the other rules.
    int refIndex = 0;
    /// Fixed distance and clear gap: whether the outermost line on that side lies within one beam width of the edge,
    /// always so with lines on the edges.
    bool maxEdgeTight = false;
    bool minEdgeTight = false;
    /// The number of lines that the rule gives, counted before any is made, and so in a type that holds any count.
    double lineCount = 0;
    /// Set by the caller: count the lines and make none.
    bool countOnly = false;
};

/// Lays unbounded lines across the loops. Error 1, with no lines, for a rule or justification it does not know and for
/// more lines than a 32-bit count holds.
Err makeLineSystem(const OwnerArr<CurveLoop>& loops, const XYZ& origin, const XYZ& lineDir, const XYZ& spacingDir,
                   const LineSystemLayoutRule& rule, double beamWidth, OwnerArr<GCurve>& lines,
                   LineSystemLayout* layout = nullptr, const TessellationTols* tols = nullptr,
                   LegacyLayout legacy = {});

/// The boundary curves on which one end of a piece lies: their ids and the end's normalised parameter on each.
struct LineEndHits {
    Arr<double> params;
    Arr<int> curveIds;
};
struct LineEndIdentity {
    std::array<LineEndHits, 2> ends;
};

/// Appends the pieces of the line that lie inside the loops (or, with `inside` false, outside them).
void trimLineToLoops(const GLine& line, const LineEndIdentity* lineEnds, const OwnerArr<CurveLoop>& loops, bool inside,
                     const XYZ& normal, OwnerArr<GCurve>& pieces, int* idCounter = nullptr,
                     Arr<LineEndIdentity>* pieceEnds = nullptr);
/// Replaces each line by its pieces, and each line's end identity by those of its pieces.
Err trimLinesToLoops(const OwnerArr<CurveLoop>& loops, bool inside, const XYZ& normal, int* idCounter,
                     OwnerArr<GCurve>& lines, Arr<LineEndIdentity>* identities = nullptr);

namespace LineSystem {

/// The direction curve of a beam system; null for none.
const GCurve* getDirectionCurve(const Element& element);
ElementId getEffectiveDirectionId(const Element& element);
/// 0, or why the curve cannot be the direction: 1 the element lays no lines, 2 it is no curve of the sketch.
int setDirectionId(ADocument& doc, Element& element, ElementId directionId);
/// The layout's base point on the direction curve, the direction of the lines and the direction in which they are
/// spaced, turned to the other side for `flip` -1.
Err getSpanAndShift(const Element& element, int flip, XYZ& origin, XYZ& lineDir, XYZ& spacingDir);
bool isALineSystem(const Element* element);
bool isDirectionCurve(const Element* element);
/// Draws a direction line through the middle of the sketch's extent; -1 when the direction does not lie in its plane
/// or the sketch has no extent.
ElementId addDirectionCurve(ADocument& doc, Sketch& sketch, const XYZ& direction);
ElementId addDirectionCurve(ADocument& doc, Sketch& sketch, const Arr<const GCurve*>& curves, const XYZ& direction);

/// The closed boundary loops of a beam system's sketch, outer counter-clockwise and holes clockwise. Without
/// `validate`, a direction line that was drawn on its own but not marked so is left out of the loops, and with `repair`
/// marked for what it is. A mere reader passes `repair` false.
Err getCurveLoops(const Element& element, Arr<GeomRef>* offending, OwnerArr<CurveLoop>& loops, bool validate,
                  bool repair = true);

}  // namespace LineSystem

}  // namespace trabeon
