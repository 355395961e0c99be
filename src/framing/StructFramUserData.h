// The structural data of a beam or brace: what its instance does not know about framing. It keeps the state of both
// ends at their joins, their connection types, the tags of the member's symbolic graphics and its analytical model.
#pragma once

#include <array>

#include "building/AnalyzesAsType.h"
#include "families/instances/FamInstUserData.h"
#include "shared/MemberParameters.h"
#include "shared/Trabeon.h"

namespace brelm {
class Plane;
}

namespace trabeon {

/// The line of the section along which the stick symbol is drawn.
enum class StickSymbolLocation { Center = 0, Top = 1, Bottom = 2, LocationLine = 3 };

/// Ends are 0, the start, and 1.
class StructFramUserData : public FamInstUserData {
public:
    static const PersistentClass<StructFramUserData, FamInstUserData> kClass;

    /// What a file's data starts from.
    StructFramUserData() = default;
    /// For a new member. A beam starts with both ends extended.
    explicit StructFramUserData(FamilyInstance& instance);

    // The ends at their joins. For a number that is no end the getters answer false, and the setters warn. Only
    // `JoinStatusUtil` keeps the flags and the end's miter step together.

    bool isExtendedAtEnd(int end) const;
    bool isSymbolicExtendedAtEnd(int end) const;
    bool isMiterAtEnd(int end) const;
    bool isMiterLockedAtEnd(int end) const;
    /// Retracting leaves the miter flags as they are.
    void setExtendAtEnd(int end, bool extended);
    void setSymbolicExtendedAtEnd(int end, bool extended);
    /// A retracted end refuses a miter.
    void setMiterAtEnd(int end, bool miter);
    /// Only an extended, mitered end takes a lock.
    void setMiterLockedAtEnd(int end, bool locked);
    /// False for members of documents from before the present joins.
    bool isNewJoinInst() const { return m_bNewJoinInst; }
    void setNewJoinInst(bool isNew);

    ElementId getConnectionType(int end) const { return m_connectionType[end]; }
    void setConnectionType(int end, ElementId typeId);

    bool fromProjectSettings() const override;
    /// The family's parameter of that name; the invalid id when it has none.
    ElementId getUserDefinedParamId(const AString& name) const;

    // Analysis. The analytical model holds the analyze-as value that counts; older documents kept it here.

    AnalyzesAsType getAnalyzeAsForBeam() const { return m_beamAnalyzesAs; }
    AnalyzesAsType getAnalyzeAsForBrace() const { return m_braceAnalyzesAs; }
    void setAnalyzeAsForBeam(AnalyzesAsType value);
    void setAnalyzeAsForBrace(AnalyzesAsType value);
    ElementId getAnalyticalModelId() const override { return m_analyticalModelId; }
    void setAnalyticalModelId(ElementId modelId) override;
    bool updateAnalyticalSupport(ADocument& doc, ElementId modelId) const override;
    Err getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const override;
    /// Whether the member is linked to the steel fabrication model.
    bool isFabricated() const override;
    /// The columns, beams and walls that its ends are joined to, and the leaders that its cell takes.
    void getBaseAnalyticalModelParents(Arr<Atom>& parents) const override;
    /// The plane that holds the model's line and the horizontal across it. Nothing for a member without a line, or
    /// with an upright one; `err` tells which.
    static std::optional<Plane> getAnalyticalProjectionPlane(const FamilyInstance& instance, Err* err = nullptr);
    /// How far the analytical end must move to reach what was picked, met within the projection plane.
    Err determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const override;
    void clearAnalyticalCurves() override;
    bool isTrussMember(bool* locked = nullptr) const override;
    /// All the members of its truss, itself included.
    void getTrussMemberIds(IdSet& ids) const override;

    // Tags that members of older documents lack. Each does nothing where the tag is there.

    void reserveLocationLineTag();
    void reserveShapeHandleTags();

    // Parameters

    void listParams(Arr<ElementId>& ids) const override;
    void filterParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;
    Err getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;
    void getAtomsMappedToParameters(Map<ElementId, Arr<Atom>>& atoms) const override;

