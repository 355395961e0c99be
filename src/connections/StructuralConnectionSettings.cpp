/*
 * Keeps a project's steel connection settings in one element, found through a unique key. The
 * getters look it up and throw for a family document, and creation goes through the same lookup to
 * refuse a second element. A changed flag is written under the element's content atom, the one
 * that getAllAtoms lists and getAtomToDependOn hands out, so whatever depends on that atom follows
 * the change.
 */
#include "connections/StructuralConnectionSettings.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/copying/TransferProjectStandardsOptions.h"
#include "database/records/UniqueElementHelper.h"
#include "database/regeneration/Atom.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<StructuralConnectionSettings, Element> StructuralConnectionSettings::kClass{
    "StructuralConnectionSettings",
    Version{1},
    {
        field("m_includeWarningControls", &StructuralConnectionSettings::m_includeWarningControls),
    }};

namespace {

void requireProjectDocument(const ADocument& doc) {
    if (doc.isFamilyOwned()) {
        throw ArgumentException("document", "document is not a project document.");
    }
}

}  // namespace

StructuralConnectionSettings::StructuralConnectionSettings(ADocument& doc) : Element(doc) {}

const StructuralConnectionSettings* StructuralConnectionSettings::getStructuralConnectionSettings(
    const ADocument& doc) {
    requireProjectDocument(doc);
    return UniqueElementHelper::getUniqueElement<const StructuralConnectionSettings>(doc, getKey());
}

StructuralConnectionSettings* StructuralConnectionSettings::getStructuralConnectionSettings(ADocument& doc) {
    requireProjectDocument(doc);
    return UniqueElementHelper::getUniqueElement<StructuralConnectionSettings>(doc, getKey());
}

StructuralConnectionSettings* StructuralConnectionSettings::createStructuralConnectionSettings(ADocument& doc) {
    // The lookup also rejects a family document, so the exception comes before anything is added.
    if (getStructuralConnectionSettings(doc)) {
        dbgWarn("StructuralConnectionSettings object exists");
        return nullptr;
    }
    return &doc.addElement(std::make_unique<StructuralConnectionSettings>(doc));
}

Atom StructuralConnectionSettings::getAtomToDependOn(const ADocument& doc) {
    // Looks up the id alone, without the getters' check for a project document.
    return {AtomKind::content, UniqueElementHelper::getUniqueElementId(doc, getKey())};
}

void StructuralConnectionSettings::setIncludeWarningControls(bool include) {
    setField(*this, m_includeWarningControls, include, AtomKind::content);
}

void StructuralConnectionSettings::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::content, getId());
    Element::getAllAtoms(atoms);
}

void StructuralConnectionSettings::getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* options) const {
    if (options) {
        options->transfer = true;
        // The settings have no name to match by, as the document is meant to hold just one such
        // element.
        options->matchByName = false;
        options->setAllowTransferInBasicEdition(true, true);
    }
}

}  // namespace trabeon
