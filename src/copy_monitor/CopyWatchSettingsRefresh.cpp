// Keeping a link's copy settings up to date with what its model holds, and starting a session on a link.

#include <algorithm>

#include "copy_monitor/CopyWatchFunctionTable.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/ADocument.h"
#include "database/Transaction.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/links/BlmLink.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

const AString kStartSessionTransaction = registerTransaction("CopyWatchModeMgr_1");

// Removes, key by key, the entries whose reference no longer leads to an element.
template <class Value>
bool removeStaleEntries(const ADocument& host, const Map<Pick, Value>& entries,
                        const std::function<Map<Pick, Value>&()>& forWrite) {
    // The keys are gathered first and erased afterwards, because erasing from the map while
    // walking it would break the iteration. The writable map is asked for once there is something
    // to erase, so a map without stale entries is left alone.
    Arr<Pick> stale;
    for (const auto& [ref, value] : entries) {
        if (failed(getElementAndTrfForCopyWatch(host, ref, nullptr, nullptr))) {
            stale.push_back(ref);
        }
    }
    if (stale.empty()) {
        return false;
    }
    Map<Pick, Value>& map = forWrite();
    for (const Pick& ref : stale) {
        map.erase(ref);
    }
    return true;
}

// The parameters gathered from the records, in three lists that belong together by index: ids[i]
// goes with pages[i] and values[i]. The contributors are the indices of the records already asked,
// so a record that takes fifty types still adds its parameters once.
struct SettingsParams {
    Arr<ElementId> ids;
    Arr<int> pages;
    Arr<ParameterValue> values;
    Set<int> contributors;
};

// The first record that takes the element as a type, with the reference to it and what it maps it to.
struct TypeEntry {
    int recordIndex = -1;
    Pick ref;
    ElementId hostTypeId;
    std::int64_t number = 0;
};

// Asks the records by rising index. The first that both accepts the element and gets a reference
// to it wins; one that accepts it but gets no reference passes it on to the next. A null link
// stands for the document itself. For a nested link, records that do not allow nested ones are
// left out.
std::optional<TypeEntry> findTypeRecord(const ADocument& host, const ADocument& source, const BlmLinkInstance* link,
                                        const CopyWatchProperties& settings, ElementId id) {
    for (int i = 0; i < getNumOfCopyWatchFncRegRecs(); ++i) {
        const CopyWatchSettingsFncRegRec* record = getCopyWatchFncRegRec(i);
        if (!record || (link && !link->isTopLevel() && !record->allowsNestedLinks())) {
            continue;
        }
        TypeEntry entry{.recordIndex = i};
        if (!record->typeFilterFunc(host, source, id, entry.number, entry.hostTypeId, true)) {
            continue;
        }
        const std::optional<Pick> ref =
            makeTypeRefForCopySettings(host, link ? &source : nullptr, settings.getLinkId(), id);
        if (ref) {
            entry.ref = *ref;
            return entry;
        }
    }
    return std::nullopt;
}

}  // namespace

