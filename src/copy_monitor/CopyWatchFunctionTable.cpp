#include "copy_monitor/CopyWatchFunctionTable.h"

#include <algorithm>

#include "building/copywatch/BuildingCopyWatchRecords.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/ADocument.h"
#include "database/categories/BuiltInCategories.h"
#include "database/categories/CategoryTable.h"
#include "database/failures/FailureMessage.h"
#include "database/storage/ESSchemaStorage.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/copywatch/DatumCopyWatchRecords.h"
#include "essentials/joins/DocumentJoinHandler.h"
#include "families/copywatch/FamilyCopyWatchRecords.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "module/TrabeonFailures.h"

namespace trabeon {

namespace {

const ResourceTable kCopyWatchTexts{
    {"String_Structural_CopyWatchReport", "Copied and monitored elements:\n"},
    {"String_Structural_CopyWatchReportItem", "%s: %d\n"},
};

using CopyWatchFncRegTable = OwnerArr<CopyWatchSettingsFncRegRec>;

CopyWatchFncRegTable buildCopyWatchFncRegTable() {
    CopyWatchFncRegTable table;
    table.push_back(std::make_unique<LevelCopyWatchSettingsFncReg>());
    table.push_back(std::make_unique<GridCopyWatchSettingsFncReg>());
    table.push_back(std::make_unique<ColumnCopyWatchSettingsFncReg>());
    table.push_back(std::make_unique<WallCopyWatchSettingsFncReg>());
    table.push_back(std::make_unique<FloorCopyWatchSettingsFncReg>());
    if (DebugModes::EnableRoofsCopyWatch) {
        table.push_back(std::make_unique<RoofCopyWatchSettingsFncReg>());
    }
    for (const ElementId categoryId : CopyWatchUtil::getFixtureCategoriesForCopyWatch()) {
        table.push_back(std::make_unique<FixtureCopyWatchFunctionRegRec>(categoryId));
    }
    return table;
}

// Built on first use and kept for the life of the process, so that an index names one category throughout.
const CopyWatchFncRegTable& getTable() {
    static const CopyWatchFncRegTable table = buildCopyWatchFncRegTable();
    return table;
}

using NewIdsByRecord = Map<int, Arr<ElementId>>;
using CopyMapsByRecord = Map<int, CopyWatchCopyMap>;

// Removes the originals that the settings have copied before, and those that they watch when nothing is to be copied.
// The warnings come from the last original to the first.
void dropAlreadyCopied(ADocument& host, const ADocument& source, const CopyWatchProperties& settings,
                       Map<int, Arr<ElementId>>& originals, bool copy, bool warn) {
    for (auto& [index, ids] : originals) {
        std::reverse(ids.begin(), ids.end());
        std::erase_if(ids, [&](ElementId id) {
            const std::optional<Pick> ref = makeTypeRefForCopySettings(host, &source, settings.getLinkId(), id);
            if (!ref) {
                return false;
            }
            IdSet copies;
            const bool copied = settings.isElementAlreadyCopied(*ref, &copies);
            const bool stays = !copied && (copy || !settings.isElementAlreadyMonitored(*ref));
            if (!stays && warn) {
                host.postFailure(FailureMessage(CopyMonitorFailures::AlreadyCopiedAndStopWatch, copies));
            }
            return !stays;
        });
        std::reverse(ids.begin(), ids.end());
    }
}

bool isEmpty(const Map<int, Arr<ElementId>>& originals) {
    return std::ranges::all_of(originals, [](const auto& entry) { return entry.second.empty(); });
}

Err filterAndCopy(ADocument& host, const ADocument& source, const CopyWatchProperties& settings,
                  Map<int, Arr<ElementId>>& originals, NewIdsByRecord& newIds, CopyMapsByRecord& copyMaps) {
    for (auto& [index, ids] : originals) {
        const CopyWatchSettingsFncRegRec* record = getCopyWatchFncRegRec(index);
        if (!record) {
            dbgWarn("No filter function in doBatchCopyAndCreateWatchesLow()");
            continue;
        }
        std::erase_if(ids, [&](ElementId id) { return !record->elementFilterFnc(host, source, id, settings, true); });
        Arr<ElementId>& added = newIds[index];
        CopyWatchCopyMap& copyMap = copyMaps[index];
        if (const Err err = record->preCopyElementFnc(host, source, ids, added, copyMap, settings); failed(err)) {
            return err;
        }
        if (const Err err = record->copyElementFnc(host, source, ids, added, copyMap, settings); failed(err)) {
            return err;
        }
        ESSchemaStorage::propagateBlocksFlags(source, host);
    }
    return Err::Ok;
}

Err finishCopies(ADocument& host, const ADocument& source, const CopyWatchProperties& settings,
                 const Map<int, Arr<ElementId>>& originals, NewIdsByRecord& newIds, CopyMapsByRecord& copyMaps) {
    for (const auto& [index, ids] : originals) {
        const CopyWatchSettingsFncRegRec* record = getCopyWatchFncRegRec(index);
        if (!record) {
            continue;
        }
        if (const Err err = record->postCopyElementFnc(host, source, ids, newIds[index], copyMaps[index], settings);
            failed(err)) {
            return err;
        }
    }
    return Err::Ok;
}

Err regenerateAndJoin(ADocument& host, const CopyMapsByRecord& copyMaps) {
    IdSet copies;
    for (const auto& [index, copyMap] : copyMaps) {
        for (const auto& [copyId, originalId] : copyMap) {
            if (host.isElementValid(copyId)) {
                copies.insert(copyId);
            }
        }
    }
    if (const Err err = host.regenerate(); failed(err)) {
        return err;
    }
    DocumentJoinHandler::forceAutojoin(host, copies);
    return host.regenerate();
}

void countByCategory(const ADocument& host, const CopyWatchCopyMap& copyMap, Map<AString, int>& counts) {
    const CategoryTable& categories = host.getCategoryTable();
    for (const auto& [copyId, originalId] : copyMap) {
        const Element* copy = host.getElement(copyId);
        if (!copy) {
            dbgWarn("No watching element");
            continue;
        }
        if (categories.hasCategory(copy->getCategoryId())) {
            ++counts[getCategoryName(copy->getCategoryId())];
        }
    }
}

AString formatCopyReport(const Map<AString, int>& counts) {
    AString report = loadString("String_Structural_CopyWatchReport");
    for (const auto& [name, count] : counts) {
        report += formatRes("String_Structural_CopyWatchReportItem", name, count);
    }
    return report;
}

}  // namespace

const CopyWatchSettingsFncRegRec* getCopyWatchFncRegRec(int index) {
    const CopyWatchFncRegTable& table = getTable();
    if (index < 0 || index >= static_cast<int>(table.size())) {
        dbgWarn("Invalid request to getCopyWatchFncRegRec");
        return nullptr;
    }
    return table[index].get();
}

int getNumOfCopyWatchFncRegRecs() {
    return static_cast<int>(getTable().size());
}

bool copyWatchCanCopyElement(ElementId id, const ADocument& host, const ADocument& source,
                             const CopyWatchProperties& settings, bool forCopy, int* recordIndex) {
    if (!makeTypeRefForCopySettings(host, &source, settings.getLinkId(), id)) {
        return false;
    }
    const CopyWatchFncRegTable& table = getTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i]->elementFilterFnc(host, source, id, settings, forCopy)) {
            if (recordIndex) {
                *recordIndex = static_cast<int>(i);
            }
            return true;
        }
    }
    return false;
}

