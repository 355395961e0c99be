// The module's answers to the host. Each group of operations is defined in the folder that it concerns, in a file
// named ...Interface.cpp.
#pragma once

#include "database/modules/DLLAccess_Trabeon.h"
#include "shared/Trabeon.h"

namespace trabeon {

// Overrides a set of host calls, and `override` makes the compiler refuse a signature that drifts
// from the base. The class declares no data members, so anything that must last from one call to
// the next is kept elsewhere. The signatures carry the rules of ownership: an `Owner` returned
// passes to the caller, an `Owner` taken by value passes to the module, and plain pointers and
// references show no transfer in their type.
class DLLAccess_TrabeonImpl final : public DLLAccess_Trabeon {
public:
    // The module and its settings
    void noOp() override;
    // The one call of this group that gets a writable document; the others that take a document
    // see it as const.
    void initializeDocument(ADocument& doc) override;
    int getFamilyIntParameterByCategory(const ADocument& doc, ElementId id) override;
    // `kind` is a plain int, so the compiler does not check that host and module mean the same
    // values by it.
    bool matchesStructuralMaterialKind(const ADocument& doc, ElementId id, int kind) override;
    ElementId getStructuralSettingsId(const ADocument& doc) override;
    bool getBoundarySetbackDisabledForSteelElements(const ADocument& doc) override;
    // Neither this nor its setter takes a document, so a caller cannot say through them which
    // document the setting is meant for.
    bool getColumnTagOnPlacement() override;
    bool setColumnTagOnPlacement(bool tag) override;

    // Splitting a member
    bool beginElementSplit(ADocument* doc, const Element* original) override;
    // The piece is named by its id, while the element comes as a pointer.
    bool addSplitElement(ADocument* doc, const Element* element, ElementId pieceId) override;
    // Gets neither the document nor the pieces, so what the begin and add calls were told has to
    // be remembered until here. The map allows one plane for each element id.
    bool finishElementSplit(ElementEvaluator& evaluator, const Map<ElementId, Plane>& endReferencePlanes) override;
    // Without arguments it cannot say which split it means, so the calls offer no way to tell two
    // open splits apart.
    bool cancelElementSplit() override;
    // One answer for the whole list; it does not tell which id gave rise to it.
    bool containsSteelElements(const ADocument* doc, const Arr<ElementId>& ids) override;

    // Beams and braces
    Owner<FamInstUserData> createStructFramUserData(FamilyInstance& instance) override;
    // Takes the base type, so that the host can ask about user data without knowing the derived
    // class.
    bool isStructFramUserData(const FamInstUserData* data) override;
    Owner<TrimExtendAdapter> createTrimExtendAdapter(Element& element) override;
    // Overload resolution picks this one for a const element and the one above for a writable one;
    // both return the same type.
    Owner<TrimExtendAdapter> createTrimExtendAdapter(const Element& element) override;
    bool isNewJoinInst(const FamilyInstance& instance) override;
    ElementId getSubCategoryId(const Element& element) override;
    // The instance is const and the node is not, so the result goes into the node.
    void setGStyleIdForStructUsage(const FamilyInstance& instance, GNode& node) override;
    bool isExtendedAtEnd(const FamilyInstance& instance, int end, bool beamsOnly) override;
    void setExtendAtEnd(FamilyInstance& instance, int end, bool extend) override;
    void setDefaultExtensionStatus(FamilyInstance& instance, int end) override;
    Err adjustBeamExtensionStatus(FamilyInstance& beam, int end) override;
    // The source comes first and the target second. Both are of the same class, so two writable
    // instances passed the wrong way round still compile.
    void copyBeamExtensionStatus(const FamilyInstance& source, FamilyInstance& target) override;
    bool isBeamExtensionAtomType(const Element& element, AtomKind kind) override;
    // `end` belongs to `beam` and `otherEnd` to `other`. The line comes back as two points in the
    // caller's array, and the Err should be checked before they are used.
    Err getBeamMiterLine(const FamilyInstance& beam, int end, const FamilyInstance& other, int otherEnd,
                         std::array<XYZ, 2>& line) override;
    // The predicate lets the caller decide by id which elements count as partners.
    void removeMiterGSteps(Element& beam, const IdPredicate& isPartner) override;
    bool isFadedElement(const Element& element) override;
    bool isInFadedElementsEditMode() override;

