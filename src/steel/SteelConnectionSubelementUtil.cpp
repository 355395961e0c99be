/*
 * Serves the graphics, outlines, parameters, picks and materials of steel elements and their
 * parts, whose objects live in the steel fabrication model under external ids. One factory caches,
 * by document and external id, a record of an element's root and parts; ensureItems reads it from
 * the model on first need and again when it is left over from another element. Graphics are built
 * lazily from the record, then styled, moved by the cached transform and measured. Updates replace
 * or erase records, so item pointers must not be kept across calls that may reach the model.
 * Closing a document discards its records.
 */
#include "steel/SteelConnectionSubelementUtil.h"

#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/categories/MaterialElem.h"
#include "database/events/DocumentEvents.h"
#include "database/helpers/PatternHelper.h"
#include "database/ids/CategoryId.h"
#include "database/ids/ParamId.h"
#include "database/parameters/SubelementParametersCell.h"
#include "database/regeneration/Regenerator.h"
#include "essentials/steel/ISteelElement.h"
#include "essentials/steel/ISteelModelCallback.h"
#include "essentials/steel/SteelElementGeometryData.h"
#include "essentials/steel/SteelModelManager.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Events.h"
#include "geometry/curves/GLine.h"
#include "geometry/solids/Edge.h"
#include "geometry/solids/Face.h"
#include "geometry/solids/Geometry.h"
#include "graphics/GFilter.h"
#include "graphics/GGroup.h"
#include "graphics/GInstance.h"
#include "graphics/GOutliner.h"
#include "graphics/GRep.h"
#include "graphics/GVisitor.h"
#include "graphics/Pick.h"
#include "grids/attachment/GeometryFinder.h"
#include "steel/SteelConnectionUtil.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelElementsLinksTracker.h"
#include "steel/SteelSubElementUtl.h"
#include "steel/TemporarySteelProxyElement.h"

