// A placed instance of a family type: a beam or brace along a curve, a column between two levels, or a footing, a
// symbol or anything else at a point.
//
// Every change of place brings the transform up to date at once. Regeneration then follows the levels, stops the ends
// short of what they frame into, and finds the computed symbol whose graphics the instance shows. An instance has
// solids of its own only when it is curved or something cuts it.
#pragma once

#include <array>

#include "database/Element.h"
#include "essentials/annotation/CurveSegInPlaneRef.h"
#include "essentials/matching/MatchMaker.h"
#include "families/StructuralEnums.h"
#include "geometry/Outline.h"
#include "geometry/Trf.h"

namespace brelm {

class FamInstCurveDriver;
class FamInstUserData;
class Family;
class FamilySymbol;
class GGroup;
class Level;
class Plane;
class StructColumnCurveDriver;
class StructCurveDriverBase;
enum class RefFace;
struct ComputedSymbolKey;

class FamilyInstance : public Element, public HasStructType, public ReferenceSource {
public:
    static const PersistentClass<FamilyInstance, Element> kClass;

    // Neither adds the instance to the document, nor gives it levels or structural data. Both answer null for an id
    // that is no primary type, and for a place that the type cannot take.

    /// A framing type gets a line, and a column type a height, of the type's default length.
    static Owner<FamilyInstance> create(ADocument& doc, const XYZ& point, ElementId typeId, const XYZ& refDir = kXAxis,
                                        ElementId hostId = {});
    /// A beam, a brace, or a slanted column from its base to its top. The latter gets its end cuts in `makeConsistent`.
    static Owner<FamilyInstance> create(ADocument& doc, Owner<GCurve> curve, ElementId typeId, StructType structType,
                                        ElementId hostId = {});

    FamilyInstance();
    ~FamilyInstance() override;

    // Type

    ElementId getTypeId() const override { return m_typeId; }
    const FamilySymbol& getPrimaryFamilySymbol() const;
    /// The type as evaluated for this instance; the type itself until regeneration has found or made that.
    const FamilySymbol& getComputedSymbol() const;
    const Family& getFamily() const;
    ElementId getCategoryId() const override { return m_categoryId; }
    AString getName() const override;

    // What it is to the structure

    StructType getStructType() const override { return m_structType; }
    /// Makes a beam of a brace or a brace of a beam; any other change is passed over.
    void setStructType(StructType type);
    StructuralInstanceUsage getStructUsage() const { return m_structUsage; }
    void setStructUsage(StructuralInstanceUsage usage);
    StructuralMaterialType structMaterial() const;
    bool isInPlace() const;
    bool isInPlaceStructuralFraming() const;
    /// A beam or brace along a curve.
    bool isCurveDrivenFramer() const { return m_curveDriver && m_structType != StructType::Column; }
    bool isCurveDrivenColumn() const { return m_curveDriver && m_structType == StructType::Column; }
    /// Being slanted is a column type, whatever the axis.
    bool isCurveDrivenColumnSlanted() const { return getColumnType() != SlantedOrVericalColumnType::Vertical; }
    bool isSlantedColumn() const { return isCurveDrivenColumnSlanted(); }
    SlantedOrVericalColumnType getColumnType() const;
    /// Gives a column a curve driver or takes it away as needed. One that turns vertical keeps its base.
    void setColumnType(SlantedOrVericalColumnType type);
    /// Whether a beam system hosts the beam; `enforcesPhases` receives whether the system gives the beam its phases.
    bool isJoistSystemBeam(bool* enforcesPhases = nullptr) const;
    bool hasBeamJustificationParams() const { return isCurveDrivenFramer(); }

    // Its parts. Each is null where the instance has none; the getters for writing pre-touch.

    const FamInstUserData* getFamInstUserData() const { return m_userData.get(); }
    FamInstUserData* getFamInstUserDataForWrite();
    /// The data if it is of that class.
    template <class Data>
    const Data* getUserData() const {
        return dynamic_cast<const Data*>(getFamInstUserData());
    }
    /// Does not pre-touch: the data's setters do when they change something.
    template <class Data>
    Data* getUserData() {
        return dynamic_cast<Data*>(m_userData.get());
    }
    void setFamInstUserData(Owner<FamInstUserData> data);

    const CurveDriver* getCurveDriver() const override;
    CurveDriver* getCurveDriverForWrite() override;
    const StructCurveDriverBase* getStructCurveDriverBase() const { return m_curveDriver.get(); }
    StructCurveDriverBase* getStructCurveDriverBaseForWrite();
    const FamInstCurveDriver* getFamInstCurveDriver() const;
    FamInstCurveDriver* getFamInstCurveDriverForWrite();
    const StructColumnCurveDriver* getStructColumnCurveDriver() const;
    StructColumnCurveDriver* getStructColumnCurveDriverForWrite();

    // Place

