// The rebuild of a schedule's content, and the place of each column in it.
#include <algorithm>

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "column_schedule/GCSColumnsExceedSegmentWarning.h"
#include "column_schedule/GCSLocations.h"
#include "column_schedule/GraphSchedColumnTable.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/failures/PostedWarning.h"
#include "database/ids/CategoryId.h"
#include "database/records/ElementTracking.h"
#include "essentials/datums/Level.h"
#include "families/drivers/FamInstCurveDriver.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "grids/attachment/AttachmentData.h"
#include "grids/tracker/GridNetTrackerProxy.h"

namespace trabeon {

namespace {

// Slack for comparing elevations, so that a column which merely touches a limit of the band is
// judged the same despite rounding.
constexpr double kBandTolerance = 1e-9;

// Uses the tracked list when the category is tracked, and otherwise asks the document for all ids
// of the category.
Arr<ElementId> openedElements(const ADocument& doc, ElementId categoryId) {
    const auto* tracking = doc.getAppInfo<ElementTracking>();
    if (tracking && tracking->isTracked(categoryId, ElemOrSymbol::element)) {
        return tracking->getOpenedElemsOfType(categoryId, ElemOrSymbol::element);
    }
    return doc.getIdsOfCategory(categoryId);
}

const StructAttachInfo* findGridAttachment(const FamilyInstance& column) {
    const AttachmentData* data = getStructAttData(column);
    const StructAttachInfo* attachment = data ? data->findAtt(JoinType::Grids) : nullptr;
    // A grid intersection takes two grids, so an attachment with fewer references counts as none.
    return attachment && attachment->getNumRefs() >= 2 ? attachment : nullptr;
}

}  // namespace

void DBViewGraphSchedColumn::gatherLevels(Arr<ElementId>& levelIds) const {
    const ADocument& doc = getDocument();
    Arr<const Level*> levels;
    for (const ElementId id : openedElements(doc, CategoryId::levels)) {
        const auto* level = doc.get<Level>(id);
        // Levels that belong to a design option are left out.
        if (level && !level->getDesignOptionId().isValid()) {
            levels.push_back(level);
        }
    }
    // Levels at the same elevation go by id, so that their order does not vary from one rebuild to
    // the next.
    std::ranges::sort(levels, [](const Level* a, const Level* b) {
        return a->getElevation() != b->getElevation() ? a->getElevation() < b->getElevation() : a->getId() < b->getId();
    });
    levelIds.clear();
    for (const Level* level : levels) {
        levelIds.push_back(level->getId());
    }
}

// Collects the columns that pass every filter under their intersections, and notes in `exceeding`
// those that reach beyond the band. `low` and `high` must come from the levels already stored for
// this rebuild.
void DBViewGraphSchedColumn::gatherColumns(Arr<GridIntPnt>& points, IdSet& exceeding, double low, double high) const {
    GraphSchedColumn::GridIntPntList list;
    ADocument& doc = getDocument();
    const GCSRowLayout layout = getRowLayout();
    const std::optional<PhasingViewSettings> phasing = getPhasingViewSettings();
    for (const ElementId id : openedElements(doc, CategoryId::structuralColumns)) {
        const Element* element = doc.getElement(id);
        // The base class check is called by name, so this class's own override of
        // maybeVisibleInView is not used while the content is being gathered.
        if (!element || !DBView::maybeVisibleInView(*element) || (phasing && !phasing->allowElement(*element))) {
            continue;
        }
        const auto* column = classCast<const FamilyInstance*>(element);
        if (!column || GridNetTrackerProxy::isLeftOutOfGridLocations(*column)) {
            continue;
        }
        // With off-grid columns excluded, a column needs an attachment to two grids. With them
        // included, the attachment stays null for every column, and the tracker finds the
        // intersection below.
        const StructAttachInfo* attachment = m_offGrid == 0 ? findGridAttachment(*column) : nullptr;
        if ((m_offGrid == 0 && !attachment) || column->isUnplaced()) {
            continue;
        }
        const int material = static_cast<int>(column->structMaterial());
        if (std::ranges::count(m_smtEschew, material) > 0) {
            continue;
        }
        const std::array<XYZ, 2> ends = column->getEnds();
        const double z0 = ends[0].z;
        const double z1 = ends[1].z;
        // A column that ends at the bottom level or starts at the top level has no part in the
        // band and is dropped. With `low` at 10, a column whose top is at 10 goes and one whose
        // top is at 10.5 stays. An unset level sets no limit on its side.
        if ((m_bottomLevelId.isValid() && low + kBandTolerance > z1) ||
            (m_topLevelId.isValid() && z0 > high - kBandTolerance)) {
            continue;
        }
        // Above the band the whole space above counts, below it half the space below.
        if (z1 > high + layout.heightAbove + kBandTolerance || z0 < low - 0.5 * layout.heightBelow - kBandTolerance) {
            // With heightBelow at 1/12, half of it is about 0.042: a base 0.05 below `low`
            // exceeds, one 0.04 below does not. The column still gets its square.
            exceeding.insert(id);
        }
        GridIntPnt* point = attachment ? GraphSchedColumn::getOrAppendGridIntPnt(doc, list, *attachment)
                                       : GraphSchedColumn::getOrAppendTrackedGridIntPnt(doc, list, *column);
        if (point) {
            point->addColumn(id);
        }
    }
    points = std::move(list.points);
}

void DBViewGraphSchedColumn::applyLocationRange(Arr<GridIntPnt>& points) const {
    if (m_locationLow.empty() && m_locationHigh.empty()) {
        return;
    }
    // Both limits are inclusive, and an empty text leaves its side open.
    std::erase_if(points, [&](const GridIntPnt& point) {
        return (!m_locationLow.empty() && point.compare(m_locationLow) < 0) ||
               (!m_locationHigh.empty() && point.compare(m_locationHigh) > 0);
    });
}

// The order of the steps matters: each one reads what an earlier one stored or returned, from the
// levels through their range, the columns and the squares to the title heights and warnings.
Err DBViewGraphSchedColumn::calculateTrf() {
    if (!getViewer()) {
        dbgWarn("No viewer", DebugSeverity::Normal);
        return Err::Failed;
    }
    TempDisableTempVisMgr allVisible;

    Arr<ElementId> levelIds;
    gatherLevels(levelIds);
    // Stored before the range is asked for, since getRangeOfLevels works from the levels shown.
    setVisLevelIds(levelIds);

    double low = 0;
    double high = 0;
    getRangeOfLevels(&low, &high);

    Arr<GridIntPnt> points;
    IdSet exceeding;
    gatherColumns(points, exceeding, low, high);
    setExceedsSet(exceeding);

    applyLocationRange(points);
    // Counts intersections, not squares. Grouping reorders the points but removes none.
    const std::size_t intersectionCount = points.size();
    if (m_groupSimilar == 0) {
        std::ranges::stable_sort(points, GridIntPntLess{m_oFormatOptions.get()});
    } else {
        groupSimilar(points);
    }
    // Must follow groupSimilar, whose ranges refer to this order, and precede computeTitleHeights,
    // which needs the new number of squares.
    setVisGridIntPntArr(points);
    computeTitleHeights();
    redraw(intersectionCount);
    updateWarnings();
    return Err::Ok;
}

void DBViewGraphSchedColumn::computeTitleHeights() {
    double titleHeight = 0;
    double titleHeightLast = 0;
    const std::int64_t squares = getNumberOfColumnSquares();
    double widthFactor = 1;
    // Without a title or squares there is no attribute to measure with, and both heights become 0.
    const LineAndTextAttr* attr =
        m_title.empty() || squares == 0 ? nullptr : getLineAndTextAttr(GCSTitleAttr, &widthFactor);
    if (attr) {
        const GCSRowLayout layout = getRowLayout();
        const std::int64_t perRow = layout.perRow;
        // 120 squares at 50 a row give 119 % 50 + 1 = 20 in the last row; 100 squares give 99 % 50
        // + 1 = 50, a full row rather than an empty one.
        const std::int64_t lastCount = (squares - 1) % perRow + 1;
        const auto heightAt = [&](std::int64_t count) {
            // The title wraps at the width of its row, so a short last row may need more lines. At
            // the default sizes, 50 squares are 52/12 wide and 20 squares 22/12.
            const double width = static_cast<double>(count) * layout.meshWidth + 2 * layout.sideWidth;
            return GraphSchedColumnTable::makeLabel(m_title, kOrigin, *attr, widthFactor, getViewScale(), width,
                                                    TextAlign::BottomCenter, TextJustify::Center)
                ->getModelMultiLineHeight();
        };
        titleHeight = heightAt(perRow);
        titleHeightLast = lastCount == perRow ? titleHeight : heightAt(lastCount);
    }
    setField(*this, m_titleHeight, titleHeight);
    setField(*this, m_titleHeightLast, titleHeightLast);
}

void DBViewGraphSchedColumn::redraw(std::size_t intersectionCount) {
    const int found = intersectionCount > 0 ? 1 : 0;
    // Fits the view when intersections appear after there were none. Later rebuilds that still
    // find some leave the zoom alone.
    if (m_oldSize == 0 && found == 1) {
        zoomFit();
    }
    setOldSize(found);
}

void DBViewGraphSchedColumn::updateWarnings() {
    ADocument& doc = getDocument();
    // Reads the m_oldSize that redraw has just stored, so redraw must run first.
    BasicWarning{getId(), WarningType::scheduleHasNoGridIntersection}.updateWarning(doc, m_oldSize == 0);
    // Warnings compare by their columns, so the one that names an earlier set is withdrawn first.
    GCSColumnsExceedSegmentWarning::withdrawOthers(doc, getId(), m_exceedsSet);
    GCSColumnsExceedSegmentWarning{getId(), m_exceedsSet}.updateWarning(doc, !m_exceedsSet.empty());
}

Err DBViewGraphSchedColumn::getElementSpecificTrf(ElementId id, Trf& trf) const {
    const auto* column = getDocument().get<FamilyInstance>(id);
    const int square = column ? findColumnSquare(id) : -1;
    if (square < 0) {
        return Err::NotMine;
    }
    Err err = Err::Ok;
    // The cell is the number of the square: the group while similar columns share one, otherwise
    // the intersection itself.
    const std::int64_t cell = m_groupSimilar != 0 ? groupInfoColumn(square, err) : square;
    const GCSRowLayout layout = getRowLayout();
    // At 50 a row, cell 57 lies in row 1 at column 7, both counted from 0.
    const std::int64_t row = cell / layout.perRow;
    const std::int64_t col = cell - row * layout.perRow;
    double x = 0;
    if (column->isCurveDrivenColumn()) {
        const FamInstCurveDriver* driver = column->getFamInstCurveDriver();
        const Owner<GCurve> curve = driver ? column->getCurve() : nullptr;
        const auto* line = dynamic_cast<const GLine*>(curve.get());
        if (!line) {
            return Err::NotMine;
        }
        // A curve-driven column that is not the first of its group leaves here, with `trf`
        // untouched.
        if (err == DBViewGraphSchedColumn::kNotFirstOfGroup) {
            return err;
        }
        x = line->getOrigin().x;
    } else {
        x = column->getInstanceOrigin().x;
    }
    // Moves the column's x to the middle of its square. At column 7 with the default sizes that is
    // 7.5/12 + 1/12, about 0.708.
    const double moveX = (static_cast<double>(col) + 0.5) * layout.meshWidth + layout.sideWidth - x;
    trf = Trf::translation({moveX, 0, -layout.rowDrop(row)});
    // Not necessarily Ok, even though `trf` is set: a column placed by its origin gets its
    // transform together with kNotFirstOfGroup, so callers have to look at both.
    return err;
}

}  // namespace trabeon
