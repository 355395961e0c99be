/*
 * Builds a document inside a single transaction: units and categories, then essential content,
 * then what the structural module adds, then the upgrades for new documents.
 */
#include "essentials/NewDocument.h"

#include "database/Transaction.h"
#include "database/categories/CategoryTable.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/transactions/UndoMgr.h"
#include "database/units/AUnits.h"
#include "database/upgrades/Upgrading.h"
#include "essentials/DefaultContent.h"
#include "foundation/Diagnostics.h"

namespace brelm {

Owner<ADocument> createDocument(DocumentKind kind, UnitSystem units) {
    auto doc = std::make_unique<ADocument>(kind);
    Transaction transaction(*doc, "New document");

    doc->setAUnits(AUnits(units));
    createCategories(*doc);
    addEssentialContent(*doc);

    DLLAccess_Trabeon& trabeon = DLLAccess_Trabeon::getInstance();
    trabeon.initializeDocument(*doc);
    if (kind == DocumentKind::project) {
        trabeon.addDefaultJoistSystemType(*doc);
    }
    // Comes after all content is in place but before the commit, because upgrades need a
    // modifiable document.
    upgradeNewDocument(*doc);

    requireInvariant(transaction.commit() == TransactionStatus::committed);
    // Only after the commit, so that the creation itself cannot be undone.
    doc->getUndoMgr().clear();
    return doc;
}

}  // namespace brelm
