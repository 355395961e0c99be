// What the host asks about the structural settings and about tagging on placement.

#include "foundation/Options.h"
#include "module/DLLAccess_TrabeonImpl.h"
#include "settings/StructuralSettings.h"
#include "settings/TagOnPlacementMap.h"

namespace trabeon {

// A document without settings gives kInvalidId, so test the result before looking up an element
// with it.
ElementId DLLAccess_TrabeonImpl::getStructuralSettingsId(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc);
    return settings ? settings->getId() : kInvalidId;
}

// Without settings the answer is false, which is also what
// m_boundarySetbackDisabledForSteelElements starts from.
bool DLLAccess_TrabeonImpl::getBoundarySetbackDisabledForSteelElements(const ADocument& doc) {
    const StructuralSettings* settings = StructuralSettings::getStructuralSettings(doc);
    return settings && settings->getBoundarySetbackDisabledForSteelElements();
}

bool DLLAccess_TrabeonImpl::getColumnTagOnPlacement() {
    return Options::getTagOnPlacement(static_cast<int>(TagOnPlacementKey::Columns));
}

// Writes under the same key that getColumnTagOnPlacement() reads, so the two have to change
// together. Neither takes a document, so the choice is not tied to one.
bool DLLAccess_TrabeonImpl::setColumnTagOnPlacement(bool on) {
    return Options::setTagOnPlacement(static_cast<int>(TagOnPlacementKey::Columns), on);
}

}  // namespace trabeon
