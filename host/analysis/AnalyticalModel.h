// The element that stands for a structural member in the analysis: a line for a beam, brace, column or footing, a sheet
// for a wall or a floor. It is made, copied and deleted with its member.
//
// Its main step makes the base geometry from the member alone. Its adjust step moves that onto the leaders which its
// analytical cell names and adds the offsets. The curves, loops and face that it answers are the adjusted ones, and are
// good until the model next changes. Lengths, offsets and tolerances are in feet.
#pragma once

#include <optional>
#include <tuple>

#include "analysis/AnalyticalEnums.h"
#include "analysis/AnalyticalOutline.h"
#include "database/Element.h"
#include "foundation/DebugModes.h"
#include "foundation/FunctionRef.h"

namespace brelm {

class AnalyticalAdjustGStep;
class AnalyticalCellInterface;
class AnalyticalShape;
class AnalyticalTessellationSettings;
class CurveLoop;
class Face;
class GCurve;
class GeomStep;
class Surface;

namespace DebugModes {
/// Off by default. On, autodetection is a kind of projection and not an alignment method.
extern DebugMode UseOldAnalyticalProjectionParameters;
}  // namespace DebugModes

class AnalyticalModel : public Element {
public:
    static const PersistentClass<AnalyticalModel, Element> kClass;

    // Members and their models. Each answers null for null.

    /// The member of a model; any other element itself.
    static const Element* getAnalyticalModelParent(const Element* element);
    static Element* getAnalyticalModelParent(Element* element);
    /// The model of a member; a model itself.
    static const AnalyticalModel* getAnalyticalModelFromElement(const Element* element);
    static AnalyticalModel* getAnalyticalModelFromElement(Element* element);
    /// The invalid id for an element without a model. The cache spares a second look at the same id.
    static ElementId determineAnalyticalIdFromPhysical(const ADocument& doc, ElementId id,
                                                       Map<ElementId, ElementId>* cache = nullptr);
    /// Without those that have no model.
    static IdSet determineAnalyticalIdsFromPhysical(const ADocument& doc, const IdSet& ids,
                                                    Map<ElementId, ElementId>* cache = nullptr);
    /// Whether the analytical geometry is made on a model, and so is known by that model's id.
    static bool geomStepOnAnalyticalModel(const AnalyticalModel* model) { return model != nullptr; }
    static bool useNewProjectionParameters() { return !DebugModes::UseOldAnalyticalProjectionParameters; }

    /// The id of the member.
    ElementId getElementId() const { return m_memberId; }
    const Element* getMember() const;
    ElementId getCategoryId() const override { return m_categoryId; }
    AString getName() const override;
    virtual bool isSurface() const { return false; }
    /// Whether the trackers are to follow it: its member is part of the model and takes part in the analysis.
    bool shouldTrack() const;

    // Geometry. All is empty or null until the model has been regenerated.

    const AnalyticalShape& getShape() const;
    virtual const AnalyticalShape& getBaseShape() const;
    Arr<const GCurve*> getCurves(AnalyticalCurveType type = AnalyticalCurveType::Main) const;
    /// The same curves, one at a time, for a caller that keeps no list of them.
    void forEachCurve(AnalyticalCurveType type, FunctionRef<void(const GCurve*)> visit) const;
    OwnerArr<GCurve> copyCurves(AnalyticalCurveType type = AnalyticalCurveType::Main) const;
    /// The first of the member's own curves.
    const GCurve* getCurve() const;
    const OwnerArr<CurveLoop>& getLoops() const;
    const Surface* getSurface() const;
    const Face* getFace() const;
    const Face* getMainFace() const { return getFace(); }
    /// The main face, by its tag.
    const Face* getReferenceableFace(int tag) const override;
    /// The one point that the curve with this tag stands for: a footing's support point. Nothing for other models.
    std::optional<XYZ> getHostPoint(int tag) const;
    /// The curve elements of a floor's sketch whose edges meet the outline; all of them without one.
    virtual IdSet retrieveIntersectingCurveElements(double /*tolerance*/, const AnalyticalOutline*) const { return {}; }

    /// The index of the atom `analyticalGeometry` that is touched when the adjusted geometry changes.
    static constexpr int kAdjustedGeometryIndex = 1;

    // Geometry steps. An id is -1 where the step is null.