    // Regeneration and deletion

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void getParents(Arr<Atom>& parents) const override;
    void addAppearanceParents(Arr<Atom>& parents) const override;
    void addComputedDataParents(Arr<Atom>& parents) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    void preGoodSymbol() override;
    OwnerArr<GGroup> onFinish() override;
    bool regenerateEvenIfIsDummy() const override { return m_regenerateEvenIfIsDummy; }
    void setRegenerateEvenIfIsDummy(bool regenerate) override;
    bool shouldUseRegenDependenciesForAutoJoin() const override { return true; }
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override;
    void add2AllPrimaryIds(IdSet& ids) const override;

    // Symbolic graphics. At coarse detail a member whose family takes its symbols from the project is drawn as a stick:
    // its centre line, or a line along the top or bottom of its section, stopped short of what it frames into.

    StickSymbolLocation getStickSymbolLocation() const { return m_stickSymbolLocation; }
    /// The stick before anything cuts it. Null for a location that is none of the four, or a member without a curve.
    Owner<GCurve> getStickSymbolCurve() const;
    /// Cut by the member's planes, a brace's ends moved onto the sticks of the beams that carry it, and with a view,
    /// cut back from what the ends meet.
    Owner<GCurve> getCutStickSymbolCurve(const DBView* view) const override;
    /// The stick cut back for the view, without the rest of what `getCutStickSymbolCurve` does.
    Owner<GCurve> getSymbolicCurve(const DBView& view) const;
    /// The ends of a brace moved onto the sticks of the beams that carry it; those of other members as they are.
    std::optional<std::array<XYZ, 2>> getAdjustedBraceEnds() const;
    bool addStickSymbolForBeamSetback(GGroup& group, const DBView* view) const override;
    std::optional<double> useTopReference() const override;
    bool usesTag(int tag) const override;
    /// Stops the ends of the curve short of the graphics of what they are joined to, by the cutback of the settings.
    void applySymbolicCutback(const DBView& view, GCurve& curve) const;

    Owner<GGroup> generatePlanGRep(const DBViewPlan& view) const override;
    /// None: a section shows the member as its family draws it.
    Owner<GGroup> generateSectionGRep(const DBViewSection& view) const override;
    Owner<GGroup> generateCutGRep(const DBView& view) const override;
    Owner<GGroup> generate3dGRep(const DBView3d& view) const override;
    /// That of the member's structural usage; none for a usage without one.
    ElementId getSubCategoryId() const override;
    void setGStyleIdForStructUsage(GNode& node) const override;
    bool canGRepBeDrawnAsBox(const DBView& view, double viewScale, double& threshold) const override;

    // What annotations and snapping refer to

    /// At the top of the member for the location top, else at its bottom; vertically below a joined end.
    std::optional<XYZ> getSpotElevation(SpotElevationLocation location, bool normalized, double param) const override;
    /// The outline curve nearest the point, or the highest one, as the view shows the member; or its stick.
    Owner<GCurve> getCurveForLeaderHelper(const DBView& view, const std::optional<XYZ>& near, bool cut) const override;
    Owner<GCurve> getUpperOrLowerCurveForLeaderHelper(const DBView& view, bool upper, bool cut,
                                                      bool* reversed) const override;
    void getGeomRefsFor3DSnapping(Arr<GeomRef>& refs) const override;
    /// Only a curved beam draws the curve that a dimension refers to.
    Owner<GeomRef> getGeomRefForDim() const override;
    void getGeomRefsForTempDim(Arr<GeomRef>& refs) const override;

    // Controls of a selected member
    /// The icons by which an end where joining is disallowed allows it again.
    void createJoinControls(const GView& window, OwnerArr<Element>& controls) const override;
    void createLocationLineControl(const GView& window, OwnerArr<Element>& controls) const override;
    /// Hidden grips at the ends of the extended insertion curve, for members whose ends are cut back by parameters.
    bool addShapeHandles(GRep& graphics) const override;
    std::optional<int> isShapeHandlePick(const Pick& pick) const override;
    /// Drag controls on the grips, unless the family drives its extensions by formulas.
    void createShapeHandleControls(const GView& window, OwnerArr<Element>& controls) const override;
    /// While the connectivity edit mode is on.
    bool shouldCreateLocationCurveOffsettingControls() const override;
    /// The controls that move the member's end, when it is the active one of the edit mode.
    void createLocationCurveOffsettingControls(const GView& window, OwnerArr<Element>& controls) const override;

private:
    /// Data of the first version also finishes an untagged copy of its symbolic group.
    static constexpr int kFirstVersion = 1;
    static constexpr int kCurrentVersion = 2;
    /// The family parameter by which older families place their stick.
    static constexpr char kStickViewOnTop[] = "Stick View On Top";

