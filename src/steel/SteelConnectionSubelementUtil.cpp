#include "steel/SteelConnectionSubelementUtil.h"

#include "database/ADocument.h"
#include "database/categories/MaterialElem.h"
#include "database/events/DocumentEvents.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/SubelementParametersCell.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"
#include "essentials/steel/SteelElementGeometryData.h"
#include "essentials/steel/SteelModelManager.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "graphics/GGroup.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
#include "steel/SteelSubElementUtl.h"

namespace trabeon::SteelConnectionSubelementUtil {

namespace {

Owner<ISteelElement> steelObject(ADocument& doc, const GUIDvalue& guid) {
    return SteelModelManager::getInstance().getObject(doc, guid);
}

/// The nodes of one level of detail as one group; none for a level without nodes.
Owner<GNode> detailGroup(OwnerArr<GNode>& nodes) {
    if (nodes.empty()) {
        return nullptr;
    }
    auto group = std::make_unique<GGroup>();
    for (Owner<GNode>& node : nodes) {
        if (node) {
            group->attachSubNode(std::move(node));
        }
    }
    return group;
}

/// A material given to a part is known to the model by its unique id, which the links record keeps for it.
void checkMaterialLink(ADocument& doc, const ParameterValue& value) {
    const std::optional<ElementId> materialId = value.get<ElementId>();
    const auto* material = materialId ? dynamic_cast<const MaterialElem*>(doc.getElement(*materialId)) : nullptr;
    if (!material) {
        return;
    }
    const AString recorded = SteelElementsLinksTracker::getExternalMaterial(&doc, *materialId);
    if (recorded.empty()) {
        SteelElementsLinksTracker::registerMaterial(&doc, *materialId, material->getUniqueId());
    } else if (recorded != material->getUniqueId()) {
        dbgWarn("Incorrect material name stored for KX elements");
    }
}

}  // namespace

ElementId categoryOfObjectType(GeomObjectType type, bool hasNonModifierSubelements) {
    switch (type) {
        case GeomObjectType::profile: return CategoryId::steelProfiles;
        case GeomObjectType::plate: return CategoryId::steelPlates;
        case GeomObjectType::bolts: return CategoryId::steelBolts;
        case GeomObjectType::anchors: return CategoryId::steelAnchors;
        case GeomObjectType::shearStuds: return CategoryId::steelShearStuds;
        case GeomObjectType::joiningPart: return CategoryId::steelJoiningParts;
        case GeomObjectType::holes: return CategoryId::steelHoles;
        case GeomObjectType::connectionBody:
            return hasNonModifierSubelements ? CategoryId::structuralConnections : CategoryId::modifierConnections;
        default: return isModifierObjectType(type) ? CategoryId::steelModifiers : CategoryId::steelOtherParts;
    }
}

ElementId categoryOfObject(const ISteelElement& object) {
    const GeomObjectType type = object.getObjectType();
    return categoryOfObjectType(type, type == GeomObjectType::connectionBody && object.hasNonModifierSubelements());
}

// One part

SteelSubelementItem::SteelSubelementItem(ADocument* doc, int key, const GUIDvalue& uniqueId,
                                         const GUIDvalue& parentUniqueId, ElementId categoryId)
    : m_doc(doc), m_uniqueId(uniqueId), m_parentUniqueId(parentUniqueId), m_categoryId(categoryId), m_key(key) {
    if (!doc) {
        dbgWarn("Invalid steel subelement construction");
        return;
    }
    if (const Owner<ISteelElement> found = object()) {
        m_objectType = static_cast<int>(found->getObjectType());
        if (!m_categoryId.isValid()) {
            m_categoryId = categoryOfObject(*found);
        }
    }
}

Owner<ISteelElement> SteelSubelementItem::object() const {
    return m_doc ? steelObject(*m_doc, m_uniqueId) : nullptr;
}

void SteelSubelementItem::listParams(Arr<ElementId>& params) const {
    if (const Owner<ISteelElement> found = object()) {
        const Arr<ElementId> listed = found->listParams();
        params.insert(params.end(), listed.begin(), listed.end());
    }
}

void SteelSubelementItem::listAllParams(Arr<ElementId>& params) const {
    if (const Owner<ISteelElement> found = object()) {
        const Arr<ElementId> listed = found->listAllParams();
        params.insert(params.end(), listed.begin(), listed.end());
    }
}

ParameterValue SteelSubelementItem::getParameterValue(ElementId paramId) const {
    if (!m_doc) {
        return Err::Failed;
    }
    const Owner<ISteelElement> found = object();
    if (!found || !found->isParameterValid(paramId)) {
        return Err::NotMine;
    }
    return found->getParameterValue(paramId).value_or(Err::Failed);
}

bool SteelSubelementItem::isParameterModifiable(ElementId paramId) const {
    const Owner<ISteelElement> found = object();
    return found && found->isParameterModifiable(paramId);
}

Err SteelSubelementItem::setParameterValue(ElementId paramId, const ParameterValue& value) {
    if (!m_doc) {
        return Err::Failed;
    }
    const Owner<ISteelElement> found = object();
    if (!found || !found->isParameterValid(paramId)) {
        return Err::NotMine;
    }
    return found->setParameterValue(paramId, value) ? Err::Ok : Err::Failed;
}

bool SteelSubelementItem::getBoundingBox(Outline& box) const {
    if (!object()) {
        return false;
    }
    box = SteelSubElementUtl::getKXObjectOutline(*m_doc, m_uniqueId);
    return !box.isEmpty();
}

bool SteelSubelementItem::getGeometry(bool direct, Owner<GNode>& fine, Owner<GNode>& medium, Owner<GNode>& coarse,
                                      Owner<Trf>& transform) const {
    fine.reset();
    medium.reset();
    coarse.reset();
    if (!m_doc) {
        return false;
    }
    const Owner<ISteelElement> found = object();
    if (!found) {
        return false;
    }
    if (m_objectType == static_cast<int>(GeomObjectType::connectionBody) ||
        m_objectType == static_cast<int>(GeomObjectType::customConnectionBody)) {
        fine = std::make_unique<GGroup>();
        medium = std::make_unique<GGroup>();
        coarse = std::make_unique<GGroup>();
        if (const std::optional<Trf> trick = found->getTrickTransform()) {
            transform = std::make_unique<Trf>(*trick);
        }
        return true;
    }
    std::optional<SteelElementGeometryData> data;
    if (!direct) {
        if (SteelSubelementFactory* factory = SteelSubelementFactory::getFactory()) {
            data = factory->getTempGeometryContainer(*m_doc).releaseOwnershipOfGeometryData_(m_uniqueId);
        }
    }
    if (!data) {
        SteelElementGeometryData computed;
        if (!found->getGraphics(direct, computed)) {
            return false;
        }
        data = std::move(computed);
    }
    if (data->transform) {
        transform = std::make_unique<Trf>(*data->transform);
    }
    fine = detailGroup(data->fine);
    medium = detailGroup(data->medium);
    coarse = detailGroup(data->coarse);
    return true;
}

// The parts of one element

void SteelSubelementItems::init(ADocument* doc, ElementId elementId, int rootKey, const GUIDvalue& uniqueId,
                                const GUIDvalue& parentUniqueId, ElementId categoryId) {
    m_doc = doc;
    m_elementId = elementId;
    m_root = std::make_unique<SteelSubelementItem>(doc, rootKey, uniqueId, parentUniqueId, categoryId);
}

void SteelSubelementItems::addItem(Owner<SteelSubelementItem> item) {
    const int key = item->getKey();
    if (m_items.try_emplace(key, std::move(item)).second) {
        m_byUniqueIdBuilt = false;
    }
}

SteelSubelementItem* SteelSubelementItems::getItem(int key) const {
    const auto found = m_items.find(key);
    return found == m_items.end() ? nullptr : found->second.get();
}

Arr<int> SteelSubelementItems::getKeys() const {
    Arr<int> keys;
    for (const auto& [key, item] : m_items) {
        keys.push_back(key);
    }
    return keys;
}

const Map<GUIDvalue, const SteelSubelementItem*>& SteelSubelementItems::itemsByUniqueId() const {
    if (!m_byUniqueIdBuilt) {
        m_byUniqueId.clear();
        for (const auto& [key, item] : m_items) {
            m_byUniqueId.try_emplace(item->getUniqueId(), item.get());
        }
        m_byUniqueIdBuilt = true;
    }
    return m_byUniqueId;
}

Arr<int> SteelSubelementItems::getKeyPath(int key) const {
    const SteelSubelementItem* item = getItem(key);
    if (!item) {
        return {};
    }
    const GUIDvalue rootId = m_root ? m_root->getUniqueId() : GUIDvalue{};
    Arr<int> path;
    if (item->getParentUniqueId() != rootId) {
        const Map<GUIDvalue, const SteelSubelementItem*>& byId = itemsByUniqueId();
        // Parents that come round again are as good as unknown: the walk stops at the first one met twice, and the
        // part then hangs straight under the element.
        Set<GUIDvalue> seen{item->getUniqueId()};
        Arr<int> ancestors;
        GUIDvalue parent = item->getParentUniqueId();
        bool cycle = false;
        for (auto found = byId.find(parent); found != byId.end(); found = byId.find(parent)) {
            if (!seen.insert(parent).second) {
                cycle = true;
                break;
            }
            ancestors.push_back(found->second->getKey());
            parent = found->second->getParentUniqueId();
        }
        if (!cycle) {
            path = std::move(ancestors);
        }
    }
    if (m_root && (path.empty() || path.back() != m_root->getKey())) {
        path.push_back(m_root->getKey());
    }
    return path;
}

void SteelSubelementItems::setCacheTransform(const Trf& transform) {
    Trf stored = transform;
    if (!stored.isConformal() && !stored.conformalize()) {
        dbgWarn("Requested cache transform is not conformal and could not be conformalized.");
    }
    m_cacheTransform = std::make_unique<Trf>(stored);
}

// The factory

SteelSubelementItems* SteelSubelementFactoryImpl::ensureItems(const SteelElementCellBase* cell) {
    Element* element = cell ? cell->getElement() : nullptr;
    if (!element || !element->hasDocument() || !cell->getExtId().isValid()) {
        return nullptr;
    }
    ADocument& doc = element->getDocument();
    const GUIDvalue& guid = cell->getExtId();
    Map<GUIDvalue, Owner<SteelSubelementItems>>& cached = m_items[&doc];
    if (const auto found = cached.find(guid); found != cached.end()) {
        return found->second.get();
    }
    const Owner<ISteelElement> object = steelObject(doc, guid);
    if (!object) {
        return nullptr;
    }
    const auto* steelCell = dynamic_cast<const SteelElementCell*>(cell);
    Owner<SteelSubelementItems> items = readItems(doc, element->getId(), guid, *object, element->getCategoryId(),
                                                  steelCell ? steelCell->getMaterialChange() : 0);
    SteelSubelementItems* result = items.get();
    cached[guid] = std::move(items);
    return result;
}

Owner<SteelSubelementItems> SteelSubelementFactoryImpl::readItems(ADocument& doc, ElementId elementId,
                                                                  const GUIDvalue& guid, const ISteelElement& object,
                                                                  ElementId rootCategory, int materialStamp) {
    auto items = std::make_unique<SteelSubelementItems>();
    items->setMaterialStamp(materialStamp);
    items->init(&doc, elementId, kRootKey, guid, {}, rootCategory);
    Arr<GUIDvalue> ids;
    Arr<int> keys;
    Arr<GUIDvalue> parentIds;
    object.getSubelementsIds(ids, keys, parentIds);
    if (ids.size() != keys.size() || ids.size() != parentIds.size()) {
        dbgWarn("Inconsistent steel subelement info");
        items->setPartsRead(false);
        return items;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        items->addItem(std::make_unique<SteelSubelementItem>(&doc, keys[i], ids[i], parentIds[i], kInvalidId));
    }
    return items;
}

SteelSubelementItems* SteelSubelementFactoryImpl::getSubelementItems(const SteelElementCellBase* cell) {
    return ensureItems(cell);
}

SteelSubelementItem* SteelSubelementFactoryImpl::getSubelementItem(const SteelElementCellBase* cell, int key) {
    SteelSubelementItems* items = ensureItems(cell);
    return items ? items->getItem(key) : nullptr;
}

bool SteelSubelementFactoryImpl::deleteSubelement(const SteelElementCellBase* cell, int key) {
    const SteelSubelementItem* item = getSubelementItem(cell, key);
    ISteelModelCallback* callback = SteelModelManager::getInstance().getModelCallback();
    if (!item || !callback) {
        return false;
    }
    const GUIDvalue guid = item->getUniqueId();
    Element* element = cell->getElement();
    callback->elementsDeleted(element->getDocument(), {}, {guid});
    if (auto* steelCell = SteelElementCell::getSteelElementProperties(element)) {
        steelCell->setChanged(SteelElementRegenChangeType::Touch);
    }
    return true;
}

Err SteelSubelementFactoryImpl::listParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) {
    const SteelSubelementItem* item = getSubelementItem(cell, key);
    if (!item) {
        return Err::NotFound;
    }
    if (params) {
        item->listParams(*params);
    }
    return Err::Ok;
}