    const GeomStep* getMainGeomStep() const;
    int getMainGeomStepId() const;
    const GeomStep* getAdjustGeomStep() const;
    int getAdjustGeomStepId() const;
    /// The kind of the `CurveHist` of a base curve, and of an adjusted one, whose first number is the base curve's tag.
    static constexpr int getMainCurveHistKey() { return 74; }
    static constexpr int getAdjustedCurveHistKey() { return 75; }
    ElementId getMainGStyleId() const;

    /// How the geometry has changed since the outline was last cleared; null when it has not. Neither saved nor undone.
    const AnalyticalOutline* getAnalyticalOutline() const { return m_outline.get(); }
    void clearAnalyticalOutline() const { m_outline.reset(); }

    // Alignment. A stick keeps a method and a projection for each end, in plan and in height. The cell keeps those of
    // a wall or a floor, which go by the selector `Whole`, and under the old scheme the projections of a stick.

    virtual AnalyticalAlignmentMethod getAlignmentMethod(AnalyticalElementSelector, AnalyticalDirection) const;
    /// False, changing nothing, when the model has no such end and direction.
    virtual bool setAlignmentMethod(AnalyticalElementSelector, AnalyticalDirection, AnalyticalAlignmentMethod);
    virtual AnalyticalProjection getAnalyticalProjection(AnalyticalElementSelector, AnalyticalDirection) const;
    virtual bool setAnalyticalProjection(AnalyticalElementSelector, AnalyticalDirection, const AnalyticalProjection&);
    bool setAnalyticalProjectionType(AnalyticalElementSelector, AnalyticalDirection, AnalyticalProjectionType);

    AnalyticalAlignmentMethod getAlignmentMethod(AnalyticalDirection direction) const;
    bool setAlignmentMethod(AnalyticalDirection direction, AnalyticalAlignmentMethod method);
    AnalyticalProjectionType getProjectionType(AnalyticalDirection direction) const;
    ElementId getProjectionDatumPlane(AnalyticalDirection direction) const;
    bool setProjectionType(AnalyticalDirection direction, AnalyticalProjectionType type);
    bool setProjectionDatumPlane(AnalyticalDirection direction, ElementId datumId);
    /// Whether any end or edge autodetects in plan, or in height.
    virtual bool isAutofixEnabled(bool /*xy*/) const { return false; }

    /// Between a projection and the value of its parameter. A value that means nothing gives the type `None`, and a
    /// projection that has no value the invalid id.
    AnalyticalProjection translateAnalyticalProjection(AnalyticalDirection direction, ElementId value) const;
    ElementId translateAnalyticalProjection(AnalyticalDirection direction,
                                            const AnalyticalProjection& projection) const;
    /// The value of the parameter of the direction's present projection.
    ElementId getProjectionParameterValue(AnalyticalDirection direction) const;

    /// What is added to the geometry last. Only a stick has one for each end; as a whole it answers that of its start.
    virtual XYZ getOffset(AnalyticalElementSelector = AnalyticalElementSelector::Whole) const;
    virtual void setOffset(AnalyticalElementSelector selector, const XYZ& offset);

    // Analysis

    AnalyzeAs getAnalyzeAs() const { return m_analyzeAs; }
    bool isAnalyzeAsValid(AnalyzeAs value) const;
    /// Throws ArgumentException for a value that is not valid.
    virtual void setAnalyzeAs(AnalyzeAs value);

    // Curved beams

    bool canApproximate() const;
    bool isApproximated() const;
    void approximate(bool on);
    double getApproximationDeviation() const;
    void setApproximationDeviation(double deviation);
    bool canUseHardPoints() const { return canApproximate() && isApproximated(); }
    bool usesHardPoints() const;
    void setUsesHardPoints(bool on);
    /// Has a beam make its rigid links anew if one of these columns, by either id, is at an end of it.
    virtual void updateRigidLinks(const IdSet& /*columnIds*/) {}

    // Its own tests

    /// Whether its releases let it move or spin without any load.
    virtual bool isLocallyUnstable() const { return false; }
    /// Whether the member, or its structural layer, is of a material that has a density.
    bool isValidStructuralMaterialAsset() const;
    /// Of an instance, or of the layer that bears a wall's or floor's load; -1 for none.
    ElementId getStructuralMaterialId() const;
    /// The models of the members that frame into this one's, or that it frames into.
    IdSet getStructuralJoinedElems() const;
    bool hasStructuralJoinTo(const AnalyticalModel& other) const;
    /// Whether it lies further outside its member than the tolerance.
    bool checkAnalyticalPhysicalDiscrepancy(double tolerance) const;
    // Whether the two come within the tolerance of each other. False when the other is not of that kind.
    bool checkStickIntersection(const AnalyticalModel& other, double tolerance) const;
    bool checkVPlaneIntersection(const AnalyticalModel& other, double tolerance) const;
    bool checkHPlaneIntersection(const AnalyticalModel& other, double tolerance) const;
    bool checkIsoFoundIntersection(const AnalyticalModel& other, double tolerance) const;

