/*
 * Follows a reference either to an element of the document itself or through a link instance into
 * the linked document. Both functions take the host document and look up the link there by its
 * instance id.
 */
#include "database/links/HostOrLinkElementId.h"

#include "database/ADocument.h"
#include "database/links/LinkedDocumentSource.h"

namespace brelm {

const PersistentClass<ForeignElemRef> ForeignElemRef::kClass{"ForeignElemRef", {field("m_id", &ForeignElemRef::m_id)}};

const PersistentClass<HostOrLinkElementId> HostOrLinkElementId::kClass{
    "HostOrLinkElementId",
    {
        field("m_hostId", &HostOrLinkElementId::m_hostId),
        field("m_linked", &HostOrLinkElementId::m_linked),
    }};

const Element* getElementFromCorrectDocument(const ADocument& doc, const HostOrLinkElementId& id) {
    if (!id.isInLink()) {
        return doc.getElement(id.getLocalId());
    }
    const auto* link = doc.get<LinkedDocumentSource>(id.getLinkInstanceId());
    const ADocument* linked = link ? link->getLinkedDocument() : nullptr;
    return linked ? linked->getElement(id.getForeignElemRef().id()) : nullptr;
}

// Does not ask for the linked document, only for the link itself; where the id leads to no link,
// the result is a default Trf.
Trf getLinkTrf(const ADocument& doc, const HostOrLinkElementId& id) {
    const auto* link = dynamic_cast<const LinkedDocumentSource*>(doc.getElement(id.getLinkInstanceId()));
    return link ? link->getLinkTrf() : Trf{};
}

}  // namespace brelm
