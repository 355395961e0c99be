// What the host asks about structural sections.

#include "module/DLLAccess_TrabeonImpl.h"
#include "sections/StructuralSectionCell.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

// The caller owns the section it gets.
Owner<StructuralSection> DLLAccess_TrabeonImpl::getStructuralSection(const ADocument* doc, ElementId id) {
    return StructuralSectionUtils::getStructuralSection(doc, id);
}

bool DLLAccess_TrabeonImpl::setStructuralSection(ADocument* doc, ElementId id, const StructuralSection* section) {
    return StructuralSectionUtils::setStructuralSection(doc, id, section);
}

// A symbol that already has a cell gives Ok as well, since createCell hands back the existing one.
// Failed means that the symbol is not a secondary one.
Err DLLAccess_TrabeonImpl::createStructuralSectionCell(FamilySymbol* symbol) {
    return StructuralSectionCell::createCell(symbol) ? Err::Ok : Err::Failed;
}

}  // namespace trabeon