    /// Null for a brace and for a foundation that is no slab.
    const AnalyticalCellInterface* getCellInterface() const;

    // For its steps, and for who makes it

    /// Null leaves the model without base geometry.
    virtual Owner<GeomStep> createMainGStep() const;
    /// Appends the atoms of its own settings, and of the datums that they name.
    virtual void getProjectionParents(Arr<Atom>& parents) const;
    /// Appends what the adjustment reads, beyond the main step, the autofix steps and the leaders.
    virtual void getAdjustmentParents(Arr<Atom>& /*parents*/) const {}
    /// Gets a copy of the base geometry, while the model itself answers that geometry too.
    virtual void adjust(AnalyticalShape& shape) const;
    void noteGeometryChange(const Outline& before, const Outline& after, int changeFlags);
    /// Takes over the member's phases, design option and states.
    void followMember(const Element& member);

    // Element

    /// With its supports and its autofix data.
    void dump(ADumpContext& dc) const override;
    void resetUnstoredMembers() override { m_outline.reset(); }
    void rebind(Rebind cause) override;
    void onGeomStepsChanged() override { m_foundSteps.forget(); }
    ElementId getAssocLevelId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    Err finishOrGetParents(Arr<Atom>* parents) override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    Outline getBoundingBox() const override;
    void addDeletionParents(DeletionParents& parents) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

protected:
    AnalyticalModel() = default;
    AnalyticalModel(const Element& member, ElementId categoryId, AnalyzeAs analyzeAs);

    /// Under either scheme, for a direction that the cell keeps.
    bool autodetectsByCell(AnalyticalDirection direction) const;
    virtual ElementId getAnalyzeAsParamId() const;
    const AnalyticalTessellationSettings* getTessellationSettings() const;
    /// Has the adjust step run again.
    void touchAdjustment() const;

private:
    /// The main and the adjust step where the list of geometry steps holds them, and the adjusted shape while the
    /// adjust step has one to answer, found on the first question and kept until a step comes or goes or tells of its
    /// shape, or the fields are filled or exchanged: a question of the shape then reads the model and the shape, not
    /// the list, its array and the step on the way. A copy finds them afresh.
    class FoundSteps {
    public:
        FoundSteps() = default;
        FoundSteps(const FoundSteps& /*other*/) {}
        FoundSteps& operator=(const FoundSteps& /*other*/) {
            forget();
            return *this;
        }

        bool isKnown() const { return m_mainId != kUnknown; }
        void forget() { m_mainId = kUnknown; }
        void keep(const GeomStep* main, const AnalyticalAdjustGStep* adjust);
        bool isSameAs(const FoundSteps& other) const {
            return std::tie(m_main, m_adjust, m_adjustedShape, m_mainId, m_adjustId) ==
                   std::tie(other.m_main, other.m_adjust, other.m_adjustedShape, other.m_mainId, other.m_adjustId);
        }

        const GeomStep* main() const { return m_main; }
        const AnalyticalAdjustGStep* adjust() const { return m_adjust; }
        /// Null where the model answers its base shape.
        const AnalyticalShape* adjustedShape() const { return m_adjustedShape; }
        int mainId() const { return m_mainId; }
        int adjustId() const { return m_adjustId; }

    private:
        static constexpr int kUnknown = -2;

        const GeomStep* m_main = nullptr;
        const AnalyticalAdjustGStep* m_adjust = nullptr;
        const AnalyticalShape* m_adjustedShape = nullptr;
        int m_mainId = kUnknown;
        int m_adjustId = kUnknown;
    };

    const FoundSteps& foundSteps() const;

    // What only making the geometry reads comes first, so that what the steps of a pass ask of a model lies together,
    // and beside what a stick keeps of its ends.
    std::optional<XYZ> m_offset;
    mutable Owner<AnalyticalOutline> m_outline;
    mutable FoundSteps m_foundSteps;
    ElementId m_memberId;
    ElementId m_categoryId;
    AnalyzeAs m_analyzeAs = AnalyzeAs::NotApplicable;
};

}  // namespace brelm
