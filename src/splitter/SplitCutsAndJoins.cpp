// What cuts or joins the split member's solid: openings in it, voids that cut it, and the cut pairs that it has with
// other elements. Each goes to the piece when it reaches the piece's part, and leaves the original when it no longer
// reaches the original's.

#include "essentials/annotation/Dimension.h"
#include "essentials/sketches/Opening.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "families/solids/CopyGeomToInstGStep.h"
#include "families/solids/CutPairGStep.h"
#include "families/solids/InstanceVoidCut.h"
#include "foundation/Diagnostics.h"
#include "framing/joins/StructJoinCleanup.h"
#include "splitter/ElementSplitter.h"

namespace trabeon {
namespace {

/// The opening's new host regenerates it from its curves.
void touchOpeningSketches(const ElementSplitter& splitter, const Arr<ElementId>& ids) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    for (const ElementId id : ids) {
        const auto* opening = splitter.document->get<Opening>(id);
        if (!opening) {
            dbgWarn("Null Opening Element");
            continue;
        }
        if (const Sketch* sketch = opening->getSketch()) {
            for (const ElementId curveId : sketch->getCurveElemIds()) {
                // Only the sketch's curve atoms are marked, so an opening without a sketch passes
                // through here unchanged.
                splitter.document->markAtomTouched({AtomKind::curve, curveId});
            }
        }
    }
}

/// Dimensions to a kept opening's sketch that the split moved to the piece go back to the original.
void repointOpeningDimensions(const ElementSplitter& splitter, const Arr<ElementId>& ids) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    ADocument& doc = *splitter.document;
    for (const ElementId id : ids) {
        const auto* opening = doc.get<Opening>(id);
        if (!opening) {
            dbgWarn("Null Opening Element");
            continue;
        }
        // Only openings that stayed on the original belong here. For an opening on another host,
        // pointing its dimensions at the original would tie them to the wrong element.
        if (opening->getHostId() != splitter.originalId) {
            dbgWarn("Opening should be hosted to original Element");
            continue;
        }
        const Sketch* sketch = opening->getSketch();
        // The empty set lets an opening without a sketch run the loop zero times instead of
        // needing a branch of its own.
        for (const ElementId dimensionId : sketch ? sketch->getDimIds() : IdSet{}) {
            auto* dimension = doc.get<Dimension>(dimensionId);
            if (!dimension) {
                dbgWarn("Invalid dimId");
                continue;
            }
            // The witnesses of a dimension may name different elements, so each is tested by
            // itself and those that don't name the piece are left alone.
            for (int index = 0; index < dimension->countWitnessRefs(); ++index) {
                const CurveSegInPlaneRef* witness = dimension->getWitnessRef(index);
                if (!witness) {
                    dbgWarn("Null pRef pointer");
                } else if (witness->getElementId() == splitter.pieceId) {
                    // The reference is copied and only its element id replaced, so it still names
                    // the same spot, now on the original. It goes back under the same index, which
                    // keeps the order of the witnesses.
                    GeomRef ref = witness->getGeomRef();
                    ref.setElementId(splitter.originalId);
                    dimension->setWitnessGeomRef(index, ref);
                }
            }
        }
    }
}

}  // namespace

