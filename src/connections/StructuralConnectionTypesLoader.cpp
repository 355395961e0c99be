/*
 * Merges the connection types the provider supports with those the document holds, keyed by GUID,
 * and loads or deletes document types by that key. The constructor lists the provider's types
 * first, because the pass over the document adds only what that list lacks. The tables are a
 * snapshot from then on: loadType and deleteTypes change the document but not the tables, so
 * isLoaded and isRemovable go on answering from the state at construction.
 */
#include "connections/StructuralConnectionTypesLoader.h"

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionUtil.h"
#include "connections/StructuralConnectionsProvider.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"
#include "foundation/Diagnostics.h"

namespace trabeon {

// The last argument tells where the description came from: true for one the provider gave, false
// for a type known only from the document.
ConnectionTypeInfo::ConnectionTypeInfo(const GUIDvalue& guid, const AString& name, const AString& description,
                                       const AString& group, const Arr<unsigned char>& previewPng,
                                       const Arr<ConnectionInputPointInfo>& inputPoints, bool isAvailable)
    : m_guid(guid),
      m_name(name),
      m_description(description),
      m_group(group),
      m_previewPng(previewPng),
      m_inputPoints(inputPoints),
      m_isAvailable(isAvailable) {}

// Builds a new image from the PNG bytes at each call and hands it to the caller. A type known only
// from the document has no bytes, so the size passed is 0.
Owner<ARasterImage> ConnectionTypeInfo::getPreviewImage() const {
    return std::make_unique<ARasterImage>(m_previewPng.data(), static_cast<int>(m_previewPng.size()),
                                          ImageFileFormat::Png);
}

StructuralConnectionTypesLoader::StructuralConnectionTypesLoader(ADocument& doc) : m_doc(doc) {
    listProviderTypes();
    recordDocumentTypes();
}

void StructuralConnectionTypesLoader::listProviderTypes() {
    m_connTypeArr.clear();
    m_typeInfos.clear();
    for (const GUIDvalue& guid : StructuralConnectionsProviderRegistry::getSupportedConnections()) {
        StructuralConnectionTypeInfoData data(guid);
        // The provider fills in the data for the GUID set in it. A GUID it cannot describe, or one
        // of another category, enters neither table.
        if (!StructuralConnectionsProviderRegistry::getConnectionTypeInfo(&data) ||
            data.getCategoryId() != CategoryId::structuralConnections) {
            continue;
        }
        m_connTypeArr.push_back(guid);
        m_typeInfos.insert_or_assign(
            guid, ConnectionTypeInfo(guid, data.getName(), data.getDescription(), data.getConnectionGroup(),
                                     data.getPreviewImagePngBlob(), data.getInputPointsInfo(), true));
    }
}

void StructuralConnectionTypesLoader::recordDocumentTypes() {
    IdSet typeIds;
    StructuralConnectionHandlerType::getAllConnectionHandlerTypes(m_doc, typeIds);
    for (const ElementId typeId : typeIds) {
        const auto* type = m_doc.get<StructuralConnectionHandlerType>(typeId);
        if (!type || type->getCategoryId() != CategoryId::structuralConnections) {
            continue;
        }
        const GUIDvalue guid = type->getConnectionGuid();
        // Creates the entry on first sight, before the generic and custom types are passed over
        // below, so isLoaded knows those too. Several types can share one GUID and then share this
        // entry.
        TypeInDocInfo& inDoc = m_typesInDoc[guid];
        inDoc.typeIds.insert(typeId);
        for (const ElementId child : m_doc.viewChildren(typeId)) {
            const auto* connection = m_doc.get<StructuralConnectionHandler>(child);
            // Only a placed connection of this very type counts. The mark belongs to the GUID: if
            // two types share it and one has a placed connection, isRemovable is false for both.
            if (connection && !connection->isUnplaced() && connection->getTypeId() == typeId) {
                inDoc.inUse = true;
            }
        }
        // Generic and custom types are not offered in the list. The last test passes over GUIDs
        // already listed, by the provider or by an earlier type of this loop.
        if (StructuralConnectionUtil::isGenericConnectionType(m_doc, typeId) ||
            StructuralConnectionUtil::isCustomConnectionType(m_doc, typeId) ||
            std::find(m_connTypeArr.begin(), m_connTypeArr.end(), guid) != m_connTypeArr.end()) {
            continue;
        }
        // Both tables are filled together, so a GUID in one alone means they are out of step; the
        // existing description is kept.
        if (m_typeInfos.contains(guid)) {
            dbgWarn("Missing GUID in m_connTypeArr.");
            continue;
        }
        // The provider did not list this GUID, so the name comes from the first document type met
        // and the group from the stored style, or empty without one. Description, preview and
        // input points stay empty.
        const StructuralConnectionStyleInfo* style =
            StructuralConnectionHandlerTypeTracking::getConnectionStyleInfo(guid, m_doc);
        m_typeInfos.insert_or_assign(
            guid, ConnectionTypeInfo(guid, type->getName(), {}, style ? style->getConnectionGroup() : AString{}, {}, {},
                                     false));
        m_connTypeArr.push_back(guid);
    }
}

// The pointer leads into the table and is no longer valid once listProviderTypes clears it.
const ConnectionTypeInfo* StructuralConnectionTypesLoader::getConnTypeInfo(const GUIDvalue& guid) const {
    const auto found = m_typeInfos.find(guid);
    return found == m_typeInfos.end() ? nullptr : &found->second;
}

bool StructuralConnectionTypesLoader::isLoaded(const GUIDvalue& guid) const {
    const auto found = m_typesInDoc.find(guid);
    return found != m_typesInDoc.end() && !found->second.typeIds.empty();
}

// False also for a GUID the document does not have, as there is nothing to remove.
bool StructuralConnectionTypesLoader::isRemovable(const GUIDvalue& guid) const {
    const auto found = m_typesInDoc.find(guid);
    return found != m_typesInDoc.end() && !found->second.inUse;
}

// The invalid id is not always a failure. It is also returned when the document already has the
// GUID, in which case its types only take over the listed name as their family name.
ElementId StructuralConnectionTypesLoader::loadType(const GUIDvalue& guid) {
    const ConnectionTypeInfo* info = getConnTypeInfo(guid);
    if (!info) {
        dbgWarn("Could not find connection type info.");
        return kInvalidId;
    }
    if (const auto inDoc = m_typesInDoc.find(guid); inDoc != m_typesInDoc.end()) {
        for (const ElementId typeId : inDoc->second.typeIds) {
            if (auto* type = m_doc.get<StructuralConnectionHandlerType>(typeId)) {
                type->setFamilyName(info->getTypeName());
            }
        }
        return kInvalidId;
    }
    StructuralConnectionHandlerType* type = nullptr;
    // A GUID that is not of a simple detailed type gets the generic type, and nothing of its
    // description is used.
    if (!StructuralConnectionUtil::isSimpleDetailedConnectionTypeGuid(guid)) {
        type = StructuralConnectionHandlerType::createGeneric(m_doc);
    } else {
        // The listed name serves as both type name and family name. Creation can give null, which
        // ends as the invalid id.
        type = StructuralConnectionHandlerType::create(m_doc, info->getTypeName(), guid, info->getTypeName());
        if (type) {
            type->setInputPointsInfo(info->getInputPointsInfo());
        }
    }
    return type ? type->getId() : kInvalidId;
}

// Gathers the types of all the GUIDs so that they go in one deletion; GUIDs the document lacks are
// skipped. Use is not checked here, so a caller that wants to spare types in use has to ask
// isRemovable first.
void StructuralConnectionTypesLoader::deleteTypes(const Set<GUIDvalue>& guids) {
    IdSet typeIds;
    for (const GUIDvalue& guid : guids) {
        if (const auto inDoc = m_typesInDoc.find(guid); inDoc != m_typesInDoc.end()) {
            typeIds.insert(inDoc->second.typeIds.begin(), inDoc->second.typeIds.end());
        }
    }
    if (!typeIds.empty()) {
        m_doc.deleteElements(typeIds);
    }
}

}  // namespace trabeon
