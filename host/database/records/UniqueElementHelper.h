// Makes a class one of which a document has a single element, found by key. One static object of a derived class
// registers it. Adding such an element records it; opening a file that lacks a required one recovers it.
#pragma once

#include "database/ADocument.h"
#include "database/copying/TransferProjectStandardsOptions.h"
#include "database/records/UniqueKey.h"

namespace brelm {

class UniqueElementHelper {
public:
    /// -1, or null, when the document has none.
    static ElementId getUniqueElementId(const ADocument& doc, UniqueKey key);
    template <class T = Element, class Document>
    static auto* getUniqueElement(Document& doc, UniqueKey key) {
        return doc.template get<T>(getUniqueElementId(doc, key));
    }

    static const UniqueElementHelper* find(const ARuntimeClass& elementClass);
    /// Sets up, by ascending key, the required elements that the document lacks. Runs on opening, after the upgrades.
    /// Answers the display names of those of whose loss the user is to be told.
    static Arr<AString> recoverMissingElements(ADocument& doc);

    UniqueElementHelper(const UniqueElementHelper&) = delete;
    UniqueElementHelper& operator=(const UniqueElementHelper&) = delete;
    virtual ~UniqueElementHelper();

    UniqueKey getKey() const { return m_key; }
    virtual AString getDisplayName() const = 0;
    /// Creates the missing element, adds it and fills it from the document.
    virtual void setUp(ADocument& doc) const = 0;
    virtual bool recoverSilently() const { return false; }
    virtual bool isRequiredInProjects() const { return true; }
    virtual bool isRequiredInFamilies() const { return false; }
    /// What a transfer of project standards is to do with the element. The base leaves it out.
    virtual void getTransferProjectStandardsBehavior(TransferProjectStandardsOptions* /*options*/) const {}
    /// Whether the element of one document and that of another are the same, so that a transfer leaves the target's
    /// alone. The base: never.
    virtual bool isExactMatch(const Element& /*source*/, const Element& /*target*/) const { return false; }
    /// What the element refers to that belongs to its own project alone: a transfer takes none of it to the target.
    virtual void addRefsLeftBehind(const Element& /*element*/, IdSet& /*ids*/) const {}
    /// The target's element has just taken the state of another project's in a transfer, and `previous` is what it
    /// was. Here it takes back what is its project's own, and tells whoever follows it of the change.
    virtual void afterTransferOverwrite(const Element& /*previous*/, Element& /*overwritten*/) const {}

protected:
    UniqueElementHelper(const ARuntimeClass& elementClass, UniqueKey key);

private:
    const ARuntimeClass* m_elementClass;
    UniqueKey m_key;
};

}  // namespace brelm