    /// The heights of a type's origin, and of the bottom and the top of its box.
    using TypeHeights = std::array<double, 3>;

    /// For a new member: all of them.
    void reserveTagsIfNecessary();
    /// For a member that is being finished: those of the snapping line and, if it is curved, of the reference curve.
    void reserveTags();
    void reserveTag(int& tag);

    void setStickSymbolLocation(StickSymbolLocation location, ElementId paramId);
    TypeHeights getTypeHeights() const;
    void followChangeOfTypeHeights();
    void fillSymbolicGroup(GGroup& group);

    // The pieces of the symbolic graphics
    ElementId getMemberGStyleId() const;
    void addStickSymbol(GGroup& group, const DBView* view, bool forSetback) const;
    void addMomentConnectionSymbols(GGroup& group, const DBView& view, GCurve& stick) const;
    void addKickerBraceSymbol(GGroup& group, const DBView& view, ElementId symbolId,
                              const std::array<XYZ, 2>& ends) const;
    void addBracePlanSymbol(GGroup& group, const DBView& view, const std::array<XYZ, 2>& ends,
                            double levelElevation) const;
    void addLocationLine(GGroup& group, const DBView* view) const;
    void add3DSnapCurve(GGroup& group) const;
    void addReferenceCurve(GGroup& group, const DBView* view) const;
    void generateSpecialGraphics(GGroup& group) const;
    /// What a coarse cut or 3D view shows of the member: the stick of a beam or brace, the snap and reference curves
    /// and the special graphics.
    Owner<GGroup> makeCoarseGroup(const DBView& view) const;
    /// Zero for an end that is drawn extended, and thus gets no cutback.
    std::optional<double> getSymbolicSetbackForExtend(int end) const;
    Owner<GCurve> getUpperOrLowerCurveInternal(const DBView& view, bool upper, const std::optional<XYZ>& near, bool cut,
                                               bool* reversed) const;

    // First, beside the class's own table: nearly every step that reaches the member asks for its model.
    ElementId m_analyticalModelId;
    /// Reading it stores the default, see `readCopingDistance`.
    mutable double m_copingDistance = kUnsetCopingDistance;
    std::array<ElementId, 2> m_connectionType;

    // The defaults are the fixed tags of the oldest documents; -1 is a tag that has not been reserved.
    int m_tagGroup = 8395870;
    int m_tagLine = 8395871;
    int m_tagEnd0 = 8395873;
    int m_tagEnd1 = 8395874;
    int m_tag3DSnapLine = -1;
    int m_tagRefCurve = -1;
    int m_tagLocationLine = -1;
    std::array<int, 2> m_tagShapeHandle{-1, -1};

    int m_version = kFirstVersion;
    AnalyzesAsType m_beamAnalyzesAs = AnalyzesAsType::Gravity;
    AnalyzesAsType m_braceAnalyzesAs = AnalyzesAsType::Lateral;
    StickSymbolLocation m_stickSymbolLocation = StickSymbolLocation::Center;

    std::array<bool, 2> m_extended{};
    std::array<bool, 2> m_symbolicExtended{};
    std::array<bool, 2> m_endMiterLocked{};
    std::array<bool, 2> m_endMiter{};
    bool m_bNewJoinInst = true;

    bool m_regenerateEvenIfIsDummy = false;
    /// Set from a change of type until the member is next finished.
    std::optional<TypeHeights> m_heightsBeforeTypeChange;
};

// The flags of an instance's ends; false for an instance without framing data.

bool isBeamExtendedAtEnd(const FamilyInstance& instance, int end);
bool isBeamSymbolicExtendedAtEnd(const FamilyInstance& instance, int end);
bool isBeamMiterAtEnd(const FamilyInstance& instance, int end);
bool isBeamMiterLockedAtEnd(const FamilyInstance& instance, int end);

// These warn, and change nothing, for an instance without framing data.

void setBeamExtendAtEnd(FamilyInstance& instance, int end, bool extended);
void setBeamSymbolicExtendedAtEnd(FamilyInstance& instance, int end, bool extended);
void setBeamMiterAtEnd(FamilyInstance& instance, int end, bool miter);
void setBeamMiterLockedAtEnd(FamilyInstance& instance, int end, bool locked);

}  // namespace trabeon
