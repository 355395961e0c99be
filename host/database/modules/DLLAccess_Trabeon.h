// What the host asks of the structural module. The module makes the one object that answers when its library loads.
// Lengths, points and tolerances are feet, angles radians. An operation asked about an element that is not the
// module's, or of another kind than it concerns, changes nothing and gives the answer that its comment names (false,
// null, -1 or an empty result where it names none). Unless its comment names an exception, an operation reports what it
// cannot do through its answer and throws nothing of its own.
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
    /// Does nothing; the host may call it to see that the module answers.
    virtual void noOp() = 0;
    /// Gives a new document the module's settings, records and trackers. Runs once, before anything reads them.
    virtual void initializeDocument(ADocument& doc) = 0;
    /// The symbolic-representation parameter of the family of a framing member, column or truss, or -1.
    virtual int getFamilyIntParameterByCategory(const ADocument& doc, ElementId id) = 0;
    /// Whether the kind is 1 and the structural material of the instance (or of the chord that stands for a truss) is
    /// steel or wood; false for any other kind, for an id of anything else and for a missing one.
    virtual bool matchesStructuralMaterialKind(const ADocument& doc, ElementId id, int kind) = 0;
    /// The document's structural settings; -1 for a document without them.
    virtual ElementId getStructuralSettingsId(const ADocument& doc) = 0;
    /// Whether the settings switch off the setback of steel members from what they meet, so that they run to its
    /// location line; false for a document without settings.
    virtual bool getBoundarySetbackDisabledForSteelElements(const ADocument& doc) = 0;
    /// Whether placing a column tags it. The choice is the program's and holds for every document.
    virtual bool getColumnTagOnPlacement() = 0;
    /// False when the choice could not be kept.
    virtual bool setColumnTagOnPlacement(bool tag) = 0;

    // Splitting a member. A split opens with `beginElementSplit`, hands over each piece once it exists and the original
    // has been shortened to what it keeps, and ends with `finishElementSplit` or `cancelElementSplit`. The map of the
    // finish gives, for each member whose end referred to a face of the original, the plane of that face; the
    // evaluator is the operation's, and learns which elements the finish has moved onto the pieces.
    // Each answers false, and does nothing, for a null argument or out of turn: an add, finish or cancel with no split
    // open. One split is open at a time; a begin while one is open starts afresh.
    /// Notes what depends on the original before it is cut.
    virtual bool beginElementSplit(ADocument* doc, const Element* original) = 0;
    /// Moves onto the piece what belongs to it; false also when the piece is not one that the split can take.
    virtual bool addSplitElement(ADocument* doc, const Element* element, ElementId pieceId) = 0;
    /// Settles what is left, such as joins, end references and connections, and closes the split.
    virtual bool finishElementSplit(ElementEvaluator& evaluator, const Map<ElementId, Plane>& endReferencePlanes) = 0;
    /// Closes the split without settling anything.
    virtual bool cancelElementSplit() = 0;
    /// Whether any of the elements is a steel connection, a steel proxy or an element linked to the steel model;
    /// false for a null document. Missing ids are passed over.
    virtual bool containsSteelElements(const ADocument* doc, const Arr<ElementId>& ids) = 0;

    // Beams and braces
    // An end is 0 (start) or 1 (end); an operation given any other end reads false and writes nothing.
    /// The structural data of a beam, brace or in-place framing element; null for an instance of another kind.
    virtual Owner<FamInstUserData> createStructFramUserData(FamilyInstance& instance) = 0;
    /// Whether the data is that of a beam or brace; false for null.
    virtual bool isStructFramUserData(const FamInstUserData* data) = 0;
    /// Whether the member joins by the present rules; false for members stored before them and for what is no member.
    virtual bool isNewJoinInst(const FamilyInstance& instance) = 0;
    /// The sub-category of a member's structural usage, such as girder or joist; -1 for anything else.
    virtual ElementId getSubCategoryId(const Element& element) = 0;
    /// Gives the node the graphics style of the member's usage; leaves it alone for anything else.
    virtual void setGStyleIdForStructUsage(const FamilyInstance& instance, GNode& node) = 0;
    /// Whether the end of a beam, or with `beamsOnly` false of a column, runs on into what it meets.
    virtual bool isExtendedAtEnd(const FamilyInstance& instance, int end, bool beamsOnly) = 0;
    /// Extends or retracts the end of a beam or column; nothing for anything else.
    virtual void setExtendAtEnd(FamilyInstance& instance, int end, bool extend) = 0;
    /// Retracts the end of a beam or column, and takes away its miter.
    virtual void setDefaultExtensionStatus(FamilyInstance& instance, int end) = 0;
    /// Decides afresh how the end meets its join: extended, retracted or mitered. `Err::BadArguments` for an end that
    /// is not extended, except on concrete.
    virtual Err adjustBeamExtensionStatus(FamilyInstance& beam, int end) = 0;
    /// How the trim and extend tool sees an element that it may change; null for one without a curve driver, which
    /// the tool leaves alone.
    virtual Owner<TrimExtendAdapter> createTrimExtendAdapter(Element& element) = 0;
    /// The same for an element that the tool only reads, such as a boundary; the adapter cannot unjoin it.
    virtual Owner<TrimExtendAdapter> createTrimExtendAdapter(const Element& element) = 0;
    /// Gives the target the flags and miters of both ends of the source; nothing unless both are of one type.
    virtual void copyBeamExtensionStatus(const FamilyInstance& source, FamilyInstance& target) = 0;
    /// Whether atoms of the kind hold the extended, symbolic-extended or miter-locked state of a beam end.
    virtual bool isBeamExtensionAtomType(const Element& element, AtomKind kind) = 0;
    /// The two points at which the side edges of two beam ends cross; `Err::Parallel` for beams in one line.
    virtual Err getBeamMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd,
                                 std::array<XYZ, 2>& line) = 0;
    /// Takes away the miter of each end whose partner the test accepts; nothing for an element without miters.
    virtual void removeMiterGSteps(Element& beam, const IdPredicate& isPartner) = 0;
    /// Whether the element is drawn faded while an edit fades all but the elements that it works on; false outside
    /// such an edit and for a temporary element.
    virtual bool isFadedElement(const Element& element) = 0;
    /// Whether such an edit is on. It holds for all documents.
    virtual bool isInFadedElementsEditMode() = 0;

    // Controls of a selected member. The caller owns what these make, and adds it to the document as a control.
    /// The text beside an end of a beam, brace or slanted column that shows the end's offset and sets it. The command
    /// names the end: start or end of a beam or brace, top or base of a slanted column. The control is for the view
    /// of the window, and the window's scale sets it off the end.
    virtual Owner<Element> createSlopedBeamOffsetControl(ADocument& doc, const GView* window, ElementId memberId,
                                                         CoreId command) = 0;
    /// The handle that drags an end (0 or 1) of a beam, brace or slanted column. One made for a joint along the member
    /// (2 and above) drags nothing, and only answers whether a view may show it.
    virtual Owner<Element> createStructEndControl(ADocument& doc, ElementId instanceId, int end) = 0;
    /// The arrows beside a beam or brace that reverse it end for end; they stand `offset` feet beyond the side of the
    /// section, and show only while the member can be flipped.
    virtual Owner<Element> createStructFramingFlipControl(ADocument& doc, ElementId memberId, double offset) = 0;
    /// The text above a join that shows the end offset of its first end, and sets those of all. Null unless each end
    /// is that of a beam, or of a column slanted by its ends, and all lie on one level; null for a null document.
    virtual Owner<Element> createBeamJoinElevationControl(ADocument* doc, const GView* window,
                                                          const Arr<EndInfo>& ends) = 0;

    // Columns, foundations, floors and walls
    // An end of a column is 0 (base) or 1 (top).
    /// The structural data of a column, which also gets its grid tracking; null for an instance of another kind.
    virtual Owner<FamInstUserData> createStructColumnUserData(FamilyInstance& instance) = 0;
    /// Whether the data is that of a column; false for null.
    virtual bool isStructColumnUserData(const FamInstUserData* data) = 0;
    /// A column slanted by its angle becomes one slanted by its ends once both ends are held by what they are
    /// attached to; nothing for any other column or element.
    virtual void updateColumnTypeForAttachedEnds(FamilyInstance& column) = 0;
    /// Whether an end of the column is held by nothing: no attachment, no join and no grids of its own.
    /// `Err::Failed`, with the result false, for what is no column.
    virtual Err hasUnattachedColumnEnd(const FamilyInstance& column, bool& result) = 0;
    /// Gives a slanted column the cuts of its two ends. `Err::Failed` for a column without a curve driver.
    virtual Err addSlantedColumnEndGeometry(FamilyInstance& column) = 0;
    /// Takes those cuts away again; `Err::Ok` also when there were none.
    virtual Err removeSlantedColumnEndGeometry(FamilyInstance& column) = 0;
    /// The plane that cuts the end: from the beam that drives it, else from what it is attached to, else by its cut
    /// style. `atColumnEnd` tells that the end is to stay square to the column. `Err::NothingToDo`, with `failed` set
    /// and a failure posted, for a cut that would run along the column; `Err::Failed` for what is no slanted column
    /// with end cuts, or for an end other than 0 and 1.
    virtual Err getSlantedColumnEndCutPlane(const FamilyInstance& column, int end, XYZ& normal, XYZ& point,
                                            bool& atColumnEnd, bool& failed) = 0;
    /// Whether the end is left uncut, for the steel fabricator. `Err::NotFound` for a column without end cuts or for
    /// an end other than 0 and 1; `unchanged`, when given, tells that the end was so already.
    virtual Err setSlantedColumnEndUncut(FamilyInstance& column, int end, bool uncut, bool* unchanged) = 0;
    /// True for a column without end cuts.
    virtual bool isSlantedColumnEndUncut(const FamilyInstance& column, int end) = 0;
    /// The structural data of an isolated foundation; null for an instance of another kind.
    virtual Owner<FamInstUserData> createStructFootingUserData(FamilyInstance& instance) = 0;
    /// Whether the data is that of an isolated foundation; false for null.
    virtual bool isStructFootingUserData(const FamInstUserData* data) = 0;
    /// The structural data of a new wall foundation.
    virtual Owner<HostObjStructUserData> createStructContFootingUserData() = 0;
    /// Replaces the curves by copies. `Err::NothingToDo` for a foundation without an analytical step.
    virtual Err getWallFoundationAnalyticalCurves(const WallFoundation& foundation, OwnerArr<GCurve>& curves) = 0;
    /// The structural data of a new floor.
    virtual Owner<HostObjStructUserData> createStructFloorUserData() = 0;
    /// Appends the loops of a floor's slab. There are none when a cantilever is too big; a failure is then posted.
    virtual Err applySketchCantilevers(const Sketch& sketch, OwnerArr<CurveLoop>& loops) = 0;
    /// The structural data of a new wall.
    virtual Owner<HostObjStructUserData> createStructVWallUserData() = 0;

    // Floor decks in sections and elevations. While a view draws a floor, the preparation makes the floor's deck data
    // for the view and lists the faces to be drawn with their layers; the other operations find the data again.
    /// Appends to `faces`, which holds the cut faces where the view cuts the floor, the other faces that show layers.
    virtual void slabPreprocessSectionGRep(HostObj* floor, Geometry* const* cutGeometry, const Geometry* geometry,
                                           const bool* visible, Arr<Face*>* faces, const DBView* view) = 0;
    /// Whether the face is a tagged face of a floor that the view does not cut; false for null and for other elements.
    virtual bool isNonCutFloorFace(const Element* element, const Face* face) = 0;
    /// Whether the floor's layers hold a structural deck. A null view is filled from the deck data that the floor made
    /// for the view that draws it; without such data the answer is false. False for anything that has no layers.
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
    /// `ArgumentNullException` for a null document and `ArgumentException` for an id of anything else.
    virtual Owner<StructuralSection> getStructuralSection(const ADocument* doc, ElementId id) = 0;
    /// Chooses the section's shape for the type's family and writes the section into the type's parameters, in feet.
    /// Throws `ArgumentNullException` for a null document or section, `ArgumentException` for an id of anything but a
    /// type, and `InvalidOperationException` for a family that takes no section.
    virtual bool setStructuralSection(ADocument* doc, ElementId id, const StructuralSection* section) = 0;
    /// Gives a computed symbol the cell that keeps its recognised section, unless it has one. `Err::Failed` for null
    /// and for a symbol that is not a computed one.
    virtual Err createStructuralSectionCell(FamilySymbol* symbol) = 0;

    // Grids and attachments
    /// Whether elements of the category (columns, foundations, analytical nodes) may attach to grids.
    virtual bool isGridAttachableCategory(const Element& element) = 0;
    /// Whether the instance, or an end of a slanted column, stands on the grid and may attach to it; false for an
    /// in-place instance, for a missing one, for what cannot attach and for anything that is no grid.
    virtual bool canAttachInstanceToGrid(ADocument& doc, const Element& grid, ElementId instanceId) = 0;
    /// Attaches the instance to two of the grids, or to the partner of the one grid that it has; a slanted column
    /// attaches each end that may to the grids through it. `affectedIds` receives the instance and the grids it took.
    /// False when nothing was attached, and for what cannot attach.
    virtual bool attachInstanceToGrids(ADocument& doc, ElementId instanceId, const IdSet& gridIds,
                                       IdSet* affectedIds) = 0;
    /// A negative end removes the attachment of the element as a whole; 0 and 1 that of a slanted column's end.
    virtual void removeStructAttachment(Element& element, int end) = 0;
    /// Lets an instance of a group go of the grids it is attached to, but for those to keep; a warning names it and
    /// the grids let go. Nothing for an instance that is not attached to grids.
    virtual void detachGroupMemberFromGrids(Element& instance, const IdSet& gridsToKeep) = 0;
    /// How far the footing is from standing under the column, in feet; 1e30 when it cannot be attached.
    virtual double getAttachToInstanceDistance(const Element& footing, const Element& column) = 0;
    /// Makes the footing follow the centre planes of the column. Nothing unless both are family instances and the
    /// footing can be attached.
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
    /// Adds the document's first beam-system type and makes it the default.
    virtual void addDefaultJoistSystemType(ADocument& doc) = 0;
    /// Whether the element is a beam system; false for null.
    virtual bool isJoistSystem(const Element* element) = 0;
    /// Whether the element holds beams as a beam system does; false for null.
    virtual bool isJoistSystemBase(const Element* element) = 0;
    /// Whether the framing member is one of a beam system's; `enforcesPhases`, when given, receives whether that
    /// system gives its beams its phases.
    virtual bool isJoistSystemHostedBeam(const FamilyInstance& beam, bool* enforcesPhases) = 0;
    /// Whether the member is a beam system's and the system lays it out.
    virtual bool isJoistSystemDrivenBeam(const FamilyInstance& beam) = 0;
    /// Whether the system lays out its beam; a beam laid out again loses its offsets. Nothing for a beam that the
    /// system does not hold.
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
    /// Whether the element is a truss; false for null.
    virtual bool isTrussElement(const Element* element) = 0;
    /// Pins a member to the truss's layout or frees it. A member pinned again loses the user's changes and takes its
    /// type's values. Nothing for a member that the truss does not hold.
    virtual void setTrussMemberLockedToSystem(Element& truss, ElementId memberId, bool locked) = 0;
    /// Whether an end of the truss rests on or is joined to the element; false for an id that is no truss.
    virtual bool isReferencedByTrussEnd(const Element& element, ElementId trussId) = 0;
    /// Attaches the first end of the truss that lies in the column to it. `joinedEnds` receives that end.
    virtual void joinTrussEndToColumn(ADocument& doc, Element& truss, Element& column, Set<EndInfo>* joinedEnds,
                                      bool* joined) = 0;
    /// Appends the atom of the family instance from which the truss lays out its members; nothing for anything else.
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
    /// Whether the element is the table that a column schedule draws around its columns; false for null.
    virtual bool isGraphSchedColumnTable(const Element* element) = 0;

    // Copy and monitor
    /// The origin of a family instance's or link's transform; false for any other element.
    virtual bool getInstanceTrfOrigin(const ADocument& doc, ElementId id, XYZ& origin) = 0;
    /// The point in the middle of a curved datum's surface; false for any other element.
    virtual bool getCurvedDatumPlaneMidPoint(const Element& element, XYZ& point) = 0;
    /// The pick through a link to an element of its model; 1, leaving the pick, for what is no link.
    virtual Err getLinkedElementPick(const Element& link, ElementId linkedId, Pick& pick) = 0;
    /// The copy settings kept for the link; null without settings for it. The invalid id stands for the document
    /// itself.
    virtual CopyWatchProperties* getCopyWatchPropertiesForLink(ADocument& doc, ElementId linkId) = 0;
    /// The same, for a caller that only reads the document.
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
