// What the host asks of the structural module. The module makes the one object that answers when its library loads.
// Lengths, points and tolerances are feet, angles radians.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "foundation/ElementId.h"
#include "foundation/Err.h"
#include "graphics/CoreId.h"

namespace brelm {

class ADocument;
class CopyWatchProperties;
class Pick;
class AnalyticalAutodetectTarget;
class Cell;
class CompoundStructure;
class CurveElem;
class DBView;
class DBViewSection;
class Face;
class Geometry;
class HostObj;
struct EndInfo;
class ADumpContext;
class Element;
class ElementEvaluator;
class FamInstUserData;
class FamilyInstance;
class FamilySymbol;
class Plane;
class Surface;
class TrimExtendAdapter;
class UserElemCurveData;
class GNode;
class GView;
class CurveLoop;
class GCurve;
class HostObjStructUserData;
class Sketch;
class StructuralSection;
struct TempDimData;
class WallFoundation;
class Atom;
struct XYZ;
enum class AtomKind;
enum class CoreId;

/// How far autofix may move analytical geometry, in plan and in height, in feet.
struct AutofixTolerances {
    double xy = 1.0;
    double z = 1.0;
};

class DLLAccess_Trabeon {
public:
    /// The module's object. Throws InvalidOperationException when the module is not loaded.
    static DLLAccess_Trabeon& getInstance();
    static bool isLoaded();

    DLLAccess_Trabeon(const DLLAccess_Trabeon&) = delete;
    DLLAccess_Trabeon& operator=(const DLLAccess_Trabeon&) = delete;
    virtual ~DLLAccess_Trabeon();

    // The module and its settings
    virtual void noOp() = 0;
    /// Gives a new document the module's settings, records and trackers. Runs once, before anything reads them.
    virtual void initializeDocument(ADocument& doc) = 0;
    /// The symbolic-representation parameter of the family of a framing member, column or truss, or -1.
    virtual int getFamilyIntParameterByCategory(const ADocument& doc, ElementId id) = 0;
    virtual bool matchesStructuralMaterialKind(const ADocument& doc, ElementId id, int kind) = 0;
    virtual ElementId getStructuralSettingsId(const ADocument& doc) = 0;
    virtual bool getBoundarySetbackDisabledForSteelElements(const ADocument& doc) = 0;
    virtual bool getColumnTagOnPlacement() = 0;
    virtual bool setColumnTagOnPlacement(bool tag) = 0;

    // Splitting a member. A split opens with `beginElementSplit`, hands over each piece once it exists and the original
    // has been shortened to what it keeps, and ends with `finishElementSplit` or `cancelElementSplit`. The map of the
    // finish gives, for each member whose end referred to a face of the original, the plane of that face; the
    // evaluator is the operation's, and learns which elements the finish has moved onto the pieces.
    virtual bool beginElementSplit(ADocument* doc, const Element* original) = 0;
    virtual bool addSplitElement(ADocument* doc, const Element* element, ElementId pieceId) = 0;
    virtual bool finishElementSplit(ElementEvaluator& evaluator, const Map<ElementId, Plane>& endReferencePlanes) = 0;
    virtual bool cancelElementSplit() = 0;
    virtual bool containsSteelElements(const ADocument* doc, const Arr<ElementId>& ids) = 0;