// Sorts all the openings into lists first and changes the document only afterwards. On a member
// from 0 to 10 cut at 4, an opening from 1 to 2 is only kept, one from 3 to 5 is copied and kept,
// and one from 6 to 7 is copied and then deleted from the original.
void transferOpenings(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    ADocument& doc = *splitter.document;
    Arr<ElementId> toCopy;
    Arr<ElementId> kept;
    Arr<ElementId> toDelete;
    for (const ElementId id : splitter.dependants.openings) {
        const auto* opening = doc.get<Opening>(id);
        if (!opening) {
            dbgWarn("Can't cast to Opening Element");
            continue;
        }
        const Sketch* sketch = opening->getSketch();
        const Arr<XYZ> points = sketch ? sampleSketchPoints(*sketch) : Arr<XYZ>{};
        bool inside = false;
        // A vertical column is tested by height, between the original's base and top, any other
        // member by sampled points along its curve. Without a sketch, or without a curve in the
        // second case, the opening counts as not inside.
        if (splitter.verticalColumnMode) {
            inside = sketch && classifySketchInRange(*sketch, splitter.originalBase, splitter.originalTop);
        } else {
            inside = splitter.originalCurve && classifyPointsOnCurve(points, *splitter.originalCurve);
        }
        // An opening that does not reach the piece is kept whatever the test above gave, so none
        // is dropped without having a copy elsewhere.
        if (!splitter.belongsToPiece(points)) {
            kept.push_back(id);
            continue;
        }
        toCopy.push_back(id);
        (inside ? kept : toDelete).push_back(id);
    }
    // Maps each old opening to its copy. The new ids have to be gathered from it, as the curves to
    // touch are those of the copies.
    const Map<ElementId, ElementId> copies = splitter.copyOntoPiece(toCopy);
    Arr<ElementId> newIds;
    for (const auto& [oldId, newId] : copies) {
        newIds.push_back(newId);
    }
    touchOpeningSketches(splitter, newIds);
    repointOpeningDimensions(splitter, kept);
    touchOpeningSketches(splitter, kept);
    // Deletion comes last, once the copies have been made from these openings, and it gets the map
    // of copies along with the list.
    splitter.deleteCopied(toDelete, copies);
}

// Only the original is tested for null, so getBothInstances must give both instances or neither;
// the piece is used below without a test of its own.
void transferVoidCuts(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstances();
    if (!original) {
        return;
    }
    ADocument& doc = *splitter.document;
    for (const ElementId id : InstanceVoidCutUtils::getCuttingVoidInstances(*original)) {
        const Element* cutter = doc.getElement(id);
        if (!cutter) {
            dbgWarn("Null void Element");
            continue;
        }
        // Sampled once, and tested against both parts.
        const Arr<XYZ> points = sampleGeometryPoints(*cutter);
        // A void that misses the piece needs no change, since its cut is already on the original.
        if (!splitter.belongsToPiece(points)) {
            continue;
        }
        const bool keep = splitter.staysOnOriginal(points);
        // The cut is added to the piece before it is taken from the original. If adding fails, the
        // loop moves on and the original keeps its cut, so the void never ends up cutting neither
        // part.
        if (failed(InstanceVoidCutUtils::addInstanceVoidCut(doc, *piece, *cutter))) {
            dbgWarn("Error while adding cut void");
            continue;
        }
        if (!keep && failed(InstanceVoidCutUtils::removeInstanceVoidCut(doc, *original, *cutter))) {
            dbgWarn("Error while removing cut void");
        }
    }
}

// For voids that are deleted and replaced by copies, makes each copy cut the piece as the old void
// cut the original. With deleted voids 7 and 9, of which only 7 cuts the original, and a copy 7 to
// 21, void 21 cuts the piece and 9 is skipped. The original must still list the old voids as its
// cutters when this runs.
void restoreVoidCutsOfCopies(ElementSplitter& splitter, const Arr<ElementId>& deleted,
                             const Map<ElementId, ElementId>& copies) {
    if (!splitter.document) {
        dbgWarn("Null Document.");
        return;
    }
    const FamilyInstance* original = splitter.getOriginalInstance();
    if (!original) {
        dbgWarn("Null FamInst Element.");
        return;
    }
    ADocument& doc = *splitter.document;
    const Arr<ElementId> cutters = InstanceVoidCutUtils::getCuttingVoidInstances(*original);
    for (const ElementId id : deleted) {
        if (std::ranges::find(cutters, id) == cutters.end()) {
            continue;
        }
        const auto copy = copies.find(id);
        // A void without a copy and a copy that is no longer in the document both end as a null
        // cutter, and share one warning.
        const Element* cutter = copy == copies.end() ? nullptr : doc.getElement(copy->second);
        FamilyInstance* piece = splitter.getPieceInstance();
        if (!cutter) {
            dbgWarn("Null pCutter object");
        } else if (!piece) {
            // The cut is added only if the piece can take one and the copy does cut elements. If
            // either fails, the pair is skipped without a warning.
            dbgWarn("Null newFamInst Element");
        } else if (InstanceVoidCutUtils::canBeCutWithVoid(*piece) &&
                   InstanceVoidCutUtils::isVoidInstanceCuttingElement(*cutter)) {
            InstanceVoidCutUtils::addInstanceVoidCut(doc, *piece, *cutter);
        }
    }
}