namespace trabeon::SteelConnectionSubelementUtil {

namespace {

Owner<ISteelElement> steelObject(ADocument& doc, const GUIDvalue& guid) {
    return SteelModelManager::getInstance().getObject(doc, guid);
}

/// Whether the element that the cached items of an external id were read for still carries the id. Items whose
/// element no longer does are left over from it, as when a break is undone and its elements go: the id that they name
/// may since have come to another element.
bool stillCarried(const ADocument& doc, const SteelSubelementItems& items, const GUIDvalue& guid) {
    // An invalid id, an element that is gone and an element without a steel cell all count as no
    // longer carrying the id.
    const Element* owner = items.getElementId().isValid() ? doc.getElement(items.getElementId()) : nullptr;
    const SteelElementCellBase* cell = owner ? SteelElementCellBase::find(*owner) : nullptr;
    return cell && cell->getExtId() == guid;
}

/// Whether the cached items of an external id serve the element. Left-over items would draw, style and file the
/// element as the one they were read for, so they are read again.
bool servesElement(const ADocument& doc, const SteelSubelementItems& items, ElementId elementId,
                   const GUIDvalue& guid) {
    // A record read for element 10 serves 10 at once. It serves element 20 with the same external
    // id only while 10 still exists and carries that id; otherwise the record is read anew for 20.
    return items.getElementId() == elementId || stillCarried(doc, items, guid);
}

/// Edges between faces that meet at less than this are not drawn.
constexpr double kTangentAngle = 0.0017453292519943279;

/// Plates, profiles, columns and beams show the edges of their solids as lines of their own, which picks and
/// dimensions can name.
bool drawsEdgeLines(ElementId categoryId) {
    return categoryId == CategoryId::steelPlates || categoryId == CategoryId::steelProfiles ||
           categoryId == CategoryId::structuralColumns || categoryId == CategoryId::structuralFraming;
}

/// The nodes of one level of detail as one group; none for a level without nodes.
Owner<GNode> detailGroup(OwnerArr<GNode>& nodes, ElementId categoryId) {
    if (nodes.empty()) {
        // Null tells partGroup to make no filter for this level. A level whose nodes are all null
        // still gives an empty group.
        return nullptr;
    }
    auto group = std::make_unique<GGroup>();
    group->setFlag(NodeFlag::Referenceable);
    for (Owner<GNode>& node : nodes) {
        // Nodes that are not solids go into the group unchanged, and null ones are dropped.
        auto* geometry = dynamic_cast<Geometry*>(node.get());
        if (!geometry) {
            if (node) {
                group->attachSubNode(std::move(node));
            }
            continue;
        }
        // This must run before the edges are read below, because the loop copies just those still
        // visible. The limit is 0.1 degree in radians: faces meeting at 0.05 degree lose their
        // edge, and those at 1 degree keep it.
        hideEdgesBetweenTangentFaces(*geometry, kTangentAngle);
        OwnerArr<GNode> lines;
        if (drawsEdgeLines(categoryId)) {
            for (const Edge* edge : std::as_const(*geometry).getEdges()) {
                if (edge->getVisibleType() != VisibleType::Visible) {
                    continue;
                }
                const auto [start, end] = edge->getEndsXyz();
                auto line = std::make_unique<GLine>(start, end);
                // The line takes over the tag of its edge, which ties a pick of the line to that
                // edge.
                line->setTag(edge->getTag());
                line->setFlag(NodeFlag::Referenceable);
                line->setVisibleType(VisibleType::Seam);
                lines.push_back(std::move(line));
            }
        }
        // The solid goes in first and its lines after it. The lines were gathered beforehand
        // because the node is handed over here.
        group->attachSubNode(std::move(node));
        for (Owner<GNode>& line : lines) {
            group->attachSubNode(std::move(line));
        }
    }
    return group;
}

/// The material that the element itself shows: its own, else its type's.
ElementId materialOfElement(const Element& element) {
    const ParameterValue value = element.getParameterValue(ParamId::structuralMaterial);
    if (value.isElementId()) {
        return value.asElementId();
    }
    // The type is asked only when the element handles the parameter but gives no element id. An
    // element that does not handle it, or is in no document, has no material.
    if (!value.isHandled() || !element.hasDocument()) {
        return kInvalidId;
    }
    const Element* type = element.getDocument().getElement(element.getTypeId());
    const ParameterValue typeValue = type ? type->getParameterValue(ParamId::structuralMaterial) : ParameterValue();
    return typeValue.isElementId() ? typeValue.asElementId() : kInvalidId;
}

/// The groups of the parts by their keys, found in one walk rather than one for each part.
Map<int, Arr<const GNode*>> partGroupsByKey(const GNode& graphics) {
    Map<int, Arr<const GNode*>> groups;
    walkGNodes(graphics, [&](const GNode& node, const GVisitor&) {
        // The Subelement flag is what partGroup sets on every group but the root's, so the root is
        // left out here and found separately. The walk goes on into matched groups because child
        // parts are nested inside their parents.
        if (dynamic_cast<const GGroup*>(&node) && node.hasFlag(NodeFlag::Subelement)) {
            groups[node.getTag()].push_back(&node);
        }
        return Walk::Into;
    });
    return groups;
}

/// Styles the groups drawn for one part, or for the element; false when the graphics have none.
bool styleGroups(ADocument& doc, const Arr<const GNode*>& groups, ElementId material, ElementId categoryId,
                 const PatternHelper* patterns) {
    // With no valid category the styles that the nodes already have are left alone.
    const ElementId style = categoryId.isValid() ? doc.getCategoryTable().getGStyleId(categoryId) : kInvalidId;
    for (const GNode* found : groups) {
        // The items made the whole tree, symbol and all, and are the ones who restyle it in place.
        auto& group = const_cast<GNode&>(*found);
        if (categoryId.isValid()) {
            group.setGStyleId(style);
        }
        if (!material.isValid()) {
            continue;
        }
        const GNode* container = nullptr;
        for (int i = 0; i < group.numSubNodes() && !container; ++i) {
            const GNode* sub = group.getSubNode(i);
            // Tag 0 marks the container that partGroup makes for a part's own geometry. Child
            // parts are sibling groups under their own keys, which keeps a parent's material from
            // spreading to them.
            if (dynamic_cast<const GGroup*>(sub) && sub->getTag() == 0) {
                container = sub;
            }
        }
        if (!container) {
            continue;
        }
        Arr<const GNode*> solids;
        GeometryFinder(&solids).dispatch(*container);
        for (const GNode* solid : solids) {
            auto& geometry = const_cast<Geometry&>(static_cast<const Geometry&>(*solid));
            if (categoryId.isValid()) {
                geometry.setGStyleId(style);
            }
            for (Face* face : geometry.getFaces()) {
                face->setRenderStyleId(material);
            }
            // Patterns follow the materials, so they are made after the faces have theirs.
            if (patterns) {
                patterns->generateSurfacePattern(geometry);
            }
        }
    }
    // True means that groups were found, even if no valid material was there to apply.
    return !groups.empty();
}

/// A material given to a part is known to the model by its unique id, which the links record keeps for it.
void checkMaterialLink(ADocument& doc, const ParameterValue& value) {
    const std::optional<ElementId> materialId = value.get<ElementId>();
    const auto* material = materialId ? dynamic_cast<const MaterialElem*>(doc.getElement(*materialId)) : nullptr;
    if (!material) {
        return;
    }
    const AString recorded = SteelElementsLinksTracker::getExternalMaterial(&doc, *materialId);
    // A first use records the unique id. A record that disagrees is only reported, not
    // overwritten.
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
            // A connection body that holds nothing but modifiers is filed under
            // modifierConnections; one further kind of part, such as a plate, makes it a
            // structural connection.
            return hasNonModifierSubelements ? CategoryId::structuralConnections : CategoryId::modifierConnections;
        // The modifier test is reached only by types without a case of their own, so holes stay in
        // steelHoles whatever that test would say of them.
        default: return isModifierObjectType(type) ? CategoryId::steelModifiers : CategoryId::steelOtherParts;
    }
}

ElementId categoryOfObject(const ISteelElement& object) {
    const GeomObjectType type = object.getObjectType();
    // The object's parts are looked at for connection bodies alone; for the other types the flag
    // has no effect.
    return categoryOfObjectType(type, type == GeomObjectType::connectionBody && object.hasNonModifierSubelements());
}

// One part

SteelSubelementItem::SteelSubelementItem(ADocument* doc, int key, const GUIDvalue& uniqueId,
                                         const GUIDvalue& parentUniqueId, ElementId categoryId)
    : m_doc(doc), m_uniqueId(uniqueId), m_parentUniqueId(parentUniqueId), m_categoryId(categoryId), m_key(key) {
    // An item without a document stays inert: object() gives null, and the methods below report
    // failure or add nothing.
    if (!doc) {
        dbgWarn("Invalid steel subelement construction");
        return;
    }
    // A category passed in wins over the one derived from the object. If the model has no such
    // object, the type and category keep the values they had.
    if (const Owner<ISteelElement> found = object()) {
        m_objectType = static_cast<int>(found->getObjectType());
        if (!m_categoryId.isValid()) {
            m_categoryId = categoryOfObject(*found);
        }
    }
}

// The item holds an id and not the object, so each use asks the model again and must cope with
// null when the object is gone.
Owner<ISteelElement> SteelSubelementItem::object() const {
    return m_doc ? steelObject(*m_doc, m_uniqueId) : nullptr;
}

void SteelSubelementItem::listParams(Arr<ElementId>& params) const {
    if (const Owner<ISteelElement> found = object()) {
        const Arr<ElementId> listed = found->listParams();
        // The ids are appended; what the caller's list already held stays.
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
    // NotMine means that the object is gone or does not know the parameter. Failed means that
    // there is no document, or that a parameter known to be valid gave no value.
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
    // Same split as in getParameterValue: a refusal by an object that does know the parameter is
    // Failed, not NotMine.
    return found->setParameterValue(paramId, value) ? Err::Ok : Err::Failed;
}

bool SteelSubelementItem::getBoundingBox(Outline& box) const {
    // This also guards the dereference of m_doc below, since object() is null without a document.
    if (!object()) {
        return false;
    }
    box = SteelSubElementUtl::getKXObjectOutline(*m_doc, m_uniqueId);
    return !box.isEmpty();
}

bool SteelSubelementItem::getGeometry(bool direct, Owner<GNode>& fine, Owner<GNode>& medium, Owner<GNode>& coarse,
                                      Owner<Trf>& transform) const {
    // The three levels are emptied first, so a failure cannot leave an earlier shape in them. The
    // transform is written only when there is one to give, so a caller should pass it in empty.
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
    // A connection body counts as having geometry, but gets three empty groups: its parts bring
    // the shapes. Its placement comes from the trick transform, if the model gives one.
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
    // A request that is not direct first looks in the document's container of temporary geometry
    // and has the model compute the shape only when nothing is there. A direct request skips the
    // container.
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
    // A level without nodes comes out null, and the call still succeeds.
    fine = detailGroup(data->fine, m_categoryId);
    medium = detailGroup(data->medium, m_categoryId);
    coarse = detailGroup(data->coarse, m_categoryId);
    // Holes and cuts are there to be picked, not seen.
    if (fine && (m_categoryId == CategoryId::steelModifiers || m_categoryId == CategoryId::steelHoles)) {
        fine->setVisibleType(VisibleType::Reference);
    }
    return true;
}

// The parts of one element

void SteelSubelementItems::init(ADocument* doc, ElementId elementId, int rootKey, const GUIDvalue& uniqueId,
                                const GUIDvalue& parentUniqueId, ElementId categoryId) {
    m_doc = doc;
    m_elementId = elementId;
    // The root is kept outside m_items. Lookups by key or by unique id therefore do not find it,
    // and the walks to parents end where they reach its id.
    m_root = std::make_unique<SteelSubelementItem>(doc, rootKey, uniqueId, parentUniqueId, categoryId);
}

void SteelSubelementItems::addItem(Owner<SteelSubelementItem> item) {
    const int key = item->getKey();
    // The first item with a key stays and a later duplicate is dropped, so the index by unique id
    // becomes outdated only when the insertion succeeds. The key is read beforehand because the
    // item is moved.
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
    // The index is built on first use and holds plain pointers to items that m_items owns. Where
    // two items share a unique id, the first one met is kept.
    if (!m_byUniqueIdBuilt) {
        m_byUniqueId.clear();
        for (const auto& [key, item] : m_items) {
            m_byUniqueId.try_emplace(item->getUniqueId(), item.get());
        }
        m_byUniqueIdBuilt = true;
    }
    return m_byUniqueId;
}

// The path runs from the nearest parent up to the root and leaves out the key itself. For part 4
// under part 2 under the root it is 2, then the root's key. A part directly under the root, or
// with an unknown parent, gets the root's key alone. An empty path means that the key is unknown
// or that there is neither a parent nor a root.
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
        // The walk ends at the first id that no part carries, which is normally the root's.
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
    // The root's key closes the path, unless the walk already ended on that key.
    if (m_root && (path.empty() || path.back() != m_root->getKey())) {
        path.push_back(m_root->getKey());
    }
    return path;
}

void SteelSubelementItems::setCacheTransform(const Trf& transform) {
    Trf stored = transform;
    if (!stored.isConformal() && !stored.conformalize()) {
        // A transform that cannot be made conformal is reported and still stored.
        dbgWarn("Requested cache transform is not conformal and could not be conformalized.");
    }
    m_cacheTransform = std::make_unique<Trf>(stored);
    // The next getGraphics outside edit mode applies the new transform and measures again; until
    // then the old outline would show the former place.
    m_cacheTransformApplied = false;
    m_computedOutline.reset();
}

std::optional<int> SteelSubelementItems::parentKeyOf(const SteelSubelementItem& item) const {
    const GUIDvalue rootId = m_root ? m_root->getUniqueId() : GUIDvalue{};
    if (item.getParentUniqueId() == rootId) {
        // Nothing means that the part hangs directly under the root, which is also the answer for
        // an unknown parent.
        return std::nullopt;
    }
    const Map<GUIDvalue, const SteelSubelementItem*>& byId = itemsByUniqueId();
    const auto parent = byId.find(item.getParentUniqueId());
    if (parent == byId.end()) {
        dbgWarn("Inconsistent steel subelement info");
        return std::nullopt;
    }
    // A part whose parents come round again hangs under the element, as its key path says.
    Set<GUIDvalue> seen{item.getUniqueId()};
    // If parts 3 and 5 name each other as parent, both get no parent key and are drawn under the
    // root. Without this, each would be the other's child, neither would be reached from the root,
    // and both would be missing from the graphics.
    for (auto found = parent; found != byId.end(); found = byId.find(found->second->getParentUniqueId())) {
        if (!seen.insert(found->first).second) {
            return std::nullopt;
        }
    }
    return parent->second->getKey();
}

namespace {

/// One part while the tree is built.
struct PartNode {
    int key = kRootKey;
    // The root's key alone does not mark it, so this flag tells partGroup not to flag its group as
    // a subelement.
    bool root = false;
    Owner<GNode> fine;
    Owner<GNode> medium;
    Owner<GNode> coarse;
    // These point into the map of nodes that buildGraphics holds, and do not own what they point
    // to.
    Arr<PartNode*> children;
};

// The geometry is moved out of the node, so a node can be turned into a group just once. The
// nesting of the groups, tagged with the part keys, is the same as the key path that
// getSubelementPick writes into a pick.
Owner<GGroup> partGroup(PartNode& node) {
    auto group = std::make_unique<GGroup>(node.key);
    if (!node.root) {
        group->setFlag(NodeFlag::Subelement);
    }
    if (node.fine || node.medium || node.coarse) {
        // Tag 0 is how styleGroups later tells the part's own geometry from its child groups.
        auto container = std::make_unique<GGroup>(0);
        const struct {
            Owner<GNode>& geometry;
            DetailLevel level;
            int tag;
        } levels[] = {{node.fine, DetailLevel::Fine, 0},
                      {node.medium, DetailLevel::Medium, 1},
                      {node.coarse, DetailLevel::Coarse, 2}};
        for (const auto& [geometry, level, tag] : levels) {
            if (geometry) {
                // The condition is equality, so a level of detail shows its own geometry alone;
                // when a level is missing, the part is blank there rather than drawn from another
                // level.
                auto filter = std::make_unique<GFilter>(GConditionInt(level, GConditionInt::Comparison::Equal));
                geometry->setTag(tag);
                filter->attachSubNode(std::move(geometry));
                container->attachSubNode(std::move(filter));
            }
        }
        group->attachSubNode(std::move(container));
    }
    // The recursion ends because parentKeyOf has broken up parents that go round in a circle.
    for (PartNode* child : node.children) {
        group->attachSubNode(partGroup(*child));
    }
    return group;
}

/// How the graphics are measured: as a section at fine detail shows them.
constexpr GFilterTestData kOutlineFilter{ViewType::Section, DetailLevel::Fine};

}  // namespace

Owner<GNode> SteelSubelementItems::buildGraphics(bool direct) const {
    if (!m_doc) {
        return nullptr;
    }
    if (!m_root) {
        dbgWarn("What are we doing here?");
        return nullptr;
    }
    PartNode root;
    root.root = true;
    root.key = m_root->getKey();
    Owner<Trf> transform;
    // Without the root's geometry there are no graphics at all, while a part that fails below
    // merely stays without a shape.
    if (!m_root->getGeometry(direct, root.fine, root.medium, root.coarse, transform)) {
        return nullptr;
    }
    Map<int, PartNode> nodes;
    for (const auto& [key, item] : m_items) {
        PartNode& node = nodes[key];
        node.key = key;
        Owner<Trf> ignored;
        // The result is not needed: a part without a shape still gets its group, so that its
        // children have a place in the tree. A part's own transform is dropped, as the root's
        // places the whole instance.
        item->getGeometry(direct, node.fine, node.medium, node.coarse, ignored);
    }
    for (const auto& [key, item] : m_items) {
        const std::optional<int> parentKey = parentKeyOf(*item);
        // The first loop has made a node for each key, so these lookups insert nothing and the
        // pointers stored as children stay good.
        PartNode& parent = parentKey ? nodes[*parentKey] : root;
        parent.children.push_back(&nodes[key]);
    }
    auto top = std::make_unique<GGroup>();
    top->attachSubNode(partGroup(root));
    auto rep = std::make_shared<GRep>(m_elementId, GObjectType::ViewSpecificModel);
    rep->attachSubNode(std::move(top));
    // The box is taken once the whole tree is attached, and before the instance takes the
    // representation over. Without a transform the instance is placed by the identity.
    rep->setBBox(GOutliner::computeOutline(*rep, kOutlineFilter));
    return std::make_unique<GInstance>(std::move(rep), transform ? *transform : Trf(), kInstanceTag);
}

const GNode* SteelSubelementItems::getGraphics(bool editMode) {
    const Element* element = m_doc && m_elementId.isValid() ? m_doc->getElement(m_elementId) : nullptr;
    const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
    // The cell's material change number is compared with the one stored at the last styling. A
    // difference restyles the graphics in place and does not rebuild them.
    bool restyle = cell && cell->getMaterialChange() != m_materialStamp;
    // Edit mode has a cached tree of its own, built by direct requests to the model, so going in
    // and out of it does not discard the normal graphics.
    Owner<GNode>& graphics = editMode ? m_editModeGraphics : m_graphics;
    bool changed = false;
    if (!graphics) {
        graphics = buildGraphics(editMode);
        // New graphics need both styling and measuring. If the build gave null, neither is done,
        // and the next call tries the build again.
        restyle = changed = graphics != nullptr;
    }
    if (restyle && graphics) {
        applySubelementStyles(*m_doc, *graphics);
    }
    // The cached transform and the outline belong to the normal graphics, so edit mode leaves
    // here.
    if (editMode) {
        return graphics.get();
    }
    // The flag has the transform assigned once for each setCacheTransform or setGraphics, and not
    // on every call.
    if (graphics && m_cacheTransform && !m_cacheTransformApplied) {
        if (auto* instance = dynamic_cast<GInstance*>(graphics.get())) {
            instance->assignTrf(*m_cacheTransform);
        }
        m_cacheTransformApplied = true;
        changed = true;
    }
    // Measuring comes after the move, so the outline is that of the graphics where they are drawn.
    if (changed) {
        computeOutline();
    }
    return graphics.get();
}

void SteelSubelementItems::applySubelementStyles(ADocument& doc, GNode& graphics) {
    const Element* element = m_elementId.isValid() ? doc.getElement(m_elementId) : nullptr;
    if (!element) {
        return;
    }
    // The materials are gathered again from scratch, so a part that lost its material does not
    // keep the old entry.
    m_materials.clear();
    if (m_root) {
        Arr<const GNode*> rootGroups;
        SubelemGraphicsFinder(m_root->getKey(), false, rootGroups).find(graphics);
        // The root takes its material from the element or its type, while the parts below take
        // theirs from the model's objects.
        const ElementId material = materialOfElement(*element);
        if (styleGroups(doc, rootGroups, material, m_root->getCategoryId(), element->getPatternHelper()) &&
            material.isValid()) {
            // Key -1 stands for the element itself. It is entered only if the graphics have a
            // group for the root.
            m_materials[-1] = material;
        }
    }
    const Map<int, Arr<const GNode*>> partGroups = partGroupsByKey(graphics);
    for (const auto& [key, item] : m_items) {
        const ParameterValue value = item->getParameterValue(ParamId::structuralMaterial);
        const ElementId material = value.isElementId() ? value.asElementId() : kInvalidId;
        const auto groups = partGroups.find(key);
        styleGroups(doc, groups == partGroups.end() ? Arr<const GNode*>{} : groups->second, material,
                    item->getCategoryId(), element->getPatternHelper());
        // A part's material is recorded even when the graphics hold no group for it.
        if (material.isValid()) {
            m_materials.try_emplace(key, material);
        }
    }
    if (const SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*element)) {
        // Storing the number here ends the restyling in getGraphics until the cell's number
        // changes again.
        m_materialStamp = cell->getMaterialChange();
    }
}

