/*
 * Links other models into a project and copies elements from them in a copy-and-monitor session.
 * Linking finds or makes a link type for the model, then places an instance of it. A session is
 * started on a link, keeps its settings in a CopyWatchProperties record, and ends by finish or
 * cancel. Mapping types, splitting columns and copying fetch that record through requireSession,
 * which throws InvalidOperationException when the mode is off.
 */
#include "app/CopyMonitor.h"

#include "copy_monitor/CopyWatchFunctionTable.h"
#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/ids/ParamId.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/links/BlmLink.h"
#include "essentials/options/DesignOptions.h"
#include "foundation/Exceptions.h"

namespace trabeon {

namespace {

// One link type serves all links to the same model: a type whose document GUID matches is reused,
// and a new one is made only if none does. Call it within an edit, since it may create an element.
BlmLinkSymbol& linkTypeFor(Project& project, const Project& linked) {
    ADocument& doc = project.document();
    for (BlmLinkSymbol* symbol : doc.getAll<BlmLinkSymbol>()) {
        if (symbol->getDocumentGuid() == linked.document().getGuid()) {
            return *symbol;
        }
    }
    return BlmLinkSymbol::create(doc, linked.document());
}

CopyWatchProperties& requireSession(Project& project) {
    CopyWatchProperties* settings = CopyWatchModeMgr::getCurrentCopyWatchPropertiesForWrite(project.document());
    if (!settings) {
        throw InvalidOperationException("The copy-and-monitor mode is off.");
    }
    return *settings;
}

// The model that the session copies from.
const ADocument& requireSource(Project& project) {
    const ADocument* source = nullptr;
    if (failed(getOtherDocumentAndTrf(project.document(), &source, nullptr)) &&
        requireSession(project).getLinkId().isValid()) {
        throw InvalidOperationException("The linked model is not loaded.");
    }
    return *source;
}

void requireNoSession(const Project& project) {
    if (isInCopyMonitor(project)) {
        throw InvalidOperationException("The copy-and-monitor mode is on already.");
    }
}

void checkBatch(Err err) {
    if (failed(err)) {
        throw InvalidOperationException("The elements could not be copied.");
    }
}

}  // namespace

ElementId linkModel(Project& project, const Project& linked, const Trf& placement, ElementId designOptionId) {
    // The main model skips the lookup. Any other id must name a DesignOption, or get throws before
    // the edit opens.
    if (isOptionNotMainModel(designOptionId)) {
        project.get<DesignOption>(designOptionId);
    }
    return project.edit("Link model", [&] {
        const BlmLinkSymbol& symbol = linkTypeFor(project, linked);
        return BlmLinkInstance::create(project.document(), symbol.getId(), placement, {}, designOptionId).getId();
    });
}

ElementId linkNestedModel(Project& project, ElementId outerLinkId, const Project& linked, const Trf& placement) {
    return project.edit("Link nested model", [&] {
        const BlmLinkSymbol& symbol = linkTypeFor(project, linked);
        return BlmLinkInstance::create(project.document(), symbol.getId(), placement, outerLinkId).getId();
    });
}

void unloadLink(Project& project, ElementId linkId) {
    project.edit("Unload link", [&] {
        const auto& link = project.get<BlmLinkInstance>(linkId);
        // Loading belongs to the link type, not to the instance. Because linkTypeFor reuses types,
        // two links to the same model share one, and unloading either unloads both.
        project.document().require<BlmLinkSymbol>(link.getTypeId()).unload();
    });
}

void reloadLink(Project& project, ElementId linkId) {
    project.edit("Reload link", [&] {
        const auto& link = project.get<BlmLinkInstance>(linkId);
        // Reaches the other instances of the type too, as unloading does.
        project.document().require<BlmLinkSymbol>(link.getTypeId()).reload();
    });
}

ElementId resolveLinkedPick(const Project& project, const Pick& pick) {
    const Element* element = nullptr;
    if (failed(getElementAndTrfForCopyWatch(project.document(), pick, &element, nullptr))) {
        throw ArgumentException("pick", "The pick leads to no element.");
    }
    return element->getId();
}

void startCopyMonitor(Project& project, ElementId linkId) {
    requireNoSession(project);
    startCopyWatchMode(project.document(), linkId);
    // The start is judged by its effect: unless a session exists now, it was refused.
    if (!isInCopyMonitor(project)) {
        throw InvalidOperationException("The copy-and-monitor mode cannot start there.");
    }
}

void startCopyMonitorOnSelectedLink(Project& project) {
    ElementId linkId;
    // Success alone is not enough: the id must be valid too, so that startCopyMonitor is not
    // handed an invalid one from here.
    if (failed(CopyWatchModeMgr::getLinkIdFromModScope(project.document(), &linkId)) || !linkId.isValid()) {
        throw InvalidOperationException("Select the one link to copy from.");
    }
    startCopyMonitor(project, linkId);
}

void finishCopyMonitor(Project& project) {
    // Called for its throw when no session is open; the settings it returns are not needed.
    requireSession(project);
    if (failed(CopyWatchModeMgr::endEditing(project.document()))) {
        throw InvalidOperationException("The copy-and-monitor mode cannot finish.");
    }
}

void cancelCopyMonitor(Project& project) {
    requireSession(project);
    if (failed(CopyWatchModeMgr::cancelEditing(project.document()))) {
        throw InvalidOperationException("The copy-and-monitor mode cannot be cancelled.");
    }
}

bool isInCopyMonitor(const Project& project) {
    return CopyWatchModeMgr::getCurrentCopyWatchProperties(project.document()) != nullptr;
}

ElementId copySettingsOf(const Project& project, ElementId linkId) {
    const CopyWatchModeMgr* manager = getCopyWatchModeMgr(project.document());
    // A document without a manager yields kInvalidId rather than an error.
    return manager ? manager->findCopyWatchProps(linkId) : kInvalidId;
}

void mapCopyType(Project& project, ElementId linkedTypeId, ElementId typeId) {
    project.edit("Map copy type", [&] {
        CopyWatchProperties& settings = requireSession(project);
        // The linked type is stored as a reference built from the source model and the session's
        // link, not as a bare id. No reference means that the type was not found.
        const std::optional<Pick> ref =
            makeTypeRefForCopySettings(project.document(), &requireSource(project), settings.getLinkId(), linkedTypeId);
        if (!ref) {
            throw ArgumentException("linkedTypeId", "The linked model has no such type.");
        }
        // Called for its check that typeId is in this project, before the mapping is stored.
        project.document().require(typeId);
        settings.setCopyTypeFor(*ref, typeId);
    });
}

void setSplitColumnsByLevels(Project& project, bool split) {
    project.edit("Split columns by levels",
                 [&] { requireSession(project).setParameterValue(ParamId::copySplitColumnsByLevels, split ? 1 : 0); });
}

AString copyAllFromLink(Project& project) {
    return project.edit("Copy from link", [&] {
        AString report;
        // A failed batch throws from inside the edit, so the report reaches the caller only on
        // success.
        checkBatch(doBatchCopyAndCreateWatches(project.document(), requireSource(project), requireSession(project),
                                               true, &report));
        return report;
    });
}

Arr<ElementId> copyFromLink(Project& project, const Arr<ElementId>& linkedIds) {
    return project.edit("Copy from link", [&] {
        CopyWatchProperties& settings = requireSession(project);
        const ADocument& source = requireSource(project);
        // Ids are grouped by the index that copyWatchCanCopyElement reports for each. If ids 10,
        // 11 and 12 report 2, 0 and 2, the map holds 11 under 0, and 10 and 12 under 2. An id
        // listed twice is added twice.
        Map<int, Arr<ElementId>> originals;
        for (const ElementId id : linkedIds) {
            int index = -1;
            if (!copyWatchCanCopyElement(id, project.document(), source, settings, false, &index)) {
                // One refused element stops the whole call, before the batch has copied anything.
                throw ArgumentException("linkedIds", "An element cannot be copied.");
            }
            originals[index].push_back(id);
        }
        Arr<ElementId> watches;
        checkBatch(doBatchCopyAndCreateWatchesLow(project.document(), source, settings, originals, &watches, false,
                                                  nullptr, true, true));
        return watches;
    });
}

}  // namespace trabeon
