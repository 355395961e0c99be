// The schemas of the data that modules and add-ins store on elements, and the flags by which a schema's owner blocks
// what others may do with that data. A document keeps each schema whose data it holds; an element keeps its data
// of each schema as bytes, which only the schema's owner reads.
#pragma once

#include "database/AppInfo.h"
#include "database/Cell.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

class ADocument;
class Element;

/// What a document keeps of one schema.
struct ESSchema {
    GUIDvalue guid;
    AString name;
    /// Only the owner may read, or change, the data of the schema.
    bool blocksReading = false;
    bool blocksWriting = false;

    bool operator==(const ESSchema&) const = default;

    /// The document's schema of the GUID; null when it holds none.
    static const ESSchema* lookup(const ADocument& doc, const GUIDvalue& guid);
};

/// The document's schemas, and which elements hold data of each.
class ESSchemaRecord : public AppInfo {
public:
    static const PersistentClass<ESSchemaRecord, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::storedSchemas;

    AppInfoType getInfoType() const override { return kInfoType; }

    const Map<GUIDvalue, ESSchema>& getSchemas() const { return m_schemas; }
    const IdSet& getHolders(const GUIDvalue& guid) const;

    void onElementDeletion(const Arr<ElementId>& ids) override;

private:
    friend struct SchemaRecordAccess;

    Map<GUIDvalue, ESSchema> m_schemas;
    Map<GUIDvalue, IdSet> m_holders;
};

/// The data of one element, by schema.
class ESEntityCell : public Cell {
public:
    static const PersistentClass<ESEntityCell, Cell> kClass;

    const ARuntimeClass* getUniqueCellClassVirtual() const override { return &ARuntimeClass::of<ESEntityCell>(); }
    /// The copy of an element in another document brings the schemas of its data along, without their flags.
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;

private:
    friend struct SchemaRecordAccess;

    Map<GUIDvalue, AString> m_entities;
};

namespace ESSchemaStorage {
/// Adds the schema to the document, or gives its schema of that GUID the new name and flags.
void addSchema(ADocument& doc, const ESSchema& schema);
/// Throws ArgumentException for a schema that the document does not hold.
void setEntity(Element& element, const GUIDvalue& schemaGuid, const AString& data);
/// Null when the element holds no data of the schema.
const AString* getEntity(const Element& element, const GUIDvalue& schemaGuid);
/// Does nothing when the element holds no data of the schema.
void deleteEntity(Element& element, const GUIDvalue& schemaGuid);
/// Takes the schema and all data of it out of the document: for upgrades, which may drop what others stored.
void eraseSchemaAndEntitiesFromHostDocumentFromUpgrade(ADocument& doc, const GUIDvalue& schemaGuid);
/// After elements were copied from `source` into `host`, gives `host` the blocking flags that `source` keeps for the
/// schemas whose data came along.
void propagateBlocksFlags(const ADocument& source, ADocument& host);
}  // namespace ESSchemaStorage

}  // namespace brelm
