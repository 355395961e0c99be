// Instances that stand on a sketch plane of the split member, and in-place instances whose plane lies on it. Those on
// the piece's part are copied with the piece as their host, their planes with them, and the originals deleted. Their
// places are noted first and put back when the split is done, since the copies follow planes that are made anew.

#include "database/ids/CategoryId.h"
#include "database/moving/Moving.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Sketch.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "splitter/ElementSplitter.h"

namespace trabeon {
namespace {

// Each coordinate is held against this on its own, so (0, 0, 5e-10) counts as zero and (0, 0,
// 2e-9) does not.
constexpr double kPlaceTolerance = 1e-9;

bool isNearlyZero(const XYZ& v) {
    return std::abs(v.x) < kPlaceTolerance && std::abs(v.y) < kPlaceTolerance && std::abs(v.z) < kPlaceTolerance;
}

/// In the order of their finding, each once.
class CopyList {
public:
    bool contains(ElementId id) const { return m_set.contains(id); }
    void add(ElementId id) {
        // The set tells whether the id is new and the array keeps the order, so a plane under two
        // instances is listed once, after the first of them.
        if (m_set.insert(id).second) {
            m_ids.push_back(id);
        }
    }
    const Arr<ElementId>& ids() const { return m_ids; }

private:
    Arr<ElementId> m_ids;
    IdSet m_set;
};

/// The positions of the copies are those that their sources had.
void rekeyPositions(Map<ElementId, XYZ>& positions, const Map<ElementId, ElementId>& oldToNew, bool erase) {
    // Moves or doubles each noted position onto the id of the copy. With `erase` the source's
    // entry goes, for sources about to be deleted; without it both stay, so that source and copy
    // can each be put back. Ids with no noted position are passed over.
    for (const auto& [oldId, newId] : oldToNew) {
        const auto found = positions.find(oldId);
        if (found == positions.end()) {
            continue;
        }
        // Taken by value before the erase, which would leave `found` dangling.
        const XYZ point = found->second;
        if (erase) {
            positions.erase(found);
        }
        positions.try_emplace(newId, point);
    }
}

}  // namespace

void transferPlaneHostedInstances(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    ADocument& doc = *splitter.document;
    CopyList toCopy;
    Arr<ElementId> toDelete;
    for (const auto& [hostedId, planeId] : splitter.dependants.planeHostedInstances) {
        const auto* instance = doc.get<FamilyInstance>(hostedId);
        if (!instance) {
            continue;
        }
        const XYZ origin = instance->getTrf().origin;
        // An instance whose transform stands at zero is passed over whole: neither its place is
        // noted nor is it copied.
        if (isNearlyZero(origin)) {
            continue;
        }
        // A generic model is put back through its plane, by `restorePlaneHostedPositions`; an
        // instance of another category through its own origin, by `restoreInstanceOrigins`.
        // `try_emplace` keeps the first place noted, so a second instance on the same plane, or a
        // later run for another piece, does not overwrite it.
        if (instance->getCategoryId() != CategoryId::genericModels) {
            splitter.instanceOrigins.try_emplace(hostedId, instance->getInstanceOrigin());
        } else if (const auto* plane = doc.get<SketchPlane>(planeId)) {
            splitter.sketchPlaneOrigins.try_emplace(planeId, plane->getOrigin());
        } else {
            dbgWarn("Null SketchPlane.");
        }
        // The plane goes into the copy list with its instance, but only the instance is listed for
        // deletion.
        if (splitter.pointBelongsToPiece(origin) && !toCopy.contains(hostedId)) {
            toCopy.add(hostedId);
            toDelete.push_back(hostedId);
            toCopy.add(planeId);
        }
    }
    if (toCopy.ids().empty()) {
        return;
    }
    const Map<ElementId, ElementId> copies = splitter.copyOntoPiece(toCopy.ids());
    // The source planes are not deleted here, so their places stay noted beside those of the
    // copies. The source instances are deleted below, so their entries pass to the copies instead.
    rekeyPositions(splitter.sketchPlaneOrigins, copies, false);
    rekeyPositions(splitter.instanceOrigins, copies, true);
    // Runs before the deletion, while the originals named in `toDelete` still exist.
    restoreVoidCutsOfCopies(splitter, toDelete, copies);
    splitter.deleteCopied(toDelete, copies);
}

void transferInPlaceElements(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    ADocument& doc = *splitter.document;
    Arr<ElementId> toCopy;
    Arr<ElementId> toDelete;
    for (const auto& [kingId, sketchId] : splitter.dependants.inPlaceSketches) {
        const auto* sketch = doc.get<Sketch>(sketchId);
        if (!sketch) {
            continue;
        }
        const ElementId planeId = sketch->getSketchPlaneId();
        if (!planeId.isValid()) {
            dbgWarn("Invalid sketch plane id");
            continue;
        }
        const auto* plane = doc.get<SketchPlane>(planeId);
        if (!plane) {
            dbgWarn("Invalid SketchPlane elememt id");
            continue;
        }
        // Noted ahead of the checks on the king, so a plane whose king is then refused, or stays
        // on its part, still has its place on record.
        splitter.sketchPlaneOrigins.try_emplace(planeId, plane->getOrigin());
        if (!kingId.isValid()) {
            dbgWarn("Invalid GenericModel Element id");
            continue;
        }
        // The recorded pair is used only if the plane itself still reports the same king.
        if (kingId != planeKing(doc, planeId)) {
            dbgWarn("Element id differs from sketch plane reported");
            continue;
        }
        const auto* king = doc.get<FamilyInstance>(kingId);
        if (!king) {
            dbgWarn("Null GenericModel Element");
            continue;
        }
        bool after = false;
        // In vertical column mode the heights of instance and plane are added: at z 2 and z 3 the
        // sum is 5, which moves with a piece based at 4 but not with one based at 5. Otherwise the
        // piece's curve decides, and without a curve nothing moves. `after` is read only once the
        // classifying call has had the chance to set it.
        const bool moves = splitter.verticalColumnMode
                               ? (king->getInstanceOrigin() + plane->getOrigin()).z > splitter.pieceBase + 1e-9
                               : splitter.pieceCurve &&
                                     (classifyElementOnCurve(*king, *splitter.pieceCurve, nullptr, &after) || after);
        if (moves) {
            toCopy.insert(toCopy.end(), {sketchId, planeId, kingId});
            toDelete.push_back(kingId);
        }
    }
    if (toCopy.empty()) {
        return;
    }
    const Map<ElementId, ElementId> copies = splitter.copyOntoPiece(toCopy);
    // Here the source planes lose their entries, unlike in `transferPlaneHostedInstances`, and
    // only the copies' planes are put back later.
    rekeyPositions(splitter.sketchPlaneOrigins, copies, true);
    splitter.deleteCopied(toDelete, copies);
}

void restorePlaneHostedPositions(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null pointer argument.");
        return;
    }
    ADocument& doc = *splitter.document;
    for (const auto& [planeId, recorded] : splitter.sketchPlaneOrigins) {
        const auto* plane = doc.get<SketchPlane>(planeId);
        if (!plane) {
            continue;
        }
        // The shift leads from where the plane is now to where it was: noted at z 10 and now at z
        // 7, it gives +3. The shift is applied to the elements hosted on the plane, not to the
        // plane's own id.
        const XYZ delta = recorded - plane->getOrigin();
        if (isNearlyZero(delta)) {
            continue;
        }
        for (const ElementId id : planeHostedElements(doc, planeId)) {
            if (!doc.isElementValid(id)) {
                dbgWarn("No hosted element for SketchPlane");
                continue;
            }
            moveElements(doc, {id}, delta);
        }
    }
}

void restoreInstanceOrigins(ElementSplitter& splitter) {
    if (!splitter.document) {
        dbgWarn("Null Document.");
        return;
    }
    // Ids that no longer name an instance are skipped without a warning. The map must already be
    // keyed by the copies, as `transferPlaneHostedInstances` leaves it.
    for (const auto& [id, origin] : splitter.instanceOrigins) {
        if (auto* instance = splitter.document->get<FamilyInstance>(id)) {
            instance->setInstanceOrigin(origin);
            instance->markAtomTouched(AtomKind::origin);
        }
    }
}

}  // namespace trabeon
