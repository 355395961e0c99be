/*
 * Keeps a wall's link to its analytical model and a private copy of that model's curves, against
 * which new curves can be compared. Saving replaces the copy, and the comparison reads it without
 * changing it. During regeneration the class offers one atom for the wall's analytical geometry
 * and decides whether a touched atom concerns the wall, first as a matter of support and then
 * through its structural parameters. When elements are deleted, the link to the model is what it
 * reports and updates.
 */
#include "walls/StructVWallUserData.h"

#include <algorithm>

#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/geometry/CurveComparison.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/SupportLookup.h"
#include "building/walls/VWall.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "database/regeneration/GeomStepList.h"
#include "shared/AnalyticalModelLink.h"

namespace trabeon {

const PersistentClass<StructVWallUserData, HostObjStructUserData> StructVWallUserData::kClass{
    "StructVWallUserData",
    Version{3},
    {
        field("m_analyticalModelId", &StructVWallUserData::m_analyticalModelId),
        field("m_savedAM", &StructVWallUserData::m_savedAM),
    }};

void StructVWallUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

// The comparison goes by position. A different number of curves counts as a change, so three given
// against two saved answers true, and so do the same unequal curves in another order.
bool StructVWallUserData::checkForChangedAM(const OwnerArr<GCurve>& curves) const {
    return !std::ranges::equal(curves, m_savedAM, [](const Owner<GCurve>& given, const Owner<GCurve>& saved) {
        return !given || !saved || AnalyticalUtil::analyticalModelCurvesEqual(given.get(), saved.get());
    });
}

void StructVWallUserData::saveAM(const OwnerArr<GCurve>& curves) {
    // The pre-touch comes before the clearing, which is already a change to the saved data.
    preTouchElement();
    m_savedAM.clear();
    for (const Owner<GCurve>& curve : curves) {
        if (curve) {
            // A copy is stored, so later edits to the caller's curves cannot alter what the next
            // comparison is made against.
            m_savedAM.push_back(curve->copy());
        }
    }
}

void StructVWallUserData::clearAnalyticalCurves() {
    if (auto* step = getHostObj().getGeomStepsForWrite().findForWrite<AnalyticalWallProjectionGStep>()) {
        step->clearAnalyticalCurves();
    }
}

void StructVWallUserData::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::analyticalGeometry, getElementId());
}

bool StructVWallUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const auto* wall = dynamic_cast<const VWall*>(getElement());
    if (!wall) {
        return false;
    }
    // Support is asked first, even for transient, unplaced or dummy walls. Once it has taken the
    // atom, the structural parameters are not considered.
    if (AnalyticalUtil::propagateStepsForSupport(*wall, atom, repository)) {
        return true;
    }
    if (wall->isTransient() || wall->isUnplaced() || wall->isDummy()) {
        return false;
    }
    // A change of the structural flag or usage counts only when it leaves the wall structural.
    const bool forced = atom != Atom::parameter(wall->getId(), ParamId::wallStructuralUsage) &&
                        atom != Atom::parameter(wall->getId(), ParamId::wallIsStructural);
    return SignificantStructuralParamsRegenStep::propagateThisStep(*wall, repository, forced);
}

void StructVWallUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getHostObj().getDocument(), children);
}

void StructVWallUserData::addDeletionParentsToUserData(DeletionParents& parents) const {
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructVWallUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

}  // namespace trabeon
