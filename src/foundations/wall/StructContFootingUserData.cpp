/*
 * Links a wall foundation to its analytical model and answers questions about it as a host: its
 * elevations, its support and its part in regeneration and deletion. An elevation request is
 * sorted by face and by base, then worked out afresh from the paths of the footing step, the
 * reference height and, for the bottom, the thickness of the type. No elevation is stored, so none
 * can go out of date.
 */
#include "foundations/wall/StructContFootingUserData.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/reactions/ReactionsUpToDateElem.h"
#include "analytical/supports/AnalyticalSupportTracker.h"
#include "analytical/supports/SupportLookup.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/foundations/WallFoundation.h"
#include "building/types/HostObjTypes.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Level.h"
#include "foundation/Diagnostics.h"
#include "foundations/wall/AnalyticalWallFoundationGStep.h"
#include "shared/AnalyticalModelLink.h"

namespace trabeon {

const PersistentClass<StructContFootingUserData, HostObjStructUserData> StructContFootingUserData::kClass{
    "StructContFootingUserData",
    Version{2},
    {
        field("m_analyticalModelId", &StructContFootingUserData::m_analyticalModelId),
        field("m_analyzesAs", &StructContFootingUserData::m_analyzesAs),
    }};

namespace {

enum class FootingFace { Top, Bottom };

/// The one height at which all paths lie.
ParameterValue heightOfPaths(const ContFootingGStep& step) {
    std::optional<double> height;
    for (int i = 0; i < step.getNumPaths(); ++i) {
        for (const GCurve& curve : step.getPath(i)) {
            for (const XYZ& end : curve.getEnds()) {
                // The first end met fixes the height, and later ends are held against it. Ends at
                // 3.0, 3.0 and 3.0 give 3.0, while 3.0 and 2.5 give `Err::NoValue`. Only the ends
                // of the curves are looked at.
                height = height.value_or(end.z);
                if (!almostEqual(end.z, *height)) {
                    return Err::NoValue;
                }
            }
        }
    }
    // Still unset when there is no path or no curve in any path, which counts as a failure and not
    // as a varying height.
    return height ? ParameterValue(*height) : Err::Failed;
}

ParameterValue calculateTopOrBottomElevation(const Element* element, FootingFace face, BaseElevationType base) {
    const auto* foundation = dynamic_cast<const WallFoundation*>(element);
    if (!foundation) {
        dbgWarn(
            "Host for StructContFootingUserData is not WallFoundation class type. Could not calculate elevations for "
            "wall foundation");
        return Err::Failed;
    }
    const ContFootingGStep* step = foundation->getContFootingGStep();
    const ParameterValue height = step ? heightOfPaths(*step) : Err::Failed;
    if (!height.hasValue()) {
        // Passed on unchanged, so that a caller can tell a stepped footing (`Err::NoValue`) from
        // one that could not be measured (`Err::Failed`).
        return height;
    }
    // The paths run along the top of the footing. With paths at 12, a reference height of 10 and a
    // thickness of 1.5, the top is 12 - 10 = 2 and the bottom 2 - 1.5 = 0.5.
    const double top =
        height.asDouble() - Level::getReferenceHeightForRelativeElevation(foundation->getDocument(), base);
    if (face == FootingFace::Top) {
        return top;
    }
    // Tested only after the top has been answered, since the top does not need the type.
    if (!foundation->getType()) {
        dbgWarn("Missing Type for WallFoundation. Could not calculate bottom elevation for wall foundation");
        return Err::Failed;
    }
    return top - foundation->getType()->getThickness();
}

}  // namespace

void StructContFootingUserData::setAnalyticalModelId(ElementId modelId) {
    setField(*this, m_analyticalModelId, modelId);
}

const AnalyticalWallFoundationGStep* StructContFootingUserData::getAnalyticalGStep(const WallFoundation& foundation) {
    const AnalyticalModel* model = foundation.getAnalyticalModel();
    // If the model's main step is of another class the cast gives null, and the foundation's own
    // step is not tried instead.
    return model ? dynamic_cast<const AnalyticalWallFoundationGStep*>(model->getMainGeomStep())
                 : AnalyticalWallFoundationGStep::getAnalyticalGStep(foundation);
}

ParameterValue StructContFootingUserData::getParameterValue(ElementId paramId) const {
    // Two independent choices cover the four parameters: `sharedElevationAtBottom`, for one, sets
    // `isBottom` and `isShared` and so asks for the bottom face from the shared base. Any other
    // parameter goes to the base class.
    const bool isTop = paramId == ParamId::elevationAtTop || paramId == ParamId::sharedElevationAtTop;
    const bool isBottom = paramId == ParamId::elevationAtBottom || paramId == ParamId::sharedElevationAtBottom;
    if (!isTop && !isBottom) {
        return HostObjStructUserData::getParameterValue(paramId);
    }
    const bool isShared = paramId == ParamId::sharedElevationAtTop || paramId == ParamId::sharedElevationAtBottom;
    return calculateTopOrBottomElevation(getElement(), isTop ? FootingFace::Top : FootingFace::Bottom,
                                         isShared ? BaseElevationType::Shared : BaseElevationType::Project);
}

bool StructContFootingUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    AnalyticalSupportTracker* tracker = AnalyticalTrackUtil::getAnalyticalSupportTracker(doc);
    // Nothing is set for a model that the tracker holds no data on. The answer is true only if the
    // tracker exists, knows the model and `setSupported` itself answers true.
    return tracker && tracker->getAnalyticalSupportData(modelId) && tracker->setSupported(modelId, true);
}

bool StructContFootingUserData::propagateStep(const Atom& atom, RegenStepRepository& repository) {
    const auto* foundation = dynamic_cast<const WallFoundation*>(getElement());
    if (!foundation) {
        return false;
    }
    // The second step is propagated only when the first call answers false.
    return AnalyticalUtil::propagateStepsForSupport(*foundation, atom, repository) ||
           SignificantStructuralParamsRegenStep::propagateThisStep(*foundation, repository);
}

void StructContFootingUserData::getNonDetermPropChildren(IdSet& children) const {
    SignificantStructuralParamsRegenStep::getNonDetermPropChildren(getHostObj().getDocument(), children);
}

void StructContFootingUserData::addDeletionParentsToUserData(DeletionParents& parents) const {
    // Works on the same id as `updateForDeletionIfNeeded`, so a further link to an element would
    // need an entry in both.
    addAnalyticalModelParent(parents, m_analyticalModelId);
}

void StructContFootingUserData::updateForDeletionIfNeeded(UpdateForDeletionArgs& args) {
    dropDeletedAnalyticalModel(*this, m_analyticalModelId, args);
}

}  // namespace trabeon
