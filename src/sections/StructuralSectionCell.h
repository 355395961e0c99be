// The recognised section of a computed symbol, kept with its placement and with what came of recognising it, so that
// readers need not recognise it again. It is refreshed in regeneration after the symbol's solids, and only while
// "UseStructuralSectionCache" is on.
#pragma once

#include "database/Cell.h"
#include "families/sections/StructuralSection.h"
#include "families/types/FamilySymbol.h"
#include "sections/SectionTransformation.h"

namespace trabeon {

class StructuralSectionCell : public Cell {
public:
    static const PersistentClass<StructuralSectionCell, Cell> kClass;

    StructuralSectionCell() = default;

    /// The symbol's cell, made if it has none. Null for a symbol that is not a computed one.
    static StructuralSectionCell* createCell(FamilySymbol* famSym);
    /// Copies the section and its placement out; the code of the last recognition.
    StructuralSectionErrorCode getSectionAndTrf(Owner<StructuralSection>* section, SectionTransformation* trf) const;
    /// Recognises the section again. For the cell's step.
    bool analyzeSection();

    const ARuntimeClass* getUniqueCellClassVirtual() const override {
        return &ARuntimeClass::of<StructuralSectionCell>();
    }
    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;

private:
    static StructuralSectionCell* createCell_(FamilySymbol* famSym);
    StructuralSectionErrorCode getSectionAndTrf_(Owner<StructuralSection>* section, SectionTransformation* trf) const;

    SectionTransformation m_sectionTrf;
    Owner<StructuralSection> m_oStructSection;
    StructuralSectionErrorCode m_status = StructuralSectionErrorCode::Success;
};

/// Null for a symbol without one.
const StructuralSectionCell* getStructuralSectionCell(const FamilySymbol* symbol);

}  // namespace trabeon
