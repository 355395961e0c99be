/*
 * Supplies the default answers of an upgrader's passes and keeps the upgraders of one running
 * upgrade, one for each class. Field handlers and upgrade passes ask the same context, and so
 * share an object and what it has gathered.
 */
#include "database/upgrades/DocumentUpgrader.h"

#include "database/Element.h"
#include "foundation/Exceptions.h"
#include "foundation/persistence/Archive.h"

namespace brelm {

DocumentUpgradeControl DocumentUpgrader::documentUpgrade(const DocumentUpgradeContext&) {
    return DocumentUpgradeControl::visitElements;
}

DocumentUpgradeControl DocumentUpgrader::singleElementUpgrade(const DocumentUpgradeContext&, Element&) {
    return DocumentUpgradeControl::nothingToDo;
}

DocumentUpgradeControl DocumentUpgrader::documentUpgradeEnd(const DocumentUpgradeContext&) {
    return DocumentUpgradeControl::nothingToDo;
}

DocumentUpgrader& DocumentUpgradeContext::getOrCreateUpgrader(const DocumentUpgradeKeeper& keeper) const {
    // Indexing inserts an empty owner on the first request, which is then filled. After
    // `dropUpgrader` the next request makes a fresh object.
    Owner<DocumentUpgrader>& upgrader = m_upgraders[keeper.type];
    if (!upgrader) {
        upgrader = keeper.create();
    }
    return *upgrader;
}

const DocumentUpgradeContext& getRunningUpgrade(const ClassUpgradeContext& context) {
    if (!context.upgrade) {
        throw InternalException("Illegal call of getDocumentUpgrader() outside of the upgrade sequence.");
    }
    return *context.upgrade;
}

Element* getTopLevelObjectAsElement(const ClassUpgradeContext& context) {
    // The cast yields null for a top-level object that is not an element.
    return dynamic_cast<Element*>(context.topLevelObject);
}

}  // namespace brelm
