// The start of a floor's section graphics: the deck data for the view, and the faces of the floor that are to be drawn
// with their layers besides the cut faces.

#include <array>

#include "building/floors/Floor.h"
#include "building/floors/SlabDeckRunTimeData.h"
#include "building/floors/SlopeOffsetCurveData.h"
#include "database/ADocument.h"
#include "database/regeneration/GeomStepList.h"
#include "deck/DeckFloor.h"
#include "deck/DeckGeometry.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/sketches/Sketch.h"
#include "essentials/views/DBViewSection.h"
#include "families/solids/CutPairGStep.h"
#include "foundation/Diagnostics.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

/// Two kinds of face that the host's other geometry steps make, which always show the layers.
constexpr std::array<int, 2> kLayeredOrigins{79, 80};

/// What the face checks need of the floor, fetched once for each drawing.
class FloorFaces {
public:
    // Gathers the tags of the top and bottom faces and, by curve tag, the cantilever data of the
    // sketch. A host that is no CeilingAndFloor leaves the tag set empty, so none of its faces is
    // then taken for a top or bottom.
    FloorFaces(const HostObj& floor, const Plane& cutPlane) : m_floor(floor), m_cutPlane(cutPlane) {
        if (const auto* slab = dynamic_cast<const CeilingAndFloor*>(&floor)) {
            for (const FloorSide side : {FloorSide::Top, FloorSide::Bottom}) {
                for (const Face* face : slab->getTopOrBottomFaces(side)) {
                    m_topAndBottomTags.insert(face->getTag());
                }
            }
        }
        if (const Sketch* sketch = sketchOfFloor(&floor)) {
            m_hasSketch = true;
            for (const ElementId id : sketch->getCurveElemIds()) {
                const auto& curve = floor.getDocument().require<CurveElem>(id);
                m_cantileversByTag.emplace(curve.getTag(), curve.getCell<SlopeOffsetCurveData>());
            }
        }
    }

    Err checkIfNeedToProcess(Face& face, Arr<Face*>& faces) const;

private:
    // The test for kNoTag keeps an untagged face from matching an untagged top or bottom face
    // whose tag went into the set.
    bool isTopOrBottom(const Face& face) const {
        return face.getTag() != kNoTag && m_topAndBottomTags.contains(face.getTag());
    }
    // A face seen edge-on gives a product of about 0 and counts as looking away, as does one at
    // -0.001; one at -0.5 does not. Curved faces are never ruled out here, since a single normal
    // does not speak for them.
    bool looksAway(const Face& face) const {
        return face.isPlanar() &&
               face.evaluateAtCenterOfEnvelope().normal.dot(m_cutPlane.getNorm()) >= kLooksBackAtViewer;
    }
    bool showsLayers(const FaceHist& history, const GeomStep& step) const;
    bool sideShowsLayers(int curveTag) const;

    // The floor and the plane are held by reference, so both must outlive this object.
    const HostObj& m_floor;
    const Plane& m_cutPlane;
    Set<int> m_topAndBottomTags;
    bool m_hasSketch = false;
    // The key is the number that a side face's history carries as its index. The pointer may be
    // null, which sideShowsLayers treats like a missing entry.
    Map<int, const SlopeOffsetCurveData*> m_cantileversByTag;
};

// Ok means that the face was decided on, not that it was added. The order of the tests matters: a
// cut face already in the list, or a face found to be a top or bottom, leaves before the later
// lookups, so an untagged cut face in the list is no failure.
Err FloorFaces::checkIfNeedToProcess(Face& face, Arr<Face*>& faces) const {
    if (std::ranges::find(faces, &face) != faces.end() || isTopOrBottom(face)) {
        return Err::Ok;
    }
    if (face.getTag() == kNoTag) {
        dbgWarn("Invalid face tag in Slab::checkIfNeedToProcess() -1");
        return Err::Failed;
    }
    if (looksAway(face)) {
        return Err::Ok;
    }
    const GeomStepList* steps = m_floor.getGeomSteps();
    const GeomStep* step = steps ? steps->findGStep(m_floor.getGeomGeneratorIdFromId(face.getTag())) : nullptr;
    if (!step) {
        dbgWarn("GeomStep is not found in Slab::checkIfNeedToProcess()");
        return Err::NotFound;
    }
    const std::optional<FaceHist> history = step->getFaceHistForId(face.getTag());
    if (!history) {
        dbgWarn("GeomStep failed to find face history in Slab::checkIfNeedToProcess()");
        return Err::NotFound;
    }
    if (showsLayers(*history, *step)) {
        // Only an accepted face is changed; one that is turned down keeps its flag.
        face.setFaceFlag(FaceFlag::Whole, false);
        faces.push_back(&face);
    }
    return Err::Ok;
}

