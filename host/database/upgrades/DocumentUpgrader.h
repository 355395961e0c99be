// The base of the objects that bring an older document forward while it is opened, and what they are told.
// "database/upgrades/Upgrades.h" registers them.
#pragma once

#include <typeindex>

#include "foundation/Containers.h"

namespace brelm {

class ADocument;
class DocumentUpgradeContext;
class Element;
struct ClassUpgradeContext;

enum class DocumentUpgradeControl {
    done = 0,
    /// From `documentUpgrade`: go on to the element pass.
    visitElements = 1,
    nothingToDo = 3,
};

/// Upgraders run while the document is loading, so they need no transaction. What they touch is regenerated when all
/// have run. No answer stops a later stage, or the pass over the other elements.
class DocumentUpgrader {
public:
    virtual ~DocumentUpgrader() = default;

    /// Once, first. By default it asks for the element pass.
    virtual DocumentUpgradeControl documentUpgrade(const DocumentUpgradeContext& context);
    /// For each element of the stage's class that was there when the pass began and still is, by ascending id.
    virtual DocumentUpgradeControl singleElementUpgrade(const DocumentUpgradeContext& context, Element& element);
    /// After the element pass, also if that met no element.
    virtual DocumentUpgradeControl documentUpgradeEnd(const DocumentUpgradeContext& context);
};

/// Makes the upgrader of one class. The running upgrade keeps it, so that the handlers of detached fields and the
/// passes that follow them meet the same object.
struct DocumentUpgradeKeeper {
    template <class Upgrader>
    static DocumentUpgradeKeeper of() {
        return {typeid(Upgrader), []() -> Owner<DocumentUpgrader> { return std::make_unique<Upgrader>(); }};
    }

    std::type_index type;
    Owner<DocumentUpgrader> (*create)();
};

/// The upgrading of one document, from the reading of its first object to its last upgrade.
class DocumentUpgradeContext {
public:
    DocumentUpgradeContext(ADocument& doc, int storedUpgradeNumber)
        : m_doc(doc), m_storedUpgradeNumber(storedUpgradeNumber) {}

    ADocument& getDocument() const { return m_doc; }
    /// The upgrade number of the document as it was stored; the current one for a new document.
    int getStoredUpgradeNumber() const { return m_storedUpgradeNumber; }

    DocumentUpgrader& getOrCreateUpgrader(const DocumentUpgradeKeeper& keeper) const;
    void dropUpgrader(const DocumentUpgradeKeeper& keeper) const { m_upgraders.erase(keeper.type); }

private:
    ADocument& m_doc;
    int m_storedUpgradeNumber;
    mutable Map<std::type_index, Owner<DocumentUpgrader>> m_upgraders;
};

// For the handlers of detached fields.

/// Throws InternalException when the object is not being read as part of a document.
const DocumentUpgradeContext& getRunningUpgrade(const ClassUpgradeContext& context);

/// The one upgrader of this class for the document being opened, made on first request. Throws as the above does.
template <class Upgrader>
Upgrader& getDocumentUpgrader(const ClassUpgradeContext& context) {
    return static_cast<Upgrader&>(
        getRunningUpgrade(context).getOrCreateUpgrader(DocumentUpgradeKeeper::of<Upgrader>()));
}

/// The element being read, which has its id but no document yet. Null inside an application record.
Element* getTopLevelObjectAsElement(const ClassUpgradeContext& context);

}  // namespace brelm
