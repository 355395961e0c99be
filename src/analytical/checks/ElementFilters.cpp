/*
 * Decides which elements the analytical code takes up. The tests read classes, categories,
 * parameters and placement, and change nothing. Tracking turns a mixed set of ids into ids of
 * analytical models, while autofix and the checks ask about single elements or pairs. Placement is
 * judged partly by design option, through one helper that the tracking filter and
 * `isPlacedInModel` share. The last two functions deal with members modelled in place: whether one
 * can be analysed, and which of its atoms matter.
 */
#include "analytical/checks/ElementFilters.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/tracking/AnalyticalTrackUtil.h"
#include "building/HostObj.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/options/DesignOptions.h"
#include "essentials/sketches/CurveElem.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/curves/GCurve.h"

namespace trabeon::AnalyticalUtil {
namespace {

bool isInMainModelOrPrimaryOption(const Element& element) {
    return isMainModelOrPrimaryOption(element.getDocument(), element.getDesignOptionId());
}

bool isOfTrackedKind(const Element& element) {
    // Family instances cover far more than structure, so they are sorted by category. For the rest
    // the class is enough.
    if (!classCast<const FamilyInstance*>(&element)) {
        return classCast<const HostObj*>(&element) || classCast<const AnalyticalModel*>(&element);
    }
    const ElementId category = element.getCategoryId();
    return category == CategoryId::structuralFoundations || category == CategoryId::structuralColumns ||
           category == CategoryId::structuralFraming;
}

}  // namespace

bool isValidForAnalyticalChecks(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    const Element* member = AnalyticalModel::getAnalyticalModelParent(element);
    if (!member) {
        return false;
    }
    // The first of these parameters that the member has settles the matter, so their order counts.
    // A member whose analytical model is switched off is refused even if it is marked structural.
    for (const ElementId paramId : {ParamId::enableAnalyticalModel, ParamId::floorIsStructural}) {
        if (const std::optional<int> on = member->getIntParam(paramId)) {
            return *on != 0;
        }
    }
    // Reached when the member has neither switch. This parameter is read from the element that was
    // asked about, which may be the model, and its absence means no.
    const std::optional<int> analyzeAs = element->getIntParam(ParamId::analyzeAs);
    return analyzeAs && static_cast<AnalyzesAsType>(*analyzeAs) != AnalyzesAsType::NotForAnalysis;
}

bool isPlacedInModel(const Element& element, ElementId unplacedOwnerId) {
    return AnalyticalTrackUtil::isPlacedInProject(element) && element.getUnplacedOwnerId() == unplacedOwnerId &&
           isInMainModelOrPrimaryOption(element);
}

bool filterElementForAutofix(const ADocument& doc, ElementId id, ElementId otherId) {
    const Element* element = doc.getElement(id);
    const Element* other = doc.getElement(otherId);
    // The two ids are not interchangeable: the first may be of any class and lends its unplaced
    // owner, which the second must share.
    return element && (classCast<const AnalyticalModel*>(other) || classCast<const CurveElem*>(other)) &&
           isPlacedInModel(*other, element->getUnplacedOwnerId());
}

// A member and its own model lead to the same id, which the set holds once. Elements that have no
// analytical model drop out silently.
IdSet prefilterElementIdsForTracking(const ADocument& doc, const IdSet& ids) {
    IdSet modelIds;
    for (const ElementId id : ids) {
        const Element* element = doc.getElement(id);
        if (!element || element->isTransient() || element->isUnplaced() || element->getFamilyId().isValid() ||
            !isInMainModelOrPrimaryOption(*element) || !isOfTrackedKind(*element)) {
            continue;
        }
        if (const AnalyticalModel* model = AnalyticalModel::getAnalyticalModelFromElement(element)) {
            modelIds.insert(model->getId());
        }
    }
    return modelIds;
}

// False also for a member that is not modelled in place, so it does not by itself mean that the
// member is unsuitable for analysis.
bool checkValidInplace(const FamilyInstance& instance) {
    if (!instance.isInPlace()) {
        return false;
    }
    switch (instance.getStructType()) {
        // A footing needs no analytical line, unlike the sticks below.
        case StructType::Footing: return true;
        case StructType::Column:
        case StructType::Brace:
        case StructType::Beam: {
            const OwnerArr<GCurve> lines = instance.getAnalyticalModelLines();
            return lines.size() == 1 && lines.front()->curveType() == CurveType::Line;
        }
        default: return false;
    }
}

// Atoms of other elements do not count, and neither do kinds that the switch leaves out. A column,
// for instance, answers to its origin alone.
bool isValidInPlaceAtom(const FamilyInstance& instance, const Atom& atom) {
    if (atom.getElementId() != instance.getId()) {
        return false;
    }
    const bool beam = instance.getStructType() == StructType::Beam;
    const bool brace = instance.getStructType() == StructType::Brace;
    const bool column = instance.getStructType() == StructType::Column;
    const bool footing = instance.getStructType() == StructType::Footing;
    // For the two kinds that concern an end, this data is the index of the end, 0 or 1. The other
    // kinds ignore it.
    const bool atEnd = atom.getOtherData() < 2;
    switch (atom.getKind()) {
        case AtomKind::origin: return beam || column;
        case AtomKind::curve: return beam || brace;
        case AtomKind::curveEnd: return atEnd && (beam || brace);
        case AtomKind::endJoin: return atEnd && (beam || brace || footing);
        case AtomKind::verticalPosition: return brace || footing;
        case AtomKind::position: return beam || brace || footing;
        case AtomKind::workPlane: return brace;
        case AtomKind::heldBeamPosition:
        case AtomKind::heldBeamElevation: return beam;
        default: return false;
    }
}

}  // namespace trabeon::AnalyticalUtil