    // Beams and braces
    /// Null for an instance of another kind.
    virtual Owner<FamInstUserData> createStructFramUserData(FamilyInstance& instance) = 0;
    virtual bool isStructFramUserData(const FamInstUserData* data) = 0;
    virtual bool isNewJoinInst(const FamilyInstance& instance) = 0;
    virtual ElementId getSubCategoryId(const Element& element) = 0;
    virtual void setGStyleIdForStructUsage(const FamilyInstance& instance, GNode& node) = 0;
    virtual bool isExtendedAtEnd(const FamilyInstance& instance, int end, bool beamsOnly) = 0;
    virtual void setExtendAtEnd(FamilyInstance& instance, int end, bool extend) = 0;
    virtual void setDefaultExtensionStatus(FamilyInstance& instance, int end) = 0;
    virtual Err adjustBeamExtensionStatus(FamilyInstance& beam, int end) = 0;
    /// How the trim and extend tool sees an element that it may change; null for one without a curve driver, which
    /// the tool leaves alone.
    virtual Owner<TrimExtendAdapter> createTrimExtendAdapter(Element& element) = 0;
    /// The same for an element that the tool only reads, such as a boundary; the adapter cannot unjoin it.
    virtual Owner<TrimExtendAdapter> createTrimExtendAdapter(const Element& element) = 0;
    virtual void copyBeamExtensionStatus(const FamilyInstance& source, FamilyInstance& target) = 0;
    virtual bool isBeamExtensionAtomType(const Element& element, AtomKind kind) = 0;
    /// The two points at which the side edges of two beam ends cross; `Err::Parallel` for beams in one line.
    virtual Err getBeamMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd,
                                 std::array<XYZ, 2>& line) = 0;
    virtual void removeMiterGSteps(Element& beam, const IdPredicate& isPartner) = 0;
    virtual bool isFadedElement(const Element& element) = 0;
    virtual bool isInFadedElementsEditMode() = 0;

    // Controls of a selected member. The caller owns what these make, and adds it to the document as a control.
    /// The text beside an end of a beam, brace or slanted column that shows the end's offset and sets it. The command
    /// names the end: start or end of a beam or brace, top or base of a slanted column. The control is for the view
    /// of the window, and the window's scale sets it off the end.
    virtual Owner<Element> createSlopedBeamOffsetControl(ADocument& doc, const GView* window, ElementId memberId,
                                                         CoreId command) = 0;
    /// The handle that drags an end (0 or 1) of a beam, brace or slanted column.
    virtual Owner<Element> createStructEndControl(ADocument& doc, ElementId instanceId, int end) = 0;
    /// The arrows beside a beam or brace that reverse it end for end; they stand `offset` feet beyond the side of the
    /// section, and show only while the member can be flipped.
    virtual Owner<Element> createStructFramingFlipControl(ADocument& doc, ElementId memberId, double offset) = 0;
    /// The text above a join that shows the end offset of its first end, and sets those of all. Null unless each end
    /// is that of a beam, or of a column slanted by its ends, and all lie on one level; null for a null document.
    virtual Owner<Element> createBeamJoinElevationControl(ADocument* doc, const GView* window,
                                                          const Arr<EndInfo>& ends) = 0;

    // Columns, foundations, floors and walls
    /// Null for an instance of another kind.
    virtual Owner<FamInstUserData> createStructColumnUserData(FamilyInstance& instance) = 0;
    virtual bool isStructColumnUserData(const FamInstUserData* data) = 0;
    virtual void updateColumnTypeForAttachedEnds(FamilyInstance& column) = 0;
    virtual Err hasUnattachedColumnEnd(const FamilyInstance& column, bool& result) = 0;
    virtual Err addSlantedColumnEndGeometry(FamilyInstance& column) = 0;
    virtual Err removeSlantedColumnEndGeometry(FamilyInstance& column) = 0;
    virtual Err getSlantedColumnEndCutPlane(const FamilyInstance& column, int end, XYZ& normal, XYZ& point,
                                            bool& atColumnEnd, bool& failed) = 0;
    virtual Err setSlantedColumnEndUncut(FamilyInstance& column, int end, bool uncut, bool* unchanged) = 0;
    virtual bool isSlantedColumnEndUncut(const FamilyInstance& column, int end) = 0;
    /// Null for an instance of another kind.
    virtual Owner<FamInstUserData> createStructFootingUserData(FamilyInstance& instance) = 0;
    virtual bool isStructFootingUserData(const FamInstUserData* data) = 0;
    virtual Owner<HostObjStructUserData> createStructContFootingUserData() = 0;
    /// Replaces the curves by copies. `Err::NothingToDo` for a foundation without an analytical step.
    virtual Err getWallFoundationAnalyticalCurves(const WallFoundation& foundation, OwnerArr<GCurve>& curves) = 0;
    virtual Owner<HostObjStructUserData> createStructFloorUserData() = 0;
    /// Appends the loops of a floor's slab. There are none when a cantilever is too big; a failure is then posted.
    virtual Err applySketchCantilevers(const Sketch& sketch, OwnerArr<CurveLoop>& loops) = 0;
    virtual Owner<HostObjStructUserData> createStructVWallUserData() = 0;

