// The link of an element to its object in the steel fabrication model: a beam or column that the model fabricates, a
// connection, a plate. The cell keeps the object's GUID and the document's links record follows it. The object owns
// some of the element's parameters, and is told through the cell's steps when the element changes; it may draw the
// element instead of the element's own geometry.
//
// The static operations are also the public way to the links record. Every public operation refuses a null argument
// with ArgumentNullException, and lets only the exceptions that concern its own arguments pass.
#pragma once

#include "database/failures/FailureDefinition.h"
#include "database/steel/SteelElementCellBase.h"
#include "graphics/Pick.h"
#include "shared/Trabeon.h"

namespace trabeon {

/// What kind of change of its object an element has undergone.
struct SteelElementRegenChangeType {
    static const PersistentClass<SteelElementRegenChangeType> kClass;

    enum Enum {
        /// The element's data changed, but nothing that is computed from it.
        Touch = 0,
        /// What the model draws changed.
        Graphics = 1,
        /// The object changed in a way that the element's other steps must follow.
        Hard = 2,
    };
    /// Null for a value that is not one of these.
    static const char* getNameAsConstChar(int value);
};

class SteelElementCell : public SteelElementCellBase {
public:
    static const PersistentClass<SteelElementCell, SteelElementCellBase> kClass;

    // Linking elements

    /// Links the element to the object, and has the model draw it when `hasGraphics`. An element linked already is
    /// only linked again. Throws ArgumentException "pElement" for an element that `canHaveCell` refuses.
    static bool addToElement(Element* pElement, const GUIDvalue& guid, bool hasGraphics);
    static bool removeFromElement(Element* pElement);
    /// True for what may be a member of a steel connection, for connections and for steel proxies.
    static bool canHaveCell(const Element* element);
    /// Null for an element without a link.
    static SteelElementCell* getSteelElementProperties(Element* pElement);
    static const SteelElementCell* getSteelElementProperties(const Element* pElement);
    static SteelElementCell* getSteelElementProperties(Element& element);
    static const SteelElementCell* getSteelElementProperties(const Element& element);

    static GUIDvalue getExternalId(ADocument* aDoc, ElementId id);
    static ElementId getBrelmId(ADocument* aDoc, const GUIDvalue& guid);
    static Arr<GUIDvalue> getAllExternalIds(ADocument* aDoc);
    static void removeLink(ADocument* aDoc, const GUIDvalue& guid);
    static void removeLink(ADocument* aDoc, ElementId id);
    static void registerMaterial(ADocument* aDoc, ElementId materialId, const AString& key);
    static AString getExternalMaterial(ADocument* aDoc, ElementId materialId);
    static ElementId getBrelmMaterialId(ADocument* aDoc, const AString& key);
    static Arr<ElementId> getAllBrelmMaterialsIds(ADocument* aDoc);
    /// Has the model make objects for the beams and columns; answers those that it linked.
    static Arr<ElementId> addFabricationInformationForBrelmElements(ADocument* aDoc, Arr<ElementId>& ids);
    /// A pick of the element or the part that shows the object; null when nothing shows it.
    static Owner<Pick> getReference(ADocument* aDoc, const GUIDvalue& guid);
    /// The GUID of the object that the pick shows: a part's own, or its element's.
    static GUIDvalue getFabricationUniqueID(ADocument* aDoc, const Pick* reference);
    /// The category of the element, or of its part of the key; the invalid id where there is none.
    static ElementId getBrelmBuiltInCategory(ADocument* aDoc, const ElementId& id, const int& key);
    /// The warnings that a new element which the model draws may deserve: where the active view cannot show it, or
    /// where it has cuts that the model will not make.
    static void checkElementForWarnings(Element* pElement);
    /// Removes the element's own geometry steps, so that only the model draws it.
    static void setupGeomSteps(Element* pElement);
    /// The model owns these parameters of beams and columns, whether it lists them or not.
    static bool isBeamColumnOverriddenParameter(ElementId paramId);

    // The model's warnings ("steel/SteelElementsLinksTracker.h"). Only those of connections are shown.

