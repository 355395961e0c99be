// Links: another open document placed in this one. The link type names the document and whether it is loaded; each
// instance places it with a transform of its own. A link seen through another link is an instance of its own here,
// nested in the outer one, and lies where the outer one's transform takes it.
#pragma once

#include "database/ElementType.h"
#include "database/files/ModelPath.h"
#include "database/links/LinkedDocumentSource.h"
#include "foundation/GUIDvalue.h"
#include "geometry/Trf.h"
#include "graphics/Pick.h"

namespace brelm {

class BlmLinkSymbol : public ElementType {
public:
    static const PersistentClass<BlmLinkSymbol, ElementType> kClass;

    /// Adds a loaded link type for the document, named by its title.
    static BlmLinkSymbol& create(ADocument& doc, const ADocument& linked);
    /// The name by which links find a document: the text of its GUID, which saving and opening keep.
    static AString getADocumentTitle(const ADocument& doc);
    /// The central model that the document is a copy of, or is; empty when it shares none.
    static ModelPath getCentralPath(const ADocument& doc);

    using ElementType::ElementType;

    AString getFamilyName() const override { return "Linked Model"; }
    ElementId getCategoryId() const override;
    bool canBeCopied() const override { return false; }

    const GUIDvalue& getDocumentGuid() const { return m_documentGuid; }
    /// The title of the document that the link shows, whatever the type is called. A link to a copy of a central
    /// model shows that model, whichever copy of it is open, and goes by the model's name.
    AString getDocumentName() const;
    /// Empty unless the link shows a central model.
    ModelPath getCentralPath() const { return ModelPath(m_centralPath); }
    bool isLoaded() const { return m_loaded; }
    /// Both touch what every instance shows of the linked model. Reloading also brings what copy and monitor knows
    /// of the model up to date, whether or not the link was loaded.
    void unload();
    void reload();
    /// Null while unloaded, or when no open document has the GUID or, for a central model, is a local copy of it or the
    /// central itself.
    const ADocument* getSourceADoc() const;

    Arr<ElementId> getInstanceIds() const;

private:
    void touchInstances() const;

    GUIDvalue m_documentGuid;
    AString m_centralPath;
    bool m_loaded = true;
};

/// Whether two names of documents, as links know them, name the same one.
bool sameDocumentName(const AString& a, const AString& b);

/// One placement of a linked document.
class BlmLinkInstance : public Element, public LinkedDocumentSource {
public:
    static const PersistentClass<BlmLinkInstance, Element> kClass;

    /// Adds an instance of the link type. A nested one lies in `parentLinkId`, and `trf` is then relative to it.
    static BlmLinkInstance& create(ADocument& doc, ElementId symbolId, const Trf& trf, ElementId parentLinkId = {},
                                   ElementId designOptionId = {});
    /// The tag of the node that shows the linked model.
    static int getGInstanceId();

    using Element::Element;

    ElementId getTypeId() const override { return m_symbolId; }
    ElementId getCategoryId() const override;
    AString getName() const override;

    const BlmLinkSymbol* getBlmLinkSymbol() const;
    /// From the linked model's coordinates to those of the outer link, or of this document for a top-level one.
    const Trf& getTrf() const { return m_trf; }
    /// From the linked model's coordinates to this document's.
    Trf getTotalTrf() const;
    ElementId getParentLinkId() const { return m_parentLinkId; }
    bool isTopLevel() const { return !m_parentLinkId.isValid(); }
    /// Null while the link type is unloaded.
    const ADocument* getSourceADoc() const;
    /// The reference through this link to an element of its model.
    Pick makePickThrough(ElementId linkedId) const;

    const ADocument* getLinkedDocument() const override { return getSourceADoc(); }
    Trf getLinkTrf() const override { return getTotalTrf(); }

    Err transform(const Trf& trf, Arr<Atom>* atoms = nullptr) override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    void addDeletionParents(DeletionParents& parents) const override;
    Outline getBoundingBox() const override;

private:
    ElementId m_symbolId;
    Trf m_trf;
    ElementId m_parentLinkId;
};

}  // namespace brelm