void transferGeometryJoins(ElementSplitter& splitter) {
    const auto [original, piece] = splitter.getBothInstances();
    if (!original) {
        return;
    }
    ADocument& doc = *splitter.document;
    const bool originalCleaned = StructJoinCleanup::shouldHaveJoinGeometryCleaned(*original);
    Arr<std::pair<ElementId, CutPairFlags>> pairs;
    // Ids and flags are copied out first because the loop below adds and removes cut pair steps,
    // also on the original, and must not depend on the steps themselves.
    for (const CutPairGStep* step : CutPairGStep::getAllCutPairSteps(*original)) {
        pairs.emplace_back(step->getWithId(), step->getFlags());
    }
    for (const auto& [otherId, flags] : pairs) {
        Element* other = doc.getElement(otherId);
        if (!other || otherId == splitter.pieceId) {
            continue;
        }
        auto* otherInstance = dynamic_cast<FamilyInstance*>(other);
        // An element that is not a family instance counts as cleaned, so if the original hosts it,
        // it is always skipped below.
        const bool otherCleaned = !otherInstance || StructJoinCleanup::shouldHaveJoinGeometryCleaned(*otherInstance);
        // What the original hosts is handed over by its own pass, unless its solid is merged with the original's. A
        // cut pair makes each element a child of the other here, so only the host tells them apart.
        const bool hosted =
            splitter.dependants.allChildrenSet.contains(otherId) && other->getHostId() == splitter.originalId;
        // A hosted element gets past this test only when the original is cleaned and the other is
        // not. An element with another host always gets past.
        if ((!originalCleaned || otherCleaned) && hosted) {
            continue;
        }
        // A pair that splits faces is repeated on the piece without asking where the other element
        // lies. The original keeps its own step.
        if (flags.splitsFaces) {
            CutPairGStep::addCutPairStep(*piece, otherId, flags);
            continue;
        }
        // Without geometry there is nothing to sample, so the join stays with the original as it
        // is.
        if (!other->getGRep()) {
            dbgWarn("Null Solid Element");
            continue;
        }
        const Arr<XYZ> points = sampleGeometryPoints(*other);
        if (!splitter.belongsToPiece(points)) {
            continue;
        }
        const bool keep = splitter.staysOnOriginal(points);
        // An instance that shows its type's solids needs solids of its own before it can be cut.
        for (FamilyInstance* instance : {piece, otherInstance}) {
            // The other instance is null when the element is of another kind, hence the test. This
            // has to come before the cut steps are added below.
            if (instance && isCopyStepOutOfDate(*instance) && !instanceHasOwnGeometry(*instance)) {
                addCopyStepWithAllDetailLevelsOrPromoteExistingCopyStep(*instance);
            }
        }
        // Solids here are joined by the pair of cut steps that the two keep of each other, each cut as before.
        CutPairGStep::addCutPairStep(*piece, otherId, flags);
        // The other element's step has flags of its own, which may differ from the original's.
        // They are copied before the add, which changes the steps of the element that this pointer
        // leads into.
        if (const CutPairGStep* mirror = CutPairGStep::getCutPairStep(*other, splitter.originalId)) {
            const CutPairFlags otherFlags = mirror->getFlags();
            CutPairGStep::addCutPairStep(*other, splitter.pieceId, otherFlags);
        }
        // Both halves of the pair are removed together, so that neither element keeps a step
        // naming a partner that has dropped it. A join that reaches both parts keeps the old pair
        // beside the new one.
        if (!keep) {
            CutPairGStep::removeCutPairStep(*other, splitter.originalId);
            CutPairGStep::removeCutPairStep(*original, otherId);
        }
    }
}

}  // namespace trabeon
