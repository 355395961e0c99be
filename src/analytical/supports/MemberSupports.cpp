/*
 * Goes from an analytical model to its physical member and picks the code that knows its supports.
 * `runSupportRules` chooses by the class of the member and of its structural data, then hands
 * neighbours, cache and result list on to one function of `SupportRules`. `runSupportTest` and
 * `getBestSupporters` instead put their question to the structural data through
 * `askStructuralData`, and keep their starting answer when there is none to ask.
 */
#include "analytical/supports/MemberSupports.h"

#include "analysis/AnalyticalModel.h"
#include "analytical/supports/SupportRules.h"
#include "building/floors/Floor.h"
#include "building/walls/VWall.h"
#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "floors/StructFloorUserData.h"
#include "framing/StructFramUserData.h"
#include "walls/StructVWallUserData.h"

namespace trabeon {

namespace {

/// Calls `ask` with the structural data of the element or of its member, if that has any.
template <class Ask>
void askStructuralData(const Element* element, Ask ask) {
    const Element* member = AnalyticalModel::getAnalyticalModelParent(element);
    // An instance without data drops through to the host test. When neither branch matches, `ask`
    // is not called at all, so callers must set their result beforehand.
    if (const auto* instance = classCast<const FamilyInstance*>(member); instance && instance->getFamInstUserData()) {
        ask(*instance->getFamInstUserData());
    } else if (const auto* host = classCast<const HostObj*>(member); host && host->getHostObjStructUserData()) {
        ask(*host->getHostObjStructUserData());
    }
}

}  // namespace

bool restsOnGround(const Element& model) {
    // These are categories of analytical models. A physical foundation, which has another
    // category, gives false, so pass the model and not its member.
    const ElementId category = model.getCategoryId();
    return category == CategoryId::analyticalIsolatedFoundations || category == CategoryId::analyticalFoundationSlabs;
}

Err runSupportRules(const Element& model, const AnalyticalSupportHelper& helper, std::span<const ElementId> neighbors,
                    AnalyticalSupportHelperCache& cache, SupportInfos& found) {
    const ADocument& doc = model.getDocument();
    const Element* member = AnalyticalModel::getAnalyticalModelParent(&model);
    if (const auto* instance = classCast<const FamilyInstance*>(member)) {
        const FamInstUserData* data = instance->getFamInstUserData();
        if (!data) {
            return Err::BadArguments;
        }
        if (const auto* column = classCast<const StructColumnUserData*>(data)) {
            return SupportRules::convertNeighborsToSupportInfoArrayColumn(doc, helper, column->isHanger(), neighbors,
                                                                          cache, &found);
        }
        if (classCast<const StructFramUserData*>(data)) {
            // Every type other than `Beam` takes the brace rules here, not just `Brace`.
            return instance->getStructType() == StructType::Beam
                       ? SupportRules::convertNeighborsToSupportInfoArrayBeam(doc, helper, neighbors, cache, &found)
                       : SupportRules::convertNeighborsToSupportInfoArrayBrace(doc, helper, neighbors, cache, &found);
        }
        // Data of another kind, such as that of a footing, has no rules: success, with `found`
        // left as it was.
        return Err::Ok;
    }
    if (const auto* wall = classCast<const VWall*>(member)) {
        // The cast refuses data of another class as well as missing data.
        if (!classCast<const StructVWallUserData*>(wall->getHostObjStructUserData())) {
            return Err::BadArguments;
        }
        return SupportRules::convertNeighborsToSupportInfoArrayWall(doc, helper, neighbors, cache, &found);
    }
    if (const auto* floor = classCast<const Floor*>(member)) {
        if (!classCast<const StructFloorUserData*>(floor->getHostObjStructUserData())) {
            return Err::BadArguments;
        }
        return SupportRules::convertNeighborsToSupportInfoArrayFloor(doc, helper, neighbors, cache, &found);
    }
    return Err::Ok;
}

bool runSupportTest(ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    // Stays false if the element is gone, rests on the ground or has no structural data, since the
    // lambda then never runs.
    bool changed = false;
    if (element && !restsOnGround(*element)) {
        askStructuralData(element, [&](const auto& data) { changed = data.updateAnalyticalSupport(doc, id); });
    }
    return changed;
}

IdSet getBestSupporters(const ADocument& doc, ElementId id) {
    IdSet ids;
    askStructuralData(doc.getElement(id), [&](const auto& data) { data.getBestSupportingElements(doc, id, ids); });
    return ids;
}

}  // namespace trabeon
