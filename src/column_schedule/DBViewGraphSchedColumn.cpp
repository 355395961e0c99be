// What a schedule view stores, how it is made, and its plain accessors. Its parameters are in
// DBViewGraphSchedColumnParameters.cpp, its rebuild in DBViewGraphSchedColumnLayout.cpp.
#include "column_schedule/DBViewGraphSchedColumn.h"

#include <algorithm>

#include "column_schedule/GCSViewport.h"
#include "column_schedule/GraphSchedColumnTable.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/Transaction.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/Atom.h"
#include "essentials/datums/Level.h"
#include "essentials/views/AnnotationSettings.h"
#include "essentials/views/DBViewType.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Resources.h"
#include "geometry/Tolerances.h"

namespace trabeon {

// Holds a schedule view's settings and the content last handed to it, creates the view together
// with its table element, and answers the size and lookup questions that a layout asks. Visible
// intersections, their groups and visible levels arrive through setters, and square counts, rows,
// level range and row layout are computed from them on each call. The lookup from column to
// intersection is the one cached result: it is built on first use and dropped when intersections
// or groups change, or when the stored members are bound or reset. Paper sizes are kept in the
// fields and turned into model lengths only in getRowLayout.
DebugModes::DebugMode GCSNoOffGridColumns{"GCSNoOffGridColumns", DebugModeCategory::Preview,
                                          "Disable Off-grid Columns for regression tests"};

// The strings are the names under which members are stored, so renaming a member must leave its
// string alone. The lookup m_squareOfColumn is not listed, hence it is not stored and has to be
// rebuilt from m_visGridIntPntArr and m_groupInfoArr.
const PersistentClass<DBViewGraphSchedColumn, DBView> DBViewGraphSchedColumn::kClass{
    "DBViewGraphSchedColumn",
    Version{12},
    {
        field("m_title", &DBViewGraphSchedColumn::m_title),
        field("m_locationLow", &DBViewGraphSchedColumn::m_locationLow),
        field("m_locationHigh", &DBViewGraphSchedColumn::m_locationHigh),
        field("m_meshWidth", &DBViewGraphSchedColumn::m_meshWidth),
        field("m_textSize", &DBViewGraphSchedColumn::m_textSize),
        field("m_sideWidth", &DBViewGraphSchedColumn::m_sideWidth),
        field("m_heightAbove", &DBViewGraphSchedColumn::m_heightAbove),
        field("m_heightBelow", &DBViewGraphSchedColumn::m_heightBelow),
        field("m_heightBetween", &DBViewGraphSchedColumn::m_heightBetween),
        field("m_titleHeight", &DBViewGraphSchedColumn::m_titleHeight),
        field("m_titleHeightLast", &DBViewGraphSchedColumn::m_titleHeightLast),
        field("m_topLevelId", &DBViewGraphSchedColumn::m_topLevelId),
        field("m_bottomLevelId", &DBViewGraphSchedColumn::m_bottomLevelId),
        field("m_columnsPerRow", &DBViewGraphSchedColumn::m_columnsPerRow),
        field("m_oldSize", &DBViewGraphSchedColumn::m_oldSize),
        field("m_groupSimilar", &DBViewGraphSchedColumn::m_groupSimilar),
        field("m_offGrid", &DBViewGraphSchedColumn::m_offGrid),
        field("m_baseElevationType", &DBViewGraphSchedColumn::m_baseElevationType),
        field("m_isLegacy", &DBViewGraphSchedColumn::m_isLegacy),
        field("m_widthScale", &DBViewGraphSchedColumn::m_widthScale),
        field("m_smtEschew", &DBViewGraphSchedColumn::m_smtEschew),
        field("m_hiddenLevelIds", &DBViewGraphSchedColumn::m_hiddenLevelIds),
        field("m_aoAttrs", &DBViewGraphSchedColumn::m_aoAttrs),
        field("m_titleTextInfo", &DBViewGraphSchedColumn::m_titleTextInfo),
        field("m_levelTextInfo", &DBViewGraphSchedColumn::m_levelTextInfo),
        field("m_locationTextInfo", &DBViewGraphSchedColumn::m_locationTextInfo),
        field("m_oFormatOptions", &DBViewGraphSchedColumn::m_oFormatOptions),
        field("m_visGridIntPntArr", &DBViewGraphSchedColumn::m_visGridIntPntArr),
        field("m_visLevelIds", &DBViewGraphSchedColumn::m_visLevelIds),
        field("m_groupInfoArr", &DBViewGraphSchedColumn::m_groupInfoArr),
        field("m_exceedsSet", &DBViewGraphSchedColumn::m_exceedsSet),
        // What older files kept of the content is rebuilt.
        droppedField("m_levelIds"),
        droppedField("m_gridIntPntArr"),
        droppedField("m_rowsFrom"),
        droppedField("m_rowsThru"),
    }};

namespace {

// Lengths are in feet: 30 / 304.8 = 0.0984.
constexpr double kMetricMeshWidth = 0.09842519685039369;  // 30 mm
constexpr double kImperialMeshWidth = 1.0 / 12;           // 1 inch
// By position in the document's list of usual scales: 1/96 and 1/100.
constexpr int kImperialInitialScale = 8;
constexpr int kMetricInitialScale = 10;

const AString kCreateTransaction = registerTransaction("DBViewGraphSchedColumn_1");

const ResourceTable kScheduleTexts{
    {"String_Structural_FirstGraphSchedColumnViewName", "Graphical Column Schedule"},
    {"String_Structural_GraphSchedColumn", "Column Schedule"},
    {"String_Structural_ColumnLocations", "Column Locations"},
    {"String_Structural_ViewGraphSchedAnglesTop", "Highest level"},
    {"String_Structural_ViewGraphSchedAnglesBottom", "Lowest level"},
};

/// A schedule copied into another document keeps its band of levels.
class DBViewGraphSchedColumnPasteHelper : public PasteHelper {
public:
    using PasteHelper::PasteHelper;

