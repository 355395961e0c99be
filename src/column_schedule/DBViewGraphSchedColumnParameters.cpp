// The parameters of a schedule view, what a template hands on, and the text of its three kinds.
#include <climits>

#include "column_schedule/DBViewGraphSchedColumn.h"
#include "column_schedule/GCSLocations.h"
#include "column_schedule/GCSTypes.h"
#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamTable.h"
#include "database/regeneration/Atom.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "geometry/Tolerances.h"

namespace trabeon {

namespace {

using namespace ParamId;

/// A location text: two grid names joined by "-".
class ParamDefGridInt : public ParamDefString {
public:
    static const PersistentClass<ParamDefGridInt, ParamDefString> kClass;

    using ParamDefString::ParamDefString;
    // The text is matched against grid names and is no quantity to calculate with.
    bool isAcceptableInFormulas() const override { return false; }
};

const PersistentClass<ParamDefGridInt, ParamDefString> ParamDefGridInt::kClass{"ParamDefGridInt", Version{0}};

/// The number format of the lengths in the schedule, edited on the view, its viewport or its table.
class ParamDefGCSFormatOptions : public ParamDefFormatOptions {
public:
    static const PersistentClass<ParamDefGCSFormatOptions, ParamDefFormatOptions> kClass;

    using ParamDefFormatOptions::ParamDefFormatOptions;

