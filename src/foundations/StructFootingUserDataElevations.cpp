// The heights of an isolated foundation, measured on its graphics, and the parameters that show them and its size.

#include <algorithm>

#include "analytical/geometry/HorizontalFaces.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamSet.h"
#include "essentials/datums/Level.h"
#include "families/instances/FamilyInstance.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"
#include "foundations/StructFootingUserData.h"
#include "graphics/GRep.h"

namespace trabeon {

namespace {

// Measures heights on the graphics and turns them into elevations above a reference height. The
// top comes from the bounding box, the bottom from the heights of level faces, and both start with
// the foundation itself and then take in its sub-components. A failure of the foundation ends the
// call, while a sub-component that fails is skipped. getParameterValue maps parameter ids to these
// measurements or to the size lookup and leaves the rest to the base class.
std::optional<Set<double>> findLevelFaceHeights(const Element& element, bool top) {
    return AnalyticalUtil::getTopBottomElevations(element,
                                                  top ? AnalyticalUtil::Facing::Up : AnalyticalUtil::Facing::Down);
}

double referenceHeightOf(const Element& element, BaseElevationType type) {
    return Level::getReferenceHeightForRelativeElevation(element.getDocument(), type);
}

Err getBestTopElevation(const Element& element, double& elevation, BaseElevationType type) {
    if (!element.getGRep()) {
        return Err::NotFound;
    }
    const Outline box = element.getGRep()->getBBox();
    // An empty box has no usable maximum, so it must be ruled out before max.z is read.
    if (box.isEmpty()) {
        return StructFootingUserData::kNoExtent;
    }
    // A box top at 12 over a reference height of 10 gives 2.
    elevation = box.max.z - referenceHeightOf(element, type);
    return Err::Ok;
}

Err getBestBottomElevation(const Element& element, double& elevation, bool top, BaseElevationType type) {
    const Err err = StructFootingUserData::getTheMostTopBottomElevation(element, elevation, top);
    if (failed(err)) {
        // Only kNoExtent is translated, to the Err::NoValue that getBottomElevation promises;
        // Err::NotFound passes through.
        return err == StructFootingUserData::kNoExtent ? Err::NoValue : err;
    }
    elevation -= referenceHeightOf(element, type);
    return Err::Ok;
}

Arr<const FamilyInstance*> findSubComponents(const FamilyInstance& instance) {
    Arr<const FamilyInstance*> parts;
    for (const ElementId id : instance.getSubComponentIds()) {
        // Ids that don't lead to a family instance are skipped. Only the direct sub-components are
        // gathered, not theirs in turn.
        if (const auto* part = instance.getDocument().get<FamilyInstance>(id)) {
            parts.push_back(part);
        }
    }
    return parts;
}

/// The type's value, or the instance's where the family leaves it to each instance.
ParameterValue getFootingSize(const FamilyInstance& footing, ElementId sizeParamId) {
    ParameterValue ofType = footing.getComputedSymbol().getParameterValue(sizeParamId);
    // Err::InstanceParameter is the sign to look at the instance. Any other result of the type,
    // errors included, is final.
    if (ofType.getErr() != Err::InstanceParameter) {
        return ofType;
    }
    ParameterValue ofInstance = footing.getStoredParams().getParameterValue(sizeParamId);
    // A stored value that is not a double is reported as Err::NotFound.
    return ofInstance.isDouble() ? ofInstance : Err::NotFound;
}

}  // namespace

Err StructFootingUserData::getTheMostTopBottomElevation(const Element& element, double& elevation, bool top) {
    const std::optional<Set<double>> heights = findLevelFaceHeights(element, top);
    if (!heights || heights->empty()) {
        // No set at all means there are no graphics to measure; an empty set means graphics
        // without a level face on that side.
        return heights ? kNoExtent : Err::NotFound;
    }
    // The set is sorted upwards: of 1, 4 and 6 the top is 6 and the bottom 1.
    elevation = top ? *heights->rbegin() : *heights->begin();
    return Err::Ok;
}

Err StructFootingUserData::getTopOrBottomElevation(const Element& element, double& elevation, bool top) {
    const std::optional<Set<double>> heights = findLevelFaceHeights(element, top);
    // Several heights leave no single answer: a set of 2 alone gives 2, but 2 and 5 give
    // Err::NoValue.
    if (!heights || heights->size() != 1) {
        return heights ? Err::NoValue : Err::NotFound;
    }
    elevation = *heights->begin();
    return Err::Ok;
}

Err StructFootingUserData::getTopElevation(double& elevation, BaseElevationType type) const {
    // This also sets the starting value for the maximum below, so it has to succeed before any
    // sub-component is looked at.
    if (const Err err = getBestTopElevation(getInstance(), elevation, type); failed(err)) {
        return err;
    }
    for (const FamilyInstance* part : findSubComponents(getInstance())) {
        if (double ofPart = 0; succeeded(getBestTopElevation(*part, ofPart, type))) {
            // Both values are relative to the same reference height and can be compared: -1 for
            // the foundation and 0.5 for a part give 0.5.
            elevation = std::max(elevation, ofPart);
        }
    }
    return Err::Ok;
}

Err StructFootingUserData::getBottomElevation(double& elevation, BaseElevationType type) const {
    const bool fromTopFaces = getInstance().getFamily().getTraits().bottomFromTopFaces;
    // With fromTopFaces set, the call ends here even on success, so sub-components have no say in
    // that bottom.
    if (const Err err = getBestBottomElevation(getInstance(), elevation, fromTopFaces, type);
        failed(err) || fromTopFaces) {
        return err;
    }
    for (const FamilyInstance* part : findSubComponents(getInstance())) {
        // Reached only when fromTopFaces is false, so parts are measured on faces that look down,
        // like the foundation itself.
        if (double ofPart = 0; succeeded(getBestBottomElevation(*part, ofPart, false, type))) {
            elevation = std::min(elevation, ofPart);
        }
    }
    return Err::Ok;
}

void StructFootingUserData::listParams(Arr<ElementId>& ids) const {
    // Only the project elevations are added here; getParameterValue also answers for the shared
    // ones and for the sizes.
    ids.insert(ids.end(), {ParamId::elevationAtTop, ParamId::elevationAtBottom});
}

ParameterValue StructFootingUserData::getParameterValue(ElementId paramId) const {
    // The two flags pick one of four cases: sharedElevationAtBottom is shared but not top, so it
    // asks getBottomElevation with the shared base.
    const bool isShared = paramId == ParamId::sharedElevationAtTop || paramId == ParamId::sharedElevationAtBottom;
    const bool isTop = paramId == ParamId::elevationAtTop || paramId == ParamId::sharedElevationAtTop;
    if (isShared || isTop || paramId == ParamId::elevationAtBottom) {
        const BaseElevationType type = isShared ? BaseElevationType::Shared : BaseElevationType::Project;
        double elevation = 0;
        const Err err = isTop ? getTopElevation(elevation, type) : getBottomElevation(elevation, type);
        // A failed measurement travels inside the value as its error, so the initial 0 is never
        // shown as an elevation.
        return failed(err) ? ParameterValue(err) : elevation;
    }
    // Instances of another structural type fall through to the base class, even for these two ids.
    if ((paramId == ParamId::foundationWidth || paramId == ParamId::foundationLength) &&
        getInstance().getStructType() == StructType::Footing) {
        return getFootingSize(getInstance(), paramId == ParamId::foundationWidth ? ParamId::foundationTypeWidth
                                                                                 : ParamId::foundationTypeLength);
    }
    return FamInstUserData::getParameterValue(paramId);
}

}  // namespace trabeon