    // Controls of a selected member
    Owner<Element> createSlopedBeamOffsetControl(ADocument& doc, const GView* window, ElementId memberId,
                                                 CoreId command) override;
    Owner<Element> createStructEndControl(ADocument& doc, ElementId instanceId, int end) override;
    Owner<Element> createStructFramingFlipControl(ADocument& doc, ElementId memberId, double offset) override;
    Owner<Element> createBeamJoinElevationControl(ADocument* doc, const GView* window,
                                                  const Arr<EndInfo>& ends) override;

    // Columns, foundations, floors and walls
    Owner<FamInstUserData> createStructColumnUserData(FamilyInstance& instance) override;
    bool isStructColumnUserData(const FamInstUserData* data) override;
    void updateColumnTypeForAttachedEnds(FamilyInstance& column) override;
    // The Err tells whether the question could be answered, and `result` carries the answer
    // itself, so an Ok alone does not mean that an end is unattached.
    Err hasUnattachedColumnEnd(const FamilyInstance& column, bool& result) override;
    Err addSlantedColumnEndGeometry(FamilyInstance& column) override;
    Err removeSlantedColumnEndGeometry(FamilyInstance& column) override;
    // A normal and a point describe the plane. There is a `failed` flag besides the Err, so a
    // caller has both to look at before using them.
    Err getSlantedColumnEndCutPlane(const FamilyInstance& column, int end, XYZ& normal, XYZ& point, bool& atColumnEnd,
                                    bool& failed) override;
    Err setSlantedColumnEndUncut(FamilyInstance& column, int end, bool uncut, bool* unchanged) override;
    bool isSlantedColumnEndUncut(const FamilyInstance& column, int end) override;
    Owner<FamInstUserData> createStructFootingUserData(FamilyInstance& instance) override;
    bool isStructFootingUserData(const FamInstUserData* data) override;
    // Takes no element, unlike the makers for framing, columns and footings, so the data is
    // created without being told its host. The same holds for the floor and wall makers below.
    Owner<HostObjStructUserData> createStructContFootingUserData() override;
    // The curves are handed over in the caller's `OwnerArr`, which then owns them.
    Err getWallFoundationAnalyticalCurves(const WallFoundation& foundation, OwnerArr<GCurve>& curves) override;
    Owner<HostObjStructUserData> createStructFloorUserData() override;
    // The sketch is const; the loops are the argument that can be changed.
    Err applySketchCantilevers(const Sketch& sketch, OwnerArr<CurveLoop>& loops) override;
    Owner<HostObjStructUserData> createStructVWallUserData() override;

    // Floor decks in sections and elevations
    void slabPreprocessSectionGRep(HostObj* floor, Geometry* const* cutGeometry, const Geometry* geometry,
                                   const bool* visible, Arr<Face*>* faces, const DBView* view) override;
    bool isNonCutFloorFace(const Element* element, const Face* face) override;
    // The pointer to a pointer lets the call replace the caller's view as well as read it.
    bool hasStructuralDeck(const Element* element, const DBViewSection** ioView) override;
    // The size in `decorCurves[2]` is not enforced, since an array parameter is a pointer to the
    // compiler. The caller has to supply two arrays.
    void splitCutFaceByDeckProfile(Element* floor, Face* face, Arr<const Face*>* topFaces,
                                   Arr<const Face*>* bottomFaces, const CompoundStructure* cs, Geometry* geometry,
                                   Arr<Face*>* layerFaces, Arr<GCurve*> decorCurves[2], double tol, bool acquireRegion,
                                   bool* endFlags) override;
    Err getDeckFragmentEnds(const Element* floor, const DBViewSection* view, Arr<XYZ>* fragmEnds,
                            Arr<XYZ>* dotedFragmEnds) override;
    bool getDeckAdjustedLayerWidth(const Element* floor, const Face* face, const CompoundStructure* cs, int layer,
                                   double* width, bool side) override;
    bool isDeckSpanInViewPlane(const Element* floor, const DBViewSection* view) override;
    // `endFlags[2]` is likewise the same type as the `bool*` of `splitCutFaceByDeckProfile`, so
    // the length of two is up to the caller.
    bool fixDeckCutFaceBorder(const HostObj* floor, Face* face, Arr<const Face*>* topFaces,
                              Arr<const Face*>* bottomFaces, Geometry* geometry, double tol, bool endFlags[2]) override;

