// The structural data of an isolated foundation: what holds it under its column or on its grids, and its analytical
// model. Its elevations are measured on its graphics whenever they are asked for.
#pragma once

#include "building/AnalyzesAsType.h"
#include "families/instances/FamInstUserData.h"
#include "shared/Trabeon.h"

namespace brelm {
class AttachmentDataInterface;
enum class BaseElevationType;
}  // namespace brelm

namespace trabeon {

class StructFootingUserData : public FamInstUserData {
public:
    static const PersistentClass<StructFootingUserData, FamInstUserData> kClass;

    StructFootingUserData();
    explicit StructFootingUserData(FamilyInstance& instance);
    ~StructFootingUserData() override;

    // Attachments

    const AttachmentDataInterface* getAttachmentData() const { return m_oAttData.get(); }
    AttachmentDataInterface* getAttachmentData() { return m_oAttData.get(); }
    void bindTo(Element& element) override;
    void preMoveUpdateIfNeeded(const IdSet& movedIds) override;
    void checkAndDropAttachement(ElementId otherId) override;
    void postRegenUpdateIfNeeded(const IdSet& changedIds) override;

    // Elevations. Each fails with `Err::NotFound` for an element without graphics.

    /// The graphics hold nothing to measure.
    static constexpr Err kNoExtent{92};

    /// Above the reference height: the top of the box of the foundation and the instances nested in it.
    Err getTopElevation(double& elevation, BaseElevationType type) const;
    /// Above the reference height: the lowest level face that looks down, nested instances included. A family may ask
    /// for its own highest face that looks up instead. `Err::NoValue` without such a face.
    Err getBottomElevation(double& elevation, BaseElevationType type) const;
    /// In the model: the highest face that looks up, or the lowest that looks down. `kNoExtent` without one.
    static Err getTheMostTopBottomElevation(const Element& element, double& elevation, bool top);
    /// In the model: the one height of all faces that look up, or down. `Err::NoValue` for none and for several.
    static Err getTopOrBottomElevation(const Element& element, double& elevation, bool top);

    // Parameters. None can be set here.

    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;

    // Regeneration and deletion

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void getComputeTrfParents(Arr<Atom>& parents) const override;
    void addComputedDataParents(Arr<Atom>& parents) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    OwnerArr<GGroup> onFinish() override;
    bool regenerateEvenIfIsDummy() const override { return true; }
    bool shouldUseRegenDependenciesForAutoJoin() const override { return true; }
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override;

    // Analysis

    ElementId getAnalyticalModelId() const override { return m_analyticalModelId; }
    void setAnalyticalModelId(ElementId modelId) override;
    AnalyzesAsType getAnalyzesAs() const { return m_analyzesAs; }
    void setAnalyzesAs(AnalyzesAsType value);
    void clearAnalyticalCurves() override;
    /// A foundation rests on the ground, so it is always supported.
    bool updateAnalyticalSupport(ADocument& doc, ElementId modelId) const override;
    Err determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const override;

private:
    Owner<AttachmentDataInterface> m_oAttData;
    ElementId m_analyticalModelId;
    AnalyzesAsType m_analyzesAs = AnalyzesAsType::Mat;
};

}  // namespace trabeon
