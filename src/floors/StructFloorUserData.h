// The structural data of a floor: the link to its analytical model, and that model's loops as they were last saved.
#pragma once

#include "building/HostObjStructUserData.h"
#include "geometry/loops/CurveLoop.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructFloorUserData : public HostObjStructUserData {
public:
    static const PersistentClass<StructFloorUserData, HostObjStructUserData> kClass;

    ElementId getAnalyticalModelId() const override { return m_analyticalModelId; }
    void setAnalyticalModelId(ElementId modelId) override;
    bool updateAnalyticalSupport(ADocument& doc, ElementId modelId) const override;
    Err getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const override;

    using HostObjStructUserData::checkForChangedAM;
    using HostObjStructUserData::saveAM;
    /// Loop by loop and curve by curve. A null loop is a change.
    bool checkForChangedAM(const OwnerArr<CurveLoop>& loops) const override;
    /// Leaves out null loops.
    void saveAM(const OwnerArr<CurveLoop>& loops) override;

    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    void addDeletionParentsToUserData(DeletionParents& parents) const override;
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override;

private:
    ElementId m_analyticalModelId;
    OwnerArr<CurveLoop> m_savedAM;
};

}  // namespace trabeon