    // Floor decks in sections and elevations. While a view draws a floor, the preparation makes the floor's deck data
    // for the view and lists the faces to be drawn with their layers; the other operations find the data again.
    /// Appends to `faces`, which holds the cut faces where the view cuts the floor, the other faces that show layers.
    virtual void slabPreprocessSectionGRep(HostObj* floor, Geometry* const* cutGeometry, const Geometry* geometry,
                                           const bool* visible, Arr<Face*>* faces, const DBView* view) = 0;
    virtual bool isNonCutFloorFace(const Element* element, const Face* face) = 0;
    /// Fills a null view from the floor's deck data.
    virtual bool hasStructuralDeck(const Element* element, const DBViewSection** ioView) = 0;
    /// Reshapes the faces of the layers inside one listed face so that the deck shows. `layerFaces` has one entry for
    /// each layer; `endFlags` tells for each end of the section whether the face's border runs along it there.
    virtual void splitCutFaceByDeckProfile(Element* floor, Face* face, Arr<const Face*>* topFaces,
                                           Arr<const Face*>* bottomFaces, const CompoundStructure* cs,
                                           Geometry* geometry, Arr<Face*>* layerFaces, Arr<GCurve*> decorCurves[2],
                                           double tol, bool acquireRegion, bool* endFlags) = 0;
    /// Pairs of points along the section between which the deck runs; 1 when they cannot be had.
    virtual Err getDeckFragmentEnds(const Element* floor, const DBViewSection* view, Arr<XYZ>* fragmEnds,
                                    Arr<XYZ>* dotedFragmEnds) = 0;
    /// The width to draw for a layer, with the depth of the deck's ribs moved into the deck.
    virtual bool getDeckAdjustedLayerWidth(const Element* floor, const Face* face, const CompoundStructure* cs,
                                           int layer, double* width, bool side) = 0;
    /// Whether the deck spans within 45 degrees of the view's plane.
    virtual bool isDeckSpanInViewPlane(const Element* floor, const DBViewSection* view) = 0;
    /// Trims a curved face at its ends so that its borders run along the section.
    virtual bool fixDeckCutFaceBorder(const HostObj* floor, Face* face, Arr<const Face*>* topFaces,
                                      Arr<const Face*>* bottomFaces, Geometry* geometry, double tol,
                                      bool endFlags[2]) = 0;

    // Span symbols
    /// Where the head of a span direction symbol stands; nothing for any other element and for null.
    virtual std::optional<XYZ> getSpanDirectionSymbolHeadPosition(const Element* element) = 0;

    // Sections
    /// Of a framing or column type, or of a member placed from one; empty when it cannot be had. Throws
    /// `ArgumentException` for an id of anything else.
    virtual Owner<StructuralSection> getStructuralSection(const ADocument* doc, ElementId id) = 0;
    /// Chooses the section's shape for the type's family and writes the section into the type's parameters.
    virtual bool setStructuralSection(ADocument* doc, ElementId id, const StructuralSection* section) = 0;
    /// For a computed symbol, which keeps its recognised section there.
    virtual Err createStructuralSectionCell(FamilySymbol* symbol) = 0;

    // Grids and attachments
    virtual bool isGridAttachableCategory(const Element& element) = 0;
    virtual bool canAttachInstanceToGrid(ADocument& doc, const Element& grid, ElementId instanceId) = 0;
    virtual bool attachInstanceToGrids(ADocument& doc, ElementId instanceId, const IdSet& gridIds,
                                       IdSet* affectedIds) = 0;
    /// A negative end removes the attachment of the element as a whole; 0 and 1 that of a slanted column's end.
    virtual void removeStructAttachment(Element& element, int end) = 0;
    virtual void detachGroupMemberFromGrids(Element& instance, const IdSet& gridsToKeep) = 0;
    /// How far the footing is from standing under the column, in feet; 1e30 when it cannot be attached.
    virtual double getAttachToInstanceDistance(const Element& footing, const Element& column) = 0;
    virtual void attachInstanceToInstance(Element& footing, Element& column) = 0;

