// A document file as a tree that can be edited, to make the file that an older version would have written:
//
//     StoredDocument file(doc);
//     file.setUpgradeNumber(990);
//     file.record<StructMgr>().setVersion(7).set("m_symbolicCutback", 0.24);
//     file.objectIn<StructFramUserData>(beamId).setVersion(4).remove("m_stickSymbolLocation");
//     file.removeElements<StructuralSettings>();
//     Owner<ADocument> opened = file.open();
//
// Whatever names something that the file does not hold throws ArgumentException.
#pragma once

#include <string_view>

#include "database/files/FileFormat.h"
#include "database/upgrades/Upgrades.h"
#include "foundation/persistence/StoredValue.h"

namespace brelm {

class StoredDocument {
public:
    explicit StoredDocument(const ADocument& doc);
    /// Throws CorruptDataException or NewerDataException for bytes that are no file of this version.
    explicit StoredDocument(std::string_view bytes);

    AString toBytes() const;
    /// Opens the edited file as `openDocumentFromBytes` does, upgrades and all.
    Owner<ADocument> open() const;

    // Upgrades

    /// Numbered upgrades are older than all others, so a number below the current one forgets those others too.
    StoredDocument& setUpgradeNumber(int number);
    /// Forgets the named upgrades of later releases.
    StoredDocument& setRelease(ReleaseVersion release);
    /// Forgets all named upgrades and class upgrades.
    StoredDocument& dropNamedUpgrades();
    /// Takes the name of a named upgrade, or the GUID of any.
    StoredDocument& dropUpgrade(std::string_view nameOrGuid);
    StoredDocument& recordUpgrade(std::string_view nameOrGuid);
    DocumentHeader& header() { return m_header; }

    // Elements and records

    StoredObject& element(ElementId id) { return elementValue(id).object(); }
    /// Gives it the next id, which is answered. No record hears of it.
    ElementId addElement(StoredValue element);
    /// The document's own tracking records forget it; whatever else names it still does.
    StoredDocument& removeElement(ElementId id);
    template <class T>
    StoredDocument& removeElements() {
        return removeElements(ARuntimeClass::of<T>());
    }

    template <class T>
    StoredObject& record() {
        return onlyObject(m_records, ARuntimeClass::of<T>());
    }
    StoredObject& addRecord(StoredValue record) { return m_records.items().emplace_back(std::move(record)).object(); }
    template <class T>
    StoredDocument& removeRecord() {
        return removeObjects(m_records, ARuntimeClass::of<T>());
    }

    // Objects at any depth, such as cells, user data and geometry steps

    template <class T>
    Arr<StoredObject*> objects() {
        return objects(ARuntimeClass::of<T>());
    }
    /// The one object of the class in the element. Throws ArgumentException when there is none or more than one.
    template <class T>
    StoredObject& objectIn(ElementId id) {
        return onlyObject(elementValue(id), ARuntimeClass::of<T>());
    }
    /// From all elements.
    template <class T>
    StoredDocument& removeObjects() {
        return removeObjects(m_elements, ARuntimeClass::of<T>());
    }
    template <class T>
    StoredDocument& removeObjectsIn(ElementId id) {
        return removeObjects(elementValue(id), ARuntimeClass::of<T>());
    }

private:
    StoredValue& elementValue(ElementId id);
    StoredDocument& removeElements(const ARuntimeClass& runtimeClass);
    StoredDocument& removeObjects(StoredValue& within, const ARuntimeClass& runtimeClass);
    Arr<StoredObject*> objects(const ARuntimeClass& runtimeClass);
    static StoredObject& onlyObject(StoredValue& within, const ARuntimeClass& runtimeClass);

    DocumentHeader m_header;
    StoredValue m_records;
    StoredValue m_elements;
};

}  // namespace brelm
