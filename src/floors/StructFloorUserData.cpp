/*
 * Keeps a copy of the floor's analytical loops, tells whether a new set differs from it, and
 * passes changes on in regeneration. saveAM and checkForChangedAM share m_savedAM, so a check
 * tells the difference from the last save. The link to the model is kept by id and is handled
 * together with deletions.
 */
#include "floors/StructFloorUserData.h"

#include <algorithm>

#include "analytical/geometry/CurveComparison.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/SupportLookup.h"
#include "building/floors/Floor.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "shared/AnalyticalModelLink.h"

namespace trabeon {

const PersistentClass<StructFloorUserData, HostObjStructUserData> StructFloorUserData::kClass{
    "StructFloorUserData",
    Version{2},
    {
        field("m_analyticalModelId", &StructFloorUserData::m_analyticalModelId),
        field("m_savedAM", &StructFloorUserData::m_savedAM),
    }};

namespace {

// A null on either side makes the pair unequal, even two nulls. The projections unwrap the owners,
// so the curve comparison gets plain pointers.
bool analyticalLoopsEqual(const Owner<CurveLoop>& a, const Owner<CurveLoop>& b) {
    return a && b &&
           std::ranges::equal(a->getCurves(), b->getCurves(), AnalyticalUtil::analyticalModelCurvesEqual,
                              &Owner<GCurve>::get, &Owner<GCurve>::get);
}

}  // namespace

void StructFloorUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

bool StructFloorUserData::checkForChangedAM(const OwnerArr<CurveLoop>& loops) const {
    // Loops are compared by position, so the same loops in another order count as a change, as
    // does a different number of them.
    return !std::ranges::equal(loops, m_savedAM, analyticalLoopsEqual);
}

void StructFloorUserData::saveAM(const OwnerArr<CurveLoop>& loops) {
    // Must come before the clear, which already destroys the old loops.
    preTouchElement();
    m_savedAM.clear();
    for (const Owner<CurveLoop>& loop : loops) {
        if (loop) {
            // The caller keeps its loops, so copies are stored. A list of A, null, B is saved as
            // A, B, and checking that same list again reports a change.
            m_savedAM.push_back(loop->copy());
        }
    }
}

void StructFloorUserData::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.push_back(Atom::parameter(getElementId(), ParamId::floorAnalyzeAs));
}

bool StructFloorUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const auto* floor = dynamic_cast<const Floor*>(getElement());
    if (!floor) {
        return false;
    }
    // A change of the structural flag counts only when it leaves the floor structural.
    const bool forced = atom != Atom::parameter(floor->getId(), ParamId::floorIsStructural);
    // The second call runs only if the first returned false.
    return AnalyticalUtil::propagateStepsForSupport(*floor, atom, repository) ||
           SignificantStructuralParamsRegenStep::propagateThisStep(*floor, repository, forced);
}

void StructFloorUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getHostObj().getDocument(), children);
}

void StructFloorUserData::addDeletionParentsToUserData(DeletionParents& parents) const {
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructFloorUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

}  // namespace trabeon