Err doBatchCopyAndCreateWatches(ADocument& host, const ADocument& source, CopyWatchProperties& settings,
                                bool writeReport, AString* report) {
    if (CopyWatchModeMgr::getCurrentCopyWatchProperties(host) != &settings) {
        dbgWarn("doBatchCopyAndCreateWatches is called in a wrong context");
        return Err::Failed;
    }
    Map<int, Arr<ElementId>> originals;
    for (const ElementId id : source.getAllElementIds()) {
        int index = -1;
        if (copyWatchCanCopyElement(id, host, source, settings, false, &index)) {
            originals[index].push_back(id);
        }
    }
    return doBatchCopyAndCreateWatchesLow(host, source, settings, originals, nullptr, writeReport, report, true, true);
}

Err doBatchCopyAndCreateWatchesLow(ADocument& host, const ADocument& source, CopyWatchProperties& settings,
                                   Map<int, Arr<ElementId>>& originals, Arr<ElementId>* watchIds, bool writeReport,
                                   AString* report, bool copy, bool warn) {
    if (watchIds) {
        watchIds->clear();
    }
    dropAlreadyCopied(host, source, settings, originals, copy, warn);
    if (isEmpty(originals)) {
        return Err::Ok;
    }
    NewIdsByRecord newIds;
    CopyMapsByRecord copyMaps;
    if (const Err err = filterAndCopy(host, source, settings, originals, newIds, copyMaps); failed(err)) {
        return err;
    }
    if (const Err err = finishCopies(host, source, settings, originals, newIds, copyMaps); failed(err)) {
        return err;
    }
    if (const Err err = regenerateAndJoin(host, copyMaps); failed(err)) {
        return err;
    }
    Map<AString, int> counts;
    Arr<ElementId> watches;
    for (const auto& [index, copyMap] : copyMaps) {
        if (writeReport) {
            countByCategory(host, copyMap, counts);
        }
        createWatchElems(host, source, copyMap, settings, watches);
    }
    if (watchIds) {
        *watchIds = std::move(watches);
    }
    if (writeReport && report) {
        *report = formatCopyReport(counts);
    }
    return Err::Ok;
}

}  // namespace trabeon
