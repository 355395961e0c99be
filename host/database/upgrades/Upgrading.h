// Which upgrades a document has had, and running those that it still needs.
#pragma once

#include "foundation/Containers.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;
class DocumentUpgradeContext;

struct AppliedUpgrades {
    /// Those of this program and its modules.
    static AppliedUpgrades current();
    /// Those that were current when the document was made or opened.
    static const AppliedUpgrades& of(const ADocument& doc);

    /// Throws NewerDataException if one of these is unknown to this program.
    void requireKnown() const;

    /// Every numbered upgrade up to this one.
    int number = 0;
    /// Named upgrades and class upgrades.
    Set<GUIDvalue> guids;
};

/// Runs the upgrades that are not among the stored ones. Answers whether there were any.
bool upgradeOpenedDocument(const DocumentUpgradeContext& context, const AppliedUpgrades& stored);

/// Runs the upgrades that are marked `RunOn::allDocuments`, and counts all as applied. The document is modifiable.
void upgradeNewDocument(ADocument& doc);

}  // namespace brelm
