// Copy and monitor: the user copies levels, grids, columns, walls and floors of a linked model into this one and
// watches the originals. This record ties each link to its settings (`CopyWatchProperties`) and runs the edit mode in
// which the user works on the settings of one link: from the start to the finish everything is one undo step, and a
// cancel leaves the document as it was before the start.
#pragma once

#include <functional>

#include "database/records/EditModeMgr.h"
#include "foundation/Err.h"
#include "geometry/Trf.h"
#include "shared/Trabeon.h"

namespace brelm {
class CopyWatchProperties;
}

namespace trabeon {

class CopyWatchModeMgr : public EditModeMgr {
public:
    static const PersistentClass<CopyWatchModeMgr, EditModeMgr> kClass;
    static constexpr AppInfoType kInfoType = AppInfoType::copyWatchModeMgr;
    /// The command of the settings of copy and monitor: starting the mode hands it on, and the embedding program hears
    /// it when the mode ends or is cancelled.
    static constexpr int kCommandValue = 0x8008;

    /// Makes host code that asks for the settings being edited work on those of another link while it lives,
    /// without entering the edit mode. Setters nest and must end in the reverse order of their making.
    class TempLinkIdSetter {
    public:
        TempLinkIdSetter(const ADocument& doc, ElementId linkId);
        TempLinkIdSetter(const TempLinkIdSetter&) = delete;
        TempLinkIdSetter& operator=(const TempLinkIdSetter&) = delete;
        ~TempLinkIdSetter();

        ElementId getLinkId() const { return m_linkId; }

    private:
        const ADocument* m_doc;
        ElementId m_linkId;
        const TempLinkIdSetter* m_previous = nullptr;
    };

    AppInfoType getInfoType() const override { return kInfoType; }

    // The links and their settings

    /// The settings of the link, or, for the invalid id, of the document itself. The element itself is not looked at.
    ElementId findCopyWatchProps(ElementId linkId) const;
    ElementId createAddCopyWatchPropsIfNeeded(ADocument& doc, ElementId linkId, bool* created = nullptr);
    /// Null without a manager, or when the settings are gone.
    static CopyWatchProperties* getCopyWatchPropertiesForLink(ADocument& doc, ElementId linkId);
    static CopyWatchProperties* getCopyWatchPropertiesForLink(const ADocument* doc, ElementId linkId);
    /// The settings of the first link whose type names the document.
    CopyWatchProperties* getPropsByName(AString documentName) const;

    /// Within the session: from a type of the other model to the type of this one that its copies take.
    const Map<ElementId, ElementId>& getTypeMapInSession() const { return m_typeMapInSession; }
    void addPairToTypeMapInSession(ElementId originalTypeId, ElementId copyTypeId);
    void cleanTypeMapInSession();

    // The edit mode. Without a manager, each of these changes nothing and answers 1.

    static Err startEditing(ADocument& doc, ElementId propsId, int commandValue);
    /// Answers the error of the closing regeneration, after which the mode stays on.
    static Err endEditing(ADocument& doc, bool skipRegen = false);
    /// Takes back everything since the start. A clean-up whose transaction is rolled back answers 1 and leaves the mode
    /// on, as it was, with its group.
    static Err cancelEditing(ADocument& doc);
    static ElementId getCurrentLinkId(const ADocument& doc);
    static const CopyWatchProperties* getCurrentCopyWatchProperties(const ADocument& doc);
    static CopyWatchProperties* getCurrentCopyWatchPropertiesForWrite(const ADocument& doc);
    /// The link that the modification scope names: 0 with the invalid id when nothing narrows the scope, 1 when it
    /// holds anything but one whole link instance.
    static Err getLinkIdFromModScope(const ADocument& doc, ElementId* linkId);

    /// The link of the innermost temporary link, else of the settings being edited.
    ElementId getEditedLinkId() const;
    ElementId getEditedElemId() const override;
    bool isOutOfModeElement(const Element& element) const override;

    // Keeping the settings up to date with the other model

    /// Answers the command value that starting the mode hands on.
    static int updateCopySettings(ADocument* doc, ElementId linkId, ElementId propsId);
    static bool updateCopySettingsLow(CopyWatchProperties* settings);
    bool updateCopySettingsLowImpl(CopyWatchProperties* settings) const;

    void onElementAddition(ElementId id) override;
    void onElementDeletion(const Arr<ElementId>& ids) override;
    using EditModeMgr::mergeIntoSelf;
    /// Drops the entries of removed links and settings, then registers each link of the other version that is not
    /// registered here yet, unless its link or its settings are not to be taken.
    void mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) override;
    void rebind(Rebind cause) override;

private:
    void registerLink(ElementId linkId, ElementId propsId);
    void removeRegistryEntry(std::size_t index);
    /// The entries, and the settings for the document itself, whose ids are gone.
    void removeEntriesOf(const std::function<bool(ElementId)>& isGone);

    Arr<ElementId> m_linkDocIds;
    Arr<ElementId> m_linkCopyWatchProps;
    Map<ElementId, ElementId> m_typeMapInSession;
    ElementId m_inDocCopyWatchProps;
    /// Neither stored nor undone: it belongs to a setter on the stack.
    mutable const TempLinkIdSetter* m_tempLinkIdSetter = nullptr;
};

const CopyWatchModeMgr* getCopyWatchModeMgr(const ADocument& doc);
CopyWatchModeMgr* getCopyWatchModeMgrForWrite(ADocument& doc);
/// The one way to make the manager where it is missing and can be had; null where it cannot.
CopyWatchModeMgr* createCopyWatchModeMgrIfNeeded(ADocument& doc);

/// Adds the watch while settings are being edited, and answers its id; otherwise destroys it and answers -1.
ElementId addWatchElementToADoc(ADocument& doc, Owner<Element> watch);
/// The model and transform of the current link: 7, leaving the document itself and the identity, when there is no
/// loaded link to work on.
Err getOtherDocumentAndTrf(const ADocument& doc, const ADocument** other, Trf* trf);
/// The watches that the document keeps on the other one, or without it those of the current settings.
int getWatchElemsFromADoc(const ADocument& doc, const ADocument* other, Arr<ElementId>& ids);
int getWatchElemsFromADocForLink(const ADocument& doc, ElementId linkId, Arr<ElementId>& ids);
/// The watches that the model of the current link keeps on this document.
int getWatchElemsFromCurrentLink(const ADocument& doc, const ADocument** other, Arr<ElementId>& ids);
int getWatchElemsKeptForDocument(const ADocument& owner, const ADocument& other, Arr<ElementId>& ids);

/// Starts a session on the link's settings, making and refreshing them first; the invalid id stands for the document
/// itself. A start that fails leaves nothing behind.
void startCopyWatchMode(ADocument& doc, ElementId linkId);

}  // namespace trabeon
