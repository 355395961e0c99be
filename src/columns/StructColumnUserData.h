// The structural data of a column: the grids that it is assigned and attached to, the state and connection type of each
// end, the tags of its symbolic graphics and its analytical model.
#pragma once

#include <array>

#include "building/AnalyzesAsType.h"
#include "families/instances/FamInstUserData.h"
#include "foundation/FunctionRef.h"
#include "shared/MemberParameters.h"
#include "shared/Trabeon.h"

namespace brelm {
class AttachmentDataInterface;
}

namespace trabeon {

/// Ends are 0, the base, and 1, the top. For any other number the getters answer false or the invalid id, and the
/// setters change nothing.
class StructColumnUserData : public FamInstUserData {
public:
    static const PersistentClass<StructColumnUserData, FamInstUserData> kClass;

    /// What a file's data starts from.
    StructColumnUserData();
    /// For a new column. Its ends follow the grids if the instance does.
    explicit StructColumnUserData(FamilyInstance& instance);
    ~StructColumnUserData() override;

    // Grids and attachments

    const AttachmentDataInterface* getAttachmentData() const { return m_oAttData.get(); }
    AttachmentDataInterface* getAttachmentData() { return m_oAttData.get(); }

    /// Which of the grid intersections that the grid tracker keeps for the column names its location.
    int getAssignToGrid() const { return m_assignToGrid; }
    /// One of the two grids of the intersection that the user chose.
    ElementId getUserSelectedGrid(int index) const;
    /// Does nothing for the present index, and for one that the tracker does not have.
    void setAssignToGrid(int index);
    /// Finds the user's grids among the column's intersections again, or gives the choice up. `Err::NothingToDo` when
    /// the index is still right.
    Err checkUserOverriddenGridsAndUpdateIfNeeded();

    /// Whether the end of a slanted column follows the grids.
    bool getAttachToGrid(int end) const;
    /// Switching it off detaches the end.
    void setAttachToGrid(int end, bool attach);

    /// A column that keeps its angle cannot go on doing so once both of its ends are held.
    static void updateCurveDrivenColumnType(FamilyInstance& column);
    /// The atoms on which the column's place in a graphical column schedule depends.
    void addParentsForGCSTrf(bool byUserGrids, Arr<Atom>& atoms) const;

    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
    void postRegenUpdateIfNeeded(const IdSet& changedIds) override;
    void bindTo(Element& element) override;

    // The ends

    bool isExtendedAtEnd(int end) const;
    void setExtendAtEnd(int end, bool extend);
    ElementId getConnectionType(int end) const;
    void setConnectionType(int end, ElementId typeId);

    // Parameters

    /// The family's parameter of that name; the invalid id when it has none.
    ElementId getUserDefinedParamId(const AString& name) const;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    Err getParameterValueAtoms(ElementId paramId, Arr<Atom>& atoms) const override;
    bool isFabricated() const override;

    // Symbolic graphics

    bool fromProjectSettings() const override;
    OwnerArr<GGroup> onFinish() override;
    Owner<GGroup> generateCutGRep(const DBView& view) const override;
    Owner<GGroup> generate3dGRep(const DBView3d& view) const override;
    void modifyPlanGRep(GRep& graphics, const DBViewPlan& view) const override;
    bool addStickSymbolForBeamSetback(GGroup& group, const DBView* view) const override;
    void getGeomRefsFor3DSnapping(Arr<GeomRef>& refs) const override;
    void createLocationLineControl(const GView& view, OwnerArr<Element>& controls) const override;
    bool canGRepBeDrawnAsBox(const DBView& view, double viewScale, double& threshold) const override;
    /// Only the tags of the group and of its stick count.
    bool usesTag(int tag) const override;
    /// For a column of an older document. False when it has the tag already.
    bool addLocationLineTag();

    // Regeneration and deletion

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void getParents(Arr<Atom>& parents) const override;
    void getComputeTrfParents(Arr<Atom>& parents) const override;
    void addAppearanceParents(Arr<Atom>& parents) const override;
    void addComputedDataParents(Arr<Atom>& parents) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    bool shouldUseRegenDependenciesForAutoJoin() const override { return true; }
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override;
    void add2AllPrimaryIds(IdSet& ids) const override;

    // Analysis

    ElementId getAnalyticalModelId() const override { return m_analyticalModelId; }
    void setAnalyticalModelId(ElementId modelId) override;
    /// What older documents kept. The analytical model holds the value that counts.
    AnalyzesAsType getAnalyzesAs() const { return m_analyzesAs; }
    void setAnalyzesAs(AnalyzesAsType value);
    /// By the analytical model, or without one by the stored value.
    bool isHanger() const;
    void determineInitialAnalyticalConstraints() override;
    void clearAnalyticalCurves() override;
    bool updateAnalyticalSupport(ADocument& doc, ElementId modelId) const override;
    Err getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const override;
    /// The move is horizontal.
    Err determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const override;

private:
    /// Data of the first version also finishes an untagged copy of its symbolic group.
    static constexpr int kFirstVersion = 1;
    static constexpr int kCurrentVersion = 2;

    void reserveTagsIfNecessary();
    void resetAssignToGrid();
    /// The symbols and hidden levels of the settings that the column is drawn with.
    void forEachImplicitSymbol(FunctionRef<void(ElementId)> visit) const;
    ParameterValue getAnalyzeAsParameter() const;

    /// The symbol of the end's connection type, or the invalid id.
    ElementId getColumnSymbol(int end) const;
    bool showsStickIn(const DBView& view) const;
    Owner<GGroup> makeFinishedGroup(int tag) const;
    /// Without a view the stick is hidden, unless it is for beams to stop short of.
    void addStickSymbol(GGroup& group, const DBView* view, bool forBeamSetback = false) const;
    void addConnectionSymbol(GGroup& group, const DBView& view, const XYZ& point, int end) const;
    void add3DSnapLine(GGroup& group) const;
    void addLocationLine(GGroup& group, const DBView* view) const;

    // First, beside the class's own table: nearly every step that reaches the member asks for its model.
    ElementId m_analyticalModelId;
    Owner<AttachmentDataInterface> m_oAttData;
    /// Reading it stores the default, see `readCopingDistance`.
    mutable double m_copingDistance = kUnsetCopingDistance;
    std::array<ElementId, 2> m_userSelectedGrids;
    std::array<ElementId, 2> m_connectionType;

    // -1 is a tag that has not been reserved.
    int m_tagGroup = -1;
    int m_tagLine = -1;
    /// Of the point at the top of the stick.
    int m_tagEnd0 = -1;
    int m_tagEnd1 = -1;
    int m_tag3DSnapLine = -1;
    int m_tag3DSnapTopPt = -1;
    int m_tagLocationLine = -1;

    int m_assignToGrid = 0;
    int m_version = kFirstVersion;
    AnalyzesAsType m_analyzesAs = AnalyzesAsType::Gravity;
    std::array<bool, 2> m_attachToGrid{};
    std::array<bool, 2> m_extended{true, true};
};

}  // namespace trabeon
