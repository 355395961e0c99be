/*
 * Keeps a band of schedule rows, counted from 1 with both ends included, and turns it into what
 * one sheet viewport shows. The band is chosen when the viewport is made, changed through two
 * parameters, and applied by cropping the view's model outline to it. That cropping, a member of
 * the schedule view, is defined here too; both the shown outline and the graphics start from its
 * result. The graphics add frame lines to those of the base viewport. Row arithmetic runs in 64
 * bits and is clamped when it is stored in the int members.
 */
#include "column_schedule/GCSViewport.h"

#include <algorithm>
#include <climits>

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "column_schedule/GraphSchedColumnTable.h"
#include "database/ADocument.h"
#include "database/failures/FailureMessage.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "foundation/Diagnostics.h"
#include "geometry/curves/GLine.h"
#include "graphics/GOutliner.h"
#include "graphics/GRep.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

const PersistentClass<GCSViewport, Viewport> GCSViewport::kClass{"GCSViewport",
                                                                 Version{1},
                                                                 {
                                                                     field("m_rowsFrom", &GCSViewport::m_rowsFrom),
                                                                     field("m_rowsThru", &GCSViewport::m_rowsThru),
                                                                 }};

namespace {

using namespace ParamId;

/// A row number as it is stored: values beyond the range of a row count stop at its end.
int clampRow(std::int64_t row) {
    return static_cast<int>(std::clamp<std::int64_t>(row, INT_MIN, INT_MAX));
}

}  // namespace

GCSViewport::GCSViewport(ADocument& doc, ElementId drawingId, ElementId viewId) : Viewport(doc, drawingId, viewId) {
    const auto* view = doc.get<DBViewGraphSchedColumn>(viewId);
    const Arr<ElementId> others = view ? view->getSheetViewportIds() : Arr<ElementId>{};
    const auto* last = others.empty() ? nullptr : doc.get<GCSViewport>(others.back());
    // With no earlier viewport of this class, the band keeps its defaults, 1 to 9999, which takes
    // in the whole of a schedule of up to 9999 rows.
    if (!last) {
        return;
    }
    // With the last viewport on rows 1 to 3 of 8, the count is 3 and 1 + 3 = 4 lies within 8, so
    // this one takes rows 4 to 6. The next takes 7 to 9, and the one after that keeps the defaults
    // because 10 is beyond 8. The view needs no null test here, since the last viewport was found
    // through it.
    const std::int64_t count = std::int64_t{last->m_rowsThru} - last->m_rowsFrom + 1;
    if (last->m_rowsFrom + count <= view->getNumberOfRows()) {
        m_rowsFrom = clampRow(last->m_rowsFrom + count);
        m_rowsThru = clampRow(last->m_rowsThru + count);
    }
}

int GCSViewport::getRowCount() const {
    // Widened before the subtraction, since the two ends may lie further apart than an int can
    // hold.
    return clampRow(std::int64_t{m_rowsThru} - m_rowsFrom + 1);
}

const DBViewGraphSchedColumn* GCSViewport::getScheduleView() const {
    return getDocument().get<DBViewGraphSchedColumn>(getDBViewId());
}

// Differs from getRowsOutline in its answer for a band without content: here the default outline
// takes its place. Code that must know whether the band holds anything has to ask getRowsOutline,
// as generateGRep does.
bool GCSViewport::getShownModelOutline(Outline& outline) const {
    const DBViewGraphSchedColumn* view = getScheduleView();
    if (!view) {
        return Viewport::getShownModelOutline(outline);
    }
    outline = getRowsOutline(*view);
    // A band of rows that holds nothing still gives the viewport its place on the sheet.
    if (outline.isEmpty()) {
        outline = view->getDefaultOutline();
    }
    return true;
}

Outline GCSViewport::getRowsOutline(const DBViewGraphSchedColumn& view) const {
    // Starts from the outline of the whole schedule, which the crop then narrows in place.
    Outline outline = view.getModelOutline();
    view.cropModelOutline(outline, m_rowsFrom, m_rowsThru);
    return outline;
}

