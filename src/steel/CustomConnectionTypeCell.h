// What a custom connection type keeps of the template that the steel fabrication model built for it: the model's bytes,
// the text and GUID by which the model knows them, and how many members the custom connection joins.
#pragma once

#include "database/Cell.h"
#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace trabeon {

class StructuralConnectionHandlerType;

class CustomConnectionTypeCell : public Cell {
public:
    static const PersistentClass<CustomConnectionTypeCell, Cell> kClass;

    /// The type's cell, added when it has none.
    static CustomConnectionTypeCell* addToConnectionType(StructuralConnectionHandlerType* connType);
    /// Counts the members of the connection into the type's cell. False without a cell, or when the id names no
    /// connection; the template's atom is touched all the same.
    static bool updateCell(StructuralConnectionHandlerType* connType, ElementId connectionId);

    /// Copies the template into `data`; false, copying nothing, when there is none or `size` is too small for it.
    bool getCustomConnectionTemplateData(void* data, int size) const;
    /// Keeps the bytes under their hash text. The same text as the stored one changes nothing, once bytes are held.
    /// False, changing nothing, for a negative size.
    bool setCustomConnectionTemplateData(const void* data, int size, const AString& hash, const GUIDvalue& uniqueId);
    bool getCustomConnectionTemplateDataHash(AString* hash) const;
    int getCustomConnectionTemplateDataSize() const { return static_cast<int>(m_extTemplateData.size()); }
    const GUIDvalue& getCustomConnectionTemplateUniqueId() const { return m_extTemplateUniqueId; }
    int getConnectedElemsNumber() const { return m_connectedElemsNumber; }

    const ARuntimeClass* getUniqueCellClassVirtual() const override {
        return &ARuntimeClass::of<CustomConnectionTypeCell>();
    }
    void getAllAtoms(Arr<Atom>& atoms) const override;

private:
    friend class PersistentClass<CustomConnectionTypeCell, Cell>;

    Arr<unsigned char> m_extTemplateData;
    AString m_extTemplateDataHashAString;
    int m_connectedElemsNumber = 0;
    GUIDvalue m_extTemplateUniqueId;
};

}  // namespace trabeon