bool SteelSubelementItems::computeOutline() {
    const Outline box = m_graphics ? GOutliner::computeOutline(*m_graphics, kOutlineFilter) : Outline();
    // An empty measurement leaves the earlier outline in place, if there is one.
    if (box.isEmpty()) {
        return false;
    }
    m_computedOutline = std::make_unique<Outline>(box);
    return true;
}

Outline SteelSubelementItems::getOutline() {
    // Building the graphics computes the outline on the way. If that gives none, the outline given
    // from outside is used, and last the box that a connection reports for itself without
    // geometry.
    if (!m_computedOutline) {
        getGraphics(false);
    }
    if (m_computedOutline && !m_computedOutline->isEmpty()) {
        return *m_computedOutline;
    }
    if (!m_givenOutline && m_doc) {
        if (const auto* connection = m_doc->get<StructuralConnectionHandler>(m_elementId)) {
            // An empty box is not kept, so the connection is asked again on the next call.
            setGivenOutline(connection->getNonGeometryConnectionBoundingBox());
        }
    }
    return m_givenOutline ? *m_givenOutline : Outline();
}

void SteelSubelementItems::setGivenOutline(const Outline& box) {
    // An empty box does not erase one given earlier.
    if (!box.isEmpty()) {
        m_givenOutline = std::make_unique<Outline>(box);
    }
}

