// Turns the five kinds of end connection of old documents into connection types. A new document gets the same five.
#pragma once

#include "database/upgrades/DocumentUpgrader.h"
#include "families/ObsoleteStructConnectionType.h"
#include "shared/Trabeon.h"

namespace trabeon {

using OldConnectionKind = ObsoleteStructConnectionType::SCT;

class StructConnectionTypeUpgrade : public DocumentUpgrader {
public:
    // These hand the symbol that an old record names for a kind to the upgrade of the document being read. Of several
    // for one kind, the manager's last counts and the settings' first, and the settings' outweighs the manager's.
    static void setStructMgrConnectionSymbol(const ClassUpgradeContext& context, OldConnectionKind kind,
                                             ElementId symbolId);
    static void addSettingsConnectionSymbol(const ClassUpgradeContext& context, OldConnectionKind kind,
                                            ElementId symbolId);

    /// Without symbols, and with their tracking.
    static void createStandardStructConnectionTypes(ADocument& doc);

    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override;
    DocumentUpgradeControl singleElementUpgrade(const DocumentUpgradeContext& context, Element& element) override;

private:
    using IdsByKind = Map<OldConnectionKind, ElementId>;

    /// Answers the new types.
    static IdsByKind createStructConnectionTypes(ADocument& doc, const IdsByKind& symbols);

    IdsByKind m_managerSymbols;
    IdsByKind m_settingsSymbols;
    IdsByKind m_newTypes;
};

}  // namespace trabeon