// Builds on the base viewport's graphics and adds a frame for each row, side by side with what the
// band shows. The frame lines are computed in the model coordinates of the schedule and moved to
// the sheet one by one.
Owner<GRep> GCSViewport::generateGRep(const DBView& view, bool& useModelGRep) const {
    const DBViewGraphSchedColumn* schedule = getScheduleView();
    if (schedule && getRowsOutline(*schedule).isEmpty()) {
        // Rows beyond the schedule's end: what lies within the default outline belongs to other rows.
        Owner<GRep> empty = createBaseGRep();
        empty->setObjectType(GObjectType::Annotation);
        return empty;
    }
    Owner<GRep> gRep = Viewport::generateGRep(view, useModelGRep);
    if (!schedule) {
        dbgWarn("My DBViewGraphSchedColumn is NULL");
        return gRep;
    }
    const GCSRowLayout layout = schedule->getRowLayout();
    Outline shown;
    // Without squares there are no rows to frame, and the base graphics stand alone.
    if (layout.squares == 0 || !getShownModelOutline(shown)) {
        return gRep;
    }
    const Trf toSheet = getModelToSheetTrf();
    for (std::int64_t row = 0; row < layout.rowCount(); ++row) {
        // Rows are stacked downwards, so the drop of a row is subtracted from z while x starts
        // again at 0.
        const double drop = -layout.rowDrop(row);
        const double width = layout.rowWidth(row);
        const double bottom = drop + layout.low - layout.heightBelow;
        // The frame ends below the title band, which the table draws above this height.
        const double top = drop + layout.high + layout.heightAbove;
        const XYZ topLeft{0, 0, top};
        const XYZ topRight{width, 0, top};
        const XYZ bottomRight{width, 0, bottom};
        const XYZ bottomLeft{0, 0, bottom};
        // The number of the row's first square, counted from 0. It is added to the tag of each
        // side, so a line's tag tells both side and row: with 5 squares per row, row 2 starts at
        // square 10 and its top line is tagged 40010. The side values are 10000 apart, so the
        // sides stay distinct while this number is below 10000.
        const int first = clampRow(row * layout.perRow);
        const std::pair<XYZ, XYZ> sides[] = {
            {topLeft, topRight}, {topRight, bottomRight}, {bottomRight, bottomLeft}, {bottomLeft, topLeft}};
        const int tags[] = {40000, 20000, 30000, 10000};
        for (int i = 0; i < 4; ++i) {
            // Each side is tested by itself, so a row at the edge of the band keeps the sides that
            // reach into the shown outline. A side that passes is drawn at its full length, not
            // clipped.
            if (!shown.intersects(Outline::around(sides[i].first, sides[i].second).withMargin(0))) {
                continue;
            }
            auto line = std::make_unique<GLine>(toSheet.transformPoint(sides[i].first),
                                                toSheet.transformPoint(sides[i].second), tags[i] + first);
            line->setVisibleType(VisibleType::Visible);
            line->setFlag(NodeFlag::Pickable, false);
            line->setFlag(NodeFlag::Snappable);
            gRep->attachSubNode(std::move(line));
        }
    }
    return gRep;
}

void GCSViewport::listParams(Arr<ElementId>& ids) const {
    Viewport::listParams(ids);
    const ElementId own[] = {scheduleFirstRow, scheduleRowsShown, scheduleTotalRows};
    // The viewport's own parameters follow the number of columns per row when the base class lists
    // it, and otherwise go to the end.
    const auto after = std::ranges::find(ids, scheduleColumnsPerRow);
    ids.insert(after == ids.end() ? ids.end() : after + 1, std::begin(own), std::end(own));
}

// The total comes from the view at each call and is 0 without one; the other two are derived from
// the stored band.
ParameterValue GCSViewport::getParameterValueImpl(ElementId paramId) const {
    if (paramId == scheduleFirstRow) {
        return m_rowsFrom;
    }
    if (paramId == scheduleRowsShown) {
        return getRowCount();
    }
    if (paramId == scheduleTotalRows) {
        const DBViewGraphSchedColumn* view = getScheduleView();
        return view ? view->getNumberOfRows() : 0;
    }
    return Viewport::getParameterValueImpl(paramId);
}

bool GCSViewport::isValidParameterValueImpl(ElementId paramId, const ParameterValue& value,
                                            Owner<FailureMessage>* failure) const {
    const std::int64_t n = value.asInteger();
    if (paramId == scheduleFirstRow) {
        // A new first row moves the band as a whole, so its length is kept and a band that was in
        // order stays in order.
        return checkSegmentRange(n, n + (std::int64_t{m_rowsThru} - m_rowsFrom), failure);
    }
    if (paramId == scheduleRowsShown) {
        // The first row stays and the last one follows from the count. From row 4, a count of 3
        // ends at row 6 and passes; a count of 0 would end at row 3, before the first, and is
        // refused.
        return checkSegmentRange(m_rowsFrom, m_rowsFrom - 1 + n, failure);
    }
    return Viewport::isValidParameterValueImpl(paramId, value, failure);
}

// Touches the element before changing it, and marks the parameter only when the value differs;
// setting the present value again leaves the element alone. The range is not checked here but in
// isValidParameterValueImpl.
Err GCSViewport::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    const std::int64_t n = value.asInteger();
    if (paramId == scheduleFirstRow) {
        if (n != m_rowsFrom) {
            preTouchElement();
            // The last row must be computed while the old first row is still stored. Moving rows 4
            // to 6 to first row 10 gives 6 - 4 + 10 = 12; with the two lines swapped the length of
            // the band would be lost.
            m_rowsThru = clampRow(std::int64_t{m_rowsThru} - m_rowsFrom + n);
            m_rowsFrom = clampRow(n);
            markParameterTouched(scheduleFirstRow);
        }
        return Err::Ok;
    }
    if (paramId == scheduleRowsShown) {
        if (n != getRowCount()) {
            preTouchElement();
            m_rowsThru = clampRow(m_rowsFrom - 1 + n);
            markParameterTouched(scheduleRowsShown);
        }
        return Err::Ok;
    }
    return Viewport::setParameterValueImpl(paramId, value);
}

