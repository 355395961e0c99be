// The structural data of a wall foundation: the link to its analytical model, and its elevations.
#pragma once

#include "building/AnalyzesAsType.h"
#include "building/HostObjStructUserData.h"
#include "shared/Trabeon.h"

namespace brelm {
class WallFoundation;
}

namespace trabeon {

class AnalyticalWallFoundationGStep;

class StructContFootingUserData : public HostObjStructUserData {
public:
    static const PersistentClass<StructContFootingUserData, HostObjStructUserData> kClass;

    AnalyzesAsType getAnalyzesAs() const { return m_analyzesAs; }
    ElementId getAnalyticalModelId() const override { return m_analyticalModelId; }
    void setAnalyticalModelId(ElementId modelId) override;

    /// The main step of the foundation's model or, only without a model, the step that it holds itself. Null for none.
    static const AnalyticalWallFoundationGStep* getAnalyticalGStep(const WallFoundation& foundation);

    /// The four elevations. A foundation that steps or slopes has none: `Err::NoValue`.
    ParameterValue getParameterValue(ElementId paramId) const override;
    /// A wall foundation rests on the ground, so it is always supported.
    bool updateAnalyticalSupport(ADocument& doc, ElementId modelId) const override;

    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    void addDeletionParentsToUserData(DeletionParents& parents) const override;
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override;

private:
    ElementId m_analyticalModelId;
    AnalyzesAsType m_analyzesAs = AnalyzesAsType::Mat;
};

}  // namespace trabeon