Err SteelSubelementFactoryImpl::listAllParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) {
    const SteelSubelementItem* item = getSubelementItem(cell, key);
    if (!item) {
        return Err::NotFound;
    }
    if (params) {
        item->listAllParams(*params);
    }
    return Err::Ok;
}

Err SteelSubelementFactoryImpl::getParameterValue(const SteelElementCellBase* cell, int key, ElementId paramId,
                                                  Owner<ParameterValue>* value) {
    if (!value) {
        return Err::BadArguments;
    }
    const SteelSubelementItem* item = getSubelementItem(cell, key);
    if (!item) {
        return Err::NotFound;
    }
    ParameterValue found = item->getParameterValue(paramId);
    if (found.getErr() != Err::Ok) {
        return Err::NotFound;
    }
    *value = std::make_unique<ParameterValue>(std::move(found));
    return Err::Ok;
}

Err SteelSubelementFactoryImpl::isParameterModifiable(const SteelElementCellBase* cell, int key, ElementId paramId,
                                                      bool* modifiable) {
    if (!modifiable) {
        return Err::BadArguments;
    }
    const SteelSubelementItem* item = getSubelementItem(cell, key);
    if (!item) {
        return Err::NotFound;
    }
    *modifiable = item->isParameterModifiable(paramId);
    return Err::Ok;
}

