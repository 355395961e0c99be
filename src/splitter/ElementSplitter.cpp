// The open split, the order of its passes, the sorting of the original's children, and the side tests that all passes
// share.

#include "splitter/ElementSplitter.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/copying/Copying.h"
#include "database/ids/CategoryId.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/annotation/SpotElevation.h"
#include "essentials/datums/SketchPlane.h"
#include "essentials/sketches/Opening.h"
#include "essentials/sketches/Sketch.h"
#include "families/drivers/StructCurveDriverBase.h"
#include "families/instances/FamInstUtil.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GFilter.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"

namespace trabeon {
namespace {

// Keeps the one open split and takes each new piece through it. preparePiece stores what tells the
// two parts apart, either copied curves or height ranges, and the passes then read that together
// with the children that classifyDependants sorted. runPiecePasses relies on a piece that
// preparePiece accepted, and runFinishingPasses comes later because it places spot elevations from
// points recorded there. The side tests reduce solids and sketches to points and ask whether these
// lie before, inside or after a part. This tolerance is applied both to curve parameters and to
// heights.
constexpr double kSideTolerance = 1e-9;

/// Plain module state: one split at a time, on the host's thread.
Owner<ElementSplitter> currentSplitter;

// Null both for an instance without a driver and for a driver without a curve, so callers need a
// single check.
const GCurve* driveCurveOf(const FamilyInstance& instance) {
    const CurveDriver* driver = instance.getCurveDriver();
    return driver ? driver->getDriveCurve() : nullptr;
}

}  // namespace

ElementSplitter* ElementSplitter::current() {
    return currentSplitter.get();
}

ElementSplitter& ElementSplitter::open(ADocument& doc, ElementId originalId) {
    // The new splitter is built before the old one is destroyed. Pointers and references obtained
    // earlier from current() or open() dangle after this line.
    currentSplitter = std::make_unique<ElementSplitter>(doc, originalId);
    return *currentSplitter;
}

void ElementSplitter::destroySplitter() {
    currentSplitter.reset();
}

FamilyInstance* ElementSplitter::getOriginalInstance() const {
    if (!document) {
        dbgWarn("Null document pointer.");
        return nullptr;
    }
    return document->get<FamilyInstance>(originalId);
}

FamilyInstance* ElementSplitter::getPieceInstance() const {
    if (!document) {
        dbgWarn("Null document pointer.");
        return nullptr;
    }
    return document->get<FamilyInstance>(pieceId);
}

std::pair<FamilyInstance*, FamilyInstance*> ElementSplitter::getBothInstances() const {
    FamilyInstance* original = getOriginalInstance();
    FamilyInstance* piece = getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Null pointer argument.");
        return {};
    }
    return {original, piece};
}

std::pair<FamilyInstance*, FamilyInstance*> ElementSplitter::getBothInstancesInDocument() const {
    if (!document) {
        dbgWarn("Null document pointer.");
        // Checking here first keeps the log to one warning. Otherwise both getters would warn
        // about the document, and getBothInstances would add its own warning about null pointers.
        return {};
    }
    return getBothInstances();
}

bool ElementSplitter::preparePiece(ElementId newPieceId) {
    // Set before the checks because getPieceInstance looks the piece up by this id. It stays set
    // even when the piece is refused.
    pieceId = newPieceId;
    const FamilyInstance* original = getOriginalInstance();
    const FamilyInstance* piece = getPieceInstance();
    if (!original || !piece) {
        dbgWarn("Could not get family instance");
        return false;
    }
    if (original->getCurveDriver() && piece->getCurveDriver()) {
        if (const GCurve* curve = driveCurveOf(*original)) {
            // The splitter owns copies, so the side tests keep measuring against the curves as
            // they were here, even if a pass changes an instance's own curve.
            originalCurve = curve->copy();
        }
        if (const GCurve* curve = driveCurveOf(*piece)) {
            pieceCurve = curve->copy();
        }
        if (originalCurve && pieceCurve) {
            return true;
        }
    } else if (original->getStructType() == StructType::Column) {
        // A column without curve drivers on both parts is told apart by height alone. With an
        // original from 0 to 10 and a piece from 10 to 20, the cut lies at 10.
        const Interval originalSpan = FamInstUtil::getColumnLevelElevations(*original);
        const Interval pieceSpan = FamInstUtil::getColumnLevelElevations(*piece);
        originalBase = originalSpan.low;
        originalTop = originalSpan.high;
        pieceBase = pieceSpan.low;
        pieceTop = pieceSpan.high;
        verticalColumnMode = true;
        return true;
    }
    if (verticalColumnMode) {
        return true;
    }
    dbgWarn("Case unsupported: either curve-driven family instance or vertical column expected.");
    return false;
}