    static bool postWarning(ADocument* aDoc, ElementId id, const FailureDefinitionId& warning);
    static bool removeWarning(ADocument* aDoc, ElementId id, const FailureDefinitionId& warning);
    static bool clearWarnings(ADocument* aDoc, ElementId id);
    static IdSet flushWarnings(ADocument* aDoc, bool force);
    static bool flushWarnings(ADocument* aDoc, ElementId id, bool force);
    static int countOfAsyncWarnings(ADocument* aDoc, ElementId id);
    static void getCurrWarnings(ADocument* aDoc, ElementId id, Arr<FailureDefinitionId>* warnings);
    static Arr<ElementId> getElemsWithWarnings(ADocument* aDoc);

    // The cell itself

    GUIDvalue getUniqueID() const;
    /// Relinks the element to another object.
    void setUniqueID(const GUIDvalue& guid);
    bool hasGraphics() const;
    /// False, whatever is stored, while "ExtEntRespectFamilyInSubpart" is on.
    bool getIsDetachedFromFamily() const;
    void setIsDetachedFromFamily(bool detached);
    /// Throws ArgumentOutOfRangeException "changeType" for a value that is no `SteelElementRegenChangeType::Enum`.
    void setChanged(SteelElementRegenChangeType::Enum changeType);
    int getMaterialChange() const { return m_materialChange; }
    /// Pre-touches when the value differs.
    void setMaterialChange(int materialChange);
    /// False while a worksharing commit would change an element that another user has checked out.
    bool isDelayedChangeExecutionAllowed(ADocument* aDoc) const;
    bool isParameterValid(ElementId paramId) const;
    /// After a paste: gives the input points of a connection the GUIDs of their copies.
    void updateExternalUniqueIdsAfterPaste(const Map<GUIDvalue, GUIDvalue>& newGuids);
    /// All parameters of the object, those that only schedules read among them.
    void listAllParams(Arr<ElementId>& ids) const;

    // As a cell

    void getDetermRegenSteps(OwnerArr<RegenStep>& steps) const override;
    void getAllAtoms(Arr<Atom>& atoms) const override;
    /// For a copy, the materials of the object's parts go along.
    void addDeletionParents(DeletionParents& parents) const override;
    Err updateAfterPasteInto(const UpdateAfterPasteArgs& args) override;
    void listParams(Arr<ElementId>& ids) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool isParameterModifiable(ElementId paramId) const override;

    // Bodies of the public operations, which check nothing

    static bool addToElement_(Element* element, const GUIDvalue& guid, bool hasGraphics);
    static bool removeFromElement_(Element* element);
    static bool canHaveCell_(const Element* element);
    static void checkElementForWarnings_(Element* element);
    static void setupGeomSteps_(Element* element);
    static Owner<Pick> getReference_(ADocument* doc, const GUIDvalue& guid);
    static GUIDvalue getFabricationUniqueID_(ADocument* doc, const Pick* reference);
    static ElementId getBrelmBuiltInCategory_(ADocument* doc, ElementId id, int key);
    static Arr<ElementId> addFabricationInformationForBrelmElements_(ADocument* doc, const Arr<ElementId>& ids);
    void setUniqueID_(const GUIDvalue& guid);
    void setChanged_(int changeType);
    bool isDelayedChangeExecutionAllowed_(ADocument& doc) const;
    bool isParameterValid_(ElementId paramId) const;
    void updateExternalUniqueIdsAfterPaste_(const Map<GUIDvalue, GUIDvalue>& newGuids);

    /// Public so that the steps can check their element's material.
    void verifyMaterialKey(ElementId materialId) const;

protected:
    bool getHasGraphics_() const override { return m_bHasGraphics; }
    void setHasGraphics_(bool hasGraphics) override;
    const GNode* getViewIndependentGraphics_() const override;

    /// The fine geometry of a part, by which the host matches parts; for key -1 the element's graphics.
    MatchingGeometry getGeometryForMatching_(int key) const override;
    Outline getBoundingBox_() const override;
    bool getHasTemporaryGraphics_() const override;
    void getStructuralMaterials_(IdSet& materialIds) const override;
    bool isElementCalculating_() const override;
    void transformBy_(const Trf& trf) override;

private:
    int m_materialChange = 0;
    bool m_bHasGraphics = false;
    bool m_bIsDetachedFromFamily = false;
};

}  // namespace trabeon
