/*
 * Copies a tree of graphics and leaves out what a cutter removes; the source is not changed.
 * `cutNode` picks the treatment by class and calls itself through groups and instances, with the
 * cutter carried into the coordinates of each symbol. Null stands for "nothing left" and is erased
 * on the way up, so emptied groups and instances vanish as well.
 */
#include "graphics/cutting/GRepCutVisitor.h"

#include <algorithm>
#include <utility>

#include "graphics/GInstance.h"
#include "graphics/GScreenPlacer.h"

namespace brelm {

Owner<GRep> GRepCutVisitor::cutGRep(const GenericCutterBase& cutter, const GRep& gRep, const FaceFinisher& finisher,
                                    const GFilterTestData& filter) {
    // The cast relies on `copyWithoutSubNodes` giving a GRep for a GRep. The result is null when
    // nothing remains, and callers must expect that.
    Owner<GRep> cut(static_cast<GRep*>(GRepCutVisitor(finisher, filter).cutGroup(gRep, cutter).release()));
    if (cut) {
        cut->setBBox();
    }
    return cut;
}

OwnerArr<GNode> GRepCutVisitor::cutNode(const GNode& node, const GenericCutterBase& cutter) const {
    OwnerArr<GNode> kept;
    if (const auto* curve = dynamic_cast<const GCurve*>(&node)) {
        ClippedCurve clipped = cutter.cutGCurve(*curve);
        if (clipped.status == NodeClipStatus::Untouched) {
            kept.push_back(curve->copyNode());
        }
        std::ranges::move(clipped.pieces, std::back_inserter(kept));
    } else if (const auto* solid = dynamic_cast<const Geometry*>(&node)) {
        kept.push_back(cutSolid(*solid, cutter));
    } else if (const auto* instance = dynamic_cast<const GInstance*>(&node)) {
        kept.push_back(cutInstance(*instance, cutter));
    } else if (const auto* group = dynamic_cast<const GGroup*>(&node);
               group && !dynamic_cast<const GScreenPlacer*>(group)) {
        kept.push_back(cutGroup(*group, cutter));
    } else if (!cutter.outsideCutter(node)) {
        // Whatever cannot be cut is kept whole unless it lies outside. A GScreenPlacer is a group
        // too, but is held back from the branch above so that it ends up here.
        kept.push_back(node.copyNode());
    }
    std::erase(kept, nullptr);
    return kept;
}

Owner<GGroup> GRepCutVisitor::cutGroup(const GGroup& group, const GenericCutterBase& cutter) const {
    // A filter that does not pass takes all that lies below it out of the result.
    if (const auto* filter = dynamic_cast<const GFilter*>(&group); filter && !filter->passes(m_filter)) {
        return nullptr;
    }
    Owner<GGroup> cut = group.copyWithoutSubNodes();
    for (const Owner<GNode>& member : group.getSubNodes()) {
        for (Owner<GNode>& piece : cutNode(*member, cutter)) {
            cut->attachSubNode(std::move(piece));
        }
    }
    return cut->isEmpty() ? nullptr : std::move(cut);
}

Owner<GNode> GRepCutVisitor::cutInstance(const GInstance& instance, const GenericCutterBase& cutter) const {
    if (cutter.insideCutter(instance)) {
        return instance.copyNode();
    }
    // Moves the cutter rather than the symbol. For an instance placed at x = 10, a plane at x = 12
    // cuts the symbol at x = 2.
    OwnerArr<GNode> pieces = cutNode(*instance.getSymbol(), *cutter.createTransformed(instance.getTrf().inverse()));
    if (pieces.empty()) {
        return nullptr;
    }
    if (pieces.size() > 1) {
        auto group = std::make_unique<GGroup>();
        // The exchange empties the list before its pieces are handed over, so the group becomes
        // `pieces[0]`. An instance has one node as its symbol, hence the group around several.
        for (Owner<GNode>& piece : std::exchange(pieces, {})) {
            group->attachSubNode(std::move(piece));
        }
        pieces.push_back(std::move(group));
    }
    Owner<GInstance> cut = copyOf(instance);
    cut->setSymbol(std::move(pieces[0]));
    return cut;
}

Owner<GNode> GRepCutVisitor::cutSolid(const Geometry& solid, const GenericCutterBase& cutter) const {
    PlaneCut cut = cutter.cutGeometry(solid);
    // The finisher runs just where the cut made a new face, and before the piece is handed on, so
    // it may still change both.
    if (cut.cutFace && m_finisher) {
        m_finisher(*cut.piece, *cut.cutFace);
    }
    return cut.outcome == CutOutcome::WhollyKept ? solid.copy() : std::move(cut.piece);
}

}  // namespace brelm