// The index of the history is read only for side faces, where it names the sketch curve that the
// face came from. Caps are refused outright, as are cuts, whichever step made them.
bool FloorFaces::showsLayers(const FaceHist& history, const GeomStep& step) const {
    switch (history.kind) {
        case FaceOrigin::StartCap:
        case FaceOrigin::EndCap: return false;
        case FaceOrigin::Side: return sideShowsLayers(history.index);
        case FaceOrigin::Cut:
            // This host has no sketch cutouts, wall cutouts or complex openings; what a cut pair leaves shows none.
            if (!dynamic_cast<const CutPairGStep*>(&step)) {
                dbgWarn("Unexpected face history in Slab::checkIfNeedToProcess()");
            }
            return false;
        default:
            if (std::ranges::count(kLayeredOrigins, static_cast<int>(history.kind)) > 0) {
                return true;
            }
            dbgWarn("Unexpected face history in Slab::checkIfNeedToProcess()");
            return false;
    }
}

/// An edge of the sketch shows the layers where the deck and the concrete stop together.
bool FloorFaces::sideShowsLayers(int curveTag) const {
    // Cantilevers of 0.5 for both concrete and steel show the layers; 0.5 and 0.25 do not. Without
    // a sketch or data for the curve the answer is no, with a warning.
    const auto found = m_cantileversByTag.find(curveTag);
    const SlopeOffsetCurveData* data = found == m_cantileversByTag.end() ? nullptr : found->second;
    if (!m_hasSketch || !data) {
        dbgWarn("SlopeOffsetCurveData is not found");
        return false;
    }
    return scalarAlmostEqual(data->getConcreteCantilever(), data->getSteelCantilever());
}

}  // namespace

// Expects the cut faces already in the list and appends the other faces that show layers. An early
// return leaves the list as it came.
void DLLAccess_TrabeonImpl::slabPreprocessSectionGRep(HostObj* floor, Geometry* const* cutGeometry,
                                                      const Geometry* geometry, const bool* visible, Arr<Face*>* faces,
                                                      const DBView* view) {
    if (!floor || !cutGeometry || !geometry || !visible || !faces || !view) {
        dbgWarn("Invalid input in slabPreprocessSectionGRep");
        return;
    }
    if (!floor->shouldShowCompoundHostStructure_(*view)) {
        return;
    }
    if (!*visible) {
        dbgWarn("Do not call slabPreprocessSectionGRep for invisible slab");
        return;
    }
    const Plane cutPlane = view->getCutPlane().value_or(Plane());
    // A normal without x and y belongs to a horizontal cut plane, for which no faces are gathered.
    if (almostZero(cutPlane.getNorm().x) && almostZero(cutPlane.getNorm().y)) {
        return;
    }
    // A reference to the floor's own owner, so a geometry adopted below stays alive with the
    // floor's data after this call.
    Owner<SlabDeckRunTimeData>& data = floor->createSlabDeckRunTimeData_(dynamic_cast<const DBViewSection*>(view));
    if (!data) {
        dbgWarn("Invalid slabDeckRunTimeData");
        return;
    }
    if (!data->getGGroup_()) {
        return;
    }
    Geometry* scanned = *cutGeometry;
    if (!scanned) {
        if (!faces->empty()) {
            dbgWarn("Did not expect cut faces", DebugSeverity::Low);
        }
        // The faces handed out must outlive this call, so the copy stays with the deck data.
        scanned = data->adoptScannedGeometry(geometry->copy());
    } else if (faces->empty()) {
        dbgWarn("Expected cut faces", DebugSeverity::Low);
    }
    const FloorFaces checker(*floor, cutPlane);
    // The list receives pointers into the scanned geometry, which must therefore outlive it. A
    // failure ends the scan, but faces added before it stay in the list.
    for (Face* face : scanned->getFaces()) {
        if (!face->isActive() || face->getVisibleType() != VisibleType::Visible || !face->getFirstLoop()) {
            continue;
        }
        if (failed(checker.checkIfNeedToProcess(*face, *faces))) {
            dbgWarn("Unexpected failure of checkIfNeedToProcess");
            break;
        }
    }
}

bool DLLAccess_TrabeonImpl::isNonCutFloorFace(const Element* element, const Face* face) {
    return element && face && !face->isCutFace() && face->getTag() != kNoTag && dynamic_cast<const Floor*>(element);
}

// With a view given, only the layers are checked. If ioView points to a null view, the one that
// findDeckFloor finds is handed back through it; if ioView itself is null, the view found is used
// here and dropped. Either way, finding none gives false.
bool DLLAccess_TrabeonImpl::hasStructuralDeck(const Element* element, const DBViewSection** ioView) {
    const auto* hostObj = dynamic_cast<const HostObj*>(element);
    if (!hostObj) {
        return false;
    }
    const DBViewSection* local = nullptr;
    const DBViewSection*& view = ioView ? *ioView : local;
    if (!view && (!findDeckFloor(element, &view) || !view)) {
        return false;
    }
    const CompoundStructure* layers = hostObj->getCompoundStructure();
    return layers && layers->hasStructuralDeck();
}

}  // namespace trabeon
