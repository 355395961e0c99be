// Framing and column symbols keep their recognised section in a cell, which the symbols of older files lack.

#include "database/ADocument.h"
#include "database/FilteredElementCollector.h"
#include "database/ids/CategoryId.h"
#include "database/upgrades/Upgrades.h"
#include "families/types/FamilySymbol.h"
#include "sections/StructuralSectionCell.h"

namespace trabeon {
namespace {

/// Gives the computed framing and column symbols of an older file their cells.
class addStructSectionCellUpgrader : public DocumentUpgrader {
public:
    DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context) override {
        ADocument& doc = context.getDocument();
        for (const ElementId id :
             FilteredElementCollector(doc).ofClass(FamilySymbol::kClass).allowElementsForUpgrade().toElementIds()) {
            auto& symbol = *doc.get<FamilySymbol>(id);
            const ElementId category = symbol.getCategoryId();
            if (category == CategoryId::structuralFraming || category == CategoryId::structuralColumns) {
                StructuralSectionCell::createCell(&symbol);
            }
        }
        return DocumentUpgradeControl::done;
    }
};

const NamedUpgrade kAddStructSectionCells{
    {"addStructSectionCellUpgrader", ReleaseVersion{10}, "9B2EEE0C-628A-4698-965F-87E4E74A29C9", RunOn::oldDocuments},
    stage<addStructSectionCellUpgrader>()};

}  // namespace
}  // namespace trabeon
