// The type of steel connections. A type is generic (a symbol or a box, nothing in the fabrication model), detailed
// (one connection type of the registered provider, named by its GUID) or custom (built by the user, with its template
// in a cell of the type). The kind follows from the GUID and the cell; it is never stored.
#pragma once

#include "connections/ConnectionInputPoint.h"
#include "database/ElementType.h"
#include "database/ids/CategoryId.h"
#include "foundation/GUIDvalue.h"
#include "shared/Trabeon.h"

namespace brelm {
class Pick;
}  // namespace brelm

namespace trabeon {

class CustomConnectionTypeCell;
class StructuralConnectionHandler;
class InputMemberId;

class StructuralConnectionHandlerType : public ElementType {
public:
    static const PersistentClass<StructuralConnectionHandlerType, ElementType> kClass;
    /// The element-type group of connection types, whose default is the document's default connection type.
    static constexpr int kTypeGroup = 145;

    /// Each adds the type to the document through the document's type tracking, under a name made unique from
    /// `name`; null when the tracking refuses it, as it does a detailed type that the provider cannot describe.
    static StructuralConnectionHandlerType* create(ADocument& doc, const AString& name, const GUIDvalue& connectionGuid,
                                                   const AString& familyName);
    static StructuralConnectionHandlerType* create(ADocument& doc, const AString& name, const GUIDvalue& connectionGuid,
                                                   const AString& familyName, ElementId categoryId);
    static StructuralConnectionHandlerType* create(ADocument& doc, const AString& name, const GUIDvalue& connectionGuid,
                                                   const AString& familyName, ElementId categoryId,
                                                   const Arr<ConnectionInputPointInfo>& inputPoints);
    static StructuralConnectionHandlerType* createGeneric(ADocument& doc);
    static StructuralConnectionHandlerType* createCustom(ADocument& doc);
    /// A new generic type, made the document's default when it has none; -1 when none could be made.
    static ElementId createDefaultStructuralConnectionHandlerType(ADocument& doc);
    /// The generic type of least id; -1 for none.
    static ElementId findGenericConnectionType(const ADocument& doc);
    /// The document's default connection type when it can serve a new connection; -1 otherwise.
    static ElementId getDefaultConnectionHandlerType(const ADocument& doc);
    /// The type that a new connection gets: the usable default, or else the generic type, made when there is none.
    static ElementId getOrCreateDefaultConnectionHandlerTypeId(ADocument& doc);
    /// Adds the ids of the document's connection types, of the category when one is given. The set is not emptied.
    static void getAllConnectionHandlerTypes(const ADocument& doc, IdSet& ids, const ElementId* categoryId = nullptr);
    /// The name itself, or the first of "name 1", "name 2", ... that no connection type bears.
    static AString getUniqueNameForConnectionType(const ADocument& doc, const AString& name);
    static AString getUniqueNameForCustomType(const ADocument& doc);
    /// Whether no connection type of the structural connection category bears the name.
    static bool isConnectionTypeUnique(const ADocument& doc, const AString& name);
    static bool isTypeNameValidForCustomConnection(const ADocument& doc, const AString& name);
    /// The resource of the name that new generic or custom types are given.
    static const char* getNameResourceId(bool custom);
    /// Accepts the connection types of the structural connection category, or with `modifiers` those of the modifier
    /// connection category: what a choice among connection types offers.
    static std::function<bool(const Element&)> getConnectionHandlerSymbolPredicate(bool modifiers);

    // The parts of a custom connection. Each builds the connection's template again, and the elements that the
    // template takes in go from the document: a whole element for a reference to one, only the part for a reference
    // to a part. Each throws ArgumentException for a connection that is not custom.
    static void addElementsToCustomConnection(StructuralConnectionHandler& connection,
                                              const OwnerArr<Pick>& references);
    static void updateCustomConnectionType(StructuralConnectionHandler& connection, const OwnerArr<Pick>& addReferences,
                                           const OwnerArr<Pick>& removeReferences);
    /// Takes the connection's own parts out of its template; nothing is deleted.
    static void removeMainSubelementsFromCustomConnection(StructuralConnectionHandler& connection,
                                                          const Arr<InputMemberId>& subelements);

