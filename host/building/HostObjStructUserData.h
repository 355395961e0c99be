// What the structural module keeps on a wall, a floor or a wall foundation. Each operation is called by the element's
// own operation of the same name, unless its comment says when.
#pragma once

#include "database/ElementPart.h"
#include "database/parameters/ParameterSource.h"

namespace brelm {

class Atom;
class CurveLoop;
class GCurve;
class HostObj;
class Pick;
class RegenStepRepository;
class UpdateForDeletionArgs;
struct DeletionParents;
struct XYZ;

class HostObjStructUserData : public ElementPart, public ParameterSource {
public:
    static const PersistentClass<HostObjStructUserData, ElementPart> kClass;

    /// Throws InvalidOperationException while no element owns the data.
    HostObj& getHostObj() const;

    // Regeneration and deletion

    virtual void getAllAtoms(Arr<Atom>& /*atoms*/) const {}
    virtual bool propagateStep(const Atom&, RegenStepRepository&) { return false; }
    virtual void getNonDetermPropChildren(IdSet& /*children*/) const {}
    virtual void addDeletionParentsToUserData(DeletionParents&) const {}
    virtual void updateForDeletionIfNeeded(UpdateForDeletionArgs&) {}

    // Analysis. The analysis layer and the support tracker call these.

    virtual ElementId getAnalyticalModelId() const { return kInvalidId; }
    virtual void setAnalyticalModelId(ElementId /*modelId*/) {}
    virtual void finishCreatingSupportData() {}
    /// Whether the analytical geometry differs from what `saveAM` kept. Data that keeps none always finds a change.
    virtual bool checkForChangedAM(const OwnerArr<GCurve>& /*curves*/) const { return true; }
    virtual bool checkForChangedAM(const OwnerArr<CurveLoop>& /*loops*/) const { return true; }
    virtual void saveAM(const OwnerArr<GCurve>& /*curves*/) {}
    virtual void saveAM(const OwnerArr<CurveLoop>& /*loops*/) {}
    /// Called before the element turns transient.
    virtual void clearAnalyticalCurves() {}
    /// True when the element's supported flag changed.
    virtual bool updateAnalyticalSupport(ADocument&, ElementId /*modelId*/) const { return false; }
    virtual Err getBestSupportingElements(const ADocument&, ElementId /*modelId*/, IdSet& /*ids*/) const {
        return Err::NothingToDo;
    }
    /// The move that takes an end of the analytical model onto what is picked.
    virtual Err determineNewAdjustments(const Pick&, int /*end*/, XYZ& /*adjustment*/) const {
        return Err::NothingToDo;
    }
};

/// Gives the element new structural data, made by the structural module, in place of any that it has.
void createHostObjStructUserData(HostObj& hostObj);

}  // namespace brelm
