// Reading the outlines of a type's two ends from its solids. The medium detail level gives the corners; the fine one
// adds the fillets, which must fall on those corners, and nothing else.

#include <algorithm>
#include <cmath>

#include "connections/StructuralConnectionRepresentorData.h"
#include "database/ids/CategoryId.h"
#include "families/types/FamilySymbol.h"
#include "foundation/Exceptions.h"
#include "geometry/curves/GArc.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "geometry/surfaces/Plane.h"
#include "graphics/GFilter.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "sections/recognition/SectionDetector.h"

namespace trabeon {

namespace {

using Code = StructuralSectionErrorCode;

/// The member runs along `along`; `up` is the section's y.
struct MemberAxes {
    XYZ along;
    XYZ up;
};

// Framing runs along the family's X with Z up; everything else is read as a column, running down
// from the head along -Z with Y up. These axes decide which faces count as ends, how the section
// is turned and which end is number 0.
MemberAxes axesOf(const Element& element) {
    if (element.getCategoryId() == CategoryId::structuralFraming) {
        return {kXAxis, kZAxis};
    }
    return {-kZAxis, kYAxis};
}

// An end face with the normal and origin of its plane. The face pointer is borrowed from a solid
// in FacesOfLevel and is valid only while that solid is kept.
struct EndFace {
    const Face* face;
    XYZ normal;
    XYZ origin;
};

struct FacesOfLevel {
    /// The solids, kept for as long as their faces are read.
    OwnerArr<Geometry> solids;
    Arr<EndFace> endFaces;
    Arr<const Face*> sideFaces;
};

/// Nothing when a planar face is neither an end nor a side, or there are not two ends.
std::optional<FacesOfLevel> collectFaces(const Element& element, DetailLevel level, const XYZ& along) {
    FacesOfLevel found;
    const GRep* graphics = element.getGRep();
    if (!graphics) {
        return std::nullopt;
    }
    int planarCount = 0;
    for (const PlacedNode<Geometry>& placed : parseForGeometry(*graphics, GFilterTestData::model(level))) {
        if (placed.node->getFaces().empty()) {
            continue;
        }
        // The faces are read from the placed copy that is stored here, not from the visited node,
        // so their pointers stay good for as long as the result lives.
        found.solids.push_back(placed.copyInPlace());
        for (const Face* face : std::as_const(*found.solids.back()).getFaces()) {
            // Curved faces are passed over without being counted, so the rounded sides that
            // fillets produce do not upset the tally below.
            const Plane* plane = face->isPlanar() ? face->getPlane() : nullptr;
            if (!plane) {
                continue;
            }
            ++planarCount;
            const XYZ normal = plane->getNorm();
            if (vecsAreParallel(normal, along) != 0) {
                found.endFaces.push_back({face, normal, plane->getOrigin()});
            } else if (vecsAreOrthogonal(normal, along)) {
                found.sideFaces.push_back(face);
            }
        }
    }
    // The tally proves two things at once: with at least two ends, sides equal to planar faces
    // minus two leaves room for exactly two ends and no slanted face. An I-shape with 12 sides and
    // 2 ends has 14 planar faces and passes; two separate boxes give 8 sides among 12 planar faces
    // and are refused.
    if (found.endFaces.size() < 2 || static_cast<int>(found.sideFaces.size()) != planarCount - 2) {
        return std::nullopt;
    }
    return found;
}

bool nearlySame(const XYZ& a, const XYZ& b) {
    return std::abs(a.x - b.x) <= 1e-5 && std::abs(a.y - b.y) <= 1e-5 && std::abs(a.z - b.z) <= 1e-5;
}

/// Joins the point lists of a loop's edges end to end; the first point is not repeated at the end.
Arr<XYZ> chainPoints(const Arr<Arr<XYZ>>& lists) {
    Arr<XYZ> sequence;
    if (lists.empty()) {
        return sequence;
    }
    // The last point of each list is left out because the next list begins with it.
    sequence.assign(lists[0].begin(), lists[0].end() - 1);
    XYZ current = lists[0].back();
    Arr<bool> taken(lists.size(), false);
    taken[0] = true;
    // Edges may come in any order and direction. Every pass takes at least the next fitting edge,
    // so one pass fewer than there are lists is enough. With AB, CD, BC, DA the first pass takes
    // BC, the second CD and DA, giving A, B, C, D. A list that fits nowhere is dropped silently,
    // and callers notice it only by the number of points.
    for (std::size_t pass = 1; pass < lists.size(); ++pass) {
        for (std::size_t i = 1; i < lists.size(); ++i) {
            const Arr<XYZ>& list = lists[i];
            if (taken[i] || list.empty()) {
                continue;
            }
            if (nearlySame(list.front(), current)) {
                sequence.insert(sequence.end(), list.begin(), list.end() - 1);
                current = list.back();
                taken[i] = true;
            } else if (nearlySame(list.back(), current)) {
                // This edge runs against the chain, so it is read backwards; its front point is
                // left out and becomes the new open end.
                sequence.insert(sequence.end(), list.rbegin(), list.rend() - 1);
                current = list.front();
                taken[i] = true;
            }
        }
    }
    return sequence;
}

// One list for each active edge, in the loop's order. A straight edge is expected to give two
// points and a curved one more, which buildEnd uses to tell them apart.
Arr<Arr<XYZ>> edgePoints(const EdgeLoop& loop, const Trf& toSection = {}) {
    Arr<Arr<XYZ>> lists;
    for (const EdgeUse& use : loop) {
        if (!use.edge().isActive()) {
            continue;
        }
        Arr<XYZ>& points = lists.emplace_back(use.evaluatePnts());
        for (XYZ& point : points) {
            point = toSection.transformPoint(point);
        }
    }
    return lists;
}

/// Carries family coordinates into section coordinates: x across, y up, z along the member from the end face.
Trf sectionFrameAt(const MemberAxes& axes, const XYZ& endOrigin) {
    const Trf frame = Trf::frame(endOrigin, axes.along.cross(axes.up), axes.up, axes.along);
    Trf inverse = frame.inverse();
    // Clearing x and y keeps the section where it lies in the family, as the origin of a face's
    // plane is an arbitrary point on it. Only z is measured from the end face: a column corner at
    // X 0.5, Y 0.25 stays at 0.5, 0.25 and gets z 0.
    inverse.origin.x = 0;
    inverse.origin.y = 0;
    return inverse;
}

/// The fine curves that are still to be given to a corner or an edge.
struct FineCurves {
    OwnerArr<GCurve> arcs;
    OwnerArr<GCurve> lines;
    bool allArcs = true;
};

FineCurves collectFineCurves(const Arr<EndFace>& faces, const Trf& toSection) {
    FineCurves curves;
    for (const EndFace& end : faces) {
        for (const EdgeLoop& loop : end.face->getLoops()) {
            for (const EdgeUse& use : loop) {
                if (!use.edge().isActive()) {
                    continue;
                }
                // Brought into the same frame as the medium corners, since the two levels are
                // matched by coordinates.
                Owner<GCurve> curve = use.convertToCrv()->createTransformed(toSection);
                if (dynamic_cast<const GArc*>(curve.get())) {
                    curves.arcs.push_back(std::move(curve));
                } else if (dynamic_cast<const GLine*>(curve.get())) {
                    curves.lines.push_back(std::move(curve));
                } else {
                    curves.allArcs = false;
                }
            }
        }
    }
    // From here on the flag means that the fine ends hold no line and no other kind of curve, as
    // with a round bar or tube. It is also true when there are no curves at all.
    curves.allArcs = curves.allArcs && curves.lines.empty();
    return curves;
}

/// How far the edge arriving at a corner slopes from the nearest axis.
double slopeOf(const XYZ& from, const XYZ& to) {
    // Folds an angle between 0 and 180 degrees to its deviation from an axis: above 150 degrees it
    // subtracts 180, above 60 it subtracts 90. Edges at 10, 80 and 170 degrees give 10, -10 and
    // -10, so with the sign dropped all slope by 10. A diagonal at 45 or 135 gives 45.
    const auto fold = [](double angle) {
        if (angle + kPi / 6 > kPi) {
            return angle - kPi;
        }
        return angle + kPi / 6 > kPi / 2 ? angle - kPi / 2 : angle;
    };
    const XYZ direction = to - from;
    const double fromX = fold(vecAngle(direction, kXAxis));
    if (std::abs(fromX) > 1e-5) {
        return std::abs(fromX);
    }
    const double fromY = fold(vecAngle(direction, kYAxis));
    return std::abs(fromY) > 1e-5 ? std::abs(fromY) : 0;
}

/// Each corner takes the fine fillet that joins its two edges, and each edge the fine lines that lie on it.
Shape buildCorners(const Arr<XYZ>& points, FineCurves& fine) {
    Shape shape;
    const std::size_t count = points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const XYZ& corner = points[i];
        // Adding count before subtracting keeps the unsigned index from wrapping below zero: with
        // 4 points, the one before point 0 is point 3.
        const XYZ& previous = points[(i + count - 1) % count];
        const XYZ& next = points[(i + 1) % count];
        const GLine arriving(previous, corner);
        const GLine leaving(corner, next);
        // Starts as a sharp corner, with radius 0 and both ends of the rounding on the corner
        // itself.
        ShapePoint made{corner, 0, slopeOf(previous, corner), corner, corner};
        for (auto arc = fine.arcs.begin(); arc != fine.arcs.end(); ++arc) {
            const XYZ a = (*arc)->getEnd(0).withZ(0);
            const XYZ b = (*arc)->getEnd(1).withZ(0);
            // The arc may run either way round, so both pairings of its ends with the two edges
            // are tried.
            const bool joins = (arriving.pntLineDist(a) < 0.001 && leaving.pntLineDist(b) < 0.001) ||
                               (arriving.pntLineDist(b) < 0.001 && leaving.pntLineDist(a) < 0.001);
            if (joins) {
                made.radius = static_cast<const GArc&>(**arc).getRadius();
                made.roundingStart = (*arc)->getEnd(0);
                made.roundingEnd = (*arc)->getEnd(1);
                // A fillet serves one corner only. Erasing it invalidates the iterator, so the
                // loop has to stop here, and the radius and ends must be read beforehand.
                fine.arcs.erase(arc);
                break;
            }
        }
        // A fine line shortened by fillets still has both ends on the medium edge. Testing the
        // arriving edge alone is enough, since each edge of the closed outline arrives at one
        // corner.
        std::erase_if(fine.lines, [&](const Owner<GCurve>& line) {
            return StructuralSectionsAnalysisUtils::isPointOnShapeSegment2D(line->getEnd(0), &arriving) &&
                   StructuralSectionsAnalysisUtils::isPointOnShapeSegment2D(line->getEnd(1), &arriving);
        });
        shape.points.push_back(made);
    }
    return shape;
}

bool liesOnAnArc(const XYZ& point, const FineCurves& fine) {
    return std::ranges::any_of(fine.arcs, [&](const Owner<GCurve>& arc) {
        return StructuralSectionsAnalysisUtils::isPointOnShapeSegment2D(point, arc.get());
    });
}

/// The outline that holds all the others is the outer one, and the rest are its holes.
Code arrangeOutlines(Arr<Shape> outlines, Section& section) {
    // Repeated contours are reduced to one first, so that a duplicate is not entered as a hole.
    Arr<Shape> distinct;
    for (Shape& outline : outlines) {
        const auto isRepeat = [&](const Shape& earlier) { return earlier.isContourTheSame(&outline); };
        if (std::ranges::none_of(distinct, isRepeat)) {
            distinct.push_back(std::move(outline));
        }
    }
    const std::size_t count = distinct.size();
    for (std::size_t i = 0; i < count; ++i) {
        bool holdsAll = true;
        for (std::size_t j = 0; j < count && holdsAll; ++j) {
            // A lone outline passes without any comparison. Two outlines lying side by side both
            // fail, and the shape is then not recognised.
            holdsAll = j == i || distinct[i].isContourInside(&distinct[j]);
        }
        if (holdsAll) {
            section.outer = distinct[i];
            for (std::size_t k = 1; k < count; ++k) {
                // Walks round from the outer outline and skips it: with 3 outlines and the outer
                // one at index 1, the holes are 2 and 0. They are appended, so the section must
                // arrive cleared.
                section.holes.push_back(distinct[(i + k) % count]);
            }
            return Code::Success;
        }
    }
    return Code::ShapeNotRecognized;
}

Code buildEnd(const Arr<EndFace>& medium, const Arr<EndFace>& fineFaces, const MemberAxes& axes, Section& section) {
    if (medium.empty()) {
        return Code::ShapeNotRecognized;
    }
    // One frame, taken from the medium face, serves both levels; separate frames could put the
    // same corner at different depths.
    const Trf toSection = sectionFrameAt(axes, medium.front().origin);
    FineCurves fine = collectFineCurves(fineFaces, toSection);
    Arr<Shape> outlines;
    for (const EndFace& end : medium) {
        for (const EdgeLoop& loop : end.face->getLoops()) {
            const Arr<Arr<XYZ>> lists = edgePoints(loop, toSection);
            const auto straight = std::ranges::count_if(lists, [](const Arr<XYZ>& list) { return list.size() <= 2; });
            // Three or more straight edges together with a curved one mean that the medium level
            // already shows roundings. A rectangle with one rounded corner has 4 straight edges of
            // 5 and is refused, while a circle made of two arcs has none and goes on.
            if (straight >= 3 && straight < static_cast<std::ptrdiff_t>(lists.size())) {
                return Code::MediumDetailShapeHasRounding;
            }
            const Arr<XYZ> sequence = chainPoints(lists);
            if (sequence.size() < 3) {
                continue;
            }
            outlines.push_back(buildCorners(sequence, fine));
            // A round outline has no corners to use up its arcs, so agreement is tested the other
            // way: each medium point must lie on a fine arc.
            if (fine.allArcs && !std::ranges::all_of(sequence, [&](const XYZ& p) { return liesOnAnArc(p, fine); })) {
                return Code::MediumAndFineDetailShapesAreInconsistent;
            }
        }
    }
    // Checked after all loops, because a curve left over by the first outline may belong to a
    // later one.
    if (!fine.allArcs && (!fine.arcs.empty() || !fine.lines.empty())) {
        return Code::MediumAndFineDetailShapesAreInconsistent;
    }
    return arrangeOutlines(std::move(outlines), section);
}

/// The faces at the first end face's plane, and the others.
std::array<Arr<EndFace>, 2> splitEnds(const Arr<EndFace>& faces) {
    std::array<Arr<EndFace>, 2> ends;
    const EndFace& first = faces.front();
    for (const EndFace& face : faces) {
        // Sorting goes by distance from the first face's plane, not by the direction of the
        // normals. If every face lies in that plane, the second group stays empty and analyse_
        // refuses the element.
        const bool atFirst = std::abs(first.normal.dot(face.origin - first.origin)) < 1e-9;
        ends[atFirst ? 0 : 1].push_back(face);
    }
    return ends;
}

// A side that runs straight from end to end has four corners; cutting a rectangular notch out of
// one corner makes it six, and the element is refused. Curved sides are not in the list, so a
// round tube passes.
bool sidesAreFourCornered(const FacesOfLevel& faces) {
    for (const Face* side : faces.sideFaces) {
        for (const EdgeLoop& loop : side->getLoops()) {
            if (chainPoints(edgePoints(loop)).size() != 4) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

StructuralSectionErrorCode BrelmSectionAnalyzer::analyse(const Element* element, ElementSections* sections) {
    requireNonNull(element, "element");
    requireNonNull(sections, "sections");
    // Both ends are cleared before anything can fail, and because holes are appended to a section,
    // not assigned.
    for (Section& end : sections->ends) {
        end.clear();
    }
    return analyse_(*element, *sections);
}

StructuralSectionErrorCode BrelmSectionAnalyzer::analyse_(const Element& element, ElementSections& sections) {
    if (!dynamic_cast<const FamilySymbol*>(&element)) {
        // Any other element is read as a straight member.
        const Owner<GCurve> curve = ComputeStructuralConnectionRepresentorData::getElementCurve(element, -1);
        // The cast also yields null for a missing curve, so a member without one is refused just
        // as a curved member is.
        if (!dynamic_cast<const GLine*>(curve.get())) {
            return Code::ElementNotSupported;
        }
    }
    const MemberAxes axes = axesOf(element);
    // Both levels stay in this function's locals until the ends are built, since the groups made
    // from them point into their solids.
    const std::optional<FacesOfLevel> medium = collectFaces(element, DetailLevel::Medium, axes.along);
    if (!medium || !sidesAreFourCornered(*medium)) {
        return Code::ElementNotSupported;
    }
    const std::optional<FacesOfLevel> fine = collectFaces(element, DetailLevel::Fine, axes.along);
    if (!fine) {
        return Code::ElementNotSupported;
    }
    std::array<Arr<EndFace>, 2> mediumEnds = splitEnds(medium->endFaces);
    std::array<Arr<EndFace>, 2> fineEnds = splitEnds(fine->endFaces);
    if (mediumEnds[1].empty()) {
        return Code::ElementNotSupported;
    }
    // End 0 is the one from which the member's axis points along it.
    const XYZ apart = (mediumEnds[1].front().origin - mediumEnds[0].front().origin).unit();
    // For a column the axis points down, so its upper end becomes end 0: with faces at z 0 and z
    // 10 found in that order, the direction between them is upward, against the axis, and the
    // groups are swapped.
    if (apart.dot(axes.along) < 0) {
        std::swap(mediumEnds[0], mediumEnds[1]);
        std::swap(fineEnds[0], fineEnds[1]);
    }
    for (int end = 0; end < 2; ++end) {
        if (const Code built = buildEnd(mediumEnds[end], fineEnds[end], axes, sections.ends[end]);
            built != Code::Success) {
            // A failure at end 1 leaves end 0 already filled, so the sections are to be read only
            // after Success.
            return built;
        }
    }
    return Code::Success;
}

}  // namespace trabeon
