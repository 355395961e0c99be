// The parts of steel elements as the host sees them: the plates, bolts, welds and cuts that live only in the steel
// fabrication model, mirrored per element and kept for each document by the module's sub-element factory.
#pragma once

#include "database/helpers/MatchingGeometry.h"
#include "essentials/steel/GeomObjectType.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "essentials/steel/SubelementItems.h"
#include "foundation/Containers.h"
#include "geometry/GNode.h"
#include "geometry/Outline.h"

#include <optional>

namespace brelm {
class ISteelElement;
struct Outline;
}  // namespace brelm

namespace trabeon {

using namespace brelm;

namespace SteelConnectionSubelementUtil {

/// The key under which an element's parts hang the element itself.
inline constexpr int kRootKey = 65535;
/// The tag of the instance that holds an element's parts' graphics.
inline constexpr int kInstanceTag = 65534;

/// The category under which a part of the kind is shown. A connection's body is a connection when it adds parts of
/// its own, and a cutting connection when it only shapes its members.
ElementId categoryOfObjectType(GeomObjectType type, bool hasNonModifierSubelements);
/// The same for the model's object, whose kind and parts decide.
ElementId categoryOfObject(const ISteelElement& object);

class SteelSubelementItem final : public SubelementItem {
public:
    /// An invalid category takes the one of the object's kind.
    SteelSubelementItem(ADocument* doc, int key, const GUIDvalue& uniqueId, const GUIDvalue& parentUniqueId,
                        ElementId categoryId);

    int getKey() const override { return m_key; }
    GUIDvalue getUniqueId() const override { return m_uniqueId; }
    GUIDvalue getParentUniqueId() const override { return m_parentUniqueId; }
    ElementId getCategoryId() const override { return m_categoryId; }
    void listParams(Arr<ElementId>& params) const override;
    void listAllParams(Arr<ElementId>& params) const override;
    ParameterValue getParameterValue(ElementId paramId) const override;
    bool isParameterModifiable(ElementId paramId) const override;
    Err setParameterValue(ElementId paramId, const ParameterValue& value) override;
    bool getBoundingBox(Outline& box) const override;
    int getObjectType() const override { return m_objectType; }
    bool getGeometry(bool direct, Owner<GNode>& fine, Owner<GNode>& medium, Owner<GNode>& coarse,
                     Owner<Trf>& transform) const override;

private:
    Owner<ISteelElement> object() const;

    ADocument* m_doc;
    GUIDvalue m_uniqueId;
    GUIDvalue m_parentUniqueId;
    ElementId m_categoryId;
    int m_objectType = 0;
    int m_key;
};

/// The parts of an element, and the graphics tree of the element and its parts: an instance tagged 65534 whose
/// symbol holds, below one untagged group, the element's group tagged 65535. Each group holds first a container
/// tagged 0 with the fine, medium and coarse geometry under their filters, then the groups of its parts.
class SteelSubelementItems final : public SubelementItems {
public:
    void init(ADocument* doc, ElementId elementId, int rootKey, const GUIDvalue& uniqueId,
              const GUIDvalue& parentUniqueId, ElementId categoryId);
    /// A key already taken keeps its part; the new one is discarded.
    void addItem(Owner<SteelSubelementItem> item);

    SteelSubelementItem* getItem(int key) const override;
    Arr<int> getKeys() const override;
    Arr<int> getKeyPath(int key) const override;
    const Map<int, Owner<SteelSubelementItem>>& getItemsByKey() const { return m_items; }
    const SteelSubelementItem* getRootItem() const { return m_root.get(); }

    ElementId getElementId() const { return m_elementId; }
    void setCalculating(bool calculating) { m_calculating = calculating; }
    bool isCalculating() const { return m_calculating; }
    /// False when the model's account of the parts did not hold together, so that none could be read.
    bool arePartsRead() const { return m_partsRead; }
    void setPartsRead(bool read) { m_partsRead = read; }
    void setMaterialStamp(int stamp) { m_materialStamp = stamp; }
    int getMaterialStamp() const { return m_materialStamp; }
    void setCacheTransform(const Trf& transform);
    const Trf* getCacheTransform() const { return m_cacheTransform.get(); }