Err SteelSubelementFactoryImpl::setParameterValue(Element* element, int key, ElementId paramId,
                                                  const ParameterValue* value) {
    Err result = Err::NotFound;
    SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(element) : nullptr;
    if (!cell || !value) {
        purgeStaleParameters(element);
        return result;
    }
    ADocument& doc = element->getDocument();
    // Setting a value may have the model renew the element's parts, so the part is found again by its key.
    SteelSubelementItem* item = getSubelementItem(cell, key);
    if (item) {
        if (paramId == ParamId::structuralMaterial) {
            checkMaterialLink(doc, *value);
        }
        const GUIDvalue guid = item->getUniqueId();
        if (item->setParameterValue(paramId, *value) == Err::Ok) {
            result = Err::Ok;
            if (getSubelementItem(cell, key)) {
                if (const Owner<ISteelElement> object = steelObject(doc, guid)) {
                    object->elementHardChanged();
                }
            }
        }
    }
    purgeStaleParameters(element);
    return result;
}

void SteelSubelementFactoryImpl::purgeStaleParameters(Element* element) {
    const SteelElementCellBase* cell = element ? SteelElementCellBase::find(*element) : nullptr;
    const SubelementParametersCell* stored = element ? SubelementParametersCell::getCell(*element) : nullptr;
    const SteelSubelementItems* items = cell && stored ? ensureItems(cell) : nullptr;
    // Parts that could not be read are not gone: their values stay until the model answers again.
    if (!items || !items->arePartsRead()) {
        return;
    }
    for (const int key : stored->getAllSubelementKeys()) {
        if (key >= 0 && !items->getItem(key)) {
            SubelementParametersCell::getOrCreateCell(*element).removeAllParametersValues_(key);
        }
    }
}

