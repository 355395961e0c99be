// Brings the copy-and-monitor data of older documents forward: the rules of each watch get their keys, and every link
// of the main model gets its settings.

#include "copy_monitor/CopyWatchModeMgr.h"
#include "database/ADocument.h"
#include "database/upgrades/Upgrades.h"
#include "essentials/copywatch/ProjectCopySettingsElem.h"
#include "essentials/copywatch/WatchElem.h"
#include "essentials/links/BlmLink.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

namespace {

namespace watchElementAddRuleKeys {

// Gives the rules of each watch their keys, then makes sure that the document has the manager on
// which the settings of the links depend.
class Upgrader final : public DocumentUpgrader {
public:
    DocumentUpgradeControl singleElementUpgrade(const DocumentUpgradeContext&, Element& element) override {
        auto& watch = static_cast<WatchElem&>(element);
        auto* cell = watch.getCellForWrite<MonitorRelationshipCell>();
        if (!cell) {
            dbgWarn("You don't have the upgrades in the right order yet; 1326 is still angry");
            return DocumentUpgradeControl::done;
        }
        // A key is set from the cell and the rule's position, so the rules must still be in their
        // stored order here.
        for (int i = 0; i < watch.getNumWatchRules(); ++i) {
            watch.getWatchRuleForWrite(i).setKey(*cell, i);
        }
        return DocumentUpgradeControl::done;
    }

    DocumentUpgradeControl documentUpgradeEnd(const DocumentUpgradeContext& context) override {
        createCopyWatchModeMgrIfNeeded(context.getDocument());
        return DocumentUpgradeControl::done;
    }
};

}  // namespace watchElementAddRuleKeys

namespace addCopyWatchPropertiesForAllBlmLinks {

// Gives settings to the links that have none. It works through an existing manager and does not
// make one, so without a manager the links are passed over.
class Upgrader final : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        if (!doc.isFamilyOwned()) {
            ProjectCopySettingsElem::createProjectCopySettingsElem(doc);
        }
        // Asks for the visit to the elements, in which singleElementUpgrade handles the links.
        return DocumentUpgradeControl::visitElements;
    }

    DocumentUpgradeControl singleElementUpgrade(const DocumentUpgradeContext& context, Element& element) override {
        // Links in a family closed to the user, unplaced ones and those in a design option get no
        // settings.
        if (element.isInUserInaccessibleFamily() || element.isUnplaced() || element.getDesignOptionId().isValid()) {
            return DocumentUpgradeControl::done;
        }
        ADocument& doc = context.getDocument();
        const CopyWatchModeMgr* manager = getCopyWatchModeMgr(doc);
        // Looks with read access first and asks for the writable manager just for a link without
        // settings.
        if (manager && !manager->findCopyWatchProps(element.getId()).isValid()) {
            getCopyWatchModeMgrForWrite(doc)->createAddCopyWatchPropsIfNeeded(doc, element.getId());
        }
        return DocumentUpgradeControl::done;
    }
};

}  // namespace addCopyWatchPropertiesForAllBlmLinks

// The element class named with each upgrader is what its singleElementUpgrade may count on: the
// cast to WatchElem above rests on it.
const NumberedUpgrade kWatchElementAddRuleKeys{1326, stage<watchElementAddRuleKeys::Upgrader, WatchElem>()};
const NumberedUpgrade kAddCopyWatchPropertiesForAllBlmLinks{
    2548, stage<addCopyWatchPropertiesForAllBlmLinks::Upgrader, BlmLinkInstance>()};

}  // namespace

}  // namespace trabeon
