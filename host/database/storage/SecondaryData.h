// Data that belongs to an element but is kept apart from it, under the element, a GUID and the class of the data,
// with the warnings that were posted about it. Older files hold it; an upgrade takes it out once nothing needs it, and
// hands its warnings to whoever is to post them again.
//
//     QUILLET_SecondaryDataId id{RequestToken("FabricationShapeSecondaryData"), beamId, {}, doc, description};
//     doc.getSecondaryData_()->cleanupUnusedSecondaryData_(id, support);
#pragma once

#include "database/AppInfo.h"
#include "database/failures/FailureDefinition.h"
#include "foundation/GUIDvalue.h"

namespace brelm {

/// The class of a block of secondary data, by the name of its runtime class.
class RequestToken {
public:
    explicit RequestToken(AString className) : m_className(std::move(className)) {}
    const AString& getClassName() const { return m_className; }

private:
    AString m_className;
};

/// How the storage names a block to a user: the texts are for the element, its kind and the data.
using QUILLET_SecondaryDataDescription = Arr<AString>;

/// Names one block of secondary data: its class, its element and its GUID in its document, with the texts that
/// describe it.
class QUILLET_SecondaryDataId {
public:
    QUILLET_SecondaryDataId(RequestToken token, ElementId elementId, const GUIDvalue& guid, ADocument& doc,
                            QUILLET_SecondaryDataDescription description);

    const RequestToken& getToken() const { return m_token; }
    ElementId getElementId() const { return m_elementId; }
    const GUIDvalue& getGuid() const { return m_guid; }
    ADocument& getDocument() const { return *m_doc; }
    const QUILLET_SecondaryDataDescription& getDescription() const { return m_description; }

private:
    RequestToken m_token;
    ElementId m_elementId;
    GUIDvalue m_guid;
    ADocument* m_doc;
    QUILLET_SecondaryDataDescription m_description;
};

/// A block of secondary data. Each module derives its own.
class QUILLET_SecondaryDataEntityBase : public AObject {
public:
    static const PersistentClass<QUILLET_SecondaryDataEntityBase, AObject> kClass;

    virtual Owner<QUILLET_SecondaryDataEntityBase> clone() const = 0;
    /// Whether the block may go with its element. By default it stays, for whoever reads it later.
    virtual bool canBeErased_(const ADocument* doc, ElementId id, const GUIDvalue& guid) const;
};

/// A warning that was posted about a block of secondary data.
class QUILLET_PostedWarning : public AObject {
public:
    static const PersistentClass<QUILLET_PostedWarning, AObject> kClass;
};

/// A warning of a failure definition, on the failing elements.
class QUILLET_StdPostedWarning : public QUILLET_PostedWarning {
public:
    static const PersistentClass<QUILLET_StdPostedWarning, QUILLET_PostedWarning> kClass;

    QUILLET_StdPostedWarning() = default;
    QUILLET_StdPostedWarning(const FailureDefinitionId& definitionId, IdSet failingIds)
        : m_failureDefinitionId(definitionId), m_failingIds(std::move(failingIds)) {}

    const FailureDefinitionId& getFailureDefinitionId() const { return m_failureDefinitionId; }
    const IdSet& getFailingIds() const { return m_failingIds; }

private:
    FailureDefinitionId m_failureDefinitionId;
    IdSet m_failingIds;
};

/// Takes over the warnings of the blocks that an upgrade cleans up.
class QuilletWarningsUpgradeSupport {
public:
    QuilletWarningsUpgradeSupport(QUILLET_SecondaryDataId id, ADocument& doc);
    virtual ~QuilletWarningsUpgradeSupport() = default;

    const QUILLET_SecondaryDataId& getSecDataId() const { return m_id; }
    ADocument& getDocument() const { return *m_doc; }

    // Called by the storage: once before the warnings of a block, once for each, and once after.
    virtual void onStart_() {}
    virtual void onWarning_(const QUILLET_PostedWarning& warning) = 0;
    virtual void onEnd_() {}

private:
    QUILLET_SecondaryDataId m_id;
    ADocument* m_doc;
};

/// The document's record of all its blocks of secondary data, by class, element and GUID.
class QUILLET_SecondaryDataStorage : public AppInfo {
public:
    static const PersistentClass<QUILLET_SecondaryDataStorage, AppInfo> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::secondaryData;

    AppInfoType getInfoType() const override { return kInfoType; }

    /// Replaces what the identity held.
    void store(const QUILLET_SecondaryDataId& id, Owner<QUILLET_SecondaryDataEntityBase> data,
               OwnerArr<QUILLET_PostedWarning> warnings = {});
    /// Null when the identity holds nothing.
    const QUILLET_SecondaryDataEntityBase* find(const QUILLET_SecondaryDataId& id) const;
    bool isEmpty() const { return m_entries.empty(); }

    /// Removes what the identity holds, which its owner no longer uses, and hands the warnings stored with it to the
    /// support, if one is given. False when the identity held nothing.
    bool cleanupUnusedSecondaryData_(const QUILLET_SecondaryDataId& id,
                                     const Owner<QuilletWarningsUpgradeSupport>& support);

    void onElementDeletion(const Arr<ElementId>& ids) override;

private:
    using Key = std::tuple<AString, ElementId, GUIDvalue>;

    struct Entry {
        static const PersistentClass<Entry> kClass;

        QUILLET_SecondaryDataDescription description;
        Owner<QUILLET_SecondaryDataEntityBase> data;
        OwnerArr<QUILLET_PostedWarning> warnings;
    };

    static Key keyOf(const QUILLET_SecondaryDataId& id);

    Map<Key, Entry> m_entries;
};

}  // namespace brelm