    // Span symbols
    std::optional<XYZ> getSpanDirectionSymbolHeadPosition(const Element* element) override;

    // Sections
    Owner<StructuralSection> getStructuralSection(const ADocument* doc, ElementId id) override;
    // The getter returns an `Owner`, while this takes a plain pointer to const, which leaves the
    // ownership of `section` with the caller.
    bool setStructuralSection(ADocument* doc, ElementId id, const StructuralSection* section) override;
    Err createStructuralSectionCell(FamilySymbol* symbol) override;

    // Grids and attachments
    bool isGridAttachableCategory(const Element& element) override;
    bool canAttachInstanceToGrid(ADocument& doc, const Element& grid, ElementId instanceId) override;
    bool attachInstanceToGrids(ADocument& doc, ElementId instanceId, const IdSet& gridIds, IdSet* affectedIds) override;
    void removeStructAttachment(Element& element, int end) override;
    // The set names the grids that stay, not those to detach from, so an empty set asks to keep
    // none.
    void detachGroupMemberFromGrids(Element& instance, const IdSet& gridsToKeep) override;
    double getAttachToInstanceDistance(const Element& footing, const Element& column) override;
    void attachInstanceToInstance(Element& footing, Element& column) override;

    // Analytical cells
    Cell* getOrCreateAnalyticalCell(Element* element) override;
    AutofixTolerances getAutofixTolerances(const Element* element) override;
    // Ownership of the surface comes out through the reference argument, because the return value
    // is taken by the Err.
    Err getAnalyticalSurface(const Element* element, Owner<Surface>& surface) override;
    Err checkSketchCurveAgainstLeaders(const CurveElem& curve, AnalyticalAutodetectTarget& target,
                                       const Plane* sketchPlane, const GCurve* geometry) override;
    void updateWallAutofixChain(ADocument& doc, Element* wall) override;

    // Analytical supports
    IdSet analyticalGetStructuralJoinsFromParent(const Element& element) override;
    double getAnalyticalModelSupportDistanceTolerance(const ADocument& doc) override;
    void dumpSupportAndAutofixInfo(ADumpContext& dc, const Element& element, bool support, bool autofix) override;
    // Takes two ids, so the question is about the pair and not about one element.
    bool isInAnalyticalUpdateCycle(const ADocument& doc, ElementId a, ElementId b) override;

    // The analytical octree
    bool checkAnalyticalOctree(ADocument& doc) override;
    ElementId getOwningHubId(const Element* point) override;

    // Beam systems
    void addDefaultJoistSystemType(ADocument& doc) override;
    bool isJoistSystem(const Element* element) override;
    bool isJoistSystemBase(const Element* element) override;
    // The return value and `enforcesPhases` are two separate answers.
    bool isJoistSystemHostedBeam(const FamilyInstance& beam, bool* enforcesPhases) override;
    bool isJoistSystemDrivenBeam(const FamilyInstance& beam) override;
    void setJoistSystemBeamDriven(Element& system, ElementId beamId, bool driven) override;
    bool isJoistSystemAssociatedWithElem(const Element* element, ElementId id) override;
    // The host gets a function to call later, so whatever it captures must still be valid then.
    std::function<bool(const Element&)> createJoistSystemAttrPredicate() override;
    ElementId getEffectiveDirectionId(const Element& element) override;
    int setDirectionId(ADocument& doc, Element& element, ElementId curveElemId) override;

