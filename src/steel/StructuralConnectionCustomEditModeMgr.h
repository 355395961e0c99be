// The custom connection edit mode: the user builds a new custom connection from connections and parts, or changes the
// parts of one that stands. On finish the steel fabrication model builds the connection's template from its final
// components; the parts taken in go as elements of their own and those taken out get elements again. The whole mode is
// one undo step; a cancel undoes all of it.
#pragma once

#include "database/records/EditModeMgr.h"
#include "foundation/Err.h"
#include "graphics/CoreId.h"
#include "shared/Trabeon.h"
#include "steel/InputMemberId.h"

namespace brelm {
struct ParamSetKey;
}  // namespace brelm

namespace trabeon {

class StructuralConnectionHandler;

/// What the user is asked before a finish changes the template of a type that other connections have too.
class StructCustomConnUIWrapperBase {
public:
    virtual ~StructCustomConnUIWrapperBase() = default;
    /// True lets the finish go on.
    virtual bool confirmTypeChange(const AString& typeName) = 0;
};

class StructuralConnectionCustomEditModeMgr : public EditModeMgr {
public:
    static const PersistentClass<StructuralConnectionCustomEditModeMgr, EditModeMgr> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::customConnectionEditModeMgr;

    /// How the elements are offered while editing: as candidates to add, or the components as those to edit.
    enum class EditorType : std::int32_t { none = 0, adding = 1 };

    static const StructuralConnectionCustomEditModeMgr* getStructConnectionCustomEditModeMgr(const ADocument* doc);
    /// Adds the record when the document has none and may have one.
    static StructuralConnectionCustomEditModeMgr* getStructConnectionCustomEditModeMgrForWrite(ADocument* doc);

    // Each opens its own transactions and answers Err::Failed when it cannot be done.
    /// Starts on a new custom connection made of the elements, whose type gets the name.
    static Err startEditing(ADocument* doc, const IdSet& elements, const AString& typeName);
    /// Starts on an existing custom connection.
    static Err startEditing(ADocument* doc, ElementId connectionId);
    /// Builds the template and ends the mode as one undo step. A failure leaves the mode on.
    static Err endEditing(ADocument* doc, StructCustomConnUIWrapperBase* ui);
    static Err endEditingLow(ADocument* doc, StructuralConnectionCustomEditModeMgr* record);
    /// Undoes everything since the start. A clean-up whose transaction is rolled back leaves the mode on.
    static Err cancelEditing(ADocument* doc);

    static bool isBeingEdited(const StructuralConnectionHandler* connection);
    static bool isInCreationMode(const ADocument* doc);
    static bool isCustomConnEditModeDisabledCommand(const ADocument* doc, CoreId command);

    AppInfoType getInfoType() const override { return kInfoType; }
    bool inConnectionEditMode() const { return getEditedElemId().value() >= 0; }

    bool canAddComponentToCustomConnection(const StructuralConnectionHandler* connection, const InputMemberId& member,
                                           bool allowNewMembers) const;
    bool canRemoveComponentFromCustomConnection(const StructuralConnectionHandler* connection,
                                                const InputMemberId& member, bool byElement) const;
    bool isComponentOfCustomConnection(const StructuralConnectionHandler* connection, const InputMemberId& member,
                                       bool byElement) const;
    const Arr<InputMemberId>& getComponents() const { return m_components; }
    const Arr<InputMemberId>& getOldComponents() const { return m_oldComponents; }
    void addComponentIds(const Arr<InputMemberId>& members);
    /// Nothing for a position that the list does not have.
    void removeComponentId(int index);
    void removeComponentIds(const Arr<ElementId>& elementIds);
    void removeComponentIds(const Arr<InputMemberId>& members);

    /// The new custom connection; -1 when none could be made.
    ElementId createCustomConnection(ADocument* doc, const IdSet& elements, const AString& typeName, bool* unused);
    static ParamSetKey getConnectionParamSetKey(const Element* element);
    void setEditorType(EditorType type) { m_editorType = type; }

    bool isOutOfModeElement(const Element& element) const override;
    bool shouldOverrideGStyle(const Element& element) const override;

private:
    static Err startEditingInternal(ADocument* doc, ElementId connectionId, const IdSet& elements,
                                    const AString& typeName);
    EditorType getEditorType() const { return m_editorType; }
    void setComponents(const Arr<InputMemberId>& components, bool creating);
    void setInCreationMode(bool creating);
    void cleanUp();
    bool anyComponentsAddedOrRemoved() const;
    void findRemovedComponents(const ADocument* doc, Arr<InputMemberId>& removed) const;
    void deleteAddedComponents(ADocument* doc);
    void deleteGenericAndRemoveFromCustomComponents(ADocument* doc);
    void excludeFromConnAndCreateBrelmElementsForRemovedComponents(ADocument* doc, ElementId connectionId);
    Err warnInstancesParamsUpdate(ADocument* doc, ElementId connectionId, StructCustomConnUIWrapperBase* ui) const;
    StructuralConnectionHandler* getConnectionInstance() const;

    EditorType m_editorType = EditorType::none;
    bool m_bInCreationMode = false;
    Arr<InputMemberId> m_components;
    Arr<InputMemberId> m_oldComponents;
};

/// Whether the document's custom connection edit mode is on.
bool inCustomConnectionEditing(const ADocument& doc);

}  // namespace trabeon
