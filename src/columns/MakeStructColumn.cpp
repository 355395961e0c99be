/*
 * Puts a structural column into the document and gives it its direction, levels, structural data,
 * analytical model, cover, default parameters and tag. The checked entry point resolves both
 * levels and runs the low one inside a sub-transaction, which it commits only for a valid id. The
 * low one works on the document directly: it turns the instance before adding it, and sets the
 * levels before the column is made consistent, since that result decides whether the caller gets
 * an id.
 */
#include "columns/MakeStructColumn.h"

#include "database/ADocument.h"
#include "database/Transaction.h"
#include "database/ids/ParamId.h"
#include "database/parameters/CopyParams.h"
#include "database/records/SymbolIdMgr.h"
#include "database/regeneration/AtomKind.h"
#include "essentials/annotation/IndependentTag.h"
#include "essentials/datums/Level.h"
#include "essentials/views/DBView.h"
#include "families/drivers/StructColumnCurveDriver.h"
#include "families/instances/CoverData.h"
#include "families/instances/FamInstUserData.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "settings/TagOnPlacementMap.h"

namespace trabeon {

namespace {

/// A column that stands along a curve is turned by its driver, clockwise seen from above.
void turnDriverToRefDir(FamilyInstance& column, const XYZ& refDir) {
    StructColumnCurveDriver* driver = column.getStructColumnCurveDriverForWrite();
    if (!driver || !StructColumnCurveDriver::areCurveDrivenVerticalColumnsEnabled()) {
        return;
    }
    // An angle above pi loses a full turn, so the driver is given the shorter way round: 3pi/2
    // becomes -pi/2. Pi itself, within kEpsilon, stays positive.
    double angle = vecAngle(refDir, column.getTrf().basis[0], kZAxis);
    if (angle - kPi > kEpsilon) {
        angle -= kTwoPi;
    }
    if (!almostZero(angle)) {
        driver->setRotation(angle);
    }
}

void touchPlaceOfNewColumn(const FamilyInstance& column) {
    column.markAtomTouched(AtomKind::origin);
    for (const int axis : {0, 1, 2}) {
        column.markAtomTouched(AtomKind::position, axis);
    }
    column.markAtomTouched(AtomKind::orientation);
}

// Offsets that are almost zero are not written, so the column keeps what it was created with. With
// a base offset of 0 and a top offset of 1.5, only topOffset is set.
void spanLevels(FamilyInstance& column, const ColumnLevelsAndOffsets& levels) {
    column.setRefIds(levels.baseLevel.getId(), levels.topLevel.getId());
    if (!almostZero(levels.baseOffset)) {
        column.setParameterValue(ParamId::baseOffset, levels.baseOffset);
    }
    if (!almostZero(levels.topOffset)) {
        column.setParameterValue(ParamId::topOffset, levels.topOffset);
    }
}

void tagNewColumn(const FamilyInstance& column, ElementId viewId) {
    ADocument& doc = column.getDocument();
    const auto* view = doc.get<DBView>(viewId);
    if (!view || view->getViewType() == ViewType::ThreeD ||
        !TagOnPlacementMap::instance().getTagOnPlacement(StructType::Column)) {
        return;
    }
    if (const ElementId tagTypeId = getFamTagId(doc, column.getCategoryId()); tagTypeId.isValid()) {
        doc.addElement(std::make_unique<IndependentTag>(doc, viewId, HostOrLinkElementId(column.getId()),
                                                        column.getInstanceOrigin(), tagTypeId));
    }
}

}  // namespace

ElementId makeStructuralColumn(ADocument& doc, ElementId symbolId, const XYZ& point, const XYZ& refDir,
                               ElementId baseLevelId, ElementId topLevelId, double baseOffset, double topOffset) {
    const auto* baseLevel = doc.get<Level>(baseLevelId);
    const auto* topLevel = doc.get<Level>(topLevelId);
    // NaN and infinite offsets are turned away here, before anything in the document has changed.
    if (!baseLevel || !topLevel || !std::isfinite(baseOffset) || !std::isfinite(topOffset)) {
        return kInvalidId;
    }
    const ColumnLevelsAndOffsets levels{*baseLevel, *topLevel, baseOffset, topOffset};
    // Without the commit the sub-transaction takes back the column that the low function has
    // already added by the time it answers with an invalid id.
    SubTransaction making(doc);
    const ElementId id = makeStructuralColumnLow(doc, symbolId, point, refDir, &levels, nullptr);
    if (id.isValid()) {
        making.commit();
    }
    return id;
}

ElementId makeStructuralColumnLow(ADocument& doc, ElementId symbolId, const XYZ& point, const XYZ& refDir,
                                  const ColumnLevelsAndOffsets* levels, ColumnInsertAndLevelPlaneWrapperBase* wrapper,
                                  ElementId viewId) {
    // Both at once are refused, but neither is accepted: the column is then added without ends,
    // and the answer is kInvalidId.
    requireInvariant(!levels || !wrapper);
    Owner<FamilyInstance> created = FamilyInstance::create(doc, point, symbolId);
    // The instance still belongs to `created` here, so returning discards it and the document
    // never holds it.
    if (!created || created->getStructType() != StructType::Column || !refDir.isFinite()) {
        return kInvalidId;
    }
    turnDriverToRefDir(*created, refDir);
    FamilyInstance& column = doc.addElement(std::move(created));
    touchPlaceOfNewColumn(column);

    bool hasEnds = false;
    if (levels || wrapper) {
        // The order counts: levels, direction and type must all be in place before makeConsistent,
        // whose success tells whether the column has proper ends.
        levels ? spanLevels(column, *levels) : wrapper->setLevels(column);
        column.setRefDir(refDir);
        column.changeTypeIdInternal(symbolId);
        column.markAtomTouched(AtomKind::instanceType);
        hasEnds = succeeded(column.makeConsistent());
    }
    // From here on the steps also run for a column that got no ends, so one that stays in the
    // document has its data, analytical model and cover as well.
    createFamInstUserData(column);
    column.createAnalyticalModelElement();
    CoverDataHelper::addCoverData(doc, column);
    const SymbolIdMgr* defaults = doc.getAppInfo<SymbolIdMgr>();
    if (const ParamSet* params = defaults ? defaults->getParamSet({.categoryId = column.getCategoryId()}) : nullptr) {
        copyParams(*params, column);
    }
    tagNewColumn(column, viewId);
    return hasEnds ? column.getId() : kInvalidId;
}

}  // namespace trabeon