    /// The tree as the model gives it now; null without the element's own geometry. With `direct` the model
    /// computes it rather than handing over what it computed ahead.
    Owner<GNode> buildGraphics(bool direct) const;
    /// The graphics for normal display, or those for the custom connection edit mode: built on first need, and
    /// restyled whenever the element's materials changed.
    const GNode* getGraphics(bool editMode);
    /// Takes over graphics that the model computed, and styles them.
    void setGraphics(Owner<GNode> graphics);
    /// Hands over the normal graphics and keeps none.
    Owner<GNode> releaseGraphics() { return std::move(m_graphics); }
    /// The box of the normal graphics; else the one given; else, for a connection, its box without geometry.
    Outline getOutline();
    /// An empty box is ignored.
    void setGivenOutline(const Outline& box);
    /// Adds the materials of the element and its parts; `byKey`, when given, gets them by key, -1 for the element.
    void collectMaterials(IdSet& materials, Map<int, ElementId>* byKey = nullptr) const;

private:
    /// The parts by their object's GUID, made on first need: the key path of every part reads it.
    const Map<GUIDvalue, const SteelSubelementItem*>& itemsByUniqueId() const;
    /// The key of the part under which the part hangs: the element's for a part whose parent is unknown or whose
    /// parents come round again.
    std::optional<int> parentKeyOf(const SteelSubelementItem& item) const;
    void applySubelementStyles(ADocument& doc, GNode& graphics);
    /// Whether the normal graphics gave a box.
    bool computeOutline();

    ADocument* m_doc = nullptr;
    ElementId m_elementId;
    Owner<SteelSubelementItem> m_root;
    Map<int, Owner<SteelSubelementItem>> m_items;
    Owner<GNode> m_graphics;
    Owner<GNode> m_editModeGraphics;
    Owner<Outline> m_computedOutline;
    Owner<Outline> m_givenOutline;
    Map<int, ElementId> m_materials;
    bool m_cacheTransformApplied = false;
    mutable Map<GUIDvalue, const SteelSubelementItem*> m_byUniqueId;
    mutable bool m_byUniqueIdBuilt = false;
    bool m_calculating = false;
    bool m_partsRead = true;
    int m_materialStamp = 0;
    Owner<Trf> m_cacheTransform;
};

/// Geometry that the caller owns, or that it only looks at.
using MatchingGeometry = brelm::MatchingGeometry;

/// What the model draws of a steel element, from the factory's cache; null without a steel cell, an object or a
/// model.
const GNode* getSteelElementGraphics(Element* element);
/// The box of what the model draws; empty without a steel cell or an object.
Outline getSteelElementOutline(Element* element);
/// The box of an element that draws none of the model's geometry.
void setSteelElementOutline(Element* element, const Outline& box);
/// The fine geometry of the part, computed now and owned; for key -1 the element's graphics, not owned.
MatchingGeometry getGeometryForMatching(Element* element, int key);

class SteelSubelementFactoryImpl final : public SteelSubelementFactory {
public:
    SteelSubelementItems* getSubelementItems(const SteelElementCellBase* cell) override;
    SteelSubelementItem* getSubelementItem(const SteelElementCellBase* cell, int key) override;
    bool deleteSubelement(const SteelElementCellBase* cell, int key) override;
    Err listParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) override;
    Err listAllParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) override;
    Err getParameterValue(const SteelElementCellBase* cell, int key, ElementId paramId,
                          Owner<ParameterValue>* value) override;
    Err isParameterModifiable(const SteelElementCellBase* cell, int key, ElementId paramId, bool* modifiable) override;
    Err setParameterValue(Element* element, int key, ElementId paramId, const ParameterValue* value) override;
    int getSubelementKey(const SteelElementCellBase* cell, const Pick* pick) override;
    Owner<Pick> getSubelementPick(const SteelElementCellBase* cell, const int& key) override;
    bool isCalculating(const SteelElementCellBase* cell) override;
    bool acceptCustomConnectionPick(const SteelElementCellBase* cell, Pick* pick) override;

    void prepareGraphics(ADocument& doc, const Map<ElementId, GUIDvalue>& objects) override;
    void releaseDocumentGraphics(ADocument& doc, SteelGraphicsByElement& graphics) override;
    void updateSubelements(ADocument& doc, SteelGraphicsByElement graphics) override;
    void dropSubelementItems(ADocument& doc, const Arr<GUIDvalue>& guids) override;
    void dropDocument(ADocument& doc) override;
    void dropAllDocuments() override;
    void setCacheTransform(ADocument& doc, const GUIDvalue& guid, const Trf& transform) override;
    SteelElementTempGeometryContainer& getTempGeometryContainer(ADocument& doc) override;

private:
    /// The element's parts, read from the model when they are not cached; null without an object.
    SteelSubelementItems* ensureItems(const SteelElementCellBase* cell);
    /// Has the element whose parts were renewed gather the parents of its patterns again.
    static void surveyPatterns(ADocument& doc, ElementId elementId);
    /// Drops the values that the element keeps for parts that are gone.
    void purgeStaleParameters(Element* element);
    Owner<SteelSubelementItems> readItems(ADocument& doc, ElementId elementId, const GUIDvalue& guid,
                                          const ISteelElement& object, ElementId rootCategory, int materialStamp);

    Map<ADocument*, Map<GUIDvalue, Owner<SteelSubelementItems>>> m_items;
    Map<ADocument*, Owner<SteelElementTempGeometryContainer>> m_tempGeometry;
};

}  // namespace SteelConnectionSubelementUtil
}  // namespace trabeon
