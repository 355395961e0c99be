// How schedules of older files are brought forward: their view type and the document's record, the single dimension
// of old that became five, the text attributes, the hidden levels that the structural settings once kept, and the
// number format of their lengths.
#include "column_schedule/DBViewGraphSchedColumn.h"
#include "column_schedule/GCSElemTracking.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamDef.h"
#include "database/parameters/ParamSet.h"
#include "database/regeneration/Atom.h"
#include "database/units/AUnits.h"
#include "database/units/FormatOptionsUpgrade.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/views/DBViewType.h"
#include "settings/StructuralSettings.h"

namespace trabeon {

namespace {

using namespace ParamId;

bool isProject(const ADocument& doc) {
    return doc.getKind() == DocumentKind::project;
}

ElementId defaultScheduleType(const ADocument& doc) {
    return DBViewType::getDefDBViewTypeId(doc, ViewFamily::ColumnSchedule);
}

void addDefaultScheduleViewType(ADocument& doc) {
    DBViewType::addDefaultType(doc, ViewFamily::ColumnSchedule);
}

void addDefaultScheduleViewTypeAndRetype(ADocument& doc) {
    if (!isProject(doc) || defaultScheduleType(doc).isValid()) {
        return;
    }
    addDefaultScheduleViewType(doc);
    const ElementId typeId = defaultScheduleType(doc);
    if (!typeId.isValid()) {
        return;
    }
    for (DBViewGraphSchedColumn* view : doc.getAll<DBViewGraphSchedColumn>()) {
        view->changeTypeIdInternal(typeId);
    }
}

/// Older versions kept the columns per row in the view's own store, and one dimension for all five.
void takeOverDimensions(DBViewGraphSchedColumn& view) {
    const ParameterValue stored = view.getStoredParams().getParameterValue(scheduleColumnsPerRow);
    if (stored.isInteger()) {
        view.setParameterValue(scheduleColumnsPerRow, stored);
        view.removeParam(scheduleColumnsPerRow);
    }
    view.upgradeTextSize();
    if (const std::optional<double> width = view.getDoubleParam(scheduleMeshWidth)) {
        view.setParameterValue(scheduleSideWidth, *width);
        view.setParameterValue(scheduleHeightAbove, *width * 0.5);
        view.setParameterValue(scheduleHeightBelow, *width);
        view.setParameterValue(scheduleHeightBetween, *width * 0.5);
    }
}

void createAttributesOfSchedules(ADocument& doc) {
    if (!isProject(doc)) {
        return;
    }
    for (DBViewGraphSchedColumn* view : doc.getAll<DBViewGraphSchedColumn>()) {
        view->createAttributes();
    }
}

void takeOverHiddenLevels(DBViewGraphSchedColumn& view) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(view.getDocument());
    if (settings && !settings->getHiddenLevelIds().empty()) {
        view.setHiddenLevelIds(settings->getHiddenLevelIds());
    }
}

void clearHiddenLevelsOfSettings(ADocument& doc) {
    StructuralSettings* settings = StructuralSettings::getStructuralSettingsEvenIfInFamily(doc);
    if (settings && !settings->getHiddenLevelIds().empty()) {
        settings->getHiddenLevelIdsForWrite().clear();
    }
}

void rebuildSchedule(DBViewGraphSchedColumn& view) {
    view.markAtomTouched(AtomKind::scheduleLayout);
}

/// The schedule keeps one number format, that of its lengths; it is stored only when the upgrader changed it.
class DBViewGraphSchedColumnFormatOptionsUpgradeHelper : public FormatOptionsUpgradeHelper {
public:
    using FormatOptionsUpgradeHelper::FormatOptionsUpgradeHelper;

    void upgrade(const FormatUpgrader& upgrader) override {
        auto& view = getElement<DBViewGraphSchedColumn>();
        const FormatOptions* stored = view.getFormatOptions();
        if (!stored) {
            return;
        }
        static const ParamDefValue lengths{kInvalidId, SpecTypeId::Length, AllowedValues::Signed};
        const FormatOptions old = *stored;
        FormatOptions working = old;
        upgrader(lengths, working);
        if (!(working == old)) {
            view.setFormatOptions(working);
        }
    }
};

const HelperFactory<FormatOptionsUpgradeHelper, DBViewGraphSchedColumn,
                    DBViewGraphSchedColumnFormatOptionsUpgradeHelper>
    kFormatOptionsUpgradeHelper;

const NumberedUpgrade kAddScheduleViewType{1173, onDocument(addDefaultScheduleViewType)};
const NumberedUpgrade kRetypeSchedules{1322, onDocument(addDefaultScheduleViewTypeAndRetype)};
const NumberedUpgrade kAddScheduleTracking{1353, stage<AppInfoCreatingUpgrade<GCSElemTracking>>()};
const NumberedUpgrade kSplitScheduleDimensions{1383, forEachElement<DBViewGraphSchedColumn>(takeOverDimensions)};
// One upgrade under two numbers; the second time it finds nothing to do.
const NumberedUpgrade kAddScheduleTextAttributes{1451, onDocument(createAttributesOfSchedules)};
const NumberedUpgrade kAddScheduleTextAttributesAgain{1455, onDocument(createAttributesOfSchedules)};
const NumberedUpgrade kMoveHiddenLevelsToSchedules{
    1644, {forEachElement<DBViewGraphSchedColumn>(takeOverHiddenLevels), onDocument(clearHiddenLevelsOfSettings)}};
const NumberedUpgrade kRebuildSchedules{1813, forEachElement<DBViewGraphSchedColumn>(rebuildSchedule)};

}  // namespace

}  // namespace trabeon