// Drops entries that lead nowhere, maps types that are not mapped yet, then fills in parameters
// that have no value. The answer says whether something changed, so false covers both settings
// that were up to date and input that could not be used.
bool CopyWatchModeMgr::updateCopySettingsLowImpl(CopyWatchProperties* settings) const {
    if (!settings) {
        dbgWarn("Invalid Input to updateCopySettingsLow");
        return false;
    }
    const ADocument& host = getDocument();
    const BlmLinkInstance* link = nullptr;
    const ADocument* source = &host;
    if (settings->getLinkId().isValid()) {
        link = host.get<BlmLinkInstance>(settings->getLinkId());
        if (!link) {
            dbgWarn("Missing link instance in updateCopySettingsLow");
            return false;
        }
        source = link->getSourceADoc();
        // Without the other model the method leaves before the removal below, so entries are not
        // dropped just because the model is not at hand.
        if (!source) {
            return false;
        }
    }
    bool changed = removeStaleEntries<ElementIdIntPair>(
        host, settings->getTypeCopyMap(), [&]() -> auto& { return settings->getTypeCopyMapForWrite(); });
    // The |= runs its right side even when the first removal changed something; with || the second
    // map would then keep its stale entries.
    changed |= removeStaleEntries<ElementIdArrWrapper>(
        host, settings->getCopiedElemsMap(), [&]() -> auto& { return settings->getCopiedElemsMapForWrite(); });

    SettingsParams params;
    for (const ElementId id : source->getAllElementIds()) {
        const std::optional<TypeEntry> entry = findTypeRecord(host, *source, link, *settings, id);
        if (!entry) {
            continue;
        }
        // An existing entry stays as it is, so a type chosen earlier survives the refresh.
        if (!settings->getTypeCopyMap().contains(entry->ref)) {
            settings->getTypeCopyMapForWrite()[entry->ref] = {entry->hostTypeId, entry->number};
            changed = true;
        }
        if (params.contributors.insert(entry->recordIndex).second) {
            getCopyWatchFncRegRec(entry->recordIndex)->paramFnc(params.ids, params.pages, params.values);
        }
    }
    // Lists of unequal length cannot be paired by index, so no parameter is added. The changes
    // made to the maps so far stay and are still reported.
    if (params.ids.size() != params.pages.size() || params.ids.size() != params.values.size()) {
        dbgWarn("improper arrays returned from getTypeAndParamsForCopyWatch");
        return changed;
    }
    for (std::size_t i = 0; i < params.ids.size(); ++i) {
        if (settings->getParameterValue(params.ids[i]).hasValue()) {
            continue;
        }
        settings->addParam(params.ids[i], params.values[i]);
        settings->getParamToPageMapForWrite()[params.ids[i]] = params.pages[i];
        changed = true;
    }
    return changed;
}

bool CopyWatchModeMgr::updateCopySettingsLow(CopyWatchProperties* settings) {
    const CopyWatchModeMgr* manager = settings ? getCopyWatchModeMgr(settings->getDocument()) : nullptr;
    if (!manager) {
        dbgWarn(settings ? "CopyWatchModeMgr::updateCopySettingsLow got called when there is no CWMM"
                         : "Invalid Input to updateCopySettingsLow");
        return false;
    }
    return manager->updateCopySettingsLowImpl(settings);
}

// The same command value comes back on every path, so a refresh that could not run does not keep
// startCopyWatchMode from going on to start the session.
int CopyWatchModeMgr::updateCopySettings(ADocument* doc, ElementId linkId, ElementId propsId) {
    if (!doc) {
        dbgWarn("No document");
        return kCommandValue;
    }
    auto* settings = doc->get<CopyWatchProperties>(propsId);
    if (!settings) {
        dbgWarn("No CopyWatchProperties");
        return kCommandValue;
    }
    if (linkId.isValid()) {
        const auto* link = doc->get<BlmLinkInstance>(linkId);
        if (!link) {
            dbgWarn("Bad link Id");
            return kCommandValue;
        }
        if (!link->getSourceADoc()) {
            return kCommandValue;
        }
    }
    updateCopySettingsLow(settings);
    return kCommandValue;
}

// One transaction spans the making of the manager and the settings, the refresh and the start. It
// is committed once startEditing succeeds; on the other ways out it ends uncommitted, so a new
// manager or new settings do not stay either.
void startCopyWatchMode(ADocument& doc, ElementId linkId) {
    Transaction transaction(doc, kStartSessionTransaction, CoreId::StartCopyMonitor);
    CopyWatchModeMgr* manager = createCopyWatchModeMgrIfNeeded(doc);
    if (!manager) {
        dbgWarn("Document does not contain CopyWatchModeMgr");
        return;
    }
    // Settings made for an id that is no link would stay behind in the registry, which then counts as damaged.
    if (linkId.isValid() && !doc.get<BlmLinkInstance>(linkId)) {
        dbgWarn("Bad link Id");
        return;
    }
    const ElementId propsId = manager->createAddCopyWatchPropsIfNeeded(doc, linkId);
    const int commandValue = CopyWatchModeMgr::updateCopySettings(&doc, linkId, propsId);
    if (succeeded(CopyWatchModeMgr::startEditing(doc, propsId, commandValue))) {
        transaction.commit();
    }
}

}  // namespace trabeon