    // Trusses
    bool isTrussElement(const Element* element) override;
    // The member is named by id, and the lock is set through the truss, which is why the truss is
    // writable.
    void setTrussMemberLockedToSystem(Element& truss, ElementId memberId, bool locked) override;
    bool isReferencedByTrussEnd(const Element& element, ElementId trussId) override;
    void joinTrussEndToColumn(ADocument& doc, Element& truss, Element& column, Set<EndInfo>* joinedEnds,
                              bool* joined) override;
    void addTrussFamilyInstanceAtom(const Element& truss, Arr<Atom>& atoms) override;
    Owner<UserElemCurveData> createTrussSystemCurveData(ElementId categoryId) override;
    bool isTrussSystemCurveData(const UserElemCurveData* data) override;
    bool canSplitTrussElem(const Element& element, const XYZ& point) override;
    // `canSplitTrussElem` asks the same question of a const element, so it can be called first
    // without changing anything.
    Err splitTrussElem(Element& element, ADocument& doc, const XYZ& point, ElementId* newId) override;
    Err getTrussTempDimData(Element& truss, const XYZ& direction, double value, bool flag,
                            Arr<TempDimData>& dims) override;
    void getTrussSketchPlaneParams(const Element* truss, XYZ& origin, XYZ& normal) override;

    // Steel connections
    bool areConnectionsBreakable(ADocument* doc, const Arr<ElementId>& ids) override;
    // `areConnectionsBreakable` takes the same arguments, which lets the host ask about a list
    // before breaking it.
    bool breakConnections(ADocument* doc, const Arr<ElementId>& ids) override;
    bool areConnectionsEquivalent(const Element& a, const Element& b) override;
    bool isConnectionCreationScopeActive(const ADocument& doc) override;
    bool isCustomConnEditModeDisabledCommand(ADocument& doc, CoreId command) override;

    // Graphical column schedule
    void touchGraphSchedColumnViews(ADocument& doc) override;
    bool isGraphSchedColumnTable(const Element* element) override;

    // Copy and monitor
    bool getInstanceTrfOrigin(const ADocument& doc, ElementId id, XYZ& origin) override;
    // The point comes back through a reference, and the bool tells whether it was obtained.
    bool getCurvedDatumPlaneMidPoint(const Element& element, XYZ& point) override;
    Err getLinkedElementPick(const Element& link, ElementId linkedId, Pick& pick) override;
    CopyWatchProperties* getCopyWatchPropertiesForLink(ADocument& doc, ElementId linkId) override;
    // Differs from the overload above in the constness of the document alone; the settings
    // returned are writable in both.
    CopyWatchProperties* getCopyWatchPropertiesForLink(const ADocument& doc, ElementId linkId) override;
    // Here the settings are const, so a caller that wants to change them needs one of the calls
    // for a link.
    const CopyWatchProperties* getCurrentCopyWatchProperties(const ADocument& doc) override;
    bool updateCopySettingsLow(CopyWatchProperties& settings) override;
    // Elements go from `source`, which is const, to `host`. The results come back twice, as a list
    // of new ids and as a map from id to id.
    Err copyWatchCopyLevelFunction(ADocument& host, const ADocument& source, const Arr<ElementId>& originals,
                                   Arr<ElementId>& newIds, Map<ElementId, ElementId>& copyMap,
                                   const CopyWatchProperties& settings) override;
    // The caller gives up the watch with `std::move` and from then on has the returned id to find
    // it by.
    ElementId addWatchElementToADoc(ADocument& doc, Owner<Element> watch) override;
};

}  // namespace trabeon