void SteelSubelementItems::setGraphics(Owner<GNode> graphics) {
    m_graphics = std::move(graphics);
    // The new tree has not been moved yet, whatever was done to the one it replaces.
    m_cacheTransformApplied = false;
    if (m_doc && m_root) {
        if (const Owner<ISteelElement> object = steelObject(*m_doc, m_root->getUniqueId())) {
            if (const std::optional<Trf> trick = object->getTrickTransform()) {
                setCacheTransform(*trick);
            }
        }
    }
    // This has to follow setCacheTransform, which drops the computed outline. Once a cached
    // transform is set, the next getGraphics outside edit mode applies it and measures again.
    computeOutline();
    if (m_graphics && m_doc) {
        applySubelementStyles(*m_doc, *m_graphics);
    }
}

void SteelSubelementItems::collectMaterials(IdSet& materials, Map<int, ElementId>* byKey) const {
    // The map by key is filled anew, while the set of materials is added to, so one set can gather
    // the materials of several elements.
    if (byKey) {
        byKey->clear();
    }
    // The entries come from the last styling; items that have not been styled yet report none.
    for (const auto& [key, material] : m_materials) {
        if (material.isValid()) {
            materials.insert(material);
            if (byKey) {
                (*byKey)[key] = material;
            }
        }
    }
}