int SteelSubelementFactoryImpl::getSubelementKey(const SteelElementCellBase* cell, const Pick* pick) {
    if (!pick || !pick->isSubelement()) {
        return -1;
    }
    const ElemPick* reference = &pick->first();
    if (reference->getKind() == PickKind::Instance && pick->size() > 1) {
        reference = &(*pick)[1];
    }
    int tag = -1;
    switch (reference->getKind()) {
        case PickKind::Subelement: tag = reference->numTags() > 0 ? reference->getTagFromEnd(0) : -1; break;
        case PickKind::Linear:
        case PickKind::Surface:
        case PickKind::CutEdge:
        case PickKind::Point: tag = reference->numTags() >= 4 ? reference->getTag(3) : -1; break;
        default: break;
    }
    return tag != -1 && getSubelementItem(cell, tag) ? tag : -1;
}

Owner<Pick> SteelSubelementFactoryImpl::getSubelementPick(const SteelElementCellBase* cell, const int& key) {
    auto pick = std::make_unique<Pick>();
    SteelSubelementItems* items = key == -1 ? nullptr : ensureItems(cell);
    const Arr<int> path = items ? items->getKeyPath(key) : Arr<int>{};
    if (path.empty()) {
        return pick;
    }
    const ElementId id = cell->getElementId();
    pick->pushElementId(id);
    pick->pushTag(kInstanceTag);
    pick->setInstance();
    pick->pushElementId(id);
    for (auto tag = path.rbegin(); tag != path.rend(); ++tag) {
        pick->pushTag(*tag);
    }
    pick->pushTag(key);
    pick->setSubelement();
    return pick;
}

