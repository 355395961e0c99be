/*
 * Keeps the data that elements store under schema GUIDs in step with the document's list of who
 * holds it. An element's cell maps GUIDs to data, and the document's record maps the same GUIDs to
 * schemas and to sets of element ids. A write changes the cell first and the set of holders after
 * it, while a paste fills in the record from the cells that were copied. Code that changes the
 * record calls preTouchAppInfo beforehand, and leaves the record untouched when there is nothing
 * to change.
 */
#include "database/storage/ESSchemaStorage.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/helpers/PasteHelper.h"
#include "foundation/Exceptions.h"

namespace brelm {

const PersistentClass<ESSchema> kESSchemaClass{"ESSchema",
                                               {
                                                   field("guid", &ESSchema::guid),
                                                   field("name", &ESSchema::name),
                                                   field("blocksReading", &ESSchema::blocksReading),
                                                   field("blocksWriting", &ESSchema::blocksWriting),
                                               }};

const PersistentClass<ESSchemaRecord, AppInfo> ESSchemaRecord::kClass{
    "ESSchemaRecord",
    {
        field("m_schemas", &ESSchemaRecord::m_schemas),
        field("m_holders", &ESSchemaRecord::m_holders),
    }};

const PersistentClass<ESEntityCell, Cell> ESEntityCell::kClass{"ESEntityCell",
                                                               {field("m_entities", &ESEntityCell::m_entities)}};

/// The one way in which the record and the cells change together.
struct SchemaRecordAccess {
    static void addHolder(ADocument& doc, const GUIDvalue& guid, ElementId id) {
        ESSchemaRecord& record = *doc.getOrAddAppInfo<ESSchemaRecord>();
        // An id that is already listed needs no change, so storing new data on the same element
        // does not touch the record again.
        if (!record.getHolders(guid).contains(id)) {
            record.preTouchAppInfo();
            record.m_holders[guid].insert(id);
        }
    }
    static void removeHolder(ADocument& doc, const GUIDvalue& guid, ElementId id) {
        ESSchemaRecord* record = doc.getAppInfo<ESSchemaRecord>();
        if (!record || !record->getHolders(guid).contains(id)) {
            return;
        }
        record->preTouchAppInfo();
        // The check above proves that the entry exists, so the subscript adds nothing. The last id
        // takes its set along: {7, 9} without 9 stays as {7}, and without 7 the GUID goes too.
        if (IdSet& holders = record->m_holders[guid]; holders.erase(id) && holders.empty()) {
            record->m_holders.erase(guid);
        }
    }
    static void putSchema(ADocument& doc, const ESSchema& schema) {
        ESSchemaRecord& record = *doc.getOrAddAppInfo<ESSchemaRecord>();
        // The comparison covers the GUID, the name and both flags, so a difference in a single
        // flag is enough to replace the stored schema.
        if (const auto found = record.m_schemas.find(schema.guid);
            found == record.m_schemas.end() || !(found->second == schema)) {
            record.preTouchAppInfo();
            record.m_schemas[schema.guid] = schema;
        }
    }
    // Only the schema goes. The set of holders is left alone, so the entities have to be deleted
    // before this call.
    static void eraseSchema(ADocument& doc, const GUIDvalue& guid) {
        if (ESSchemaRecord* record = doc.getAppInfo<ESSchemaRecord>(); record && record->m_schemas.contains(guid)) {
            record->preTouchAppInfo();
            record->m_schemas.erase(guid);
        }
    }
    static const Map<GUIDvalue, AString>* entities(const Element& element) {
        const auto* cell = element.getCell<ESEntityCell>();
        return cell ? &cell->m_entities : nullptr;
    }
    // Creates the cell when the element has none, so a caller that only wants to remove data must
    // first check that there is some.
    static Map<GUIDvalue, AString>& entitiesForWrite(Element& element) {
        if (auto* cell = element.getCellForWrite<ESEntityCell>()) {
            return cell->m_entities;
        }
        element.preTouchElement();
        return element.addCell(std::make_unique<ESEntityCell>()).m_entities;
    }
};

const ESSchema* ESSchema::lookup(const ADocument& doc, const GUIDvalue& guid) {
    const auto* record = doc.getAppInfo<ESSchemaRecord>();
    if (!record) {
        return nullptr;
    }
    // The result points into the record's own map and must not be used after the schema is erased.
    const auto found = record->getSchemas().find(guid);
    return found == record->getSchemas().end() ? nullptr : &found->second;
}

const IdSet& ESSchemaRecord::getHolders(const GUIDvalue& guid) const {
    // One shared empty set lets the function return a reference for an unknown GUID without adding
    // an entry.
    static const IdSet kNone;
    const auto found = m_holders.find(guid);
    return found == m_holders.end() ? kNone : found->second;
}

// The binary searches need `ids` in ascending order. With 4 and 9 deleted, a set {4} disappears
// with its GUID, {4, 5} becomes {5}, and {6} stays as it is.
void ESSchemaRecord::onElementDeletion(const Arr<ElementId>& ids) {
    for (auto holders = m_holders.begin(); holders != m_holders.end();) {
        const bool touched =
            std::ranges::any_of(holders->second, [&](ElementId id) { return std::ranges::binary_search(ids, id); });
        if (touched) {
            preTouchAppInfo();
            std::erase_if(holders->second, [&](ElementId id) { return std::ranges::binary_search(ids, id); });
        }
        // Erasing returns the iterator after the erased entry, which is why the loop header does
        // not advance.
        holders = holders->second.empty() ? m_holders.erase(holders) : std::next(holders);
    }
}

Err ESEntityCell::updateAfterPasteInto(const UpdateAfterPasteArgs& args) {
    ADocument& host = getElement()->getDocument();
    for (const auto& [guid, data] : m_entities) {
        // A schema that the host already has keeps its name and flags, even where the source's
        // differ.
        if (!ESSchema::lookup(host, guid)) {
            const ESSchema* source = ESSchema::lookup(args.sourceDoc, guid);
            // Both flags start out false here, and propagateBlocksFlags can set them later. The
            // name is empty if the source does not hold the schema either.
            SchemaRecordAccess::putSchema(host, {.guid = guid, .name = source ? source->name : AString()});
        }
        SchemaRecordAccess::addHolder(host, guid, getElement()->getId());
    }
    return Err::Ok;
}

namespace ESSchemaStorage {

void addSchema(ADocument& doc, const ESSchema& schema) {
    SchemaRecordAccess::putSchema(doc, schema);
}

void setEntity(Element& element, const GUIDvalue& schemaGuid, const AString& data) {
    ADocument& doc = element.getDocument();
    if (!ESSchema::lookup(doc, schemaGuid)) {
        throw ArgumentException("schemaGuid", "The document holds no schema of this GUID.");
    }
    // Empty data counts as stored: getEntity then returns a pointer to an empty string, not null,
    // so a first write of empty data still goes through.
    const AString* stored = getEntity(element, schemaGuid);
    if (stored && *stored == data) {
        return;
    }
    SchemaRecordAccess::entitiesForWrite(element)[schemaGuid] = data;
    SchemaRecordAccess::addHolder(doc, schemaGuid, element.getId());
}

const AString* getEntity(const Element& element, const GUIDvalue& schemaGuid) {
    const Map<GUIDvalue, AString>* entities = SchemaRecordAccess::entities(element);
    if (!entities) {
        return nullptr;
    }
    const auto found = entities->find(schemaGuid);
    return found == entities->end() ? nullptr : &found->second;
}

void deleteEntity(Element& element, const GUIDvalue& schemaGuid) {
    if (!getEntity(element, schemaGuid)) {
        return;
    }
    // The cell stays on the element even when its last entry goes.
    SchemaRecordAccess::entitiesForWrite(element).erase(schemaGuid);
    SchemaRecordAccess::removeHolder(element.getDocument(), schemaGuid, element.getId());
}

void eraseSchemaAndEntitiesFromHostDocumentFromUpgrade(ADocument& doc, const GUIDvalue& schemaGuid) {
    const auto* record = doc.getAppInfo<ESSchemaRecord>();
    if (!record) {
        return;
    }
    // The loop runs over a copy because deleteEntity removes each id from the record's set, and
    // drops the set itself with the last one.
    for (const ElementId id : IdSet(record->getHolders(schemaGuid))) {
        if (Element* element = doc.getElement(id)) {
            deleteEntity(*element, schemaGuid);
        }
    }
    SchemaRecordAccess::eraseSchema(doc, schemaGuid);
}

void propagateBlocksFlags(const ADocument& source, ADocument& host) {
    const auto* record = host.getAppInfo<ESSchemaRecord>();
    if (!record) {
        return;
    }
    // Copied because putSchema writes to the map that is being read.
    for (const auto& [guid, schema] : Map<GUIDvalue, ESSchema>(record->getSchemas())) {
        const ESSchema* original = ESSchema::lookup(source, guid);
        // Schemas that the source lacks, or that no element of the host uses, keep the flags they
        // have.
        if (!original || record->getHolders(guid).empty()) {
            continue;
        }
        // The name stays the host's, while both flags are overwritten, also from true to false. A
        // host with reading blocked and a source with only writing blocked end with only writing
        // blocked.
        ESSchema flagged = schema;
        flagged.blocksReading = original->blocksReading;
        flagged.blocksWriting = original->blocksWriting;
        SchemaRecordAccess::putSchema(host, flagged);
    }
}

}  // namespace ESSchemaStorage

}  // namespace brelm