// Each parameter that the view lists becomes a parent, so the viewport's computed data follows a
// change of any of them.
void GCSViewport::addComputedDataParents(Arr<Atom>& parents) const {
    if (const DBViewGraphSchedColumn* view = getScheduleView()) {
        Arr<ElementId> ids;
        view->listParams(ids);
        for (const ElementId id : ids) {
            parents.push_back(Atom::parameter(view->getId(), id));
        }
    }
    Viewport::addComputedDataParents(parents);
}

void GCSViewport::addAppearanceParents(Arr<Atom>& parents) const {
    if (const DBViewGraphSchedColumn* view = getScheduleView()) {
        parents.push_back(Atom::element(view->getId()));
        // The table is an element of its own, so its changes need a parent beside that of the
        // view.
        if (dynamic_cast<const GraphSchedColumnTable*>(view->getViewer())) {
            parents.push_back(Atom::element(view->getViewerId()));
        }
    }
    Viewport::addAppearanceParents(parents);
}

// Takes 64-bit values so that callers can pass sums that have not yet been clamped. Equal ends are
// valid and mean one row.
bool checkSegmentRange(std::int64_t first, std::int64_t last, Owner<FailureMessage>* message) {
    if (first <= last) {
        return true;
    }
    if (message) {
        *message = std::make_unique<FailureMessage>(ScheduleViewFailures::SegmentsStartIsGreaterThanSegmentsEnd);
    }
    return false;
}

// Narrows the outline to the rows from rowsFrom through rowsThru, counted from 1, while the layout
// counts rows from 0. It first cuts at the gaps around the band, then shrinks the result to what
// the elements there and the rows' own box occupy. An outline that is empty after the cut stays
// empty.
void DBViewGraphSchedColumn::cropModelOutline(Outline& outline, int rowsFrom, int rowsThru) const {
    const GCSRowLayout layout = getRowLayout();
    const std::int64_t rows = layout.rowCount();
    const std::int64_t from = rowsFrom;
    const std::int64_t thru = rowsThru;
    // A band that covers the schedule leaves the outline exactly as it came, including parts that
    // lie outside the rows.
    if (from <= 1 && thru >= rows) {
        return;
    }
    // The top of the first row's title; a band that starts beyond the last row is placed as if each row after the
    // last had a title of the usual height.
    const std::int64_t firstRow = std::max<std::int64_t>(from - 1, 0);
    double zTop = firstRow < rows ? layout.rowTop(firstRow) + layout.titleHeightOf(firstRow)
                                  : layout.rowTop(firstRow) + 2 * layout.titleHeight - layout.titleHeightLast;
    // The cut runs through the middle of the gap between two rows, here and at the bottom, so
    // neighbouring bands share a border and neither takes the other's half. With rows before the
    // band, and a gap of 4, the top is at most 2 above the title.
    if (from > 1 && outline.max.z > zTop + 0.5 * layout.heightBetween) {
        outline.max.z = zTop + 0.5 * layout.heightBetween;
    }
    // Only a band that starts at or after the last row takes that row's width, which may hold
    // fewer squares; other bands take the width of the first row.
    const double xMax = layout.rowWidth(from >= rows ? rows - 1 : 0);
    const double zBottom = layout.rowBottom(std::min(rows, thru) - 1);
    if (thru < rows) {
        outline.min.z = std::max(outline.min.z, zBottom - 0.5 * layout.heightBetween);
    }
    // The view looks along y: the band takes the whole depth of the outline.
    const Outline rowBox{{0, outline.min.y, zBottom}, {xMax, outline.max.y, zTop}};
    if (outline.isEmpty()) {
        return;
    }
    const Outline clipped = outline;
    Outline reached = getModelOutline([&](ElementId id) {
        const Element* element = getDocument().getElement(id);
        // Viewers are left out because the table is one, and its graphics span the rows of the
        // whole schedule. The row box added below stands for the table's part in this band.
        if (!element || dynamic_cast<const Viewer*>(element)) {
            return false;
        }
        // What the view does not draw counts by the graphics of its own record, where it has some.
        const std::shared_ptr<const GRep> drawn = getGRep(id);
        const GRep* gRep = drawn ? drawn.get() : element->getGRep();
        const Outline box = gRep ? gRep->getBBox() : Outline{};
        return !box.isEmpty() && box.intersects(clipped);
    });
    // Gives the band its full width and height even where the columns fill less. An empty box adds
    // no points, so a band past the schedule's end can come out empty, which generateGRep tests
    // for.
    if (!rowBox.isEmpty()) {
        reached.addPoint(rowBox.min);
        reached.addPoint(rowBox.max);
    }
    if (!outline.setToIntersection(reached)) {
        outline.makeEmpty();
    }
}

}  // namespace trabeon
