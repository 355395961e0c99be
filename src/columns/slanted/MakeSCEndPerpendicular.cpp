/*
 * Resolves the failed parallel cut by setting the cut style of the recorded ends to
 * `Perpendicular`, a style that needs no direction other than the column's axis. The failure
 * definition names this class as its resolution type, so the two must stay matched.
 */
#include "columns/slanted/MakeSCEndPerpendicular.h"

#include <algorithm>

#include "columns/slanted/SlantedColumnEndGeometryCell.h"
#include "database/ADocument.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"

const brelm::FailureDefinition brelm::SlantedColumnFailures::CannotCutParallelToLocationCurve{
    "E0F322DC-9CA4-4470-9E9E-CEB2C6BCF966", FailureSeverity::error, "String_Structural_CantCutParallelToLocationCurve",
    OfferedResolution{FailureResolutionType::fixElements,
                      {"String_Structural_MakeCutPerpendicular", 6316},
                      typeid(trabeon::MakeSCEndPerpendicular)}};

namespace trabeon {

namespace {

const ResourceTable kParallelCutTexts{
    {"String_Structural_CantCutParallelToLocationCurve",
     "The end of a slanted column cannot be cut along the column's own axis."},
    {"String_Structural_MakeCutPerpendicular", "Make the cut perpendicular"},
};

}  // namespace

Err MakeSCEndPerpendicular::execute(ADocument& doc) {
    Err result = Err::Ok;
    for (const auto& [columnId, failingEnd] : m_ends) {
        auto* column = doc.get<FamilyInstance>(columnId);
        if (!column) {
            // A column deleted in the meantime is no failure; the remaining entries are still
            // handled.
            continue;
        }
        auto* cell = column->getCellForWrite<SlantedColumnEndGeometryCell>();
        if (!cell) {
            dbgWarn("Can't find end geometry cell on slanted column");
            // One missing cell makes the whole result `Failed`, yet the loop goes on and the other
            // columns are changed.
            result = Err::Failed;
            continue;
        }
        for (const int end : {kBaseEnd, kTopEnd}) {
            // With 0 the base is reset, with 1 the top, and with 2 or more both.
            if (failingEnd == end || failingEnd >= kBothEnds) {
                cell->setCutStyle(end, SlantedColumnCutStyle::Perpendicular);
            }
        }
    }
    return result;
}

bool MakeSCEndPerpendicular::isCallbackStillNecessary(const ADocument& doc) const {
    // One surviving column is enough, since `execute` skips those that are gone.
    return std::ranges::any_of(m_ends, [&](const auto& entry) { return doc.isElementValid(entry.first); });
}

}  // namespace trabeon