void ElementSplitter::runPiecePasses() {
    resetCutEnds(*this);
    moveMiterAtCut(*this);
    transferEndReference(*this);
    transferColumnTopAttachment(*this);
    restoreBraceStructRefs(*this);
    // Sorting comes after the passes that deal with the member's own ends, so it sees the children
    // as those left them. It must precede the transfers below, which take their ids from the
    // lists; connection handlers, spot elevations and tags, for instance, would find nothing to
    // do.
    classifyDependants(*this);
    transferConnectionHandlers(*this);
    repointFramingEndReferences(*this);
    transferOpenings(*this);
    transferFramingAttachments(*this);
    transferPlaneHostedInstances(*this);
    transferVoidCuts(*this);
    transferInPlaceElements(*this);
    transferGeometryJoins(*this);
    // Stores the measured points outside the dependant lists, because placeSpotElevations needs
    // them after the lists are emptied. A point already recorded for an earlier piece is kept.
    recordSpotElevations(*this);
    transferTags(*this);
    transferAttachedColumns(*this);
    allowJoinsAtCut(*this);
    detachSlantedColumns(*this);
    // The ids hold for this piece only. Emptying the lists keeps a later step from acting on
    // children that have since been moved or deleted.
    dependants = {};
}

// These passes act on the piece that was prepared last, since pieceId holds only one, and they
// cannot use the dependant lists, which are empty by now.
void ElementSplitter::runFinishingPasses(ElementEvaluator& evaluator, const Map<ElementId, Plane>& endReferencePlanes) {
    restorePlaneHostedPositions(*this);
    restoreInstanceOrigins(*this);
    repointFaceEndReferences(*this, endReferencePlanes);
    placeSpotElevations(*this, evaluator);
    copyParameterToPiece(*this);
}

Map<ElementId, ElementId> ElementSplitter::copyOntoPiece(const Arr<ElementId>& ids) const {
    if (!document) {
        dbgWarn("Null document pointer.");
        return {};
    }
    if (ids.empty()) {
        return {};
    }
    Map<ElementId, ElementId> copies;
    try {
        const IdMap all = copyElementsInPlace(*document, IdSet(ids.begin(), ids.end()), {{originalId, pieceId}});
        for (const ElementId id : ids) {
            // The copy may bring along elements that were not asked for, so only the requested ids
            // are picked from its result. An id without a copy is left out, which is how
            // deleteCopied knows to spare it.
            if (const auto found = all.find(id); found != all.end()) {
                copies.emplace(id, found->second);
            }
        }
    } catch (const ArgumentException&) {
        dbgWarn("Copy openings failed");
        // An empty answer makes deleteCopied delete nothing, so the originals survive a failed
        // copy.
        return {};
    } catch (const InvalidOperationException&) {
        dbgWarn("Copy openings failed");
        return {};
    }
    if (copies.size() != ids.size()) {
        dbgWarn("Number of copied Openings is not equal to openingsToCopy size");
    }
    return copies;
}

void ElementSplitter::deleteCopied(const Arr<ElementId>& ids, const Map<ElementId, ElementId>& copies) const {
    IdSet doomed;
    for (const ElementId id : ids) {
        if (copies.contains(id)) {
            doomed.insert(id);
        }
    }
    if (document && !doomed.empty()) {
        document->deleteElements(doomed);
    }
}

// True when the points touch the piece, span it or lie past its end. The answers of this and
// staysOnOriginal do not exclude each other: with a cut at 10, an original from 0 to 10 and a
// piece from 10 to 20, points at 8 and 12 satisfy both, since 12 is inside the piece and 8 inside
// the original. Without points both answer false.
bool ElementSplitter::belongsToPiece(const Arr<XYZ>& points) const {
    bool beyond = false;
    if (verticalColumnMode) {
        // In column mode the curves are not consulted. transferConnectionHandlers relies on this
        // when it overwrites them with vertical lines through each handler.
        return classifyPointsInRange(points, pieceBase, pieceTop, nullptr, &beyond) || beyond;
    }
    return pieceCurve && (classifyPointsOnCurve(points, *pieceCurve, nullptr, &beyond) || beyond);
}

bool ElementSplitter::staysOnOriginal(const Arr<XYZ>& points) const {
    bool short_ = false;
    if (verticalColumnMode) {
        return classifyPointsInRange(points, originalBase, originalTop, &short_, nullptr) || short_;
    }
    return originalCurve && (classifyPointsOnCurve(points, *originalCurve, &short_, nullptr) || short_);
}

bool ElementSplitter::pointBelongsToPiece(const XYZ& point) const {
    if (verticalColumnMode) {
        // There is no upper limit, so a point above the piece also belongs to it. With a base of
        // 10, a point at exactly 10 stays with the original and one at 10.5 goes to the piece.
        return point.z > pieceBase + kSideTolerance;
    }
    bool after = false;
    return pieceCurve && (classifyPointOnCurve(point, *pieceCurve, nullptr, &after) || after);
}

