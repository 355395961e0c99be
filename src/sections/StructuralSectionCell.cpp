/*
 * Ties the recognition of a symbol's section to regeneration and serves the stored result. The
 * cell offers a step that names the symbol's solids as its parent; when executed, the step looks
 * up the cell and has it run the recognition. Section, placement and status are then replaced
 * together, and readers get copies. A new cell holds Success without a section, which a reader
 * sees as Failure until the first recognition.
 */
#include "sections/StructuralSectionCell.h"

#include "database/ADocument.h"
#include "database/regeneration/AtomKind.h"
#include "database/regeneration/RegenStep.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "sections/StructuralSectionUtils.h"

namespace trabeon {

const PersistentClass<StructuralSectionCell, Cell> StructuralSectionCell::kClass{
    "StructuralSectionCell",
    {
        field("m_sectionTrf", &StructuralSectionCell::m_sectionTrf),
        field("m_oStructSection", &StructuralSectionCell::m_oStructSection),
        field("m_status", &StructuralSectionCell::m_status),
    }};

namespace {

/// Recognises the symbol's section once its solids are settled.
class StructuralSectionAnalyzeRegenStep : public RegenStep {
public:
    explicit StructuralSectionAnalyzeRegenStep(ElementId symbolId) : RegenStep(AtomKind::sectionAnalysis, symbolId) {}

    // Does one of two jobs: with a parents list it only reports what must be settled first, and
    // without one it does the work.
    Err executeOrGetParents(ADocument& doc, Arr<Atom>* parents) override {
        if (parents) {
            if (dynamic_cast<const FamilySymbol*>(doc.getElement(getElementId()))) {
                parents->emplace_back(AtomKind::solids, getElementId());
            }
            return Err::Ok;
        }
        // The symbol or its cell may be absent when the step runs; both cases end in Ok, so
        // neither counts as an error of regeneration.
        auto* symbol = dynamic_cast<FamilySymbol*>(doc.getElement(getElementId()));
        if (!symbol) {
            return Err::Ok;
        }
        // The lookup gives a const cell, but the symbol is held as non-const here, so the cell may
        // be changed.
        auto* cell = const_cast<StructuralSectionCell*>(getStructuralSectionCell(symbol));
        if (!cell) {
            dbgWarn("Could not get StructuralSectionCell.");
            return Err::Ok;
        }
        // A section that is not recognised is no error of the step; the reason is kept in the
        // cell's status for readers.
        cell->analyzeSection();
        return Err::Ok;
    }
};

}  // namespace

StructuralSectionCell* StructuralSectionCell::createCell(FamilySymbol* famSym) {
    requireNonNull(famSym, "famSym");
    return createCell_(famSym);
}

// Calling it again for the same symbol adds no second cell. The symbol owns the cell, and the
// pointer returned is only lent.
StructuralSectionCell* StructuralSectionCell::createCell_(FamilySymbol* famSym) {
    if (!famSym->isSecondary()) {
        return nullptr;
    }
    if (const StructuralSectionCell* existing = getStructuralSectionCell(famSym)) {
        return const_cast<StructuralSectionCell*>(existing);
    }
    // The touch has to come before the cell is added. A symbol without a valid id is not touched.
    if (famSym->getId().isValid()) {
        famSym->preTouchElement();
    }
    return &famSym->addCell(std::make_unique<StructuralSectionCell>());
}

StructuralSectionErrorCode StructuralSectionCell::getSectionAndTrf(Owner<StructuralSection>* section,
                                                                   SectionTransformation* trf) const {
    requireNonNull(section, "section");
    requireNonNull(trf, "trf");
    // Both outputs are cleared first, so nothing from an earlier call survives when the cell has
    // no section to give.
    section->reset();
    *trf = SectionTransformation();
    return getSectionAndTrf_(section, trf);
}

// A stored section is copied out whatever the status is, so callers must go by the code and not by
// whether they got a section.
StructuralSectionErrorCode StructuralSectionCell::getSectionAndTrf_(Owner<StructuralSection>* section,
                                                                    SectionTransformation* trf) const {
    if (m_oStructSection) {
        *section = m_oStructSection->copy();
        *trf = m_sectionTrf;
    }
    // Success is passed on only together with a section. Success without one, as in a cell never
    // analysed, falls through to the warning and Failure.
    if (m_status != StructuralSectionErrorCode::Success || m_oStructSection) {
        return m_status;
    }
    dbgWarn("Where if the section ?");
    return StructuralSectionErrorCode::Failure;
}

bool StructuralSectionCell::analyzeSection() {
    // With the cache off, the stored section and status stay untouched, and true is returned all
    // the same.
    if (!UseStructuralSectionCache) {
        return true;
    }
    const auto* symbol = dynamic_cast<const FamilySymbol*>(getElement());
    if (!symbol) {
        dbgWarn("No FamilySymbol?");
        return false;
    }
    Owner<StructuralSection> section;
    SectionTransformation transform;
    // Recognition works on local objects, so the cell keeps its old content until the result is
    // complete.
    const StructuralSectionErrorCode status =
        StructuralSectionUtils::detectStructuralSection(symbol, &section, &transform);
    // Kept for undo before the content changes.
    preTouchElement();
    m_oStructSection = std::move(section);
    m_sectionTrf = transform;
    m_status = status;
    return true;
}

// The step is built with the same atom kind and element id that getAllAtoms reports; the two must
// stay in agreement.
void StructuralSectionCell::getDetermRegenSteps(OwnerArr<RegenStep>& steps) const {
    steps.push_back(std::make_unique<StructuralSectionAnalyzeRegenStep>(getElementId()));
}

void StructuralSectionCell::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::sectionAnalysis, getElementId());
}

const StructuralSectionCell* getStructuralSectionCell(const FamilySymbol* symbol) {
    return symbol ? symbol->getCell<StructuralSectionCell>() : nullptr;
}

}  // namespace trabeon
