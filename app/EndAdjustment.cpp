/*
 * Moves one end of an analytical model onto a pick in two steps: the member's structural data
 * works out an adjustment, then the model stores it. Finding it changes nothing in the member, so
 * a pick that gives no result throws before the model is touched.
 */
#include "app/EndAdjustment.h"

#include "analysis/AnalyticalModelSurface.h"
#include "building/HostObj.h"
#include "essentials/drivers/EndInfo.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

Err findEndAdjustment(const Element& member, int end, const Pick& pick, XYZ& adjustment) {
    const auto ask = [&](const auto* data) {
        // The lambda is generic because family instances and host objects keep different data
        // types with the same method. A member without such data ends as a failure, just like an
        // unsuitable pick.
        return data ? data->determineNewAdjustments(pick, end, adjustment) : Err::NothingToDo;
    };
    if (const auto* instance = dynamic_cast<const FamilyInstance*>(&member)) {
        return ask(instance->getFamInstUserData());
    }
    const auto* built = dynamic_cast<const HostObj*>(&member);
    return built ? ask(built->getHostObjStructUserData()) : Err::NothingToDo;
}

}  // namespace

XYZ adjustAnalyticalEnd(Project& project, ElementId memberId, int end, const Pick& pick) {
    return project.edit("Adjust analytical end", [&] {
        Element& member = project.document().require(memberId);
        AnalyticalModel* model = member.getAnalyticalModelForWrite();
        if (!model || !isEndIndex(end)) {
            throw ArgumentException("memberId", "The element has no such analytical end.");
        }
        XYZ adjustment;
        if (failed(findEndAdjustment(member, end, pick, adjustment))) {
            throw ArgumentException("pick", "The end cannot be taken onto what was picked.");
        }
        // A wall measures from its base geometry, and the others from where the end now is.
        if (auto* wallModel = dynamic_cast<AnalyticalModelWall*>(model)) {
            wallModel->setEndAdjustment(end, adjustment);
        } else {
            // The adjustment is added to the offset already there: 0.5 with a new 0.25 becomes
            // 0.75. For a wall the new value is set as it is.
            model->setOffset(selectorOfEnd(end), model->getOffset(selectorOfEnd(end)) + adjustment);
        }
        return adjustment;
    });
}

}  // namespace trabeon