    const ParamDefValue& getParamDefValue() const override {
        // One value shared by all calls; the reference that is returned stays valid after the
        // call.
        static const ParamDefValue lengths{kInvalidId, SpecTypeId::Length, AllowedValues::Signed};
        return lengths;
    }
    const FormatOptions* getFormatOptions(const ADocument& doc, ElementId elementId) const override {
        // The id may be that of the view, its viewport or its table; findScheduleView leads each
        // to the same view, so all three show one format. Anything else gives null.
        const DBViewGraphSchedColumn* view = findScheduleView(doc, elementId);
        return view ? view->getFormatOptions() : nullptr;
    }
    void setFormatOptions(ADocument& doc, ElementId elementId, const FormatOptions& options) const override {
        // Does nothing for an element that belongs to no schedule.
        if (DBViewGraphSchedColumn* view = findScheduleViewForWrite(doc, elementId)) {
            view->setFormatOptions(options);
        }
    }
};

const PersistentClass<ParamDefGCSFormatOptions, ParamDefFormatOptions> ParamDefGCSFormatOptions::kClass{
    "ParamDefGCSFormatOptions", Version{0}};

const ParamTableInit kScheduleLevelAndLocationParams{[](ParamTable& table) {
    table.add<ParamDefLevel>(scheduleTopLevel, "String_Structural_ViewGraphSchedAnglesTop");
    table.add<ParamDefLevel>(scheduleBottomLevel, "String_Structural_ViewGraphSchedAnglesBottom");
    table.add<ParamDefGridInt>(scheduleLowerLocation);
    table.add<ParamDefGridInt>(scheduleUpperLocation);
    table.add<ParamDefGCSFormatOptions>(scheduleFormatOptions).setAllowMultipleElems(false);
}};

const ParamTableInit kScheduleBaseElevationParam{[](ParamTable& table) {
    // The numbers are the stored values of the choice, so an entry must keep its number when
    // others are added.
    table.addCombo(scheduleBaseElevation, {{0, "IDS_PROJECT"}, {1, "IDS_SHARED"}});
}};

const ParamTableInit kScheduleParams{[](ParamTable& table) {
    table.add<ParamDefButton>(scheduleExcludedMaterials).setAllowMultipleElems(false);
    table.add<ParamDefYesNo>(scheduleGroupSimilar);
    // The first row, the rows shown and the total are defined here, but scheduleParamIds does not
    // name them, and the view's getParameterValueImpl hands them on to DBView.
    table.add<ParamDefInt>(scheduleFirstRow, 1, INT_MAX);
    table.add<ParamDefString>(scheduleTitle);
    table.add<ParamDefButton>(scheduleTextAttributes).setAllowMultipleElems(false);
    table.add<ParamDefButton>(scheduleDimensions).setAllowMultipleElems(false);
    table.add<ParamDefInt>(scheduleRowsShown, 1, INT_MAX);
    table.add<ParamDefInt>(scheduleTotalRows).setReadOnly();
    table.add<ParamDefButton>(scheduleHiddenLevels);
    // The lower limit of 1 matches the check in setParameterValueImpl. The count divides the
    // squares into rows, so 0 would have no meaning.
    table.add<ParamDefInt>(scheduleColumnsPerRow, 1, INT_MAX);
    table.add<ParamDefInt>(scheduleSquareCount).setReadOnly();
    table.add<ParamDefYesNo>(scheduleOffGridColumns);
}};

/// While a thread lists a view's parameters, a listing that this causes on the same thread adds nothing.
thread_local bool listingScheduleParams = false;

/// The public layer takes every value that the names of the kinds of text cover, the count among them.
void checkAttrIdx(int attrIdx) {
    if (!getGCSAttrIdxName(attrIdx)) {
        throw ArgumentOutOfRangeException("attrIdx", "Please refer to GCSAttrIdx.");
    }
}

}  // namespace

// The order here is the order in which listParams appends them. A template gets eight parameters,
// the same eight that listParamsForTemplateApplication adds and applyViewParameters copies; the
// three places must be changed together.
Arr<ElementId> DBViewGraphSchedColumn::scheduleParamIds(bool isTemplate) {
    Arr<ElementId> ids;
    // A template has no squares of its own to count.
    if (!isTemplate) {
        ids.push_back(scheduleSquareCount);
    }
    ids.insert(ids.end(), {scheduleColumnsPerRow, scheduleGroupSimilar, scheduleTitle});
    // The buttons are offered on real views; a template hands on none of the settings behind them.
    if (!isTemplate) {
        ids.insert(ids.end(), {scheduleTextAttributes, scheduleDimensions, scheduleHiddenLevels});
    }
    ids.insert(ids.end(), {scheduleTopLevel, scheduleBottomLevel, scheduleLowerLocation, scheduleUpperLocation});
    if (!isTemplate) {
        ids.push_back(scheduleExcludedMaterials);
    }
    ids.push_back(scheduleOffGridColumns);
    if (!isTemplate) {
        ids.push_back(scheduleFormatOptions);
    }
    return ids;
}

void DBViewGraphSchedColumn::listParams(Arr<ElementId>& ids) const {
    // A nested call returns with `ids` unchanged; the outer call adds the parameters.
    if (listingScheduleParams) {
        return;
    }
    listingScheduleParams = true;
    // If the base class throws, the flag has to be cleared before the exception goes on. Otherwise
    // every later listing on this thread would return without adding anything.
    try {
        DBView::listParams(ids);
    } catch (...) {
        listingScheduleParams = false;
        throw;
    }
    const Arr<ElementId> own = scheduleParamIds(isTemplate());
    ids.insert(ids.end(), own.begin(), own.end());
    listingScheduleParams = false;
}

ParameterValue DBViewGraphSchedColumn::getParameterValueImpl(ElementId paramId) const {
    if (paramId == scheduleTitle) {
        return m_title;
    }
    if (paramId == scheduleLowerLocation) {
        return m_locationLow;
    }
    if (paramId == scheduleUpperLocation) {
        return m_locationHigh;
    }
    if (paramId == scheduleColumnsPerRow) {
        return m_columnsPerRow;
    }
    if (paramId == scheduleGroupSimilar) {
        return m_groupSimilar;
    }
    if (paramId == scheduleOffGridColumns) {
        return m_offGrid;
    }
    if (paramId == scheduleSquareCount) {
        // Worked out at each call from the stored content, so it changes with grouping and with
        // each rebuild; there is no field to set.
        return getNumberOfColumnSquares();
    }
    // The five lengths can be read and set by their own ids, although scheduleParamIds lists just
    // scheduleDimensions for them.
    const std::pair<ElementId, double> dimensions[] = {{scheduleMeshWidth, m_meshWidth},
                                                       {scheduleSideWidth, m_sideWidth},
                                                       {scheduleHeightAbove, m_heightAbove},
                                                       {scheduleHeightBelow, m_heightBelow},
                                                       {scheduleHeightBetween, m_heightBetween}};
    for (const auto& [id, value] : dimensions) {
        if (paramId == id) {
            return value;
        }
    }
    if (paramId == scheduleTopLevel) {
        return m_topLevelId;
    }
    if (paramId == scheduleBottomLevel) {
        return m_bottomLevelId;
    }
    // Everything the schedule does not hold itself is answered by the base class.
    return DBView::getParameterValueImpl(paramId);
}

Err DBViewGraphSchedColumn::setParameterValueImpl(ElementId paramId, const ParameterValue& value) {
    if (paramId == scheduleTitle) {
        setTitle(value.asString());
    } else if (paramId == scheduleLowerLocation || paramId == scheduleUpperLocation) {
        // A text that names no grid is kept, but the user is told.
        validateLocationGridNames(getDocument(), getId(), value.asString());
        paramId == scheduleLowerLocation ? setLocationLow(value.asString()) : setLocationHigh(value.asString());
    } else if (paramId == scheduleColumnsPerRow) {
        // A count below 1 is not stored: the base class gets the value and decides on the answer.
        if (value.asInteger() < 1) {
            return DBView::setParameterValueImpl(paramId, value);
        }
        setColumnsPerRow(value.asInteger());
    } else if (paramId == scheduleGroupSimilar) {
        // The integer is stored as given; getGroupSimilar and getOffGrid reduce any nonzero number
        // to 1.
        setParameterField(*this, m_groupSimilar, value.asInteger(), paramId);
    } else if (paramId == scheduleOffGridColumns) {
        setParameterField(*this, m_offGrid, value.asInteger(), paramId);
    } else if (paramId == scheduleMeshWidth) {
        // The length goes through setDimension, so that the change is reported under the shared
        // dimensions parameter.
        setDimension(m_meshWidth, value.asDouble());
    } else if (paramId == scheduleSideWidth) {
        setDimension(m_sideWidth, value.asDouble());
    } else if (paramId == scheduleHeightAbove) {
        setDimension(m_heightAbove, value.asDouble());
    } else if (paramId == scheduleHeightBelow) {
        setDimension(m_heightBelow, value.asDouble());
    } else if (paramId == scheduleHeightBetween) {
        setDimension(m_heightBetween, value.asDouble());
    } else if (paramId == scheduleTopLevel) {
        // An invalid id removes the limit: gatherColumns tests each level's id before it drops a
        // column for lying beyond it.
        setParameterField(*this, m_topLevelId, value.asElementId(), paramId);
    } else if (paramId == scheduleBottomLevel) {
        setParameterField(*this, m_bottomLevelId, value.asElementId(), paramId);
    } else {
        return DBView::setParameterValueImpl(paramId, value);
    }
    return Err::Ok;
}

void DBViewGraphSchedColumn::setTitle(const AString& title) {
    setParameterField(*this, m_title, title, scheduleTitle);
}

void DBViewGraphSchedColumn::setLocationLow(const AString& text) {
    setParameterField(*this, m_locationLow, text, scheduleLowerLocation);
}

void DBViewGraphSchedColumn::setLocationHigh(const AString& text) {
    setParameterField(*this, m_locationHigh, text, scheduleUpperLocation);
}

void DBViewGraphSchedColumn::setColumnsPerRow(int count) {
    setParameterField(*this, m_columnsPerRow, count, scheduleColumnsPerRow);
}

void DBViewGraphSchedColumn::setDimension(double& field, double value) {
    // `field` must be one of this view's own lengths. All of them are marked under
    // scheduleDimensions, not under the id by which they were set, so whatever depends on any of
    // the lengths has one parameter to watch.
    setParameterField(*this, field, value, scheduleDimensions);
}

void DBViewGraphSchedColumn::listParamsForTemplateApplication(IdSet& paramIds) const {
    DBView::listParamsForTemplateApplication(paramIds);
    // Added to those of the base class. An id that is listed here also needs its copying in
    // applyViewParameters.
    paramIds.insert({scheduleColumnsPerRow, scheduleGroupSimilar, scheduleOffGridColumns, scheduleTitle,
                     scheduleLowerLocation, scheduleUpperLocation, scheduleTopLevel, scheduleBottomLevel});
}

Err DBViewGraphSchedColumn::applyViewParameters(const DBView& viewTemplate) {
    // The values go through setParameterValue instead of straight into the fields, so that they
    // pass the same checks as other edits.
    for (const ElementId id : {scheduleColumnsPerRow, scheduleGroupSimilar, scheduleOffGridColumns}) {
        if (templateAppliesParameter(viewTemplate, id)) {
            // A template that answers no integer leaves this view's value as it is, unlike the
            // texts below.
            if (const std::optional<int> value = viewTemplate.getIntParam(id)) {
                setParameterValue(id, *value);
            }
        }
    }
    // A template without a text clears this view's.
    for (const ElementId id : {scheduleTitle, scheduleLowerLocation, scheduleUpperLocation}) {
        if (templateAppliesParameter(viewTemplate, id)) {
            setParameterValue(id, viewTemplate.getStringParam(id).value_or(AString()));
        }
    }
    for (const ElementId id : {scheduleTopLevel, scheduleBottomLevel}) {
        if (templateAppliesParameter(viewTemplate, id)) {
            const ParameterValue value = viewTemplate.getParameterValue(id);
            // A value of another kind leaves this view's level as it is.
            if (value.isElementId()) {
                setParameterValue(id, value);
            }
        }
    }
    // The base class comes last and handles its own parameters; its result is the answer for the
    // whole call.
    return DBView::applyViewParameters(viewTemplate);
}

const LineAndTextAttr* DBViewGraphSchedColumn::getLineAndTextAttr(int attrIdx, double* widthFactor) const {
    checkAttrIdx(attrIdx);
    // A view of an older file may have fewer factors or attributes than there are kinds, and an
    // index must be covered by both. With three factors and no attributes the count is 0, and
    // every index gives null.
    const std::size_t count = std::min(m_widthScale.size(), m_aoAttrs.size());
    // Also catches the index equal to the count of kinds, which checkAttrIdx lets through.
    // `widthFactor` is left untouched in this case.
    if (static_cast<std::size_t>(attrIdx) >= count || !m_aoAttrs[attrIdx]) {
        dbgWarn("Index out of bounds");
        return nullptr;
    }
    if (widthFactor) {
        *widthFactor = m_widthScale[attrIdx];
    }
    // The view keeps ownership, so the pointer is good only as long as the attribute stays in the
    // array.
    return m_aoAttrs[attrIdx].get();
}

LineAndTextAttr* DBViewGraphSchedColumn::getLineAndTextAttrForWrite(int attrIdx) {
    checkAttrIdx(attrIdx);
    // Handing one out is a change: the parameter and the view's text atom are touched, and undo keeps the attribute.
    preTouchElement();
    // The marks are set before the index is tested, so even a call that ends in null counts as a
    // change. Callers that may have nothing to write should compare first, as setTextInfo does.
    markParameterTouched(scheduleTextAttributes);
    markAtomTouched(AtomKind::viewTextAttributes);
    if (static_cast<std::size_t>(attrIdx) >= m_aoAttrs.size() || !m_aoAttrs[attrIdx]) {
        dbgWarn("Index out of bounds");
        return nullptr;
    }
    return m_aoAttrs[attrIdx].get();
}

GCSTextInfo DBViewGraphSchedColumn::getTextInfo(int attrIdx) const {
    GCSTextInfo info;
    double widthFactor = 1.0;
    const LineAndTextAttr* attr = getLineAndTextAttr(attrIdx, &widthFactor);
    // A missing attribute yields the default settings, not an error.
    if (!attr) {
        return info;
    }
    info.m_widthFactor = widthFactor;
    // The font and the size are taken over only if the attribute holds a value of the right type;
    // otherwise the default of `info` remains.
    if (const std::optional<AString> font = attr->getParameterValue(textFont).get<AString>()) {
        info.m_fontName = *font;
    }
    info.m_bold = attr->getParameterValue(textBold).asInteger() != 0;
    info.m_italic = attr->getParameterValue(textItalic).asInteger() != 0;
    info.m_underline = attr->getParameterValue(textUnderline).asInteger() != 0;
    if (const std::optional<double> size = attr->getParameterValue(textSize).get<double>()) {
        info.m_height = *size;
    }
    return info;
}

void DBViewGraphSchedColumn::setTextInfo(int attrIdx, const GCSTextInfo& info) {
    checkAttrIdx(attrIdx);
    // The width factors are indexed directly below, so their array is tested here, apart from the
    // attributes.
    if (static_cast<std::size_t>(attrIdx) >= m_widthScale.size()) {
        dbgWarn("Index out of bounds");
        return;
    }
    // Read first so that setting the same text again touches nothing and causes no regeneration.
    // Size and width factor are compared with a tolerance, so a difference within it is not
    // stored.
    const GCSTextInfo current = getTextInfo(attrIdx);
    if (current.m_fontName == info.m_fontName && current.m_bold == info.m_bold && current.m_italic == info.m_italic &&
        current.m_underline == info.m_underline && almostEqual(current.m_height, info.m_height) &&
        almostEqual(m_widthScale[attrIdx], info.m_widthFactor)) {
        return;
    }
    // Prepares the element for the change as well, so it must come before the first write,
    // including the one to m_widthScale at the end.
    LineAndTextAttr* attr = getLineAndTextAttrForWrite(attrIdx);
    if (!attr) {
        return;
    }
    attr->setParameterValue(textFont, info.m_fontName);
    attr->setParameterValue(textBold, info.m_bold);
    attr->setParameterValue(textItalic, info.m_italic);
    attr->setParameterValue(textUnderline, info.m_underline);
    attr->setParameterValue(textSize, info.m_height);
    m_widthScale[attrIdx] = info.m_widthFactor;
}

void DBViewGraphSchedColumn::createAttributes() {
    // The factors are completed first, because setTextInfo, called at the end, refuses an index
    // that they do not cover.
    if (m_widthScale.size() < GCSAttrCount) {
        preTouchElement();
        m_widthScale.resize(GCSAttrCount, 1.0);
    }
    if (m_aoAttrs.size() >= GCSAttrCount) {
        return;
    }
    preTouchElement();
    // Remembered before the array grows: the attributes up to here keep their text, and those
    // after it are filled from the stored settings.
    const std::size_t present = m_aoAttrs.size();
    m_aoAttrs.resize(GCSAttrCount);
    // All the missing attributes must exist before the loop below, since setTextInfo writes into
    // an attribute but makes none.
    for (Owner<LineAndTextAttr>& attr : m_aoAttrs) {
        if (!attr) {
            attr = std::make_unique<LineAndTextAttr>();
            attr->setupStyles(getDocument(), CategoryId::scheduleText);
        }
    }
    // In the order of the attribute indices: title, levels, locations. The loop reads it up to
    // GCSAttrCount, so a new kind of text needs an entry here.
    const GCSTextInfo* stored[] = {&m_titleTextInfo, &m_levelTextInfo, &m_locationTextInfo};
    // With one attribute present, kinds 1 and 2 are filled and the title keeps its own text.
    for (std::size_t kind = present; kind < GCSAttrCount; ++kind) {
        GCSTextInfo info = *stored[kind];
        // The stored font name is replaced by the stock font; bold, italic, underline and height
        // come from the stored settings.
        info.m_fontName = LineAndTextAttr::kStockFontName;
        // Taken from the view's factors, so that setTextInfo does not overwrite them with the one
        // in the stored settings.
        info.m_widthFactor = m_widthScale[kind];
        setTextInfo(static_cast<int>(kind), info);
    }
}

// Has an effect only before createAttributes, which copies these stored heights into the
// attributes it makes. Attributes that already exist keep their size, and getTextInfo reads those.
void DBViewGraphSchedColumn::upgradeTextSize() {
    preTouchElement();
    for (GCSTextInfo* info : {&m_locationTextInfo, &m_levelTextInfo, &m_titleTextInfo}) {
        // All three kinds take the same height, by default 0.0078125, and whatever heights they
        // had are lost.
        info->m_height = m_textSize;
    }
}

}  // namespace trabeon
