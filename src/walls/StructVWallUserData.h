// The structural data of a wall: the link to its analytical model, and that model's curves as they were last saved.
#pragma once

#include "building/HostObjStructUserData.h"
#include "geometry/curves/GCurve.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructVWallUserData : public HostObjStructUserData {
public:
    static const PersistentClass<StructVWallUserData, HostObjStructUserData> kClass;

    ElementId getAnalyticalModelId() const override { return m_analyticalModelId; }
    void setAnalyticalModelId(ElementId modelId) override;

    using HostObjStructUserData::checkForChangedAM;
    using HostObjStructUserData::saveAM;
    /// Curve by curve. A null curve is no change.
    bool checkForChangedAM(const OwnerArr<GCurve>& curves) const override;
    /// Leaves out null curves.
    void saveAM(const OwnerArr<GCurve>& curves) override;
    /// Those of the analytical step that the wall holds itself, not the saved ones.
    void clearAnalyticalCurves() override;
    bool updateAnalyticalSupport(ADocument& doc, ElementId modelId) const override;
    Err getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const override;

    /// From the end of the wall's analytical driver curve. The move is level, but to a reference plane or to the one
    /// crossing with another wall. Whatever fails after the end has been accepted leaves it zero.
    Err determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const override;

    void getAllAtoms(Arr<Atom>& atoms) const override;
    bool propagateStep(const Atom& atom, RegenStepRepository& repository) override;
    void getNonDetermPropChildren(IdSet& children) const override;
    void addDeletionParentsToUserData(DeletionParents& parents) const override;
    void updateForDeletionIfNeeded(UpdateForDeletionArgs& args) override;

private:
    ElementId m_analyticalModelId;
    OwnerArr<GCurve> m_savedAM;
};

}  // namespace trabeon
