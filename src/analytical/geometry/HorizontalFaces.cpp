/*
 * Walks an element's graphics for faces that look up or down, and turns them into placed outer
 * loops or into a set of heights. Both results come from one visitor, which pairs a pointer to the
 * face with the transform into the coordinates of the graphics. The pointers refer into the
 * graphics, which must outlive the collected list. The overloads for an element add only the check
 * that it has graphics.
 */
#include "analytical/geometry/HorizontalFaces.h"

#include "database/Element.h"
#include "geometry/loops/CurveLoop.h"
#include "geometry/solids/Face.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "shared/ScalarCompare.h"

namespace trabeon::AnalyticalUtil {
namespace {

/// Collects the drawn, bounded faces that look one way in their own coordinates.
class GFaceVisitor : public GVisitor {
public:
    static Arr<PlacedNode<Face>> collect(const GNode& graphics, Facing facing) {
        GFaceVisitor visitor(facing == Facing::Up ? kZAxis : -kZAxis);
        visitor.traverse(graphics);
        // The move is spelled out because a member of a local object would otherwise be copied on
        // return.
        return std::move(visitor.m_faces);
    }

private:
    explicit GFaceVisitor(const XYZ& direction) : m_direction(direction) {}

    static bool isExcluded(const GNode& node) {
        return node.getVisibleType() != VisibleType::Visible && node.getVisibleType() != VisibleType::Secondary;
    }

    void visit(const GNode& node) override {
        // An excluded node is left together with its whole subtree, since its subnodes are not
        // traversed.
        if (isExcluded(node)) {
            return;
        }
        // A face needs a first loop, because getActiveCurveLoops dereferences it without a further
        // check. Its normal is compared untransformed, so turning an instance does not change what
        // is collected.
        const auto* face = dynamic_cast<const Face*>(&node);
        if (!face) {
            traverseSubnodes(node);
        } else if (face->getFirstLoop() && scalarAlmostEqual(face->evaluateNormal().dot(m_direction), 1)) {
            m_faces.push_back({face, m_firstTransforms.try_emplace(face, getTrf()).first->second});
        }
    }

    XYZ m_direction;
    Arr<PlacedNode<Face>> m_faces;
    /// A face that is met again, through another instance, keeps the place where it was first met.
    Map<const Face*, Trf> m_firstTransforms;
};

}  // namespace

OwnerArr<CurveLoop> getActiveCurveLoops(const GNode& graphics) {
    OwnerArr<CurveLoop> loops;
    for (const auto& [face, trf] : GFaceVisitor::collect(graphics, Facing::Up)) {
        loops.push_back(std::make_unique<CurveLoop>(convertEdgeLoopToCurveLoop(*face->getFirstLoop())));
        loops.back()->transformLoop(trf);
    }
    return loops;
}

std::optional<OwnerArr<CurveLoop>> getActiveCurveLoops(const Element& element) {
    return element.getGRep() ? std::optional(getActiveCurveLoops(*element.getGRep())) : std::nullopt;
}

Set<double> getTopBottomElevations(const GNode& graphics, Facing facing) {
    Set<double> elevations;
    for (const auto& [face, trf] : GFaceVisitor::collect(graphics, facing)) {
        // One point gives the height of a level face, so the centre of its envelope will do. Equal
        // heights merge in the set.
        elevations.insert(trf.transformPoint(face->evaluateAtCenterOfEnvelope().point).z);
    }
    return elevations;
}

std::optional<Set<double>> getTopBottomElevations(const Element& element, Facing facing) {
    return element.getGRep() ? std::optional(getTopBottomElevations(*element.getGRep(), facing)) : std::nullopt;
}

}  // namespace trabeon::AnalyticalUtil
