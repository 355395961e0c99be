// The graphical column schedule: a view that shows every structural column of the project in a table, one square for
// each grid intersection, with the squares wrapped into rows and the levels drawn across each row. The columns are not
// copied: the view draws each model column moved into its square.
//
// Its content (levels, intersections, groups, the columns that reach beyond the band of levels, the heights of the
// title) is rebuilt by its regeneration step, `RegenGCSTrfStep`, and stored, so that undo and opening need no rebuild.
#pragma once

#include "column_schedule/GCSTypes.h"
#include "database/units/AUnits.h"
#include "essentials/datums/GeoLocation.h"
#include "essentials/gridnet/GridIntPnt.h"
#include "essentials/views/DBView.h"
#include "essentials/views/LineAndTextAttr.h"
#include "foundation/DebugModes.h"

namespace trabeon {

class GraphSchedColumnTable;

/// While on, a new schedule takes only columns attached to two grids.
extern DebugModes::DebugMode GCSNoOffGridColumns;

/// Where the rows of a schedule lie. All lengths are in the model.
struct GCSRowLayout {
    double meshWidth = 0;
    double sideWidth = 0;
    double heightAbove = 0;
    double heightBelow = 0;
    double heightBetween = 0;
    double low = 0;
    double high = 0;
    double titleHeight = 0;
    double titleHeightLast = 0;
    std::int64_t squares = 0;
    std::int64_t perRow = 1;

    std::int64_t rowCount() const { return (squares + perRow - 1) / perRow; }
    /// The height of a row without its title.
    double pitch() const { return (high - low) + heightAbove + heightBelow + heightBetween; }
    std::int64_t squaresInRow(std::int64_t row) const { return std::min(perRow, squares - row * perRow); }
    double rowWidth(std::int64_t row) const { return squaresInRow(row) * meshWidth + 2 * sideWidth; }
    bool isLastRow(std::int64_t row) const { return row + 1 >= rowCount(); }
    double titleHeightOf(std::int64_t row) const { return isLastRow(row) ? titleHeightLast : titleHeight; }
    /// How far the row's levels lie below those of the first row.
    double rowDrop(std::int64_t row) const;
    /// The bottom of the row's frame, under the band of its location texts.
    double rowBottom(std::int64_t row) const { return low - heightBelow - rowDrop(row); }
    /// The top of the row's frame, under its title.
    double rowTop(std::int64_t row) const { return high + heightAbove - rowDrop(row); }
};

class DBViewGraphSchedColumn : public DBView {
public:
    static const PersistentClass<DBViewGraphSchedColumn, DBView> kClass;

    /// Adds a schedule with its table, and makes it the active view. Its content follows when the transaction
    /// regenerates.
    static DBViewGraphSchedColumn& create(ADocument& doc);

    DBViewGraphSchedColumn();
    DBViewGraphSchedColumn(ElementId typeId, ADocument& doc, ElementId viewerId);

    // What the user sets

    const AString& getTitle() const { return m_title; }
    const AString& getLocationLow() const { return m_locationLow; }
    const AString& getLocationHigh() const { return m_locationHigh; }
    double getMeshWidth() const { return m_meshWidth; }
    /// Does nothing for a width almost equal to the present one.
    void setMeshWidth(double width);
    double getSideWidth() const { return m_sideWidth; }
    double getHeightAbove() const { return m_heightAbove; }
    double getHeightBelow() const { return m_heightBelow; }
    double getHeightBetween() const { return m_heightBetween; }
    double getTitleHeight() const { return m_titleHeight; }
    double getTitleHeightLast() const { return m_titleHeightLast; }
    ElementId getTopLevelId() const { return m_topLevelId; }
    ElementId getBottomLevelId() const { return m_bottomLevelId; }
    /// At least 1, whatever a file held.
    int getNumberOfColumnsPerLine() const { return std::max(m_columnsPerRow, 1); }
    int getGroupSimilar() const { return m_groupSimilar != 0 ? 1 : 0; }
    int getOffGrid() const { return m_offGrid != 0 ? 1 : 0; }
    int getOldSize() const { return m_oldSize; }
    void setOldSize(int oldSize);
    BaseElevationType getBaseElevationType() const { return m_baseElevationType; }
    /// The next drawing shows the change: no atom is touched.
    void setBaseElevationType(BaseElevationType type);
    bool getIsLegacy() const { return m_isLegacy; }
    void setIsLegacy(bool legacy);
    /// Structural material kinds whose columns are left out.
    const Arr<int>& getSmtEschew() const { return m_smtEschew; }
    /// Copies them into `materials`; throws ArgumentNullException for a null array.
    Err getMaterialEschew(Arr<int>* materials) const;
    void setMaterialEschew(const Arr<int>& materials);
    const IdSet& getHiddenLevelIds() const { return m_hiddenLevelIds; }
    void setHiddenLevelIds(const IdSet& levelIds);
    /// Null only for a view of a damaged file.
    const FormatOptions* getFormatOptions() const { return m_oFormatOptions.get(); }
    void setFormatOptions(const FormatOptions& options);