// Sorting the children

void classifyDependants(ElementSplitter& splitter) {
    DependantLists& lists = splitter.dependants;
    // Cleared before the document check, so that a failed call leaves empty lists and not those of
    // the previous piece.
    lists = {};
    if (!splitter.document) {
        dbgWarn("Null document pointer.");
        return;
    }
    const ADocument& doc = *splitter.document;
    const Arr<ElementId> children = doc.getChildren(splitter.originalId);
    const TaggedRef original(splitter.originalId);
    for (const ElementId id : children) {
        const Element* child = doc.getElement(id);
        if (const auto* instance = dynamic_cast<const FamilyInstance*>(child)) {
            // Instances of other categories go into no list of their own here. They are still
            // found through allChildren, and through their sketch plane if they are hosted on one.
            if (instance->getCategoryId() == CategoryId::structuralFraming) {
                lists.framingChildren.push_back(id);
            }
        } else if (!child) {
            continue;
        } else if (dynamic_cast<const Opening*>(child)) {
            lists.openings.push_back(id);
        } else if (dynamic_cast<const StructuralConnectionHandler*>(child)) {
            lists.connectionHandlers.push_back(id);
        } else if (dynamic_cast<const SketchPlane*>(child)) {
            for (const ElementId hosted : planeHostedElements(doc, id)) {
                // Keyed by the hosted element, so that a pass can look up the plane from the
                // instance. The plane's owner, if it is an in-place instance, is among them.
                lists.planeHostedInstances[hosted] = id;
            }
        } else if (dynamic_cast<const SpotElevation*>(child)) {
            lists.spotElevations.push_back(id);
        } else if (const auto* sketch = dynamic_cast<const Sketch*>(child)) {
            if (!doc.get<SketchPlane>(sketch->getSketchPlaneId())) {
                dbgWarn("Null plane returned for VarSketch.");
            } else if (const ElementId king = planeKing(doc, sketch->getSketchPlaneId()); king.isValid()) {
                lists.inPlaceSketches[king] = id;
            }
        } else if (const auto* tag = dynamic_cast<const IndependentTag*>(child); tag && tag->isTagged(original)) {
            // Only tags that refer to the original itself are listed; a child tag that points
            // elsewhere is left alone.
            lists.tags.push_back(id);
        }
    }
    lists.allChildren = children;
    lists.allChildrenSet = IdSet(children.begin(), children.end());
}

ElementId planeKing(const ADocument& doc, ElementId sketchPlaneId) {
    const auto* plane = doc.get<SketchPlane>(sketchPlaneId);
    const auto* owner = plane ? doc.get<FamilyInstance>(plane->getOwnerId()) : nullptr;
    // Only generic models and free forms count as in-place owners. A plane owned by an instance of
    // another category has no king, and its sketch is not listed.
    const bool ownsPlanes = owner && (owner->getCategoryId() == CategoryId::genericModels ||
                                      owner->getCategoryId() == CategoryId::freeForms);
    return ownsPlanes ? owner->getId() : kInvalidId;
}

Arr<ElementId> planeHostedElements(const ADocument& doc, ElementId sketchPlaneId) {
    Arr<ElementId> ids;
    const ElementId king = planeKing(doc, sketchPlaneId);
    if (king.isValid()) {
        ids.push_back(king);
    }
    for (const ElementId child : doc.getChildren(sketchPlaneId)) {
        // The king was added above, so it is skipped here to keep it from appearing twice when it
        // is also a child of the plane.
        if (doc.get<FamilyInstance>(child) && child != king) {
            ids.push_back(child);
        }
    }
    return ids;
}

// Side tests

bool classifyPointOnCurve(const XYZ& point, const GCurve& curve, bool* before, bool* after) {
    const auto flag = [](bool* out, bool value) {
        if (out) {
            *out = value;
        }
    };
    flag(before, false);
    flag(after, false);
    const double t = curve.projectPoint(point).param;
    const double t0 = curve.getEndParam(0);
    const double t1 = curve.getEndParam(1);
    if (!std::isfinite(t)) {
        // A failed projection gives no side at all: the point is not inside and both flags stay
        // false.
        return false;
    }
    // The comparison uses the curve's own parameter, not a length. With ends at 0 and 10, a
    // parameter of 5 is inside, 0 is before and 10 is after.
    if (t0 + kSideTolerance < t && t < t1 - kSideTolerance) {
        return true;
    }
    // Exactly at the tolerance counts as before the start, or after the end.
    if (t <= t0 + kSideTolerance) {
        flag(before, true);
    } else if (t >= t1 - kSideTolerance) {
        flag(after, true);
    } else {
        // Reached only when an end parameter is not a number, since any finite value passes one of
        // the tests above.
        dbgWarn("Unsupported case");
    }
    return false;
}