    // An invalid id means that no bound was chosen on that side, and it must not enter the set. A
    // view with only a top level adds one reference here, before the base class adds its own.
    void addDesiredRefs(IdSet& refs) const override {
        const auto& view = getElement<DBViewGraphSchedColumn>();
        for (const ElementId levelId : {view.getTopLevelId(), view.getBottomLevelId()}) {
            if (levelId.isValid()) {
                refs.insert(levelId);
            }
        }
        PasteHelper::addDesiredRefs(refs);
    }
};

const HelperFactory<PasteHelper, DBViewGraphSchedColumn, DBViewGraphSchedColumnPasteHelper> kSchedulePasteHelper;

}  // namespace

// Rows count from 0, and row 0 has no drop. The integer division finds the partly filled last row:
// 120 squares at 50 per row give 2, and row 2 holds the remaining 20. With 100 squares it also
// gives 2, but the rows are then only 0 and 1, so none is adjusted. The drop already includes
// titleHeight for that row, so just the difference is added: with pitch 10 and title heights 2 and
// 3, row 2 drops 24 + 1 = 25.
double GCSRowLayout::rowDrop(std::int64_t row) const {
    const double drop = static_cast<double>(row) * (pitch() + titleHeight);
    // A last row of fewer squares has a title of its own height.
    return row > 0 && row == squares / perRow ? drop + (titleHeightLast - titleHeight) : drop;
}

// Makes the format options here too, so that the owning pointer is not null on either way of
// construction.
DBViewGraphSchedColumn::DBViewGraphSchedColumn() : m_oFormatOptions(std::make_unique<FormatOptions>()) {}

// The viewer id is that of the table element, which create adds first. Fields are assigned
// directly, without the touching that the setters do. The mesh width and text size must be set
// before the values taken from them below.
DBViewGraphSchedColumn::DBViewGraphSchedColumn(ElementId typeId, ADocument& doc, ElementId viewerId)
    : DBView(doc, typeId, viewerId), m_oFormatOptions(std::make_unique<FormatOptions>()) {
    m_baseElevationType = BaseElevationType::Shared;
    m_isLegacy = false;
    setName(loadString("String_Structural_FirstGraphSchedColumnViewName"));
    const bool imperial = doc.getAUnits().isImperial();
    setInitialViewScale(imperial ? kImperialInitialScale : kMetricInitialScale);
    m_meshWidth = imperial ? kImperialMeshWidth : kMetricMeshWidth;
    m_textSize = annotationSetting(AnnotationSetting::TextSize, doc.getAUnits());
    for (GCSTextInfo* info : {&m_titleTextInfo, &m_levelTextInfo, &m_locationTextInfo}) {
        info->m_height = m_textSize;
    }
    m_columnsPerRow = 50;
    m_oldSize = 0;
    // The debug mode is read once, at creation; the result is stored with the view, so switching
    // the mode later does not alter this field.
    m_offGrid = GCSNoOffGridColumns.isEnabled() ? 0 : 1;
    // The four sizes only start out as multiples of the mesh width. In imperial units that is 1
    // inch for the side and below, and half an inch above and between.
    m_sideWidth = m_meshWidth;
    m_heightAbove = m_meshWidth * 0.5;
    m_heightBelow = m_meshWidth;
    m_heightBetween = m_meshWidth * 0.5;
    // The table is drawn in the plane of x and z.
    setViewFrame(kOrigin, kXAxis, kZAxis);
    setDisplayStyle(DisplayStyle::HiddenLine);
}

// The order matters: the view's constructor needs the table's id, and the attributes are created
// only once finishCreatingDBView has taken over the view. The pointer is moved from there, so the
// returned reference is what the remaining steps use.
DBViewGraphSchedColumn& DBViewGraphSchedColumn::create(ADocument& doc) {
    GraphSchedColumnTable& table = doc.addElement(std::make_unique<GraphSchedColumnTable>(doc));
    const ElementId typeId = DBViewType::getDefDBViewTypeId(doc, ViewFamily::ColumnSchedule);
    auto made = std::make_unique<DBViewGraphSchedColumn>(typeId, doc, table.getId());
    DBViewGraphSchedColumn& view = finishCreatingDBView(std::move(made));
    view.createAttributes();
    doc.setActiveViewId(view.getId());
    return view;
}

ElementId createGraphicalColumnScheduleView(ADocument& doc) {
    Transaction transaction(doc, kCreateTransaction, "Create graphical column schedule");
    // Only the id is kept, since a reference to the view would be of no use after a rollback. The
    // caller then gets kInvalidId.
    const ElementId viewId = DBViewGraphSchedColumn::create(doc).getId();
    // Committing regenerates, which builds the table; a failed regeneration rolls the view back.
    return transaction.commit() == TransactionStatus::committed ? viewId : kInvalidId;
}

AString DBViewGraphSchedColumn::getNameFormat() const {
    return loadString("String_Structural_GraphSchedColumn");
}

ElementId DBViewGraphSchedColumn::getCategoryId() const {
    return CategoryId::views;
}

// Setting the present type succeeds before any lookup. Any other id must name an existing view
// type of the column schedule family; otherwise the type stays as it was.
Err DBViewGraphSchedColumn::changeTypeIdImpl(ElementId typeId) {
    if (typeId == getTypeId()) {
        return Err::Ok;
    }
    const auto* type = getDocument().get<DBViewType>(typeId);
    if (!type || type->getViewFamily() != ViewFamily::ColumnSchedule) {
        dbgWarn("invalid DBViewType id");
        return Err::Failed;
    }
    return DBView::changeTypeIdImpl(typeId);
}

// A difference within tolerance leaves the element untouched and so asks for no new layout. The
// side width and the heights are fields of their own and do not follow the new width.
void DBViewGraphSchedColumn::setMeshWidth(double width) {
    if (almostEqual(width, m_meshWidth)) {
        return;
    }
    preTouchElement();
    m_meshWidth = width;
    markAtomTouched(AtomKind::scheduleLayout);
}

void DBViewGraphSchedColumn::setOldSize(int oldSize) {
    setField(*this, m_oldSize, oldSize);
}

void DBViewGraphSchedColumn::setBaseElevationType(BaseElevationType type) {
    setField(*this, m_baseElevationType, type);
}

void DBViewGraphSchedColumn::setIsLegacy(bool legacy) {
    setField(*this, m_isLegacy, legacy);
}

Err DBViewGraphSchedColumn::getMaterialEschew(Arr<int>* materials) const {
    // The caller's list is replaced, not appended to.
    requireNonNull(materials, "pArr") = m_smtEschew;
    return Err::Ok;
}

void DBViewGraphSchedColumn::setMaterialEschew(const Arr<int>& materials) {
    // Unlike the other lists, setting the excluded materials changes the view even to what it holds.
    preTouchElement();
    m_smtEschew = materials;
    markParameterTouched(ParamId::scheduleExcludedMaterials);
}

void DBViewGraphSchedColumn::setHiddenLevelIds(const IdSet& levelIds) {
    setParameterField(*this, m_hiddenLevelIds, levelIds, ParamId::scheduleHiddenLevels);
}

// The former options object is destroyed, so no reference to it may be held across this call. The
// element is marked as changed even when the options are equal.
void DBViewGraphSchedColumn::setFormatOptions(const FormatOptions& options) {
    preTouchElement();
    m_oFormatOptions = std::make_unique<FormatOptions>(options);
    markParameterTouched(ParamId::scheduleFormatOptions);
}

void DBViewGraphSchedColumn::setExceedsSet(const IdSet& columnIds) {
    setField(*this, m_exceedsSet, columnIds);
}

void DBViewGraphSchedColumn::setGroupInfoArr(const Arr<FirstSecondInt>& groups) {
    // The lookup stores the group of each intersection, so it goes stale with the groups. It is
    // dropped only when setField reports a real change.
    if (setField(*this, m_groupInfoArr, groups)) {
        m_squareOfColumn.reset();
    }
}

void DBViewGraphSchedColumn::setVisGridIntPntArr(const Arr<GridIntPnt>& points) {
    // The inequality of intersections also looks at their columns.
    if (setField(*this, m_visGridIntPntArr, points)) {
        // The lookup holds positions in this list, which a new list may shift or remove.
        m_squareOfColumn.reset();
    }
}

// The column lookup does not depend on levels, so it stays.
void DBViewGraphSchedColumn::setVisLevelIds(const Arr<ElementId>& levelIds) {
    setField(*this, m_visLevelIds, levelIds);
}

// With grouping on, a square stands for a whole group: ten intersections in three groups make
// three squares.
int DBViewGraphSchedColumn::getNumberOfColumnSquares() const {
    return static_cast<int>(m_groupSimilar != 0 ? m_groupInfoArr.size() : m_visGridIntPntArr.size());
}

// Rounds up: at 50 per row, 100 squares give 149 / 50 = 2 rows, 101 give 150 / 50 = 3, and none
// give 0. The 64-bit sum cannot overflow for a very large row length. The number per row is the
// divisor and must not be zero.
int DBViewGraphSchedColumn::getNumberOfRows() const {
    const std::int64_t squares = getNumberOfColumnSquares();
    const std::int64_t perRow = getNumberOfColumnsPerLine();
    return static_cast<int>((squares + perRow - 1) / perRow);
}

// An index outside the visible levels throws, whereas getLevelElevation only warns and returns 0.
// A valid index whose level is no longer found gives an empty name.
AString DBViewGraphSchedColumn::getLevelName(int index) const {
    if (index < 0 || index >= std::ssize(m_visLevelIds)) {
        throw ArgumentOutOfRangeException("index", "There is no such level in the schedule.");
    }
    const auto* level = getDocument().get<Level>(m_visLevelIds[index]);
    return level ? level->getName() : AString();
}

double DBViewGraphSchedColumn::getLevelElevation(int index, bool relative) const {
    if (index < 0 || index >= std::ssize(m_visLevelIds)) {
        dbgWarn("getLevelElevation of non-existent level", DebugSeverity::Normal);
        return 0.0;
    }
    const auto* level = getDocument().get<Level>(m_visLevelIds[index]);
    if (!level) {
        return 0.0;
    }
    return relative ? level->getRelativeElevation() : level->getElevation();
}

// A chosen bottom or top level overrides the visible ones; a bound that is unset or no longer
// found falls back to the first or last visible level. The fallback therefore relies on the
// visible levels being ordered from low to high. With levels at 0, 10 and 20 and a chosen top at
// 30, the range is 0 to 30. With no visible levels and no bounds, both ends are 0 and
// getLevelElevation warns twice.
void DBViewGraphSchedColumn::getRangeOfLevels(double* low, double* high) const {
    double& lowOut = requireNonNull(low, "pLowLevel");
    double& highOut = requireNonNull(high, "pHighLevel");
    const ADocument& doc = getDocument();
    double lowest = getLevelElevation(0, false);
    if (const auto* bottom = m_bottomLevelId.isValid() ? doc.get<Level>(m_bottomLevelId) : nullptr) {
        lowest = bottom->getElevation();
    }
    double highest = getLevelElevation(static_cast<int>(m_visLevelIds.size()) - 1, false);
    if (const auto* top = m_topLevelId.isValid() ? doc.get<Level>(m_topLevelId) : nullptr) {
        highest = top->getElevation();
    }
    lowOut = lowest;
    highOut = highest;
}

// Dividing by the view scale turns paper sizes into model lengths: at 1/96, a mesh width of 1/12
// foot becomes 8 feet. The title heights are taken undivided, and rowDrop adds them to the pitch,
// so they must already be model lengths.
GCSRowLayout DBViewGraphSchedColumn::getRowLayout() const {
    const double scale = getViewScale();
    GCSRowLayout layout{
        .meshWidth = m_meshWidth / scale,
        .sideWidth = m_sideWidth / scale,
        .heightAbove = m_heightAbove / scale,
        .heightBelow = m_heightBelow / scale,
        .heightBetween = m_heightBetween / scale,
        .titleHeight = m_titleHeight,
        .titleHeightLast = m_titleHeightLast,
        .squares = getNumberOfColumnSquares(),
        .perRow = getNumberOfColumnsPerLine(),
    };
    getRangeOfLevels(&layout.low, &layout.high);
    return layout;
}

// The document owns the new viewport, which refers back to this view by id; findScheduleView
// follows that id.
Viewport& DBViewGraphSchedColumn::newViewport(ElementId drawingId) {
    return getDocument().addElement(std::make_unique<GCSViewport>(getDocument(), drawingId, getId()));
}

// A pasted view goes back to the base elevation type that a new view starts with, whatever the
// source view used.
Err DBViewGraphSchedColumn::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    setBaseElevationType(BaseElevationType::Shared);
    return DBView::updateAfterPasteInto(args);
}