// The factory

SteelSubelementItems* SteelSubelementFactoryImpl::ensureItems(const SteelElementCellBase* cell) {
    Element* element = cell ? cell->getElement() : nullptr;
    // Null here means that there is nothing to look up, and below that the model has no object for
    // the id. Neither result is cached, so a later call tries again.
    if (!element || !element->hasDocument() || !cell->getExtId().isValid()) {
        return nullptr;
    }
    ADocument& doc = element->getDocument();
    const GUIDvalue& guid = cell->getExtId();
    Map<GUIDvalue, Owner<SteelSubelementItems>>& cached = m_items[&doc];
    if (const auto found = cached.find(guid);
        found != cached.end() && servesElement(doc, *found->second, element->getId(), guid)) {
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
    // This destroys a left-over record under the same id, together with its items and graphics, so
    // pointers taken from it earlier are dead.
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
    // The three lists are parallel: entry i of each describes one part. If their lengths differ,
    // no part is taken, and the record keeps its root and is marked as not read, which stops
    // purgeStaleParameters from taking the parts for deleted.
    if (ids.size() != keys.size() || ids.size() != parentIds.size()) {
        dbgWarn("Inconsistent steel subelement info");
        items->setPartsRead(false);
        return items;
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Without a category the item works out its own from the model's object.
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
    // The id is copied first, because the model's reaction to the deletion may drop the item.
    const GUIDvalue guid = item->getUniqueId();
    Element* element = cell->getElement();
    callback->elementsDeleted(element->getDocument(), {}, {guid});
    if (auto* steelCell = SteelElementCell::getSteelElementProperties(element)) {
        // The cell is marked as changed only after the model has been told. True means that the
        // request was passed on.
        steelCell->setChanged(SteelElementRegenChangeType::Touch);
    }
    return true;
}

Err SteelSubelementFactoryImpl::listParams(const SteelElementCellBase* cell, int key, Arr<ElementId>* params) {
    const SteelSubelementItem* item = getSubelementItem(cell, key);
    if (!item) {
        return Err::NotFound;
    }
    // With no list to fill, the call just tells whether the part exists.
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
    // Whatever the reason for having no value, the caller gets NotFound, and its value is left
    // untouched.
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
    // NotFound stays the answer also when the part refuses the value.
    Err result = Err::NotFound;
    SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(element) : nullptr;
    if (!cell || !value) {
        // Parameters stored for parts that are gone are cleared on this path too, even though
        // nothing was set.
        purgeStaleParameters(element);
        return result;
    }
    ADocument& doc = element->getDocument();
    // Setting a value may have the model renew the element's parts, so the part is found again by its key.
    SteelSubelementItem* item = getSubelementItem(cell, key);
    if (item) {
        if (paramId == ParamId::structuralMaterial) {
            // The link is recorded before the value reaches the object, as the model knows the
            // material by its unique id.
            checkMaterialLink(doc, *value);
        }
        // Copied now, since the item may not outlive the call that sets the value.
        const GUIDvalue guid = item->getUniqueId();
        if (item->setParameterValue(paramId, *value) == Err::Ok) {
            result = Err::Ok;
            // The second lookup asks whether the key still names a part. If the change removed it,
            // there is no object to notify, but the result stays Ok.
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
        // Negative keys are kept even without a part.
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
    // A pick made by getSubelementPick starts with a reference to the instance, and the part is
    // named by the second one.
    if (reference->getKind() == PickKind::Instance && pick->size() > 1) {
        reference = &(*pick)[1];
    }
    int tag = -1;
    switch (reference->getKind()) {
        // The last tag is the part itself, since the tags before it are its parents from the root
        // down. For part 4 under part 2 they are the root's key, 2 and 4, which gives 4.
        case PickKind::Subelement: tag = reference->numTags() > 0 ? reference->getTagFromEnd(0) : -1; break;
        case PickKind::Linear:
        case PickKind::Surface:
        case PickKind::CutEdge:
        // Picks of geometry are read at their fourth tag, so one with three tags or fewer names no
        // part.
        case PickKind::Point: tag = reference->numTags() >= 4 ? reference->getTag(3) : -1; break;
        default: break;
    }
    // A tag counts as a key only if the element has a part under it.
    return tag != -1 && getSubelementItem(cell, tag) ? tag : -1;
}

Owner<Pick> SteelSubelementFactoryImpl::getSubelementPick(const SteelElementCellBase* cell, const int& key) {
    auto pick = std::make_unique<Pick>();
    SteelSubelementItems* items = key == -1 ? nullptr : ensureItems(cell);
    const Arr<int> path = items ? items->getKeyPath(key) : Arr<int>{};
    if (path.empty()) {
        // The result for an unknown key, or for -1, is an empty pick and not null, so callers have
        // to test isEmpty.
        return pick;
    }
    const ElementId id = cell->getElementId();
    pick->pushElementId(id);
    pick->pushTag(kInstanceTag);
    pick->setInstance();
    pick->pushElementId(id);
    // The path starts at the nearest parent, so it is read backwards to give the tags from the
    // root down, with the part's own key last.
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
    // An element without a record counts as not calculating.
    return items && items->isCalculating();
}

bool SteelSubelementFactoryImpl::acceptCustomConnectionPick(const SteelElementCellBase* cell, Pick* pick) {
    const Element* element = cell ? cell->getElement() : nullptr;
    if (!pick || !element || !element->hasDocument() ||
        !SteelConnectionUtil::isCustomConnectionInEditMode(element->getDocument(), nullptr) || pick->isEmpty()) {
        return false;
    }
    const ElemPick& reference = pick->last();
    // The tags have to start with the instance tag and the root's key. The third is then the key
    // of a part directly below the root in the graphics.
    if (reference.numTags() < 3 || reference.getTag(0) != kInstanceTag || reference.getTag(1) != kRootKey) {
        return false;
    }
    const SteelSubelementItems* items = ensureItems(cell);
    const SteelSubelementItem* part = items ? items->getItem(reference.getTag(2)) : nullptr;
    if (!part || !part->getUniqueId().isValid() || !part->getParentUniqueId().isValid()) {
        return false;
    }
    for (int i = 3; i < reference.numTags(); ++i) {
        const SteelSubelementItem* below = items->getItem(reference.getTag(i));
        // Each further tag that names a part must name a direct child of the one at the third tag.
        // With tags 4 and then 7, part 7 must have part 4 as its parent. Tags that name no part
        // are passed over.
        if (below && below->getParentUniqueId() != part->getUniqueId()) {
            return false;
        }
    }
    if (pick->isSubelement()) {
        return false;
    }
    // The pick is changed only after all tests have passed, so a refused pick comes back as it
    // was.
    pick->setSubelement();
    return true;
}

void SteelSubelementFactoryImpl::prepareGraphics(ADocument& doc, const Map<ElementId, GUIDvalue>& objects) {
    Map<GUIDvalue, Owner<SteelSubelementItems>>& cached = m_items[&doc];
    for (const auto& [elementId, guid] : objects) {
        if (const auto found = cached.find(guid); found != cached.end()) {
            if (servesElement(doc, *found->second, elementId, guid)) {
                continue;
            }
            // Removed before the model is asked, so that nothing of the left-over record remains
            // if the model has no object for the id.
            cached.erase(found);
        }
        if (const Owner<ISteelElement> object = steelObject(doc, guid)) {
            // No category is passed for the root, so it is derived from the model's object and not
            // from the element.
            cached[guid] = readItems(doc, elementId, guid, *object, kInvalidId, 0);
        }
        if (const auto found = cached.find(guid); found != cached.end()) {
            // Building the graphics now leaves them in the cache, ready for drawing or for
            // releaseDocumentGraphics.
            found->second->getGraphics(false);
        }
    }
}

void SteelSubelementFactoryImpl::releaseDocumentGraphics(ADocument& doc, SteelGraphicsByElement& graphics) {
    if (const auto document = m_items.find(&doc); document != m_items.end()) {
        for (auto& [guid, items] : document->second) {
            // Left-over items would hand another object's graphics to whatever element has the id they name now.
            if (!stillCarried(doc, *items, guid)) {
                continue;
            }
            // Ownership goes to the caller's map, keyed by element. Records without graphics add
            // no entry.
            if (Owner<GNode> released = items->releaseGraphics()) {
                graphics[items->getElementId()] = std::move(released);
            }
        }
    }
    // All records of the document go, including those skipped above, along with its temporary
    // geometry. What was moved out lives on in the caller's map.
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
        // The parts are read again from the model along with the new graphics, so that the keys in
        // the record and in the tree belong to the same state. The former record is replaced
        // below.
        Owner<SteelSubelementItems> fresh =
            readItems(doc, elementId, cell->getExtId(), *object, element->getCategoryId(), cell->getMaterialChange());
        fresh->setGraphics(std::move(node));
        m_items[&doc][cell->getExtId()] = std::move(fresh);
        doc.noteBoxChanged(elementId);
        surveyPatterns(doc, elementId);
        updated = true;
    }
    // One event covers the whole batch, and none is raised if no element could be updated.
    if (updated) {
        raiseEvent(DocumentSubelementsChanged{doc});
    }
}

void SteelSubelementFactoryImpl::dropSubelementItems(ADocument& doc, const Arr<GUIDvalue>& guids) {
    const auto found = m_items.find(&doc);
    if (found == m_items.end()) {
        return;
    }
    // An empty list means every record of the document, not none.
    if (guids.empty()) {
        for (const auto& [guid, items] : found->second) {
            // The element ids are read from the records, so both notices have to go out before the
            // erasure.
            surveyPatterns(doc, items->getElementId());
            doc.noteBoxChanged(items->getElementId());
        }
        m_items.erase(found);
        return;
    }
    for (const GUIDvalue& guid : guids) {
        if (const auto cached = found->second.find(guid); cached != found->second.end()) {
            surveyPatterns(doc, cached->second->getElementId());
            // Its box is what its parts are drawn with.
            doc.noteBoxChanged(cached->second->getElementId());
            found->second.erase(cached);
        }
    }
}

void SteelSubelementFactoryImpl::surveyPatterns(ADocument& doc, ElementId elementId) {
    // The patterns of an element follow the materials of its parts, which its graphics tell once they are styled.
    const Element* element = elementId.isValid() ? doc.getElement(elementId) : nullptr;
    // Elements without a pattern helper have no patterns to renew, so they are not surveyed.
    if (element && element->getPatternHelper()) {
        doc.getRegenerator().surveyElement(elementId);
    }
}

void SteelSubelementFactoryImpl::dropDocument(ADocument& doc) {
    // Both maps are keyed by the document's address. An entry that outlived its document could be
    // taken for that of a later one at the same address.
    m_items.erase(&doc);
    m_tempGeometry.erase(&doc);
}

void SteelSubelementFactoryImpl::dropAllDocuments() {
    m_items.clear();
    m_tempGeometry.clear();
}

void SteelSubelementFactoryImpl::setCacheTransform(ADocument& doc, const GUIDvalue& guid, const Trf& transform) {
    const auto document = m_items.find(&doc);
    if (document == m_items.end()) {
        return;
    }
    // A transform for an id without a record is dropped, not kept for later.
    if (const auto found = document->second.find(guid); found != document->second.end()) {
        found->second->setCacheTransform(transform);
    }
}

SteelElementTempGeometryContainer& SteelSubelementFactoryImpl::getTempGeometryContainer(ADocument& doc) {
    // The container is made on first use and held by pointer; the reference is good until the
    // document's entry is erased.
    Owner<SteelElementTempGeometryContainer>& container = m_tempGeometry[&doc];
    if (!container) {
        container = std::make_unique<SteelElementTempGeometryContainer>();
    }
    return *container;
}

namespace {

SteelSubelementFactoryImpl& theFactory() {
    // Built at the first call, so the static initializers at the end do not depend on the order in
    // which globals are set up.
    static SteelSubelementFactoryImpl factory;
    return factory;
}

SteelSubelementItems* itemsOf(const Element& element) {
    // For an element without a steel cell the factory gets a null cell and gives null back.
    return theFactory().getSubelementItems(SteelElementCell::getSteelElementProperties(element));
}

}  // namespace

const GNode* getSteelElementGraphics(Element* element) {
    SteelSubelementItems* items = element ? itemsOf(*element) : nullptr;
    if (!items) {
        return nullptr;
    }
    ADocument& doc = element->getDocument();
    const auto* connection = dynamic_cast<const StructuralConnectionHandler*>(element);
    ElementId edited;
    // Edit mode counts only for the very connection being edited; other elements show their normal
    // graphics meanwhile.
    const bool editMode = connection && connection->isCustom() &&
                          SteelConnectionUtil::isCustomConnectionInEditMode(doc, &edited) && edited == element->getId();
    const GNode* graphics = items->getGraphics(editMode);
    if (DebugModes::SteelConnectionsDisableWorkerProcess) {
        return graphics;
    }
    ISteelModelCallback* callback = SteelModelManager::getInstance().getModelCallback();
    // Without a callback the result is null, even if graphics have just been built and cached.
    if (!callback) {
        dbgWarn("Invalid steel model callback!");
        return nullptr;
    }
    // The flag is refreshed on each request for graphics, and isCalculating reports this stored
    // state without asking the model.
    items->setCalculating(callback->isElementCalculating(doc, element->getId()));
    return graphics;
}

Outline getSteelElementOutline(Element* element) {
    if (!element) {
        dbgWarn("Invalid Steel element!");
        return {};
    }
    if (!SteelElementCell::getSteelElementProperties(*element)) {
        dbgWarn("Invalid Steel element cell!");
        return {};
    }
    SteelSubelementItems* items = itemsOf(*element);
    return items ? items->getOutline() : Outline();
}

void setSteelElementOutline(Element* element, const Outline& box) {
    if (!element) {
        dbgWarn("Invalid Steel element!");
        return;
    }
    if (!SteelElementCell::getSteelElementProperties(*element)) {
        dbgWarn("Invalid Steel element cell!");
        return;
    }
    if (SteelSubelementItems* items = itemsOf(*element)) {
        // The box serves as a fallback: getOutline prefers the one measured from the graphics.
        items->setGivenOutline(box);
    }
}

MatchingGeometry getGeometryForMatching(Element* element, int key) {
    MatchingGeometry result;
    if (key == -1) {
        // For the whole element the node stays in the factory's cache and `owned` stays empty, so
        // the pointer lasts no longer than the cached record and its graphics.
        result.node = getSteelElementGraphics(element);
        return result;
    }
    const SteelElementCell* cell = element ? SteelElementCell::getSteelElementProperties(*element) : nullptr;
    if (!cell) {
        dbgWarn("The steel element cell not found in the element!");
        return result;
    }
    const SteelSubelementItem* item = theFactory().getSubelementItem(cell, key);
    if (!item) {
        dbgWarn("The subelement item not found for the element/subelement!");
        return result;
    }
    Owner<GNode> fine;
    Owner<GNode> medium;
    Owner<GNode> coarse;
    Owner<Trf> transform;
    // A direct request has the model compute the shape, so matching does not use up the temporary
    // geometry kept for drawing. The transform is not handed on.
    if (!item->getGeometry(true, fine, medium, coarse, transform)) {
        dbgWarn("The FabricationShape not found for the element/subelement!");
        return result;
    }
    if (!fine) {
        dbgWarn("Couldn't find the the fine geometry of the element/subelement !");
        return result;
    }
    result.owned = std::move(fine);
    // The node belongs to the result here and lives as long as `owned` does. Moving the result
    // leaves the pointer good.
    result.node = result.owned.get();
    return result;
}

namespace {

/// Publishes the factory as the module loads.
const bool kFactoryPublished = [] {
    // The factory handed over is a static object, so the pointer is not owned by whoever receives
    // it.
    SteelSubelementFactory::setFactory(&theFactory());
    return true;
}();

const EventObserver<DocumentClosing> kSteelSubelementDocumentClosingObserver{
    "SteelSubelementDocumentClosingObserver", [](DocumentClosing& event) { theFactory().dropDocument(event.doc); }};

}  // namespace

}  // namespace trabeon::SteelConnectionSubelementUtil