    // The text of each kind. An index outside the kinds throws ArgumentOutOfRangeException.

    GCSTextInfo getTextInfo(int attrIdx) const;
    void setTextInfo(int attrIdx, const GCSTextInfo& info);
    /// Null, with a debug warning, for an index that names no attribute.
    const LineAndTextAttr* getLineAndTextAttr(int attrIdx, double* widthFactor = nullptr) const;
    /// Completes the width factors and the attributes that a view of an older file lacks.
    void createAttributes();
    /// The stored text settings take the view's one text size.
    void upgradeTextSize();

    // The content, as the last rebuild left it

    /// The number of squares: of groups while similar columns are grouped, else of intersections.
    int getNumberOfColumnSquares() const;
    int getNumberOfRows() const;
    const Arr<GridIntPnt>& getVisGridIntPntArr() const { return m_visGridIntPntArr; }
    void setVisGridIntPntArr(const Arr<GridIntPnt>& points);
    const Arr<ElementId>& getVisLevelIds() const { return m_visLevelIds; }
    void setVisLevelIds(const Arr<ElementId>& levelIds);
    const Arr<FirstSecondInt>& getGroupInfoArr() const { return m_groupInfoArr; }
    void setGroupInfoArr(const Arr<FirstSecondInt>& groups);
    const IdSet& getExceedsSet() const { return m_exceedsSet; }
    void setExceedsSet(const IdSet& columnIds);
    /// Empty for what is no level; throws ArgumentOutOfRangeException for an index outside the levels shown.
    AString getLevelName(int index) const;
    /// Of the level at the index among those shown; 0 for what is no level.
    double getLevelElevation(int index, bool relative) const;
    /// The elevations of the lowest and highest level shown, or of the bottom and top levels where they are set.
    /// Throws ArgumentNullException for a null out value.
    void getRangeOfLevels(double* low, double* high) const;
    GCSRowLayout getRowLayout() const;
    /// What `groupInfoColumn` answers for an intersection that is not the first of its group.
    static constexpr Err kNotFirstOfGroup = static_cast<Err>(13);
    /// The group of a square's intersection; `err` becomes `kNotFirstOfGroup` for an intersection that is not the
    /// first of its group.
    int groupInfoColumn(int index, Err& err) const;
    /// Limits the outline to the rows from `rowsFrom` to `rowsThru`, counted from 1.
    void cropModelOutline(Outline& outline, int rowsFrom, int rowsThru) const;

    /// The rebuild that the schedule's step runs. `Err::Failed` for a view without its table.
    Err calculateTrf();

    // What the host asks of a view

