// Direction edges once had a line category of their own. Views no longer hide it, direction edges take the style of
// sketch lines, and the category goes.
#include "beam_systems/JoistSystemCurveData.h"
#include "database/categories/CategoryTable.h"
#include "database/ids/CategoryId.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/sketches/CurveElem.h"
#include "essentials/views/DBView.h"

namespace trabeon {

namespace {

void stopHidingDirectionEdgeLines(DBView& view) {
    IdSet hidden = view.getExclusionMgr().excluded;
    if (hidden.erase(CategoryId::retiredDirectionEdgeLines) > 0) {
        view.setExclusionSet(hidden);
    }
}

void styleDirectionEdgeAsSketchLine(CurveElem& curve) {
    const auto* data = dynamic_cast<const JoistSystemCurveData*>(curve.getUserData());
    if (data && data->isDirectionEdge()) {
        curve.setGStyleId(curve.getDocument().getCategoryTable().getGStyleId(CategoryId::sketchLines));
    }
}

void removeDirectionEdgeCategory(ADocument& doc) {
    doc.getCategoryTable().removeCategory(CategoryId::retiredDirectionEdgeLines);
}

const NumberedUpgrade kStopHidingDirectionEdgeLines{1019, forEachElement<DBView>(stopHidingDirectionEdgeLines)};
const NumberedUpgrade kStyleDirectionEdgesAsSketchLines{
    1020, {forEachElement<CurveElem>(styleDirectionEdgeAsSketchLine), onDocument(removeDirectionEdgeCategory)}};

}  // namespace

}  // namespace trabeon
