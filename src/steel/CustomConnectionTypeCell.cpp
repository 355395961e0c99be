/*
 * Stores a fabrication template on a connection type, as a cell that is written to and read from
 * the document. `addToConnectionType` finds or makes the cell, `setCustomConnectionTemplateData`
 * fills it, and `updateCell` refreshes the member count from a connection of the document. The
 * hash text decides whether new bytes are taken at all. Changes to the template and to the count
 * are both announced through the `connectionTemplate` atom, the one that `getAllAtoms` lists for
 * the cell.
 */
#include "steel/CustomConnectionTypeCell.h"

#include <cstring>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "database/ADocument.h"
#include "database/regeneration/Atom.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"

namespace trabeon {

const PersistentClass<CustomConnectionTypeCell, Cell> CustomConnectionTypeCell::kClass{
    "CustomConnectionTypeCell",
    Version{3},
    {
        field("m_extTemplateData", &CustomConnectionTypeCell::m_extTemplateData),
        field("m_extTemplateDataHashAString", &CustomConnectionTypeCell::m_extTemplateDataHashAString),
        field("m_connectedElemsNumber", &CustomConnectionTypeCell::m_connectedElemsNumber),
        field("m_extTemplateUniqueId", &CustomConnectionTypeCell::m_extTemplateUniqueId),
        // Older files named the template by a GUID, which is now its text.
        detachedField<GUIDvalue>("m_extTemplateDataHash",
                                 [](CustomConnectionTypeCell& self, const GUIDvalue& hash) {
                                     // A null GUID is not turned into text, so it cannot overwrite
                                     // the hash text or pass for a real one.
                                     if (!hash.isNull()) {
                                         self.m_extTemplateDataHashAString = hash.asAString();
                                     }
                                 }),
    }};

CustomConnectionTypeCell* CustomConnectionTypeCell::addToConnectionType(StructuralConnectionHandlerType* connType) {
    if (!connType) {
        throw ArgumentNullException("connType");
    }
    // A type that already has the cell is returned it as it is, neither touched nor marked.
    if (const auto* found = connType->getCell<CustomConnectionTypeCell>()) {
        return const_cast<CustomConnectionTypeCell*>(found);
    }
    // Announced before the cell is added, and the atom marked after it.
    connType->preTouchElement();
    CustomConnectionTypeCell& cell = connType->addCell(std::make_unique<CustomConnectionTypeCell>());
    connType->markAtomTouched(AtomKind::element);
    return &cell;
}

bool CustomConnectionTypeCell::updateCell(StructuralConnectionHandlerType* connType, ElementId connectionId) {
    if (!connType) {
        throw ArgumentNullException("connType");
    }
    auto* cell = connType->getCellForWrite<CustomConnectionTypeCell>();
    if (!cell) {
        dbgWarn("Could not get CustomConnectionCell.");
        return false;
    }
    cell->markAtomTouched(AtomKind::connectionTemplate);
    const auto* connection = connType->getDocument().get<StructuralConnectionHandler>(connectionId);
    if (!connection) {
        dbgWarn("Could not get Structural Connection Handler.");
        return false;
    }
    cell->m_connectedElemsNumber = static_cast<int>(connection->getInputMemberIds().size());
    return true;
}

bool CustomConnectionTypeCell::getCustomConnectionTemplateData(void* data, int size) const {
    if (!data) {
        throw ArgumentNullException("data");
    }
    // `size` is the room in the caller's buffer. Only the template's own length is copied: 10
    // bytes into a buffer of 16 leave the last 6 as they were.
    if (m_extTemplateData.empty() || size < getCustomConnectionTemplateDataSize()) {
        return false;
    }
    std::memcpy(data, m_extTemplateData.data(), m_extTemplateData.size());
    return true;
}

bool CustomConnectionTypeCell::setCustomConnectionTemplateData(const void* data, int size, const AString& hash,
                                                               const GUIDvalue& uniqueId) {
    if (!data) {
        throw ArgumentNullException("data");
    }
    if (size < 0) {
        return false;
    }
    // Bytes under the same text are the same template; but a cell that holds none yet takes the first it is given.
    if (!m_extTemplateData.empty() && hash == m_extTemplateDataHashAString) {
        return true;
    }
    // Comes after the early returns, so a refused or repeated template does not touch the element,
    // and before the first field changes.
    preTouchElement();
    const auto* begin = static_cast<const unsigned char*>(data);
    // A size of 0 stores an empty template, which counts as none: the next call is then taken even
    // under the same text.
    m_extTemplateData.assign(begin, begin + size);
    m_extTemplateDataHashAString = hash;
    m_extTemplateUniqueId = uniqueId;
    markAtomTouched(AtomKind::connectionTemplate);
    return true;
}

bool CustomConnectionTypeCell::getCustomConnectionTemplateDataHash(AString* hash) const {
    if (!hash) {
        throw ArgumentNullException("hash");
    }
    *hash = m_extTemplateDataHashAString;
    return true;
}

void CustomConnectionTypeCell::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::connectionTemplate, getElementId());
}

}  // namespace trabeon
