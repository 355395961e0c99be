/*
 * Decides which registered upgrades a document needs, runs them, and notes in the document's state
 * what it has had. For an opened file the choice rests on its stored number and GUIDs, for a new
 * document on `RunOn`. Each upgrade runs its stages in order, and a stage is either a plain
 * function or the passes of an upgrader. `requireKnown` rejects data that has had upgrades this
 * program does not know.
 */
#include "database/upgrades/Upgrading.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/DocumentState.h"
#include "database/upgrades/Upgrades.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/FunctionRef.h"

namespace brelm {
namespace {

using Upgrade = RegisteredUpgrade::Description;
using UpgradeKind = RegisteredUpgrade::Kind;

/// Numbers had come this far when upgrades began to be named.
constexpr int kLastHostUpgradeNumber = 2608;

struct AppliedUpgradesState : DocumentState {
    using DocumentState::DocumentState;

    // A document counts as up to date from the start, before any upgrade has run on it.
    AppliedUpgrades applied = AppliedUpgrades::current();
};

void visitElementsOfClass(ADocument& doc, const ARuntimeClass& elementClass, FunctionRef<void(Element&)> visit) {
    for (const ElementId id : doc.getIdsOfClass(elementClass)) {
        // Looked up again for each id, because an earlier visit may have deleted the element.
        if (Element* element = doc.getElement(id)) {
            visit(*element);
        }
    }
}

void runStage(const DocumentUpgradeContext& context, const DocumentUpgradeStage& stage) {
    ADocument& doc = context.getDocument();
    if (stage.documentFunction) {
        stage.documentFunction(doc);
        return;
    }
    if (stage.elementFunction) {
        visitElementsOfClass(doc, *stage.elementClass, stage.elementFunction);
        return;
    }
    // A stage without either function must have a keeper, as `stage` gives it. The upgrader may
    // already exist, made by a field handler while the document was being read.
    DocumentUpgrader& upgrader = context.getOrCreateUpgrader(*stage.keeper);
    // Any other answer skips the element pass and `documentUpgradeEnd` together.
    if (upgrader.documentUpgrade(context) == DocumentUpgradeControl::visitElements) {
        visitElementsOfClass(doc, *stage.elementClass,
                             [&](Element& element) { upgrader.singleElementUpgrade(context, element); });
        upgrader.documentUpgradeEnd(context);
    }
}

void runUpgrade(const DocumentUpgradeContext& context, const Upgrade& upgrade) {
    for (const DocumentUpgradeStage& stage : upgrade.stages) {
        runStage(context, stage);
    }
    // A separate loop, so that stages with the same upgrader class share one object until the last
    // of them has run. Dropping it keeps its state out of later upgrades.
    for (const DocumentUpgradeStage& stage : upgrade.stages) {
        if (stage.keeper) {
            context.dropUpgrader(*stage.keeper);
        }
    }
}

bool runUpgrades(const DocumentUpgradeContext& context, FunctionRef<bool(const Upgrade&)> isNeeded) {
    bool ranAny = false;
    for (const Upgrade* upgrade : RegisteredUpgrade::all()) {
        if (upgrade->kind != UpgradeKind::obsolete && isNeeded(*upgrade)) {
            runUpgrade(context, *upgrade);
            ranAny = true;
        }
    }
    // Set even when nothing ran. If an upgrade throws, this is not reached and the state stays as
    // it was.
    context.getDocument().getState<AppliedUpgradesState>().applied = AppliedUpgrades::current();
    return ranAny;
}

}  // namespace

AppliedUpgrades AppliedUpgrades::current() {
    // The constant is a lower bound: with 2444 as the highest registered number the result is
    // 2608, with 2700 it is 2700.
    AppliedUpgrades applied{kLastHostUpgradeNumber};
    for (const Upgrade* upgrade : RegisteredUpgrade::all()) {
        if (upgrade->kind == UpgradeKind::numbered) {
            applied.number = std::max(applied.number, upgrade->rank);
        } else if (upgrade->kind != UpgradeKind::obsolete) {
            applied.guids.insert(upgrade->guid);
        }
    }
    return applied;
}

const AppliedUpgrades& AppliedUpgrades::of(const ADocument& doc) {
    return doc.getState<AppliedUpgradesState>().applied;
}

void AppliedUpgrades::requireKnown() const {
    if (const int known = current().number; number > known) {
        throw NewerDataException(
            formatString("The file is from a later version: its upgrade number is %d, not %d.", number, known));
    }
    // A copy, since known GUIDs are struck out and whatever remains is unknown. Obsolete upgrades
    // are struck out too, although `current` leaves them out.
    Set<GUIDvalue> unknown = guids;
    for (const Upgrade* upgrade : RegisteredUpgrade::all()) {
        unknown.erase(upgrade->guid);
    }
    if (!unknown.empty()) {
        throw NewerDataException(
            formatString("The file is from a later version or needs another module: it has had the upgrade %s.",
                         unknown.begin()->asAString()));
    }
}

bool upgradeOpenedDocument(const DocumentUpgradeContext& context, const AppliedUpgrades& stored) {
    return runUpgrades(context, [&](const Upgrade& upgrade) {
        // The comparison is strict: a file stored at 1597 skips upgrade 1597 and gets 2444. A new
        // numbered upgrade therefore needs a number above those of the files it must reach.
        return upgrade.kind == UpgradeKind::numbered ? upgrade.rank > stored.number
                                                     : !stored.guids.contains(upgrade.guid);
    });
}

void upgradeNewDocument(ADocument& doc) {
    // Passing the current number keeps upgraders from taking the new document for an old one.
    runUpgrades(DocumentUpgradeContext(doc, AppliedUpgrades::current().number),
                [](const Upgrade& upgrade) { return upgrade.runOn == RunOn::allDocuments; });
}

}  // namespace brelm