    /// From the family's coordinates to the model's. Its origin is where the solid starts.
    const Trf& getTrf() const { return m_trf; }
    /// What the transform would be if it were worked out now.
    Trf computeTrf() const;
    /// The family's box at this size, in its own coordinates; along a member it reaches the ends of the location line.
    const Outline& getLocalBox() const { return m_localBox; }
    /// A reference face in the model.
    std::optional<Plane> getRefPlane(RefFace face) const;
    /// The insertion point, the base of a column or the start of a curve.
    XYZ getInstanceOrigin() const;
    /// Moves the instance; a column keeps its top.
    void setInstanceOrigin(const XYZ& origin);
    /// Where the family's X axis points.
    XYZ getRefDir() const { return m_trf.basis[0]; }
    /// Turns the instance about its origin. An arc and a slanted column stay as they are.
    void setRefDir(const XYZ& direction);
    /// Lays an annotation into the view's plane, with its X axis to the right.
    void adjustRefDirForView(const DBView& view);
    XYZ getPlacementNormal() const { return m_trf.basis[2]; }
    bool isMirrored() const { return m_mirrored; }
    bool flippedY() const { return m_flippedY; }
    void flipY();
    /// The ends of the location curve, the base and top of a column, or the bottom and top of any other's axis.
    std::array<XYZ, 2> getEnds() const;
    /// The location curve, or the line between the ends; null when these coincide.
    Owner<GCurve> getCurve() const;
    /// The curves of an in-place family, in the model.
    OwnerArr<GCurve> getAnalyticalModelLines() const;

    // Levels. Each end lies at an offset from its level, or from height 0 without one, and follows it. Offsets and
    // heights are in feet.

    ElementId getRefId(int end) const;
    const std::array<ElementId, 2>& getRefIds() const { return m_refIds; }
    /// Puts the ends on these levels, without offsets, at the next regeneration or `makeConsistent`.
    void setRefIds(ElementId baseLevelId, ElementId topLevelId);
    /// The same for one end, with an offset.
    void setRefElevation(int end, ElementId levelId, double offset);
    /// Measures the end from another level, and leaves it where it is.
    void setRefLevel(int end, ElementId levelId);
    double getRefLevelOffset(int end) const;
    /// The height of the level plus the offset.
    double getRefElevation(int end) const;
    ElementId getInstanceRefLevelId() const { return m_refIds[0]; }
    ElementId getAssocLevelId() const override { return m_refIds[0]; }
    const Level* getAssocLevel() const;
    /// The work plane. A level beam has that of its level, and a member that leaves its plane loses it.
    ElementId getAssocSketchPlaneId() const { return m_sketchPlaneId; }
    /// Also takes the plane's level.
    void setAssocSketchPlaneId(ElementId sketchPlaneId);
    bool hasComputedSketchPlane() const { return m_curveDriver && !m_sketchPlaneId.isValid(); }
    /// Whether a column attachment holds the end. One whose target the axis no longer meets stays on the column until
    /// the pass that found it ends and drops it; commands still count it (`includeMissed` true), geometry does not.
    bool topIsAttachedAndActive(bool includeMissed) const;
    bool bottomIsAttachedAndActive(bool includeMissed) const;

    // Whom it belongs to. It is deleted with its host and with the instance that it is nested in.

    ElementId getHostId() const override { return m_hostId; }
    void setHostId(ElementId hostId);
    /// The host, or null.
    const Element* getRef() const;
    /// The element that keeps a hidden instance for its own ends.
    ElementId getOwnerElemId() const { return m_ownerElemId; }
    void setOwnerElemId(ElementId ownerId);
    ElementId getSuperComponentId() const { return m_superComponentId; }
    /// The instances nested in this one, in the family's order.
    const Arr<ElementId>& getSubComponentIds() const { return m_subComponentIds; }

    // Switches

    bool isInvisible() const { return m_invisible; }
    void setInvisible(bool invisible);
    /// Whether it moves with the grids that it stands on.
    bool useOffsetPos() const { return m_useOffsetPos; }
    void setUseOffsetPos(bool use);

    // Analysis

    ElementId getAnalyticalModelId() const override;
    /// Adds the analytical model of a member that has structural data and no model yet.
    void createAnalyticalModelElement();
    bool getRigidLinks() const { return m_rigidLinks; }
    void setRigidLinks(bool rigidLinks);
    /// A datum or one of `AnalyticalPlaneId`. Once they are migrated, both say that the analytical cell keeps them.
    ElementId getTopAnalyticalPlane() const { return m_analyticalPlanes[kTopEnd]; }
    ElementId getBottomAnalyticalPlane() const { return m_analyticalPlanes[kBaseEnd]; }
    void setTopAnalyticalPlane(ElementId planeId);
    void setBottomAnalyticalPlane(ElementId planeId);
    void setAnalyticalPlanesMigrated();

    // Graphics