    ViewType getViewType() const override { return ViewType::ColumnSchedule; }
    AString getNameFormat() const override;
    ElementId getCategoryId() const override;
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    void updateForDeletion(UpdateForDeletionArgs& args) override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValueImpl(ElementId paramId) const override;
    Err setParameterValueImpl(ElementId paramId, const ParameterValue& value) override;
    void listParamsForTemplateApplication(IdSet& paramIds) const override;
    Err applyViewParameters(const DBView& viewTemplate) override;
    bool hasElementSpecificTrf() const override { return true; }
    Err getElementSpecificTrf(ElementId id, Trf& trf) const override;
    bool ownViewerContributesToOutline() const override { return true; }
    void expandGroupSimilar(const IdSet& selection, IdSet& toSelect, IdSet& toDeselect) const override;
    bool maybeVisibleInView(const Element& element) const override;
    Arr<ElementId> getShowableIds() const override;
    bool isAllowedOnMultipleSheets() const override { return true; }
    Viewport& newViewport(ElementId drawingId) override;
    void getTagPositionParents(Arr<Atom>& parents) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;
    void bindParts() override;
    void resetUnstoredMembers() override;

    /// The parameters that `listParams` adds for the schedule, as a template or not.
    static Arr<ElementId> scheduleParamIds(bool isTemplate);

protected:
    Err changeTypeIdImpl(ElementId typeId) override;

private:
    friend class RegenGCSTrfStep;

    LineAndTextAttr* getLineAndTextAttrForWrite(int attrIdx);
    void setTitle(const AString& title);
    void setLocationLow(const AString& text);
    void setLocationHigh(const AString& text);
    void setColumnsPerRow(int count);
    void setDimension(double& field, double value);
    void computeTitleHeights();
    void gatherLevels(Arr<ElementId>& levelIds) const;
    void gatherColumns(Arr<GridIntPnt>& points, IdSet& exceeding, double low, double high) const;
    void applyLocationRange(Arr<GridIntPnt>& points) const;
    void groupSimilar(Arr<GridIntPnt>& points);
    void redraw(std::size_t intersectionCount);
    void updateWarnings();
    /// The first intersection that holds the column, or -1. Built once for each rebuild.
    int findColumnSquare(ElementId columnId) const;

    AString m_title;
    AString m_locationLow;
    AString m_locationHigh;
    double m_meshWidth = 1.0 / 12;
    double m_textSize = 0.0078125;
    double m_sideWidth = 1.0 / 12;
    double m_heightAbove = 1.0 / 24;
    double m_heightBelow = 1.0 / 12;
    double m_heightBetween = 1.0 / 24;
    double m_titleHeight = 0;
    double m_titleHeightLast = 0;
    ElementId m_topLevelId;
    ElementId m_bottomLevelId;
    int m_columnsPerRow = 50;
    int m_oldSize = 0;
    int m_groupSimilar = 0;
    int m_offGrid = 0;
    BaseElevationType m_baseElevationType = BaseElevationType::Project;
    bool m_isLegacy = true;
    Arr<double> m_widthScale;
    Arr<int> m_smtEschew;
    IdSet m_hiddenLevelIds;
    OwnerArr<LineAndTextAttr> m_aoAttrs;
    GCSTextInfo m_titleTextInfo;
    GCSTextInfo m_levelTextInfo;
    GCSTextInfo m_locationTextInfo;
    Owner<FormatOptions> m_oFormatOptions;
    Arr<GridIntPnt> m_visGridIntPntArr;
    Arr<ElementId> m_visLevelIds;
    Arr<FirstSecondInt> m_groupInfoArr;
    IdSet m_exceedsSet;

    /// From a column to the first intersection that holds it, and from an intersection to its group; made on first
    /// use, dropped by every change of the content, by undo and by deletion.
    struct SquareIndex {
        Map<ElementId, int> pointOfColumn;
        Arr<int> groupOfPoint;
    };
    const SquareIndex& getSquareIndex() const;
    mutable std::optional<SquareIndex> m_squareOfColumn;
};

/// Every schedule's points take the names that their grids have now.
void renewScheduleGridNames(ADocument& doc);

/// Makes the document's first schedule in a transaction of its own, and answers the new view, or -1 when the
/// regeneration failed and nothing remains. Throws InvalidOperationException inside another transaction.
ElementId createGraphicalColumnScheduleView(ADocument& doc);
/// The view that the element belongs to as its table or viewport, or the view itself; null for anything else.
const DBViewGraphSchedColumn* findScheduleView(const ADocument& doc, ElementId elementId);
DBViewGraphSchedColumn* findScheduleViewForWrite(ADocument& doc, ElementId elementId);

}  // namespace trabeon