    // Analytical cells
    /// Null for an element of a kind that has none.
    virtual Cell* getOrCreateAnalyticalCell(Element* element) = 0;
    /// Both are 1 for an element without an analytical cell.
    virtual AutofixTolerances getAutofixTolerances(const Element* element) = 0;
    /// The surface that a beam, wall or floor offers to those that follow it.
    virtual Err getAnalyticalSurface(const Element* element, Owner<Surface>& surface) = 0;
    /// Gives the target the surface of the leaders of a floor's edge, if the edge lies near them.
    virtual Err checkSketchCurveAgainstLeaders(const CurveElem& curve, AnalyticalAutodetectTarget& target,
                                               const Plane* sketchPlane, const GCurve* geometry) = 0;
    /// Puts a wall back into the run that its cell last named.
    virtual void updateWallAutofixChain(ADocument& doc, Element* wall) = 0;

    // Analytical supports
    /// The physical elements that a member, or the member of a model, is framed into.
    virtual IdSet analyticalGetStructuralJoinsFromParent(const Element& element) = 0;
    /// As stored, also in a family; next to zero without structural settings.
    virtual double getAnalyticalModelSupportDistanceTolerance(const ADocument& doc) = 0;
    /// With `support`, nothing at all is printed for an element whose supports have never been looked for.
    virtual void dumpSupportAndAutofixInfo(ADumpContext& dc, const Element& element, bool support, bool autofix) = 0;
    /// Whether the octree or autofix has dealt with either of the two in this transaction.
    virtual bool isInAnalyticalUpdateCycle(const ADocument& doc, ElementId a, ElementId b) = 0;

    // The analytical octree
    /// Writes a journal comment for each place where the octree differs from one built afresh. It may have to grow the
    /// octree, and so needs a transaction. The answer tells nothing of what it found.
    virtual bool checkAnalyticalOctree(ADocument& doc) = 0;
    /// The analytical node whose point the element is; -1 for any other element, and for null.
    virtual ElementId getOwningHubId(const Element* point) = 0;

    // Beam systems
    virtual void addDefaultJoistSystemType(ADocument& doc) = 0;
    virtual bool isJoistSystem(const Element* element) = 0;
    virtual bool isJoistSystemBase(const Element* element) = 0;
    virtual bool isJoistSystemHostedBeam(const FamilyInstance& beam, bool* enforcesPhases) = 0;
    virtual bool isJoistSystemDrivenBeam(const FamilyInstance& beam) = 0;
    virtual void setJoistSystemBeamDriven(Element& system, ElementId beamId, bool driven) = 0;
    /// Whether a curve of the beam system's sketch was picked from the element; false for anything else and for null.
    virtual bool isJoistSystemAssociatedWithElem(const Element* element, ElementId id) = 0;
    /// A test that accepts the types of beam systems and nothing else.
    virtual std::function<bool(const Element&)> createJoistSystemAttrPredicate() = 0;
    /// The curve element of the sketch along which a beam system lays its beams; -1 for none.
    virtual ElementId getEffectiveDirectionId(const Element& element) = 0;
    /// Makes a curve of the element's sketch its direction. 0, or why not: 1 it lays no lines, 2 no curve of its
    /// sketch.
    virtual int setDirectionId(ADocument& doc, Element& element, ElementId curveElemId) = 0;