    /// The tag of the node that shows the family's geometry.
    static int getGInstanceId();
    /// In the family's coordinates, without the cuts of this instance.
    const GRep* getGRepFromSymbol() const;
    /// The pick of a face of the family's geometry.
    Pick makeFacePick(int faceTag) const;
    Pick convertGeomRefToPick(const GeomRef& ref) const;

    // For its driver, cells and steps

    /// Brings the transform, the length and the box up to date, and touches their atoms when they change.
    void updatePlacement();
    /// Takes the offsets and the work plane from where the instance is.
    void measureOffsets();
    /// The driver has a new curve.
    void updateForNewCurve(const std::array<XYZ, 2>& oldEnds);
    /// Moves the ends to where their levels, work plane and attachments put them. Fails when that leaves no length.
    Err followReferences();
    /// The length that the family is evaluated with, in feet.
    double getSolidLength() const { return m_solidLength; }
    ComputedSymbolKey getComputedSymbolKey() const;
    /// Takes the computed symbol that fits, making it unless a pass is running. False when it has to wait for that.
    bool updateComputedSymbol();
    /// Takes over the type's category and instance parameters.
    void updateForType();
    /// Makes, moves and deletes the nested instances. Not inside a pass.
    void updateSubComponents();

    // Element

    void bindParts() override;
    Err makeConsistent() override;
    void putRightAfterLoading() override;
    void notifyElementOnLock(bool locked) override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void postRegenUpdateIfNeeded(const IdSet& changedIds) override;
    bool regenerateEvenIfIsDummy() const override;
    void addAppearanceParents(Arr<Atom>& parents) const override;
    void addComputedDataParents(Arr<Atom>& parents) const override;

    void listParams(Arr<ElementId>& ids) const override;
    void filterParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiableImpl(ElementId paramId) const override;
    void getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;
    void getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const override;

    Owner<GRep> generateGRep(const DBView& view, bool& useModelGRep) const override;
    RejectedViewRules getRejectedViewRules() const override;
    Outline getBoundingBox() const override;
    std::optional<Plane> getReferencedPlane(const GeomRef& ref) const override;
    Owner<GCurve> getLeaderCurve(const DBView& view, const XYZ& head) const override;
    std::optional<XYZ> getSpotElevationPoint(int location, double fraction) const override;

    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    bool canBeDeleted() const override { return !m_superComponentId.isValid(); }
    /// A pick of an end moves that end alone.
    Err movePick(const XYZ& delta, const Pick& pick, Arr<Atom>* atoms = nullptr) override;
    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
    void addCopyChildren(IdSet& children) const override;
    void getAllPrimaryIds(IdSet& ids) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    bool isValidTypeImpl(const Element& type) const override;
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    explicit FamilyInstance(ADocument& doc);

    static Owner<FamilyInstance> createUnplaced(ADocument& doc, ElementId typeId, ElementId hostId);
    void setCurveDriver(Owner<StructCurveDriverBase> driver);
    bool isPointColumn() const;
    /// Without a curve: a move of the origin, and of the top of a column.
    void placeAt(const XYZ& origin, double height);
    void updateWorkPlane();
    std::array<XYZ, 2> getEndsFromReferences() const;
    void releaseDeletedReferences(const UpdateForDeletionArgs& args);

    ParameterValue getPlacementParam(ElementId paramId) const;
    Err setPlacementParam(ElementId paramId, const ParameterValue& value);
    Owner<GNode> makeFamilyGeometryNode() const;

    // What nearly every step that reaches an instance reads comes first, so that it shares the lines of the object's
    // tables: a pass reads a member's kind, driver and data in every step, on members all over the heap.
    StructType m_structType = StructType::NonStructural;
    StructuralInstanceUsage m_structUsage = StructuralInstanceUsage::Undefined;
    Owner<StructCurveDriverBase> m_curveDriver;
    Owner<FamInstUserData> m_userData;
    ElementId m_categoryId;
    ElementId m_typeId;
    std::array<ElementId, 2> m_refIds;
    ElementId m_hostId;
    bool m_mirrored = false;
    bool m_flippedY = false;
    bool m_invisible = false;
    bool m_useOffsetPos = true;
    bool m_rigidLinks = false;
    /// Whether the graphics follow from the place below.
    bool m_graphicsArePlaced = false;

    ElementId m_computedSymbolId;
    ElementId m_ownerElemId;
    ElementId m_superComponentId;
    Arr<ElementId> m_subComponentIds;
    std::array<double, 2> m_refOffsets{};
    ElementId m_sketchPlaneId;
    std::array<ElementId, 2> m_analyticalPlanes;

    // The place of an instance without a curve.
    XYZ m_origin;
    XYZ m_refDir = kXAxis;
    XYZ m_normal = kZAxis;
    double m_height = 0;

    // What follows from the place.
    Trf m_trf;
    Outline m_localBox;
    double m_solidLength = 0;
};

}  // namespace brelm