namespace {

/// Whether points lie inside, or on both sides; otherwise on which side the first one lies.
template <class Side>
bool classifyBySides(const Arr<XYZ>& points, const Side& sideOf, bool* low, bool* high) {
    if (points.empty()) {
        dbgWarn("No points reported by GRep");
        // Returns without writing the flags, so callers must initialise them, as belongsToPiece
        // and staysOnOriginal do.
        return false;
    }
    bool anyLow = false;
    bool anyHigh = false;
    for (const XYZ& point : points) {
        bool isLow = false;
        bool isHigh = false;
        if (sideOf(point, isLow, isHigh)) {
            // One inside point settles the answer. Setting both marks sends it down the same path
            // as points on both sides, which clears the flags and answers true.
            anyLow = anyHigh = true;
            break;
        }
        anyLow |= isLow;
        anyHigh |= isHigh;
    }
    if (anyLow && anyHigh) {
        if (low) {
            *low = false;
        }
        if (high) {
            *high = false;
        }
        return true;
    }
    bool firstLow = false;
    bool firstHigh = false;
    // No point is inside and at most one side was seen, so the first point speaks for all. If that
    // point could not be projected, both flags end up false even when a later point had a side.
    sideOf(points.front(), firstLow, firstHigh);
    if (low) {
        *low = firstLow;
    }
    if (high) {
        *high = firstHigh;
    }
    return false;
}

}  // namespace

bool classifyPointsOnCurve(const Arr<XYZ>& points, const GCurve& curve, bool* before, bool* after) {
    const bool inside = classifyBySides(
        points,
        [&](const XYZ& point, bool& low, bool& high) { return classifyPointOnCurve(point, curve, &low, &high); },
        before, after);
    // classifyBySides cannot tell a failed projection from a point on one side, so the first point
    // is projected again to report it.
    if (!inside && !points.empty() && !std::isfinite(curve.projectPoint(points.front()).param)) {
        dbgWarn("Project point faled");
    }
    return inside;
}

bool classifyPointsInRange(const Arr<XYZ>& points, double low, double high, bool* below, bool* above) {
    return classifyBySides(
        points,
        [&](const XYZ& point, bool& isBelow, bool& isAbove) {
            // As along a curve, exactly at the tolerance counts as above the top, or below the base.
            isAbove = point.z >= high - kSideTolerance;
            // Above is decided first, so that in a range shorter than the tolerance a point gets
            // one side and not both.
            isBelow = !isAbove && point.z <= low + kSideTolerance;
            return !isBelow && !isAbove;
        },
        below, above);
}

Arr<XYZ> sampleGeometryPoints(const Element& element) {
    Arr<XYZ> points;
    if (!element.getGRep()) {
        return points;
    }
    // Points from all three levels are pooled, so a solid shown at only one level still counts.
    // Repeated points do no harm, because the side tests ask only whether some point lies on a
    // side.
    for (const DetailLevel level : {DetailLevel::Fine, DetailLevel::Medium, DetailLevel::Coarse}) {
        for (const PlacedNode<Geometry>& placed : parseForGeometry(*element.getGRep(), GFilterTestData::model(level))) {
            // Held in a local owner because the edges are read through pointers into this copy.
            const Owner<Geometry> solid = placed.copyInPlace();
            for (const Edge* edge : solid->getEdges()) {
                const Tessellation tessellation = tessellateCurve(*edge->convertToCrv());
                points.insert(points.end(), tessellation.points.begin(), tessellation.points.end());
            }
        }
    }
    return points;
}

Arr<XYZ> sampleSketchPoints(const Sketch& sketch) {
    Arr<XYZ> points;
    const Arr<const GCurve*> curves = sketch.getAbsorbedCurves();
    if (curves.empty()) {
        dbgWarn("Empty absorbed curves collection in Sketch Element");
    }
    for (const GCurve* curve : curves) {
        const Tessellation tessellation = tessellateCurve(*curve);
        points.insert(points.end(), tessellation.points.begin(), tessellation.points.end());
    }
    return points;
}

bool classifyElementOnCurve(const Element& element, const GCurve& curve, bool* before, bool* after) {
    return classifyPointsOnCurve(sampleGeometryPoints(element), curve, before, after);
}

bool classifyElementInRange(const Element& element, double low, double high, bool* below, bool* above) {
    return classifyPointsInRange(sampleGeometryPoints(element), low, high, below, above);
}

bool classifySketchInRange(const Sketch& sketch, double low, double high, bool* below, bool* above) {
    return classifyPointsInRange(sampleSketchPoints(sketch), low, high, below, above);
}

}  // namespace trabeon