    // Trusses
    virtual bool isTrussElement(const Element* element) = 0;
    virtual void setTrussMemberLockedToSystem(Element& truss, ElementId memberId, bool locked) = 0;
    virtual bool isReferencedByTrussEnd(const Element& element, ElementId trussId) = 0;
    /// Attaches the first end of the truss that lies in the column to it. `joinedEnds` receives that end.
    virtual void joinTrussEndToColumn(ADocument& doc, Element& truss, Element& column, Set<EndInfo>* joinedEnds,
                                      bool* joined) = 0;
    virtual void addTrussFamilyInstanceAtom(const Element& truss, Arr<Atom>& atoms) = 0;
    /// The data that makes a sketch line a truss line of that category: a chord, a web or a vertical web.
    virtual Owner<UserElemCurveData> createTrussSystemCurveData(ElementId categoryId) = 0;
    /// Whether the data is that of a truss line; false for null.
    virtual bool isTrussSystemCurveData(const UserElemCurveData* data) = 0;
    /// Whether the element is a truss that can be cut in two at the point.
    virtual bool canSplitTrussElem(const Element& element, const XYZ& point) = 0;
    /// Cuts the truss in two at the point; `newId` receives the part that runs on from the cut. `Err::Ok`, changing
    /// nothing, for an element that is no truss.
    virtual Err splitTrussElem(Element& element, ADocument& doc, const XYZ& point, ElementId* newId) = 0;
    /// Appends two temporary dimensions on the truss as a whole: one to its start along the opposite of `direction`,
    /// one to its end along `direction`, each with the value and the flag. `Err::Failed`, appending nothing, for an
    /// element that is no truss or a truss that cannot be referred to as a whole.
    virtual Err getTrussTempDimData(Element& truss, const XYZ& direction, double value, bool flag,
                                    Arr<TempDimData>& dims) = 0;
    /// The plane that the truss stands in, by a point and its unit normal. (0, 0, 0) and +Z for anything that is no
    /// truss, and for a truss whose plane cannot be had.
    virtual void getTrussSketchPlaneParams(const Element* truss, XYZ& origin, XYZ& normal) = 0;

    // Steel connections
    /// Whether every one of the ids is a connection that can be broken into its parts; false for none.
    virtual bool areConnectionsBreakable(ADocument* doc, const Arr<ElementId>& ids) = 0;
    /// Breaks the connections in turn, stopping at an id that is none; false when any was not broken.
    virtual bool breakConnections(ADocument* doc, const Arr<ElementId>& ids) = 0;
    /// Whether the two are connections of the same members, of the same kind of type, with the same input points.
    virtual bool areConnectionsEquivalent(const Element& a, const Element& b) = 0;
    /// Whether connections are being created in the document.
    virtual bool isConnectionCreationScopeActive(const ADocument& doc) = 0;
    /// Whether the command is disabled while a custom connection is being edited in the document.
    virtual bool isCustomConnEditModeDisabledCommand(ADocument& doc, CoreId command) = 0;

    // Graphical column schedule
    /// Has every schedule of the document rebuild at the next regeneration.
    virtual void touchGraphSchedColumnViews(ADocument& doc) = 0;
    virtual bool isGraphSchedColumnTable(const Element* element) = 0;

    // Copy and monitor
    /// The origin of a family instance's or link's transform; false for any other element.
    virtual bool getInstanceTrfOrigin(const ADocument& doc, ElementId id, XYZ& origin) = 0;
    /// The point in the middle of a curved datum's surface; false for any other element.
    virtual bool getCurvedDatumPlaneMidPoint(const Element& element, XYZ& point) = 0;
    /// The pick through a link to an element of its model; 1, leaving the pick, for what is no link.
    virtual Err getLinkedElementPick(const Element& link, ElementId linkedId, Pick& pick) = 0;
    /// Null without settings for the link; the invalid id stands for the document itself.
    virtual CopyWatchProperties* getCopyWatchPropertiesForLink(ADocument& doc, ElementId linkId) = 0;
    virtual CopyWatchProperties* getCopyWatchPropertiesForLink(const ADocument& doc, ElementId linkId) = 0;
    /// The settings of the copy-and-monitor session, or null.
    virtual const CopyWatchProperties* getCurrentCopyWatchProperties(const ADocument& doc) = 0;
    /// Brings the settings up to date with the other model; answers whether anything changed.
    virtual bool updateCopySettingsLow(CopyWatchProperties& settings) = 0;
    /// Copies columns between the levels of `host` that match the heights of their ends.
    virtual Err copyWatchCopyLevelFunction(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                                           Arr<ElementId>& newIds, Map<ElementId, ElementId>& copyMap,
                                           const CopyWatchProperties& settings) = 0;
    /// Adds the watch while settings are being edited, and answers its id; otherwise destroys it and answers -1.
    virtual ElementId addWatchElementToADoc(ADocument& doc, Owner<Element> watch) = 0;

protected:
    DLLAccess_Trabeon();
};

}  // namespace brelm
