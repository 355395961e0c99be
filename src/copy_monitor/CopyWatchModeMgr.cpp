#include "copy_monitor/CopyWatchModeMgr.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/Transaction.h"
#include "database/events/FrameworkEvents.h"
#include "essentials/controls/ModScope.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "essentials/links/BlmLink.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "foundation/persistence/Archive.h"

namespace trabeon {

namespace {

const AString kCancelTransaction = registerTransaction("CopyWatchModeMgr_2");
const AString kEndTransaction = "CopyWatchModeMgr::endEditing";

}  // namespace

const PersistentClass<CopyWatchModeMgr, EditModeMgr> CopyWatchModeMgr::kClass{
    "CopyWatchModeMgr",
    Version{1},
    {
        field("m_linkDocIds", &CopyWatchModeMgr::m_linkDocIds),
        field("m_linkCopyWatchProps", &CopyWatchModeMgr::m_linkCopyWatchProps),
        field("m_typeMapInSession", &CopyWatchModeMgr::m_typeMapInSession),
        field("m_inDocCopyWatchProps", &CopyWatchModeMgr::m_inDocCopyWatchProps),
    }};

const CopyWatchModeMgr* getCopyWatchModeMgr(const ADocument& doc) {
    return doc.getAppInfo<CopyWatchModeMgr>();
}

CopyWatchModeMgr* getCopyWatchModeMgrForWrite(ADocument& doc) {
    return doc.getAppInfo<CopyWatchModeMgr>();
}

CopyWatchModeMgr* createCopyWatchModeMgrIfNeeded(ADocument& doc) {
    if (CopyWatchModeMgr* manager = getCopyWatchModeMgrForWrite(doc)) {
        return manager;
    }
    if (doc.getAppInfo(CopyWatchModeMgr::kInfoType) ||
        !AppInfo::isAppInfoTypeAccessible(doc, CopyWatchModeMgr::kInfoType)) {
        return nullptr;
    }
    return &doc.addAppInfo(std::make_unique<CopyWatchModeMgr>());
}

// The temporary link

CopyWatchModeMgr::TempLinkIdSetter::TempLinkIdSetter(const ADocument& doc, ElementId linkId)
    : m_doc(&doc), m_linkId(linkId) {
    if (const CopyWatchModeMgr* manager = getCopyWatchModeMgr(doc)) {
        m_previous = manager->m_tempLinkIdSetter;
        manager->m_tempLinkIdSetter = this;
    }
}

CopyWatchModeMgr::TempLinkIdSetter::~TempLinkIdSetter() {
    if (const CopyWatchModeMgr* manager = getCopyWatchModeMgr(*m_doc)) {
        manager->m_tempLinkIdSetter = m_previous;
    }
}

// The registry

ElementId CopyWatchModeMgr::findCopyWatchProps(ElementId linkId) const {
    if (!linkId.isValid()) {
        return m_inDocCopyWatchProps;
    }
    const auto found = std::ranges::find(m_linkDocIds, linkId);
    return found == m_linkDocIds.end() ? kInvalidId : m_linkCopyWatchProps[found - m_linkDocIds.begin()];
}

ElementId CopyWatchModeMgr::createAddCopyWatchPropsIfNeeded(ADocument& doc, ElementId linkId, bool* created) {
    if (created) {
        *created = false;
    }
    if (linkId.isValid() && std::ranges::find(m_linkDocIds, linkId) != m_linkDocIds.end()) {
        return findCopyWatchProps(linkId);
    }
    if (!linkId.isValid() && m_inDocCopyWatchProps.isValid()) {
        return m_inDocCopyWatchProps;
    }
    CopyWatchProperties& properties = doc.addElement(CopyWatchProperties::create(doc, linkId));
    if (linkId.isValid()) {
        registerLink(linkId, properties.getId());
    } else {
        setField(*this, m_inDocCopyWatchProps, properties.getId());
    }
    properties.updateForLinkContentsChanged(doc);
    if (created) {
        *created = true;
    }
    return properties.getId();
}

void CopyWatchModeMgr::registerLink(ElementId linkId, ElementId propsId) {
    preTouchAppInfo();
    m_linkDocIds.push_back(linkId);
    m_linkCopyWatchProps.push_back(propsId);
}

void CopyWatchModeMgr::removeRegistryEntry(std::size_t index) {
    preTouchAppInfo();
    m_linkDocIds.erase(m_linkDocIds.begin() + static_cast<std::ptrdiff_t>(index));
    m_linkCopyWatchProps.erase(m_linkCopyWatchProps.begin() + static_cast<std::ptrdiff_t>(index));
}

CopyWatchProperties* CopyWatchModeMgr::getCopyWatchPropertiesForLink(ADocument& doc, ElementId linkId) {
    const CopyWatchModeMgr* manager = getCopyWatchModeMgr(doc);
    return manager ? doc.get<CopyWatchProperties>(manager->findCopyWatchProps(linkId)) : nullptr;
}

CopyWatchProperties* CopyWatchModeMgr::getCopyWatchPropertiesForLink(const ADocument* doc, ElementId linkId) {
    // The settings are the host's to change, also through a document that the caller only reads.
    return doc ? getCopyWatchPropertiesForLink(const_cast<ADocument&>(*doc), linkId) : nullptr;
}

CopyWatchProperties* CopyWatchModeMgr::getPropsByName(AString documentName) const {
    ADocument& doc = getDocument();
    for (std::size_t i = 0; i < m_linkDocIds.size(); ++i) {
        const auto* link = doc.get<BlmLinkInstance>(m_linkDocIds[i]);
        if (!link) {
            dbgWarn("Corrupted CopyWatchModeMgr::m_linkDocIds");
            continue;
        }
        const BlmLinkSymbol* symbol = link->getBlmLinkSymbol();
        if (symbol && sameDocumentName(symbol->getDocumentName(), documentName)) {
            return doc.get<CopyWatchProperties>(m_linkCopyWatchProps[i]);
        }
    }
    return nullptr;
}

void CopyWatchModeMgr::addPairToTypeMapInSession(ElementId originalTypeId, ElementId copyTypeId) {
    preTouchAppInfo();
    m_typeMapInSession[originalTypeId] = copyTypeId;
}

void CopyWatchModeMgr::cleanTypeMapInSession() {
    if (!m_typeMapInSession.empty()) {
        preTouchAppInfo();
        m_typeMapInSession.clear();
    }
}

// The edit mode

Err CopyWatchModeMgr::startEditing(ADocument& doc, ElementId propsId, int commandValue) {
    CopyWatchModeMgr* manager = getCopyWatchModeMgrForWrite(doc);
    if (!manager) {
        return Err::Failed;
    }
    manager->startPersistentTransactionGroup();
    doc.clearRegenSteps();
    manager->setEditedElemId(propsId);
    manager->cleanTypeMapInSession();
    raiseEvent(OnStartEditingEvent{*manager, doc, propsId, commandValue});
    return Err::Ok;
}

Err CopyWatchModeMgr::endEditing(ADocument& doc, bool skipRegen) {
    if (!getCopyWatchModeMgr(doc)) {
        return Err::Failed;
    }
    Err result = Err::Ok;
    {
        Transaction transaction(doc, kEndTransaction, CoreId::FinishCopyMonitor);
        CopyWatchModeMgr& manager = *getCopyWatchModeMgrForWrite(doc);
        const ElementId editedId = manager.getEditedElemId();
        if (manager.inEditMode()) {
            manager.setEditedElemId(kInvalidId);
            manager.cleanTypeMapInSession();
            manager.endOrCancelEditingCleanup();
            raiseEvent(OnEndOrCancelEditingEvent{manager, doc, editedId, EndEditMode::end});
            if (!skipRegen) {
                result = doc.regenerate();
            }
        }
        // A failed regeneration drops the transaction, which puts the mode back on.
        if (succeeded(result)) {
            raiseEvent(ToolbarAndMenuUpdate{doc});
            if (transaction.commit() != TransactionStatus::committed) {
                result = Err::Failed;
            }
        }
    }
    if (CopyWatchModeMgr* manager = getCopyWatchModeMgrForWrite(doc); manager && !manager->inEditMode()) {
        manager->commitPersistentTransactionGroup();
    }
    raiseEvent(FrameworkNotification{CopyWatchModeMgr::kCommandValue, 0});
    return result;
}

Err CopyWatchModeMgr::cancelEditing(ADocument& doc) {
    if (!getCopyWatchModeMgr(doc)) {
        return Err::Failed;
    }
    {
        Transaction transaction(doc, kCancelTransaction, CoreId::CancelCopyMonitor);
        CopyWatchModeMgr& manager = *getCopyWatchModeMgrForWrite(doc);
        manager.cleanTypeMapInSession();
        manager.endOrCancelEditingCleanup();
        raiseEvent(OnEndOrCancelEditingEvent{manager, doc, manager.getEditedElemId(), EndEditMode::cancel});
        if (transaction.commit() != TransactionStatus::committed) {
            // The clean-up is taken back with it: the mode is still on with its group, and can be cancelled again.
            return Err::Failed;
        }
    }
    // Rolling the group back also restores the edited element of before the start. Where it fails, the mode is still
    // on, so the embedding program hears of the end only after it.
    if (CopyWatchModeMgr* manager = getCopyWatchModeMgrForWrite(doc)) {
        manager->rollbackPersistentTransactionGroup();
    }
    raiseEvent(FrameworkNotification{CopyWatchModeMgr::kCommandValue, 0});
    return Err::Ok;
}

ElementId CopyWatchModeMgr::getCurrentLinkId(const ADocument& doc) {
    const CopyWatchModeMgr* manager = getCopyWatchModeMgr(doc);
    return manager ? manager->getEditedLinkId() : kInvalidId;
}

const CopyWatchProperties* CopyWatchModeMgr::getCurrentCopyWatchProperties(const ADocument& doc) {
    return getCurrentCopyWatchPropertiesForWrite(doc);
}

CopyWatchProperties* CopyWatchModeMgr::getCurrentCopyWatchPropertiesForWrite(const ADocument& doc) {
    const CopyWatchModeMgr* manager = getCopyWatchModeMgr(doc);
    return manager ? dynamic_cast<CopyWatchProperties*>(manager->getEditedElem()) : nullptr;
}

Err CopyWatchModeMgr::getLinkIdFromModScope(const ADocument& doc, ElementId* linkId) {
    if (linkId) {
        *linkId = kInvalidId;
    }
    const ModScopeProjection* projection = ModScopeAccessUtil::getModScopeProjectionDB();
    if (!projection || projection->isWholeDocument(doc)) {
        return Err::Ok;
    }
    const Arr<ModScopeEntry> entries = projection->getScopeEntries(doc);
    if (entries.size() != 1 || entries.front().references.size() != 1) {
        return Err::Failed;
    }
    const Pick& reference = entries.front().references.front();
    const auto* link = reference.isWholeElement() ? doc.get<BlmLinkInstance>(reference.getElementId()) : nullptr;
    if (!link) {
        return Err::Failed;
    }
    if (linkId) {
        *linkId = link->getId();
    }
    return Err::Ok;
}

ElementId CopyWatchModeMgr::getEditedLinkId() const {
    if (m_tempLinkIdSetter) {
        return m_tempLinkIdSetter->getLinkId();
    }
    const auto* properties = dynamic_cast<const CopyWatchProperties*>(getEditedElem());
    return properties ? properties->getLinkId() : kInvalidId;
}

ElementId CopyWatchModeMgr::getEditedElemId() const {
    return m_tempLinkIdSetter ? findCopyWatchProps(m_tempLinkIdSetter->getLinkId()) : EditModeMgr::getEditedElemId();
}

bool CopyWatchModeMgr::isOutOfModeElement(const Element&) const {
    return false;
}

// What the record hears

void CopyWatchModeMgr::onElementAddition(ElementId id) {
    ADocument& doc = getDocument();
    const auto* link = doc.get<BlmLinkInstance>(id);
    if (!link || link->isInUserInaccessibleFamily() || link->isUnplaced() || link->getDesignOptionId().isValid()) {
        return;
    }
    createAddCopyWatchPropsIfNeeded(doc, id);
}

void CopyWatchModeMgr::onElementDeletion(const Arr<ElementId>& ids) {
    // The ids ascend, so most deletions, which concern no link, cost a search each.
    removeEntriesOf([&](ElementId id) { return std::ranges::binary_search(ids, id); });
}

void CopyWatchModeMgr::mergeIntoSelf(const IdSet& gone, const AppInfo* other, const IdSet& kept) {
    removeEntriesOf([&](ElementId id) { return gone.contains(id); });
    const auto* otherManager = dynamic_cast<const CopyWatchModeMgr*>(other);
    if (!otherManager) {
        return;
    }
    if (otherManager->m_inDocCopyWatchProps.isValid() && !m_inDocCopyWatchProps.isValid()) {
        setField(*this, m_inDocCopyWatchProps, otherManager->m_inDocCopyWatchProps);
    }
    for (std::size_t i = 0; i < otherManager->m_linkDocIds.size(); ++i) {
        const ElementId linkId = otherManager->m_linkDocIds[i];
        const ElementId propsId = otherManager->m_linkCopyWatchProps[i];
        if (kept.contains(linkId) || kept.contains(propsId) || std::ranges::count(m_linkDocIds, linkId) > 0) {
            continue;
        }
        registerLink(linkId, propsId);
    }
}

void CopyWatchModeMgr::removeEntriesOf(const std::function<bool(ElementId)>& isGone) {
    const auto gone = [&](ElementId id) { return id.isValid() && isGone(id); };
    if (gone(m_inDocCopyWatchProps)) {
        setField(*this, m_inDocCopyWatchProps, kInvalidId);
    }
    for (std::size_t i = m_linkDocIds.size(); i-- > 0;) {
        if (gone(m_linkDocIds[i]) || gone(m_linkCopyWatchProps[i])) {
            removeRegistryEntry(i);
        }
    }
}

void CopyWatchModeMgr::rebind(Rebind cause) {
    EditModeMgr::rebind(cause);
    if (cause == Rebind::Loaded && m_linkDocIds.size() != m_linkCopyWatchProps.size()) {
        ArchiveReader::raiseCorruptDataException("the links of copy and monitor do not match their settings");
    }
}

// Free functions

ElementId addWatchElementToADoc(ADocument& doc, Owner<Element> watch) {
    if (!CopyWatchModeMgr::getCurrentCopyWatchProperties(doc)) {
        return kInvalidId;
    }
    return doc.addElement(std::move(watch)).getId();
}

Err getOtherDocumentAndTrf(const ADocument& doc, const ADocument** other, Trf* trf) {
    if (other) {
        *other = &doc;
    }
    if (trf) {
        *trf = Trf::scaling(1.0);
    }
    const CopyWatchProperties* properties = CopyWatchModeMgr::getCurrentCopyWatchProperties(doc);
    const auto* link = properties ? doc.get<BlmLinkInstance>(properties->getLinkId()) : nullptr;
    const ADocument* linked = link ? link->getSourceADoc() : nullptr;
    if (!linked) {
        return Err::NothingToDo;
    }
    if (other) {
        *other = linked;
    }
    if (trf) {
        *trf = link->getTotalTrf();
    }
    return Err::Ok;
}

int getWatchElemsFromADoc(const ADocument& doc, const ADocument* other, Arr<ElementId>& ids) {
    if (other) {
        return getWatchElemsKeptForDocument(doc, *other, ids);
    }
    const CopyWatchProperties* properties = CopyWatchModeMgr::getCurrentCopyWatchProperties(doc);
    return properties ? properties->getWatchElems(ids) : 0;
}

int getWatchElemsFromADocForLink(const ADocument& doc, ElementId linkId, Arr<ElementId>& ids) {
    const CopyWatchProperties* properties = CopyWatchModeMgr::getCopyWatchPropertiesForLink(&doc, linkId);
    return properties ? properties->getWatchElems(ids) : 0;
}

int getWatchElemsFromCurrentLink(const ADocument& doc, const ADocument** other, Arr<ElementId>& ids) {
    if (other) {
        *other = nullptr;
    }
    const ElementId linkId = CopyWatchModeMgr::getCurrentLinkId(doc);
    const auto* link = linkId.isValid() ? doc.get<BlmLinkInstance>(linkId) : nullptr;
    const ADocument* linked = link ? link->getSourceADoc() : nullptr;
    if (!linked) {
        return 0;
    }
    if (other) {
        *other = linked;
    }
    return getWatchElemsKeptForDocument(*linked, doc, ids);
}

int getWatchElemsKeptForDocument(const ADocument& owner, const ADocument& other, Arr<ElementId>& ids) {
    const CopyWatchModeMgr* manager = getCopyWatchModeMgr(owner);
    if (!manager) {
        return 0;
    }
    // A link to a shared model shows whichever copy of it is open, so the other document may be known by its
    // central's name.
    const CopyWatchProperties* properties = manager->getPropsByName(BlmLinkSymbol::getADocumentTitle(other));
    if (!properties) {
        properties = manager->getPropsByName(BlmLinkSymbol::getCentralPath(other).getModelName());
    }
    return properties ? properties->getWatchElems(ids) : 0;
}

}  // namespace trabeon