void DBViewGraphSchedColumn::bindParts() {
    DBView::bindParts();
    m_squareOfColumn.reset();
}

void DBViewGraphSchedColumn::resetUnstoredMembers() {
    DBView::resetUnstoredMembers();
    m_squareOfColumn.reset();
}

// Fills the cache on first use even though the method is const. The returned reference holds only
// until the next reset, so it must not be kept across a setter of intersections or groups.
const DBViewGraphSchedColumn::SquareIndex& DBViewGraphSchedColumn::getSquareIndex() const {
    if (!m_squareOfColumn) {
        SquareIndex& index = m_squareOfColumn.emplace();
        for (int i = 0; i < std::ssize(m_visGridIntPntArr); ++i) {
            for (const ElementId id : m_visGridIntPntArr[i].getColumnIdArr()) {
                // A column listed at several intersections keeps the first: one found at 2 and 5
                // maps to 2.
                index.pointOfColumn.try_emplace(id, i);
            }
        }
        // Intersections that no group covers keep -1.
        index.groupOfPoint.assign(m_visGridIntPntArr.size(), -1);
        for (int group = 0; group < std::ssize(m_groupInfoArr); ++group) {
            const FirstSecondInt& range = m_groupInfoArr[group];
            // A group covers first up to but not including second, clamped to the existing
            // intersections. With five intersections, the range 3 to 8 covers only 3 and 4.
            for (int i = std::max(range.first, 0); i < std::min<int>(range.second, std::ssize(m_visGridIntPntArr));
                 ++i) {
                // Where ranges overlap, the earlier group wins: with 0 to 3 and 2 to 5,
                // intersection 2 stays in group 0.
                if (index.groupOfPoint[i] < 0) {
                    index.groupOfPoint[i] = group;
                }
            }
        }
    }
    return *m_squareOfColumn;
}