    StructuralConnectionHandlerType() = default;
    StructuralConnectionHandlerType(ADocument& doc, const GUIDvalue& connectionGuid, ElementId categoryId, bool custom);

    const GUIDvalue& getConnectionGuid() const { return m_connectionGuid; }
    bool isCustom() const;
    bool isGeneric() const { return !isCustom() && m_connectionGuid.isNull(); }
    bool isDetailed() const { return !isGeneric() && !isCustom(); }

    bool needsInputPoints() const { return !m_inputPointsInfo.empty(); }
    const Arr<ConnectionInputPointInfo>& getInputPointsInfo() const { return m_inputPointsInfo; }
    void setInputPointsInfo(const Arr<ConnectionInputPointInfo>& infos);

    const AString& getStoredFamilyName() const { return m_familyName; }
    void setFamilyName(const AString& familyName);
    /// The stored family name, or the generic connection's name when none is stored.
    AString getFamilyName() const override;
    void getFamilyNameAndPartitionType(AString* name, PartitionType* type,
                                       TransferProjectStandardsOptions* options) const override;

    // The two blocks of bytes that the provider and the fabrication model read and write through the type. A read
    // copies the stored bytes into a buffer of at least their size and answers the size given, or 0 when the buffer is
    // too small; a write of the stored bytes changes nothing.
    int getDetailedParametersBufferSize() const { return static_cast<int>(m_detailedParametersBuffer.size()); }
    int getDetailedParameters(void* params, int size) const;
    /// `touchAtom` also tells the connections of the type that their parameters changed.
    void setDetailedParameters(const void* params, int size, bool touchAtom);
    int getRangesOfApplicabilityBufferSize() const { return static_cast<int>(m_rangesOfApplicabilityBuffer.size()); }
    int getRangesOfApplicabilityBuffer(void* rangesBuffer, int size) const;
    void setRangesOfApplicabilityBuffer(const void* rangesBuffer, int size);

    // The template of a custom type, kept in its cell. Without the cell each answers false or 0.
    int getCustomConnectionTemplateDataSize() const;
    /// False, copying nothing, when `size` is smaller than the template.
    bool getCustomConnectionTemplateData(void* data, int size) const;
    bool getCustomConnectionTemplateDataHash(AString* hash) const;
    bool getCustomConnectionTemplateUniqueId(GUIDvalue* uniqueId) const;
    bool setCustomConnectionTemplateData(const void* data, int size, const AString& hash, const GUIDvalue& uniqueId);

    ElementId getCategoryId() const override { return m_categoryId; }
    RejectedViewRules getRejectedViewRules() const override;
    /// Placing another connection like one of this type takes this type, for types of the connection category.
    CoreId getCreateInstanceCommand(const Element* instance, Owner<SIMPrep>& prep) const override;
    bool canBeCopied() const override;
    bool canBeRenamed() const override;
    bool allowToDeleteLastSymbolOfFamily() const override { return !isGeneric(); }
    void listParams(Arr<ElementId>& ids) const override;
    bool isParameterModifiableImpl(ElementId paramId) const override;

protected:
    bool isSimilarTypeImpl(const Element& other) const override;

private:
    const CustomConnectionTypeCell* getCustomCell() const;

    Arr<unsigned char> m_detailedParametersBuffer;
    AString m_familyName;
    Arr<ConnectionInputPointInfo> m_inputPointsInfo;
    Arr<unsigned char> m_rangesOfApplicabilityBuffer;
    ElementId m_categoryId = CategoryId::structuralConnections;
    GUIDvalue m_connectionGuid;
};

}  // namespace trabeon
