// Brings the columns of older documents forward.

#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/upgrades/AnalyticalModelUpgradeUtil.h"
#include "columns/ColumnExtension.h"
#include "columns/StructColumnUserData.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/GeomStepList.h"
#include "database/upgrades/Upgrades.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "framing/FramingSwitches.h"

namespace trabeon {

namespace {

// Replaces whatever user data the instance holds with newly made data, without looking at the old.
// Later steps such as `addStructuralColumnLocationLineTag` rely on that data being there.
void upgradeStructColumnUserData(FamilyInstance& instance) {
    if (instance.getCategoryId() == CategoryId::structuralColumns) {
        instance.setFamInstUserData(DLLAccess_Trabeon::getInstance().createStructColumnUserData(instance));
    }
}

// Stores nothing itself; touching the element's atom makes what depends on the column be worked
// out again.
void upgradeStructColumn3dSnappingLine(Element& element) {
    if (element.getCategoryId() == CategoryId::structuralColumns) {
        element.markAtomTouched(AtomKind::element);
    }
}

// Touches the atom of the analytical step alone, by its id, and passes over instances that have no
// such step.
void upgradeAnalyticalSupport(FamilyInstance& instance) {
    if (const auto* step = AnalyticalModelUpgradeUtil::getFaminstAnalyticalGStepForUpgrade(instance)) {
        instance.markAtomTouched(AtomKind::geomStep, step->getId());
    }
}

/// The first member of a join used to run through it. Where that is a beam, the column stays cut back.
void upgradeSlantedColumnExtended(FamilyInstance& column) {
    if (!column.isCurveDrivenColumnSlanted()) {
        return;
    }
    for (const int end : {kBaseEnd, kTopEnd}) {
        // The order of the join's members matters, since its front one decides.
        const EndJoin& joined = column.getCurveDriver()->getElemsAtControlJoin(end);
        // The size test also guards `front()` against an empty join. A join of one has nobody else
        // to give way to. With a beam first and the column second the extension is switched off;
        // with the column first nothing changes.
        const auto* first = joined.size() >= 2 ? column.getDocument().get<FamilyInstance>(joined.front().id) : nullptr;
        if (first && first->getStructType() == StructType::Beam) {
            setColumnExtendAtEnd(column, end, false);
        }
    }
}

// The tag is added last in the condition, after the switch, the user data and the slant have been
// tested, so no other column's data is altered. The element is touched if `addLocationLineTag`
// returns true.
void addStructuralColumnLocationLineTag(FamilyInstance& column) {
    auto* data = column.getUserData<StructColumnUserData>();
    if (!DisallowDisplayStructuralLocationLine && data && column.isCurveDrivenColumnSlanted() &&
        data->addLocationLineTag()) {
        column.markAtomTouched(AtomKind::element);
    }
}

// The number and the function belong together: the number places the upgrade in the sequence of
// document versions, so it must not be reused or changed.
const NumberedUpgrade kUpgradeStructColumnUserData{1083, forEachElement<FamilyInstance>(upgradeStructColumnUserData)};
const NumberedUpgrade kUpgradeStructColumn3dSnappingLine{1421,
                                                         forEachElement<Element>(upgradeStructColumn3dSnappingLine)};
const NumberedUpgrade kUpgradeAnalyticalSupport{1446, forEachElement<FamilyInstance>(upgradeAnalyticalSupport)};
const NumberedUpgrade kUpgradeSlantedColumnExtended{2220, forEachElement<FamilyInstance>(upgradeSlantedColumnExtended)};
// Identified by name, release and id instead of a number, so these must stay as they are.
const NamedUpgrade kAddStructuralColumnLocationLineTagUpgrader{
    {"AddStructuralColumnLocationLineTag", ReleaseVersion{7}, "EFA677A5-920E-4A3A-B6DA-5AB110E218E9"},
    forEachElement<FamilyInstance>(addStructuralColumnLocationLineTag)};
const ObsoleteUpgrade kObsoleteColumnUpgrade{"74B67CD8-2541-4684-ADE4-2087408061E0"};

}  // namespace

}  // namespace trabeon