// The result is a position among the visible intersections, even when similar columns are grouped,
// or -1 for a column that is not shown.
int DBViewGraphSchedColumn::findColumnSquare(ElementId columnId) const {
    const SquareIndex& index = getSquareIndex();
    const auto found = index.pointOfColumn.find(columnId);
    return found == index.pointOfColumn.end() ? -1 : found->second;
}

// Builds each intersection anew from its grids and offsets. The setter compares the lists, so a
// view where nothing differs is not touched.
void renewScheduleGridNames(ADocument& doc) {
    for (DBViewGraphSchedColumn* view : doc.getAll<DBViewGraphSchedColumn>()) {
        Arr<GridIntPnt> points;
        for (const GridIntPnt& point : view->getVisGridIntPntArr()) {
            GridIntPnt& renewed = points.emplace_back(doc, point.getGrids(), point.getOffsets());
            // The constructor is not given the columns. Without this copy they would be lost, and
            // the comparison in the setter, which looks at them, would see a change.
            renewed.setColumnIdArr(point.getColumnIdArr());
        }
        view->setVisGridIntPntArr(points);
    }
}

// Accepts the id of the view itself, of a viewport that shows it or of its table. An id without an
// element fails all three casts and gives null.
const DBViewGraphSchedColumn* findScheduleView(const ADocument& doc, ElementId elementId) {
    const Element* element = doc.getElement(elementId);
    if (const auto* view = dynamic_cast<const DBViewGraphSchedColumn*>(element)) {
        return view;
    }
    if (const auto* viewport = dynamic_cast<const GCSViewport*>(element)) {
        return doc.get<DBViewGraphSchedColumn>(viewport->getDBViewId());
    }
    if (const auto* table = dynamic_cast<const GraphSchedColumnTable*>(element)) {
        return doc.get<DBViewGraphSchedColumn>(table->getDBViewId());
    }
    return nullptr;
}

// Resolves the id through the const search, then fetches the view again from the non-const
// document to get write access without casting const away.
DBViewGraphSchedColumn* findScheduleViewForWrite(ADocument& doc, ElementId elementId) {
    const DBViewGraphSchedColumn* view = findScheduleView(doc, elementId);
    return view ? doc.get<DBViewGraphSchedColumn>(view->getId()) : nullptr;
}

}  // namespace trabeon