bool SteelSubelementFactoryImpl::isCalculating(const SteelElementCellBase* cell) {
    if (!cell) {
        dbgWarn("Invalid steel cell!");
        return false;
    }
    const SteelSubelementItems* items = ensureItems(cell);
    return items && items->isCalculating();
}

void SteelSubelementFactoryImpl::prepareGraphics(ADocument& doc, const Map<ElementId, GUIDvalue>& objects) {
    Map<GUIDvalue, Owner<SteelSubelementItems>>& cached = m_items[&doc];
    for (const auto& [elementId, guid] : objects) {
        if (cached.contains(guid)) {
            continue;
        }
        if (const Owner<ISteelElement> object = steelObject(doc, guid)) {
            cached[guid] = readItems(doc, elementId, guid, *object, kInvalidId, 0);
        }
    }
    // Not yet available: the graphics of the parts, which are built here ahead of their drawing.
}

void SteelSubelementFactoryImpl::releaseDocumentGraphics(ADocument& doc, SteelGraphicsByElement& /*graphics*/) {
    // Not yet available: the graphics of the parts, which the document's items hand over here.
    m_items.erase(&doc);
    m_tempGeometry.erase(&doc);
}

void SteelSubelementFactoryImpl::updateSubelements(ADocument& doc, SteelGraphicsByElement graphics) {
    if (!SteelModelManager::getInstance().getModelCallback() || graphics.empty()) {
        return;
    }
    bool updated = false;
    for (auto& [elementId, node] : graphics) {
        const Element* element = elementId.isValid() ? doc.getElement(elementId) : nullptr;
        const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(element) : nullptr;
        if (!cell) {
            continue;
        }
        const Owner<ISteelElement> object = steelObject(doc, cell->getExtId());
        if (!object) {
            continue;
        }
        // Not yet available: the graphics of the parts, which the fresh items take over from the model.
        m_items[&doc][cell->getExtId()] =
            readItems(doc, elementId, cell->getExtId(), *object, element->getCategoryId(), cell->getMaterialChange());
        updated = true;
    }
    if (updated) {
        raiseEvent(DocumentSubelementsChanged{doc});
    }
}

void SteelSubelementFactoryImpl::dropSubelementItems(ADocument& doc, const Arr<GUIDvalue>& guids) {
    const auto found = m_items.find(&doc);
    if (found == m_items.end()) {
        return;
    }
    if (guids.empty()) {
        m_items.erase(found);
        return;
    }
    for (const GUIDvalue& guid : guids) {
        found->second.erase(guid);
    }
}

void SteelSubelementFactoryImpl::dropDocument(ADocument& doc) {
    m_items.erase(&doc);
    m_tempGeometry.erase(&doc);
}

void SteelSubelementFactoryImpl::setCacheTransform(ADocument& doc, const GUIDvalue& guid, const Trf& transform) {
    const auto document = m_items.find(&doc);
    if (document == m_items.end()) {
        return;
    }
    if (const auto found = document->second.find(guid); found != document->second.end()) {
        found->second->setCacheTransform(transform);
    }
}

SteelElementTempGeometryContainer& SteelSubelementFactoryImpl::getTempGeometryContainer(ADocument& doc) {
    Owner<SteelElementTempGeometryContainer>& container = m_tempGeometry[&doc];
    if (!container) {
        container = std::make_unique<SteelElementTempGeometryContainer>();
    }
    return *container;
}

namespace {

SteelSubelementFactoryImpl& theFactory() {
    static SteelSubelementFactoryImpl factory;
    return factory;
}

/// Publishes the factory as the module loads.
const bool kFactoryPublished = [] {
    SteelSubelementFactory::setFactory(&theFactory());
    return true;
}();

const EventObserver<DocumentClosing> kSteelSubelementDocumentClosingObserver{
    "SteelSubelementDocumentClosingObserver", [](DocumentClosing& event) { theFactory().dropDocument(event.doc); }};

}  // namespace

}  // namespace trabeon::SteelConnectionSubelementUtil
