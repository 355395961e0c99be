/*
 * Places other open documents in this one. A link type remembers a document by GUID and central
 * path and looks for it among the open documents whenever it is asked, so no pointer to it is kept
 * that could go stale. An instance adds a transform and perhaps an outer link; its place in this
 * document comes from climbing the outer links, while a move is passed down to the nested ones.
 * Loading, unloading and moving are announced by touching the `linkContents` and `linkTransform`
 * atoms of the instances concerned.
 */
#include "essentials/links/BlmLink.h"

#include "database/ADocument.h"
#include "database/Setter.h"
#include "database/deletion/DeletionArgs.h"
#include "database/ids/CategoryId.h"
#include "database/merging/CentralModel.h"
#include "database/modules/DLLAccess_Trabeon.h"
#include "database/regeneration/Atom.h"
#include "essentials/copywatch/CopyWatchProperties.h"
#include "foundation/Exceptions.h"
#include "geometry/Outline.h"

namespace brelm {

namespace {

// Where a link shows its model: under one tag, as a family instance shows its family.
constexpr int kLinkGeometryTag = 97'000;

// The links nested in this one move with it.
void touchNestedLinks(const ADocument& doc, ElementId linkId) {
    for (const ElementId childId : doc.getChildren(linkId)) {
        // A child counts only if it is a link instance whose own outer link is this one. Its
        // stored transform is relative and stays as it is; the atoms are touched because its place
        // in the document has changed.
        if (const auto* nested = doc.get<BlmLinkInstance>(childId); nested && nested->getParentLinkId() == linkId) {
            nested->markAtomTouched(AtomKind::linkTransform);
            nested->markAtomTouched(AtomKind::linkContents);
            touchNestedLinks(doc, childId);
        }
    }
}

}  // namespace

const PersistentClass<BlmLinkSymbol, ElementType> BlmLinkSymbol::kClass{
    "BlmLinkSymbol",
    Version{2},
    {
        field("m_documentGuid", &BlmLinkSymbol::m_documentGuid),
        field("m_centralPath", &BlmLinkSymbol::m_centralPath),
        field("m_loaded", &BlmLinkSymbol::m_loaded),
    }};

const PersistentClass<BlmLinkInstance, Element> BlmLinkInstance::kClass{
    "BlmLinkInstance",
    Version{1},
    {
        field("m_symbolId", &BlmLinkInstance::m_symbolId),
        field("m_trf", &BlmLinkInstance::m_trf),
        field("m_parentLinkId", &BlmLinkInstance::m_parentLinkId),
    }};

BlmLinkSymbol& BlmLinkSymbol::create(ADocument& doc, const ADocument& linked) {
    if (&doc == &linked) {
        throw ArgumentException("linked", "A document cannot link itself.");
    }
    auto symbol = std::make_unique<BlmLinkSymbol>(doc);
    symbol->m_documentGuid = linked.getGuid();
    // Kept as text. Whether it is empty later decides if the document is sought by GUID alone or
    // also by its central model.
    symbol->m_centralPath = getCentralPath(linked).getPath().string();
    // Has to follow the two assignments above, because `getDocumentName` reads both fields.
    symbol->setName(symbol->getDocumentName());
    return doc.addElement(std::move(symbol));
}

AString BlmLinkSymbol::getADocumentTitle(const ADocument& doc) {
    return doc.getGuid().asAString();
}

ModelPath BlmLinkSymbol::getCentralPath(const ADocument& doc) {
    // The namespace must be spelled out: a plain `getCentralPath(doc)` would find this member
    // first and call itself without end.
    return brelm::getCentralPath(doc);
}

AString BlmLinkSymbol::getDocumentName() const {
    return m_centralPath.empty() ? m_documentGuid.asAString() : getCentralPath().getModelName();
}

bool sameDocumentName(const AString& a, const AString& b) {
    return a == b;
}

ElementId BlmLinkSymbol::getCategoryId() const {
    return CategoryId::links;
}

void BlmLinkSymbol::unload() {
    setField(*this, m_loaded, false);
    touchInstances();
}

void BlmLinkSymbol::reload() {
    setField(*this, m_loaded, true);
    touchInstances();
    // Copy and monitor settings are reached through this module, so without it the touched
    // instances are all there is to do.
    if (!DLLAccess_Trabeon::isLoaded()) {
        return;
    }
    ADocument& doc = getDocument();
    for (const ElementId instanceId : getInstanceIds()) {
        if (CopyWatchProperties* settings =
                DLLAccess_Trabeon::getInstance().getCopyWatchPropertiesForLink(doc, instanceId)) {
            settings->updateForLinkContentsChanged(doc);
        }
    }
}

Arr<ElementId> BlmLinkSymbol::getInstanceIds() const {
    Arr<ElementId> ids;
    const ADocument& doc = getDocument();
    for (const ElementId id : doc.viewChildren(getId())) {
        // Children of the type that are not its instances are left out. The ids are gathered
        // before callers act on them, so `reload` does not walk the document's own list of
        // children while it updates settings.
        if (const auto* instance = doc.get<BlmLinkInstance>(id); instance && instance->getTypeId() == getId()) {
            ids.push_back(id);
        }
    }
    return ids;
}

void BlmLinkSymbol::touchInstances() const {
    const ADocument& doc = getDocument();
    for (const ElementId id : getInstanceIds()) {
        doc.require(id).markAtomTouched(AtomKind::linkContents);
        doc.require(id).markAtomTouched(AtomKind::linkTransform);
    }
}

const ADocument* BlmLinkSymbol::getSourceADoc() const {
    if (!m_loaded) {
        return nullptr;
    }
    // The GUID is tried first. Without a central path its answer is final, even when it is null;
    // with one, a miss leads on to the search for another copy of the same central model.
    if (const ADocument* linked = ADocument::findOpenDocument(m_documentGuid); linked || m_centralPath.empty()) {
        return linked;
    }
    // A local copy is what its user works in; the central itself comes last.
    const ModelPath central = getCentralPath();
    const ADocument* found = nullptr;
    for (const ADocument* open : ADocument::getOpenDocuments()) {
        // This document may itself be a copy of that central model, and without the first test the
        // link could show its own host.
        if (open != &getDocument() && brelm::getCentralPath(*open) == central) {
            if (isLocalCopy(*open)) {
                return open;
            }
            // Remembers the first match that is no local copy and keeps looking. If the central is
            // met first and a local copy second, the copy is returned from the loop; if no copy
            // turns up, the central is returned after it.
            found = found ? found : open;
        }
    }
    return found;
}

BlmLinkInstance& BlmLinkInstance::create(ADocument& doc, ElementId symbolId, const Trf& trf, ElementId parentLinkId,
                                         ElementId designOptionId) {
    // The results of both `require` calls are dropped: they check that the type, and the outer
    // link if one is given, exist and are of the right class before anything is added.
    doc.require<BlmLinkSymbol>(symbolId);
    if (parentLinkId.isValid()) {
        doc.require<BlmLinkInstance>(parentLinkId);
    }
    auto instance = std::make_unique<BlmLinkInstance>(doc);
    instance->m_symbolId = symbolId;
    instance->m_trf = trf;
    instance->m_parentLinkId = parentLinkId;
    instance->setDesignOptionId(designOptionId);
    return doc.addElement(std::move(instance));
}

int BlmLinkInstance::getGInstanceId() {
    return kLinkGeometryTag;
}

ElementId BlmLinkInstance::getCategoryId() const {
    return CategoryId::links;
}

AString BlmLinkInstance::getName() const {
    const BlmLinkSymbol* symbol = getBlmLinkSymbol();
    return symbol ? symbol->getName() : AString();
}

const BlmLinkSymbol* BlmLinkInstance::getBlmLinkSymbol() const {
    return getDocument().get<BlmLinkSymbol>(m_symbolId);
}

// The link's own transform applies first, then the outer ones from the inside out. If the link
// shifts by (10, 0) and its outer link turns by 90 degrees counterclockwise about the origin, the
// model's origin lands at (0, 10); the reverse order would leave it at (10, 0). With no outer link
// found, the own transform is the total.
Trf BlmLinkInstance::getTotalTrf() const {
    const auto* parent = getDocument().get<BlmLinkInstance>(m_parentLinkId);
    return parent ? parent->getTotalTrf() * m_trf : m_trf;
}

const ADocument* BlmLinkInstance::getSourceADoc() const {
    const BlmLinkSymbol* symbol = getBlmLinkSymbol();
    return symbol ? symbol->getSourceADoc() : nullptr;
}

// Built from the outside in: this instance, the tag of the node that shows the model, then the
// element. `linkedId` is an id of the linked document, not of this one, and `setBlmLink` is given
// the link type rather than the instance.
Pick BlmLinkInstance::makePickThrough(ElementId linkedId) const {
    Pick pick(getId());
    pick.pushTag(getGInstanceId());
    pick.setBlmLink(getTypeId());
    pick.pushElementId(linkedId);
    return pick;
}

Err BlmLinkInstance::transform(const Trf& trf, Arr<Atom>* atoms) {
    // Given a list, this only says which atoms a move would touch, and moves nothing.
    if (atoms) {
        atoms->emplace_back(AtomKind::linkTransform, getId());
        atoms->emplace_back(AtomKind::linkContents, getId());
        return Err::Ok;
    }
    // A nested link moves with its outer one; moved alone it moves within it.
    const auto* parent = getDocument().get<BlmLinkInstance>(m_parentLinkId);
    const Trf outer = parent ? parent->getTotalTrf() : Trf{};
    // `trf` is in this document's coordinates but `m_trf` is relative to the outer link, so the
    // move is converted on the way. The new total becomes `trf` times the old one. Under an outer
    // link turned by 90 degrees counterclockwise, a move by (10, 0) is stored as a shift by (0,
    // -10). For a top-level link `outer` is the identity and drops out.
    setField(*this, m_trf, outer.inverse() * trf * outer * m_trf, AtomKind::linkTransform);
    markAtomTouched(AtomKind::linkContents);
    touchNestedLinks(getDocument(), getId());
    return Err::Ok;
}

void BlmLinkInstance::getAllAtoms(Arr<Atom>& atoms) const {
    atoms.emplace_back(AtomKind::linkTransform, getId());
    atoms.emplace_back(AtomKind::linkContents, getId());
    Element::getAllAtoms(atoms);
}

// An instance needs both to keep its meaning: without its type it has no model to show, and
// without its outer link `getTotalTrf` would read a relative transform as one of this document.
void BlmLinkInstance::addDeletionParents(DeletionParents& parents) const {
    Element::addDeletionParents(parents);
    parents.addEssential(m_symbolId);
    parents.addEssential(m_parentLinkId);
}

// A default outline whatever the link shows, so the extent of the linked model cannot be learned
// here.
Outline BlmLinkInstance::getBoundingBox() const {
    return {};
}

}  // namespace brelm
