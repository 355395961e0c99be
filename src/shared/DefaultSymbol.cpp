// The type that a new member of a system takes when nobody chose one.

#include "shared/DefaultSymbol.h"

#include "database/ADocument.h"
#include "database/records/SymbolIdMgr.h"
#include "families/types/Family.h"
#include "families/types/FamilySymbol.h"

namespace trabeon {

namespace {

// The tests run left to right, so the family is only fetched once the symbol is known to be
// non-null and its family id valid.
bool isDefaultableSymbol(const FamilySymbol* symbol, ElementId categoryId) {
    return symbol && symbol->getCategoryId() == categoryId && symbol->getSymbolFamilyId().isValid() &&
           symbol->getSymbolFamily().isCrvDriven();
}

}  // namespace

ElementId getDefaultSymbolIdForCategory(const ADocument& doc, ElementId categoryId) {
    const ElementId chosen = SymbolIdMgr::getDefaultFamilySymbolId(doc, categoryId);
    // The document's choice is accepted even if it is a secondary type; only the search below
    // leaves those out.
    if (isDefaultableSymbol(doc.get<FamilySymbol>(chosen), categoryId)) {
        return chosen;
    }
    // The first match in the document's order wins.
    for (const FamilySymbol* symbol : doc.getAll<FamilySymbol>()) {
        if (isDefaultableSymbol(symbol, categoryId) && !symbol->isSecondary()) {
            return symbol->getId();
        }
    }
    return kInvalidId;
}

}  // namespace trabeon
