// Gives the slanted columns of older documents the cuts of their ends.

#include "columns/slanted/CutSlantedColumnEndHpr.h"
#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/ADocument.h"
#include "database/regeneration/GeomStepList.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/datums/RefPlane.h"
#include "families/columns/ColumnAttachment.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

/// Plane cuts had no helpers at first, and numbered "no end" and the base the other way round.
void addCutStructureWithPlaneHprToFamInst(FamilyInstance& instance) {
    constexpr int noEnd = CutStructureWithPlaneGStep::kNoEnd;
    for (const auto* found : CutStructureWithPlaneGStep::getAllCutStructureWithPlaneGSteps(instance)) {
        if (found->getCutStructureWithPlaneHpr()) {
            continue;
        }
        auto& step = static_cast<CutStructureWithPlaneGStep&>(
            *instance.getGeomStepsForWrite().findGStepForWrite(found->getId()));
        if (step.getEnd() == noEnd || step.getEnd() == kBaseEnd) {
            step.setEnd(step.getEnd() == noEnd ? kBaseEnd : noEnd);
        }
        const bool isCutByDatum = instance.getDocument().get<DatumPlane>(step.getWithId()) != nullptr;
        step.setCutStructureWithPlaneHpr(isCutByDatum ? nullptr : std::make_unique<CutSlantedColumnEndHpr>());
    }
}

/// An attachment that only held the end at a distance becomes the extension of its cut. One whose target the axis no
/// longer meets holds nothing to convert: the column's next change reports it and lets the end go.
void upgradeAttachmentOfSlantedEnd(FamilyInstance& column, SlantedColumnEndGeometryCell& cell, int end) {
    const bool holds = end == kBaseEnd ? column.bottomIsAttachedAndActive(false) : column.topIsAttachedAndActive(false);
    ColumnAttachment* attachment = holds ? ColumnAttachment::getColumnAttachmentForWrite(column, end) : nullptr;
    if (!attachment) {
        return;
    }
    const double offset = attachment->getOffset();
    if (almostZero(offset) && !dynamic_cast<const RefPlane*>(attachment->getOtherElement())) {
        attachment->setJustification(ColumnJustification::Midline);
        return;
    }
    ColumnAttachment::removeColumnAttachment(column, end);
    cell.setCutExtension(end, -offset);
}

void upgradeSlantedColumnEndGeometryTrimming(FamilyInstance& column) {
    if (!column.isCurveDrivenColumnSlanted()) {
        return;
    }
    SlantedColumnEndGeometryCell* cell = setUpSlantedColumnEndGeometry(column);
    if (!cell) {
        dbgWarn("Unable to add end geometry cell to slanted column on upgrade");
        dbgWarn("Slanted column has no curve driver");
        return;
    }
    StructColumnCurveDriver& driver = *column.getStructColumnCurveDriverForWrite();
    driver.setEndTrimmingVersion(0);
    for (const int end : {kBaseEnd, kTopEnd}) {
        driver.detachCutSteps(end);
        if (driver.isDrivenByBeam(end)) {
            cell->keepOldBeamCuts();
            driver.columnAttachmentData().setJustification(end, ColumnJustification::Tangent);
        }
        upgradeAttachmentOfSlantedEnd(column, *cell, end);
    }
}

const NumberedUpgrade kAddCutStructureWithPlaneHprToFamInst{
    2222, forEachElement<FamilyInstance>(addCutStructureWithPlaneHprToFamInst)};
const NumberedUpgrade kUpgradeSlantedColumnEndGeometryTrimming{
    2341, forEachElement<FamilyInstance>(upgradeSlantedColumnEndGeometryTrimming)};
const NumberedUpgrade kAddCutStructureWithPlaneHprToFamInstAgain{
    2608, forEachElement<FamilyInstance>(addCutStructureWithPlaneHprToFamInst)};

}  // namespace

}  // namespace trabeon
