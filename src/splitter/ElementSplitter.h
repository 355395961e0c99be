// When the host splits a beam, a brace or a vertical column, the original keeps its start and each further part becomes
// a new element, a piece. The splitter gives each piece what lies on it: what hangs on the member's ends, the members
// framed into it, what is placed on it, and its annotations.
//
// The original keeps its end 0, and its end 1 lies at the cut. A piece runs from the cut (its end 0) towards the
// original's former end 1. Of a vertical column the original keeps the lower part. Whatever lies on a piece, or beyond
// its end, belongs to that piece.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "database/ADocument.h"
#include "geometry/XYZ.h"
#include "geometry/curves/GCurve.h"
#include "geometry/surfaces/Plane.h"
#include "shared/Trabeon.h"

namespace brelm {
class ElementEvaluator;
class FamilyInstance;
class Sketch;
}  // namespace brelm

namespace trabeon {

/// The children of the original, sorted by what the passes do with them. Made afresh for each piece.
struct DependantLists {
    Arr<ElementId> allChildren;
    /// The same, for "is one of them".
    IdSet allChildrenSet;
    Arr<ElementId> framingChildren;
    Arr<ElementId> openings;
    Arr<ElementId> connectionHandlers;
    /// From each element hosted on a sketch plane of the original to that plane.
    Map<ElementId, ElementId> planeHostedInstances;
    Arr<ElementId> spotElevations;
    /// From an in-place instance to the sketch whose plane it owns.
    Map<ElementId, ElementId> inPlaceSketches;
    Arr<ElementId> tags;
};

class ElementSplitter {
public:
    ElementSplitter(ADocument& doc, ElementId originalId) : document(&doc), originalId(originalId) {}
    ElementSplitter(const ElementSplitter&) = delete;
    ElementSplitter& operator=(const ElementSplitter&) = delete;

    /// The one split that is open, or null.
    static ElementSplitter* current();
    /// Replaces the open split, which is dropped as it stands.
    static ElementSplitter& open(ADocument& doc, ElementId originalId);
    /// Ends the open split, if any, with no further pass.
    static void destroySplitter();

    /// Takes the piece on, or refuses it when the split cannot tell its parts apart.
    bool preparePiece(ElementId newPieceId);
    void runPiecePasses();
    void runFinishingPasses(ElementEvaluator& evaluator, const Map<ElementId, Plane>& endReferencePlanes);

    // Null when the element is missing or no family instance.
    FamilyInstance* getOriginalInstance() const;
    FamilyInstance* getPieceInstance() const;
    /// The original and the piece, or two nulls after the debug warning "Null pointer argument." where either is
    /// missing.
    std::pair<FamilyInstance*, FamilyInstance*> getBothInstances() const;
    /// The same for a step that needs the document: without one, two nulls after the debug warning "Null document
    /// pointer." alone.
    std::pair<FamilyInstance*, FamilyInstance*> getBothInstancesInDocument() const;

    /// Copies the elements on the spot, with the piece as their host in place of the original. Answers the copy of
    /// each one that was copied; nothing when the copy failed.
    Map<ElementId, ElementId> copyOntoPiece(const Arr<ElementId>& ids) const;
    /// Deletes only those whose copy exists, so that nothing is lost when a copy fails.
    void deleteCopied(const Arr<ElementId>& ids, const Map<ElementId, ElementId>& copies) const;

    // The two rules by which everything with an extent is given out.
    bool belongsToPiece(const Arr<XYZ>& points) const;
    bool staysOnOriginal(const Arr<XYZ>& points) const;
    /// For a single point, such as an instance's origin.
    bool pointBelongsToPiece(const XYZ& point) const;

    ADocument* document;
    ElementId originalId;
    Owner<GCurve> originalCurve;
    ElementId pieceId;
    Owner<GCurve> pieceCurve;
    bool verticalColumnMode = false;
    double originalBase = 0;
    double originalTop = 0;
    double pieceBase = 0;
    double pieceTop = 0;
    std::array<ElementId, 4> braceStructRefs;
    Map<ElementId, XYZ> instanceOrigins;
    Map<ElementId, XYZ> sketchPlaneOrigins;
    Map<ElementId, XYZ> spotElevationPoints;
    DependantLists dependants;
};

// Which side of a part something lies on. A test answers whether it lies inside; the flags, where given, tell on
// which side it lies otherwise.

bool classifyPointOnCurve(const XYZ& point, const GCurve& curve, bool* before = nullptr, bool* after = nullptr);
/// Points on both sides of the curve count as inside, since they span it.
bool classifyPointsOnCurve(const Arr<XYZ>& points, const GCurve& curve, bool* before = nullptr, bool* after = nullptr);
bool classifyPointsInRange(const Arr<XYZ>& points, double low, double high, bool* below = nullptr,
                           bool* above = nullptr);
/// The points of every edge of the element's solids, at every detail level.
Arr<XYZ> sampleGeometryPoints(const Element& element);
/// The points of the sketch's curves.
Arr<XYZ> sampleSketchPoints(const Sketch& sketch);
bool classifyElementOnCurve(const Element& element, const GCurve& curve, bool* before = nullptr, bool* after = nullptr);
bool classifyElementInRange(const Element& element, double low, double high, bool* below = nullptr,
                            bool* above = nullptr);
bool classifySketchInRange(const Sketch& sketch, double low, double high, bool* below = nullptr, bool* above = nullptr);

/// The owner of a sketch plane, when it is an in-place instance; else -1.
ElementId planeKing(const ADocument& doc, ElementId sketchPlaneId);
/// The plane's owning instance, then the instances that stand on it.
Arr<ElementId> planeHostedElements(const ADocument& doc, ElementId sketchPlaneId);

// The passes, in the files named for what they hand over.

void recordBraceStructRefs(ElementSplitter& splitter);
void resetCutEnds(ElementSplitter& splitter);
void moveMiterAtCut(ElementSplitter& splitter);
void transferEndReference(ElementSplitter& splitter);
void transferColumnTopAttachment(ElementSplitter& splitter);
void restoreBraceStructRefs(ElementSplitter& splitter);
void classifyDependants(ElementSplitter& splitter);
void transferConnectionHandlers(ElementSplitter& splitter);
void repointFramingEndReferences(ElementSplitter& splitter);
void transferOpenings(ElementSplitter& splitter);
void transferFramingAttachments(ElementSplitter& splitter);
void transferPlaneHostedInstances(ElementSplitter& splitter);
void transferVoidCuts(ElementSplitter& splitter);
/// The copies of instances that cut the original cut the piece.
void restoreVoidCutsOfCopies(ElementSplitter& splitter, const Arr<ElementId>& deleted,
                             const Map<ElementId, ElementId>& copies);
void transferInPlaceElements(ElementSplitter& splitter);
void transferGeometryJoins(ElementSplitter& splitter);
void recordSpotElevations(ElementSplitter& splitter);
void transferTags(ElementSplitter& splitter);
void transferAttachedColumns(ElementSplitter& splitter);
void allowJoinsAtCut(ElementSplitter& splitter);
void detachSlantedColumns(ElementSplitter& splitter);

void restorePlaneHostedPositions(ElementSplitter& splitter);
void restoreInstanceOrigins(ElementSplitter& splitter);
void repointFaceEndReferences(ElementSplitter& splitter, const Map<ElementId, Plane>& endReferencePlanes);
void placeSpotElevations(ElementSplitter& splitter, ElementEvaluator& evaluator);
void copyParameterToPiece(ElementSplitter& splitter);

}  // namespace trabeon
