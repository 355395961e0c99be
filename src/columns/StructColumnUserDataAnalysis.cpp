// What the analysis asks of a column: how its ends are first placed, what carries it, and how an end gets onto a pick.

#include "analysis/AnalyticalModel.h"
#include "analysis/steps/AnalyticalGStep.h"
#include "analytical/supports/SupportLookup.h"
#include "analytical/supports/SupportRules.h"
#include "columns/StructColumnUserData.h"
#include "database/ids/ParamId.h"
#include "essentials/datums/Level.h"
#include "essentials/drivers/EndInfo.h"
#include "families/instances/FamilyInstance.h"
#include "geometry/surfaces/Projection.h"
#include "shared/AnalyticalPick.h"
#include "shared/OwnAnalyticalCurve.h"
#include "shared/ScalarCompare.h"

namespace trabeon {

namespace {

/// Without a picked end, the point of the beam that lies nearest to the column's end in plan.
Err findColumnTargetOnFraming(const AnalyticalPick& picked, const FamilyInstance& column, const XYZ& from,
                              XYZ& target) {
    const GCurve& curve = *picked.curve;
    // A picked end wins over nearness: the target is that end as it stands, height included. The
    // index is checked first because getEnd needs a real end.
    if (picked.end != AnalyticalPick::kNoEnd) {
        if (!isEndIndex(picked.end)) {
            return Err::BadArguments;
        }
        target = curve.getEnd(picked.end);
        return Err::Ok;
    }
    // With both ends at one height the point can be sought on the curve itself. Along a level line
    // the height difference to the column's end is the same everywhere, so the point nearest in
    // space is also the nearest in plan.
    if (scalarAlmostEqual(curve.getEnd(0).z, curve.getEnd(1).z)) {
        target = curve.closestPoint(from).point;
        return Err::Ok;
    }
    // On a sloping beam the two differ. For a beam from (0,0,0) to (10,0,10) and a column end at
    // (10,0,0), the nearest point in space is (5,0,5), but in plan it is at x = 10. The curve is
    // therefore flattened onto the plane of the column's level before the search.
    const Level* level = column.getAssocLevel();
    const Owner<GCurve> inPlan = level ? projectCurveOnToPlane(curve, *level->getPlane()) : nullptr;
    // A column without a level and a projection that yields no curve both end here, with the
    // target left unset.
    if (!inPlan) {
        return Err::Failed;
    }
    // This point lies in the level's plane, not on the beam, so its height means nothing to the
    // caller, which replaces it.
    target = inPlan->closestPoint(from).point;
    return Err::Ok;
}

// Columns and footings answer with the start of their curve, whatever end was picked and wherever
// the column stands. A wall gives the nearest point in space. For other kinds the target stays
// unset and NothingToDo is returned.
Err findColumnTarget(const AnalyticalPick& picked, const FamilyInstance& column, const XYZ& from, XYZ& target) {
    switch (picked.kind) {
        case AnalyticalPick::Kind::Column:
        case AnalyticalPick::Kind::Footing: target = picked.curve->getEnd(0); return Err::Ok;
        case AnalyticalPick::Kind::Framing: return findColumnTargetOnFraming(picked, column, from, target);
        case AnalyticalPick::Kind::Wall: target = picked.curve->closestPoint(from).point; return Err::Ok;
        default: return Err::NothingToDo;
    }
}

}  // namespace

bool StructColumnUserData::isHanger() const {
    // An existing analytical model has the last word; the stored m_analyzesAs counts only while
    // there is none.
    if (const AnalyticalModel* model = getInstance().getAnalyticalModel()) {
        return model->getAnalyzeAs() == AnalyzeAs::Hanger;
    }
    return m_analyzesAs == AnalyzesAsType::Hanger;
}

// Ends that are measured from one level would both be projected onto it, and the line would have no length.
void StructColumnUserData::determineInitialAnalyticalConstraints() {
    FamilyInstance& column = getInstance();
    const ElementId levelId = column.getRefId(kBaseEnd);
    // Only a placed-by-level column whose two ends name the same valid level goes on from here.
    if (column.isInPlace() || !levelId.isValid() || levelId != column.getRefId(kTopEnd)) {
        return;
    }
    AnalyticalModel* model = column.getAnalyticalModelForWrite();
    if (!model) {
        return;
    }
    const auto projectOntoOwnEnd = [&](AnalyticalElementSelector end) {
        constexpr AnalyticalDirection direction = AnalyticalDirection::ColumnEndZ;
        // An end that is aligned by some other method keeps its setting.
        if (model->getAlignmentMethod(end, direction) == AnalyticalAlignmentMethod::Projection) {
            model->setAnalyticalProjectionType(end, direction, AnalyticalProjectionType::Top);
        }
    };
    projectOntoOwnEnd(AnalyticalElementSelector::Start);
    // A top offset of exactly zero leaves the upper end as it is. With an offset of 3 from the
    // shared level, both ends are set to Top.
    if (column.getRefLevelOffset(kTopEnd) != 0.0) {
        projectOntoOwnEnd(AnalyticalElementSelector::End);
    }
}

void StructColumnUserData::clearAnalyticalCurves() {
    renewOwnAnalyticalCurve(getInstance());
}

bool StructColumnUserData::updateAnalyticalSupport(ADocument& doc, ElementId modelId) const {
    return SupportRules::updateColumnSupport(doc, modelId);
}

Err StructColumnUserData::getBestSupportingElements(const ADocument& doc, ElementId modelId, IdSet& ids) const {
    ids.clear();
    for (const Owner<AnalyticalSupportInfo>& support :
         AnalyticalUtil::analyticalGetPhaseFilteredSupports(doc, modelId)) {
        // The first point support wins and ends the search, so the set holds at most one id.
        // Finding none still returns Ok, with the set empty.
        if (support->getSupportType() == AnalyticalSupportType_e::Point) {
            ids.insert(support->getSupportingElement());
            break;
        }
    }
    return Err::Ok;
}

Err StructColumnUserData::determineNewAdjustments(const Pick& pick, int end, XYZ& adjustment) const {
    const FamilyInstance& column = getInstance();
    // The target takes the height of the end, so that the end moves only across.
    return adjustLineEndToPick(column, pick, end, adjustment,
                               [&](const AnalyticalPick& picked, const XYZ& from, XYZ& target) {
                                   // The height is replaced even if the search failed, which does
                                   // no harm because the error is passed on. For an end at (0,0,3)
                                   // and a wall point at (2,0,1), the target becomes (2,0,3).
                                   const Err err = findColumnTarget(picked, column, from, target);
                                   target.z = from.z;
                                   return err;
                               });
}

}  // namespace trabeon
