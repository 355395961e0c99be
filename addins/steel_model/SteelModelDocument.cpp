#include "SteelModelDocument.h"

#include <algorithm>
#include <cstring>

#include "SteelModel.h"
#include "SteelObjectHandle.h"
#include "SteelShapes.h"
#include "SteelTemplate.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"
#include "database/regeneration/AfterExecutionCallback.h"
#include "database/steel/SteelElementCellBase.h"
#include "database/transactions/UndoItem.h"
#include "database/transactions/UndoMgr.h"
#include "essentials/steel/SteelSubelementFactory.h"
#include "foundation/Cloning.h"
#include "foundation/persistence/Archive.h"
#include "steel/SteelElementCell.h"

namespace trabeon::steel_model {
namespace {

/// The GUIDs of the model's objects are the serials of this one, counted in the project file.
constexpr GUIDvalue kObjectGuidBase{"2B7C4D90-5E3A-4F61-8A0B-C9D8E7F6A5B4"};
/// What the project file records as the model that wrote its data.
constexpr const char* kModelId = "Trabeon steel model 1";

SteelModelBytes toBytes(std::string_view text) {
    SteelModelBytes bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

std::string_view asText(const SteelModelBytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

SteelModelBytes counterBytes(std::uint64_t counter) {
    ArchiveWriter writer;
    writer.writeInteger(static_cast<std::int64_t>(counter));
    AString text;
    writer.finish(text);
    return toBytes(text);
}

std::uint64_t readCounter(const SteelModelBytes& bytes) {
    if (bytes.empty()) {
        return 0;
    }
    ArchiveReader reader(asText(bytes));
    const auto counter = static_cast<std::uint64_t>(reader.readInteger(0));
    reader.finish();
    return counter;
}

Owner<SteelObject> readObject(const SteelModelBytes& bytes) {
    Owner<AObject> object = loadObject(asText(bytes));
    auto* steelObject = dynamic_cast<SteelObject*>(object.get());
    if (!steelObject) {
        ArchiveReader::raiseCorruptDataException("The steel model's data holds an object of another class.");
    }
    object.release();
    return Owner<SteelObject>(steelObject);
}

/// Tells the model, after undo, redo or rollback, which of its objects the record holds again as they were.
class SteelModelUndoItem final : public UndoItem {
public:
    explicit SteelModelUndoItem(Set<GUIDvalue> guids) : m_guids(std::move(guids)) {}

    void undo(ADocument& doc) override { note(doc); }
    void redo(ADocument& doc) override { note(doc); }

private:
    void note(ADocument& doc) const {
        if (auto* state = doc.findState<SteelModelDocument>()) {
            state->noteRestored(m_guids);
        }
    }

    Set<GUIDvalue> m_guids;
};

/// Gives the element a cell with the GUID, or takes its cell away for the null GUID. A cell changes what steps the
/// element has, so inside a pass this waits until the pass is over.
void linkInHost(ADocument& doc, ElementId elementId, const GUIDvalue& guid) {
    const auto apply = [elementId, guid](ADocument& target) {
        Element* element = target.getElement(elementId);
        if (!element) {
            return Err::Ok;
        }
        if (!guid.isValid()) {
            SteelElementCell::removeFromElement(element);
        } else if (SteelElementCell* cell = SteelElementCell::getSteelElementProperties(element)) {
            cell->setUniqueID(guid);
        } else if (SteelElementCell::canHaveCell(element)) {
            SteelElementCell::addToElement(element, guid, true);
        }
        return Err::Ok;
    };
    if (doc.isInRegen()) {
        doc.postAfterExecutionCallback(std::make_unique<FunctionCallback>(apply));
    } else {
        apply(doc);
    }
}

/// Whether the object names one of the objects, as its owner, a part, a member or an input point.
bool namesAnyOf(const SteelObject& object, const FabricationGuidMap& guids) {
    const auto named = [&guids](const GUIDvalue& guid) { return guids.contains(guid); };
    return named(object.m_ownerId) ||
           std::ranges::any_of(object.m_parts, [&](const auto& entry) { return named(entry.second); }) ||
           std::ranges::any_of(object.m_inputs, named) || std::ranges::any_of(object.m_pointIds, named);
}

/// The object names the new GUIDs of the objects that it named.
void followGuids(SteelObject& object, const FabricationGuidMap& guids) {
    const auto follow = [&guids](GUIDvalue& guid) {
        if (const auto found = guids.find(guid); found != guids.end()) {
            guid = found->second;
        }
    };
    follow(object.m_ownerId);
    for (auto& [key, part] : object.m_parts) {
        follow(part);
    }
    for (Arr<GUIDvalue>* ids : {&object.m_inputs, &object.m_pointIds}) {
        std::ranges::for_each(*ids, follow);
    }
}

}  // namespace

SteelModelDocument::SteelModelDocument(ADocument& doc) : DocumentState(doc) {
    load();
}

SteelModelDocument::~SteelModelDocument() = default;

void SteelModelDocument::load() {
    m_objects.clear();
    m_byElement.clear();
    m_connectionsOnMember.clear();
    m_looseOnMember.clear();
    m_counter = 0;
    const SteelModelInfo* record = getDocument().getSteelModelInfo();
    if (!record) {
        return;
    }
    m_counter = readCounter(record->getModelData());
    for (const GUIDvalue& guid : record->getObjectIds()) {
        adopt(readObject(*record->getObjectData(guid)));
    }
}

SteelModelInfo& SteelModelDocument::info() {
    return *getDocument().getOrAddAppInfo<SteelModelInfo>();
}

// Objects

SteelObject* SteelModelDocument::find(const GUIDvalue& guid) {
    const auto found = m_objects.find(guid);
    return found == m_objects.end() ? nullptr : found->second.get();
}

SteelObject* SteelModelDocument::findOfElement(ElementId elementId) {
    const auto found = m_byElement.find(elementId);
    return found == m_byElement.end() ? nullptr : find(found->second);
}

SteelObject* SteelModelDocument::findPart(const SteelObject& owner, int key) {
    const auto found = owner.m_parts.find(key);
    return found == owner.m_parts.end() ? nullptr : find(found->second);
}

SteelObject& SteelModelDocument::rootOf(SteelObject& object) {
    SteelObject* current = &object;
    // A chain of owners can be no longer than the model has objects, so a damaged one cannot hold us here.
    for (std::size_t steps = 0; steps < m_objects.size() && !current->standsAlone(); ++steps) {
        SteelObject* owner = find(current->m_ownerId);
        if (!owner) {
            break;
        }
        current = owner;
    }
    return *current;
}

SteelObject& SteelModelDocument::create(GeomObjectType type) {
    return adopt(std::make_unique<SteelObject>(newGuid({}), type));
}

GUIDvalue SteelModelDocument::newGuid(const Map<GUIDvalue, Owner<SteelObject>>& alsoTaken) {
    // The copies of a shared project count on from the same number, so each names its objects after itself, or the
    // objects that two users made would meet under one GUID in the central. Elsewhere the same commands give the
    // same GUIDs.
    const ADocument& doc = getDocument();
    const GUIDvalue base = doc.isWorksharingEnabled()
                               ? kObjectGuidBase.derived(doc.getGuid().high() ^ doc.getGuid().low())
                               : kObjectGuidBase;
    GUIDvalue guid;
    do {
        guid = base.derived(++m_counter);
    } while (m_objects.contains(guid) || alsoTaken.contains(guid));
    return guid;
}

SteelObject& SteelModelDocument::adopt(Owner<SteelObject> object) {
    const GUIDvalue guid = object->m_guid;
    // Each change of an object is noted before it is made, so that a rollback reads the object again also when the
    // change stops half way, as when memory runs out.
    m_changed.insert(guid);
    if (const SteelObject* old = find(guid)) {
        unindex(*old);
    }
    SteelObject& adopted = *(m_objects[guid] = std::move(object));
    index(adopted);
    return adopted;
}

void SteelModelDocument::index(SteelObject& object) {
    if (object.m_elementId.isValid()) {
        m_byElement[object.m_elementId] = object.m_guid;
    }
    if (object.isConnectionBody()) {
        for (const Arr<GUIDvalue>* inputs : {&object.m_inputs, &object.m_pointIds}) {
            for (const GUIDvalue& input : *inputs) {
                m_connectionsOnMember[input].insert(object.m_guid);
            }
        }
    } else {
        for (const GUIDvalue& input : object.m_inputs) {
            m_looseOnMember[input].insert(object.m_guid);
        }
    }
}

void SteelModelDocument::unindex(const SteelObject& object) {
    const auto linked = m_byElement.find(object.m_elementId);
    if (linked != m_byElement.end() && linked->second == object.m_guid) {
        m_byElement.erase(linked);
    }
    const auto drop = [&object](Map<GUIDvalue, Set<GUIDvalue>>& onMember, const GUIDvalue& input) {
        const auto found = onMember.find(input);
        if (found != onMember.end()) {
            found->second.erase(object.m_guid);
            if (found->second.empty()) {
                onMember.erase(found);
            }
        }
    };
    for (const Arr<GUIDvalue>* inputs : {&object.m_inputs, &object.m_pointIds}) {
        for (const GUIDvalue& input : *inputs) {
            drop(m_connectionsOnMember, input);
        }
    }
    for (const GUIDvalue& input : object.m_inputs) {
        drop(m_looseOnMember, input);
    }
}

void SteelModelDocument::remove(GUIDvalue guid) {
    SteelObject* object = find(guid);
    if (!object) {
        return;
    }
    for (const auto& [key, part] : Map<int, GUIDvalue>(object->m_parts)) {
        remove(part);
    }
    m_changed.insert(guid);
    unindex(*object);
    m_queue.erase(guid);
    m_objects.erase(guid);
}

void SteelModelDocument::link(SteelObject& object, ElementId elementId) {
    touch(object);
    unindex(object);
    object.m_elementId = elementId;
    index(object);
    linkInHost(getDocument(), elementId, object.m_guid);
}

void SteelModelDocument::unlink(SteelObject& object) {
    const ElementId elementId = object.m_elementId;
    touch(object);
    unindex(object);
    object.m_elementId = kInvalidId;
    index(object);
    linkInHost(getDocument(), elementId, {});
}

void SteelModelDocument::touch(const SteelObject& object) {
    m_changed.insert(object.m_guid);
}

// Members and connections

bool SteelModelDocument::canBeMember(ElementId elementId) const {
    return readMember(getDocument(), elementId).has_value();
}

SteelObject* SteelModelDocument::ensureMember(ElementId elementId) {
    if (SteelObject* existing = findOfElement(elementId)) {
        return existing;
    }
    if (!canBeMember(elementId)) {
        return nullptr;
    }
    // A member still linked to an object that was lost stays so until its link is removed: linking it anew would
    // build the connections on it again behind the host's back.
    if (const SteelElementCellBase* cell = SteelElementCellBase::find(getDocument().require(elementId));
        cell && cell->getExtId().isValid() && !find(cell->getExtId())) {
        return nullptr;
    }
    SteelObject& member = create(GeomObjectType::profile);
    link(member, elementId);
    computeShape(member);
    return &member;
}

bool SteelModelDocument::isLost(const GUIDvalue& memberId) {
    const SteelObject* member = find(memberId);
    return !member || !member->m_elementId.isValid() || !getDocument().isElementValid(member->m_elementId);
}

Arr<GUIDvalue> SteelModelDocument::connectionsOn(const GUIDvalue& memberId) {
    const auto found = m_connectionsOnMember.find(memberId);
    return found == m_connectionsOnMember.end() ? Arr<GUIDvalue>{}
                                                : Arr<GUIDvalue>(found->second.begin(), found->second.end());
}

Arr<GUIDvalue> SteelModelDocument::looseObjectsOn(const GUIDvalue& memberId) {
    const auto found = m_looseOnMember.find(memberId);
    return found == m_looseOnMember.end() ? Arr<GUIDvalue>{}
                                          : Arr<GUIDvalue>(found->second.begin(), found->second.end());
}

void SteelModelDocument::setInputs(SteelObject& object, const Arr<GUIDvalue>& members) {
    touch(object);
    unindex(object);
    object.m_inputs = members;
    index(object);
}

void SteelModelDocument::letGoOfMembers(const Set<GUIDvalue>& gone) {
    Set<GUIDvalue> loose;
    for (const GUIDvalue& member : gone) {
        for (const GUIDvalue& guid : looseObjectsOn(member)) {
            loose.insert(guid);
        }
    }
    for (const GUIDvalue& guid : loose) {
        if (SteelObject* object = find(guid)) {
            touch(*object);
            unindex(*object);
            std::erase_if(object->m_inputs, [&gone](const GUIDvalue& input) { return gone.contains(input); });
            index(*object);
        }
    }
}

bool SteelModelDocument::refreshInputs(SteelObject& body) {
    const std::optional<ConnectionInput> input = readConnection(getDocument(), body.m_elementId);
    const ConnectionKind kind = input && input->custom ? ConnectionKind::custom
                                : input                ? connectionKindOfType(input->typeId)
                                                       : ConnectionKind::none;
    if (kind == ConnectionKind::none || kind != body.m_connectionKind) {
        // A change of type comes through `connectionTypeOrInputChanged`, which makes the object again.
        return true;
    }
    Arr<GUIDvalue> members;
    for (const ElementId memberId : input->members) {
        const SteelObject* member = ensureMember(memberId);
        if (!member) {
            // The host drops the link of such a connection as it regenerates; the object goes with it, so that no
            // object names an element that is not linked to it.
            const auto& connection = getDocument().require<StructuralConnectionHandler>(body.m_elementId);
            if (connection.getIsDisconnectedIntentionally()) {
                return true;
            }
            for (const GUIDvalue& point : Arr<GUIDvalue>(body.m_pointIds)) {
                remove(point);
            }
            unlink(body);
            remove(body.m_guid);
            return false;
        }
        members.push_back(member->m_guid);
    }
    if (static_cast<int>(members.size()) < requiredMemberCount(body.m_connectionKind)) {
        reportTooFewMembers(getDocument(), body.m_elementId);
    }
    if (members != body.m_inputs || input->typeParameters != body.m_typeParameters ||
        input->overridesTypeParameters != body.m_overridesTypeParameters) {
        touch(body);
        unindex(body);
        body.m_inputs = members;
        body.m_typeParameters = input->typeParameters;
        body.m_overridesTypeParameters = input->overridesTypeParameters;
        index(body);
    }
    return true;
}

double SteelModelDocument::plateThicknessOf(const SteelObject& body) const {
    if (!body.m_overridesTypeParameters) {
        if (const std::optional<double> fromType = decodeDetailedParameters(body.m_typeParameters)) {
            return *fromType;
        }
    }
    const std::optional<ParameterValue> own = body.getStoredParam(ParamId::steelThickness);
    return own && own->isDouble() ? own->asDouble() : kDefaultPlateThickness;
}

void SteelModelDocument::rebuildParts(SteelObject& body, Rebuild rebuild) {
    // Outside a transaction, as when the program is idle or draws, nothing that the record keeps may change.
    const bool whole = rebuild == Rebuild::whole && getDocument().isModifiable();
    Arr<MemberFrame> members;
    for (const GUIDvalue& memberId : body.m_inputs) {
        const SteelObject* member = find(memberId);
        const std::optional<MemberFrame> frame = member ? readMember(getDocument(), member->m_elementId) : std::nullopt;
        if (!frame) {
            // The connection cannot be built while a member is lost; its parts keep their last shape.
            return;
        }
        members.push_back(*frame);
    }
    const Arr<PartRecipe> recipes =
        body.m_connectionKind == ConnectionKind::custom
            ? templateParts(body.m_template, members)
            : builtInParts(body.m_connectionKind, members, body.m_points, plateThicknessOf(body));

    Set<int> built;
    for (const PartRecipe& recipe : recipes) {
        built.insert(recipe.key);
        if (body.m_deletedKeys.contains(recipe.key)) {
            continue;
        }
        SteelObject* part = findPart(body, recipe.key);
        if (!whole && (!part || part->m_type != recipe.type)) {
            continue;
        }
        if (!part || part->m_type != recipe.type) {
            if (part) {
                remove(part->m_guid);
            }
            touch(body);
            part = &create(recipe.type);
            part->m_key = recipe.key;
            part->m_createdByConnection = recipe.isModifier;
            body.m_parts[recipe.key] = part->m_guid;
        }
        const SteelObject* parent = recipe.parentKey < 0 ? nullptr : findPart(body, recipe.parentKey);
        const GUIDvalue ownerId = parent ? parent->m_guid : body.m_guid;
        if (whole && part->m_ownerId != ownerId) {
            touch(*part);
            part->m_ownerId = ownerId;
        }
        part->m_shape = copyShape(recipe.shape);
        part->m_hasShape = true;
        part->m_stale = false;
    }
    for (const auto& [key, guid] : Map<int, GUIDvalue>(body.m_parts)) {
        if (whole && !built.contains(key)) {
            touch(body);
            remove(guid);
            body.m_parts.erase(key);
        }
    }
    body.m_hasShape = true;
    body.m_stale = false;
}

// Recomputing

void SteelModelDocument::computeShape(SteelObject& object) {
    if (object.isConnectionBody()) {
        rebuildParts(object);
        return;
    }
    if (!object.m_outline.empty()) {
        const std::optional<ParameterValue> thickness = object.getStoredParam(ParamId::steelThickness);
        object.m_shape =
            outlineShape(object.m_outline, object.m_normal,
                         thickness && thickness->isDouble() ? thickness->asDouble() : kDefaultPlateThickness);
    } else if (object.m_type == GeomObjectType::profile) {
        const std::optional<MemberFrame> member = readMember(getDocument(), object.m_elementId);
        if (member) {
            object.m_shape = memberShape(getDocument(), object.m_elementId, *member);
        }
    } else if (!object.standsAlone()) {
        // A part of a connection takes its shape from its connection.
        SteelObject& root = rootOf(object);
        if (&root != &object && root.isConnectionBody()) {
            rebuildParts(root);
            return;
        }
    }
    object.m_hasShape = true;
    object.m_stale = false;
}

const SteelShape& SteelModelDocument::shapeOf(SteelObject& object) {
    if (!object.m_hasShape) {
        computeShape(object);
    }
    return object.m_shape;
}

void SteelModelDocument::changed(SteelObject& object) {
    Set<GUIDvalue> work{object.m_guid};
    for (const GUIDvalue& connection : connectionsOn(object.m_guid)) {
        work.insert(connection);
    }
    Set<GUIDvalue> roots;
    for (const GUIDvalue& guid : work) {
        SteelObject* changedObject = find(guid);
        if (!changedObject) {
            continue;
        }
        SteelObject& root = rootOf(*changedObject);
        roots.insert(root.m_guid);
        if (m_busy) {
            m_queue.insert(guid);
            changedObject->m_stale = true;
        } else {
            computeShape(*changedObject);
        }
    }
    if (!m_busy) {
        renewCache(roots, false);
    }
}

void SteelModelDocument::drain() {
    const Set<GUIDvalue> queue = std::exchange(m_queue, {});
    Set<GUIDvalue> roots;
    for (const GUIDvalue& guid : queue) {
        if (SteelObject* object = find(guid)) {
            computeShape(*object);
            roots.insert(rootOf(*object).m_guid);
        }
    }
    renewCache(roots, true);
}

void SteelModelDocument::renewCache(const Set<GUIDvalue>& roots, bool publish) {
    SteelSubelementFactory* factory = SteelSubelementFactory::getFactory();
    if (!factory || roots.empty()) {
        return;
    }
    if (!publish) {
        factory->dropSubelementItems(getDocument(), Arr<GUIDvalue>(roots.begin(), roots.end()));
        return;
    }
    // The new geometry goes to the host ahead of the parts' asking, so that it is the geometry that they are built
    // with.
    SteelElementTempGeometryContainer& container = factory->getTempGeometryContainer(getDocument());
    Map<ElementId, GUIDvalue> elements;
    for (const GUIDvalue& rootId : roots) {
        SteelObject* root = find(rootId);
        if (!root || !root->m_elementId.isValid()) {
            continue;
        }
        elements[root->m_elementId] = rootId;
        container.setGeometryData(rootId, graphicsOf(shapeOf(*root)));
        for (const auto& [key, partId] : root->m_parts) {
            if (SteelObject* part = find(partId)) {
                container.setGeometryData(partId, graphicsOf(shapeOf(*part)));
            }
        }
    }
    // What was drawn before the queue drained is no longer what the objects are.
    factory->dropSubelementItems(getDocument(), Arr<GUIDvalue>(roots.begin(), roots.end()));
    factory->prepareGraphics(getDocument(), elements);
    SteelGraphicsByElement graphics;
    factory->releaseDocumentGraphics(getDocument(), graphics);
    factory->updateSubelements(getDocument(), std::move(graphics));
}

// Keeping

void SteelModelDocument::keepChanges() {
    ADocument& doc = getDocument();
    if (m_changed.empty() || !doc.getUndoMgr().inTransaction()) {
        return;
    }
    SteelModelInfo& record = info();
    for (const GUIDvalue& guid : m_changed) {
        if (const SteelObject* object = find(guid)) {
            record.setObjectData(guid, toBytes(saveObject(*object)));
        } else {
            record.removeObjectData(guid);
        }
    }
    record.setModelData(counterBytes(m_counter));
    if (record.getExtModelId().empty() && !m_objects.empty()) {
        record.setExtModelId(kModelId);
    }
    // The changes stay noted until undo holds what it needs, so that a rollback still reads them again if this fails.
    doc.getUndoMgr().addUndoItem(std::make_unique<SteelModelUndoItem>(m_changed));
    m_changed.clear();
}

void SteelModelDocument::reload(const Set<GUIDvalue>& guids) {
    const SteelModelInfo* record = getDocument().getSteelModelInfo();
    for (const GUIDvalue& guid : guids) {
        const SteelModelBytes* bytes = record ? record->getObjectData(guid) : nullptr;
        if (bytes) {
            adopt(readObject(*bytes));
        } else if (const SteelObject* object = find(guid)) {
            unindex(*object);
            m_queue.erase(guid);
            m_objects.erase(guid);
        }
    }
    m_counter = record ? readCounter(record->getModelData()) : 0;
}

void SteelModelDocument::afterRestore(const IdSet& restoredIds, const IdSet& removedIds) {
    // What is to be read again stays noted until all is done: should this fail half way, it is told again, and reads
    // it all again, before anything is kept.
    Set<GUIDvalue> reread = m_toReload;
    reread.insert(m_changed.begin(), m_changed.end());
    reload(reread);

    Set<GUIDvalue> affected = reread;
    for (const IdSet* ids : {&restoredIds, &removedIds}) {
        for (const ElementId id : *ids) {
            if (const SteelObject* object = findOfElement(id)) {
                affected.insert(object->m_guid);
                for (const GUIDvalue& connection : connectionsOn(object->m_guid)) {
                    affected.insert(connection);
                }
            }
        }
    }
    Set<GUIDvalue> roots;
    for (const GUIDvalue& guid : affected) {
        if (SteelObject* object = find(guid)) {
            object->m_hasShape = false;
            roots.insert(rootOf(*object).m_guid);
        } else {
            roots.insert(guid);
        }
    }
    // The record holds the parts as undo brought them back, so only their shapes are computed again.
    for (const GUIDvalue& root : roots) {
        if (SteelObject* object = find(root); object && object->isConnectionBody()) {
            rebuildParts(*object, Rebuild::reshapingOnly);
        }
    }
    renewCache(roots, false);
    // What the record now holds is what undo brought back; none of it waits to be kept.
    for (const GUIDvalue& guid : reread) {
        m_toReload.erase(guid);
        m_changed.erase(guid);
    }
}

// Merging

void SteelModelDocument::takeInMerge(const SteelModelInfo* theirs, const MergeOutcome& merge) {
    if (merge.recordsCopied.contains(SteelModelInfo::kInfoType)) {
        // This version had no objects, and the merge gave it the other version's record whole: only the objects of
        // the elements that came over are taken from it below, and the commit lets go of the rest. Those of the
        // elements that stay would name elements that show no object here.
        for (const GUIDvalue& guid : info().getObjectIds()) {
            m_changed.insert(guid);
        }
        m_objects.clear();
        m_byElement.clear();
        m_connectionsOnMember.clear();
        m_looseOnMember.clear();
        m_queue.clear();
    }
    followNewIds(merge.newIds);
    Set<GUIDvalue> roots;
    // The element of each object that goes below.
    Map<GUIDvalue, ElementId> wentFrom;
    for (const ElementId id : merge.gone) {
        if (const SteelObject* object = findOfElement(id)) {
            roots.insert(object->m_guid);
            wentFrom.emplace(object->m_guid, id);
            removeTree(object->m_guid);
        }
    }
    // Only what comes over with an element is taken from the other version.
    Map<GUIDvalue, Owner<SteelObject>> others =
        merge.takenOver.empty() ? Map<GUIDvalue, Owner<SteelObject>>{} : objectsOf(theirs, merge);
    Map<ElementId, GUIDvalue> othersByElement;
    for (const auto& [guid, object] : others) {
        if (object->standsAlone() && object->m_elementId.isValid()) {
            othersByElement[object->m_elementId] = guid;
        }
    }
    Arr<GUIDvalue> arriving;
    for (const ElementId id : merge.takenOver) {
        if (const SteelObject* ours = findOfElement(id)) {
            roots.insert(ours->m_guid);
            wentFrom.emplace(ours->m_guid, id);
            removeTree(ours->m_guid);
        }
        if (const auto found = othersByElement.find(id); found != othersByElement.end()) {
            roots.insert(found->second);
            arriving.push_back(found->second);
        }
    }
    // Only now that all that goes has gone are the trees adopted: one of them may have a GUID that an object of an
    // element that goes had here.
    Set<GUIDvalue> adopted;
    for (const GUIDvalue& guid : arriving) {
        adoptTree(others, guid, adopted);
    }
    // What stands on a member that came over or went is built again on what is there now.
    Set<GUIDvalue> dependants;
    for (const GUIDvalue& root : roots) {
        for (const GUIDvalue& connection : connectionsOn(root)) {
            if (!adopted.contains(connection)) {
                dependants.insert(connection);
            }
        }
    }
    keepOnMembers(wentFrom);
    renewCache(roots, false);
    for (const GUIDvalue& guid : dependants) {
        if (SteelObject* connection = find(guid)) {
            changed(*connection);
        }
    }
}

void SteelModelDocument::keepOnMembers(const Map<GUIDvalue, ElementId>& wentFrom) {
    // A member's object that went while its element stays, as when the element came over from a version that never
    // had the object: what stood on it goes on to the object that the element has now, made as a connection's member
    // is. Only where the element has gone too, or can have no object, does a loose object let go of it.
    FabricationGuidMap members;
    Set<GUIDvalue> lost;
    for (const auto& [guid, elementId] : wentFrom) {
        if (find(guid) || (connectionsOn(guid).empty() && looseObjectsOn(guid).empty())) {
            continue;
        }
        if (const SteelObject* now = getDocument().isElementValid(elementId) ? ensureMember(elementId) : nullptr) {
            members.emplace(guid, now->m_guid);
        } else {
            lost.insert(guid);
        }
    }
    Set<GUIDvalue> standing;
    for (const auto& [guid, member] : members) {
        for (const Arr<GUIDvalue>& on : {connectionsOn(guid), looseObjectsOn(guid)}) {
            standing.insert(on.begin(), on.end());
        }
    }
    for (const GUIDvalue& guid : standing) {
        if (SteelObject* object = find(guid)) {
            touch(*object);
            unindex(*object);
            followGuids(*object, members);
            index(*object);
        }
    }
    letGoOfMembers(lost);
}

void SteelModelDocument::removeTree(const GUIDvalue& guid) {
    if (const SteelObject* object = find(guid)) {
        for (const GUIDvalue& point : Arr<GUIDvalue>(object->m_pointIds)) {
            removeTree(point);
        }
        remove(guid);
    }
}

Map<GUIDvalue, Owner<SteelObject>> SteelModelDocument::objectsOf(const SteelModelInfo* theirs,
                                                                 const MergeOutcome& merge) {
    if (m_theirsOf == &merge && m_theirsFrom == theirs) {
        m_theirsOf = nullptr;
        m_theirsFrom = nullptr;
        return std::exchange(m_theirs, {});
    }
    Map<GUIDvalue, Owner<SteelObject>> objects;
    for (const GUIDvalue& guid : theirs ? theirs->getObjectIds() : Arr<GUIDvalue>{}) {
        objects.emplace(guid, readObject(*theirs->getObjectData(guid)));
    }
    return objects;
}

void SteelModelDocument::makeWayForMerge(const SteelModelInfo* theirs, const MergeOutcome& merge) {
    // What an earlier merge that stopped half way read is of no use to this one.
    m_theirs.clear();
    m_theirsOf = nullptr;
    m_theirsFrom = nullptr;
    if (!theirs || m_objects.empty() || merge.takenOver.empty()) {
        return;
    }
    const Set<GUIDvalue> going = treesLeavingInMerge(merge);
    // The other version's objects are read once, and `takeInMerge` takes them over as they stand: the other version
    // does not change meanwhile.
    m_theirs = objectsOf(theirs, merge);
    m_theirsOf = &merge;
    m_theirsFrom = theirs;
    const FabricationGuidMap newGuids = newGuidsForClashes(treesComingInMerge(merge), going);
    if (newGuids.empty()) {
        return;
    }
    moveToNewGuids(newGuids);
    followMovedGuids(newGuids, merge);
}

Set<GUIDvalue> SteelModelDocument::treesLeavingInMerge(const MergeOutcome& merge) const {
    const auto nowIs = [&merge](ElementId id) { return merge.newIds.getNewId(id); };
    const auto leaves = [&](ElementId id) {
        return id.isValid() && (merge.gone.contains(nowIs(id)) || merge.takenOver.contains(nowIs(id)));
    };
    Set<GUIDvalue> going;
    for (const auto& [elementId, guid] : m_byElement) {
        if (leaves(elementId)) {
            collectTree(m_objects, guid, going);
        }
    }
    return going;
}

Set<GUIDvalue> SteelModelDocument::treesComingInMerge(const MergeOutcome& merge) const {
    Set<GUIDvalue> coming;
    for (const auto& [guid, object] : m_theirs) {
        if (object->standsAlone() && object->m_elementId.isValid() && merge.takenOver.contains(object->m_elementId)) {
            collectTree(m_theirs, guid, coming);
        }
    }
    return coming;
}

FabricationGuidMap SteelModelDocument::newGuidsForClashes(const Set<GUIDvalue>& coming, const Set<GUIDvalue>& going) {
    FabricationGuidMap newGuids;
    for (Arr<GUIDvalue> pending(coming.begin(), coming.end()); !pending.empty();) {
        const GUIDvalue guid = pending.back();
        pending.pop_back();
        const SteelObject* ours = find(guid);
        if (!ours || going.contains(guid) || newGuids.contains(guid)) {
            continue;
        }
        newGuids.emplace(guid, newGuid(m_theirs));
        for (const auto& [key, part] : ours->m_parts) {
            pending.push_back(part);
        }
    }
    return newGuids;
}

void SteelModelDocument::moveToNewGuids(const FabricationGuidMap& newGuids) {
    Arr<Owner<SteelObject>> moving;
    for (const auto& [oldGuid, movedGuid] : newGuids) {
        const auto found = m_objects.find(oldGuid);
        // The old GUID goes from the record, or is written with the object that comes under it.
        m_changed.insert(oldGuid);
        unindex(*found->second);
        if (m_queue.erase(oldGuid) > 0) {
            m_queue.insert(movedGuid);
        }
        found->second->m_guid = movedGuid;
        moving.push_back(std::move(found->second));
        m_objects.erase(found);
    }
    for (Owner<SteelObject>& object : moving) {
        adopt(std::move(object));
    }
}

void SteelModelDocument::followMovedGuids(const FabricationGuidMap& newGuids, const MergeOutcome& merge) {
    // What the host keeps drawn of them, under their old GUIDs or their roots', is drawn again.
    Set<GUIDvalue> movedGuids;
    Set<GUIDvalue> redrawn;
    for (const auto& [oldGuid, movedGuid] : newGuids) {
        movedGuids.insert(movedGuid);
        redrawn.insert(oldGuid);
    }
    for (const auto& [guid, object] : m_objects) {
        const bool namesPoints = std::ranges::any_of(
            object->m_pointIds, [&newGuids](const GUIDvalue& point) { return newGuids.contains(point); });
        if (namesPoints || namesAnyOf(*object, newGuids)) {
            touch(*object);
            unindex(*object);
            followGuids(*object, newGuids);
            index(*object);
        }
        // The elements may have moved to new ids already; the objects follow them later in the merge.
        const ElementId elementId =
            object->m_elementId.isValid() ? merge.newIds.getNewId(object->m_elementId) : kInvalidId;
        if (movedGuids.contains(guid) && elementId.isValid()) {
            linkInHost(getDocument(), elementId, guid);
        }
        // A connection element names the objects of its input points too, and follows them as after a paste.
        if (Element* element = namesPoints ? getDocument().getElement(elementId) : nullptr) {
            if (SteelElementCell* cell = SteelElementCell::getSteelElementProperties(*element)) {
                cell->updateExternalUniqueIdsAfterPaste(newGuids);
            }
        }
        if (movedGuids.contains(guid)) {
            redrawn.insert(rootOf(*object).m_guid);
        }
    }
    renewCache(redrawn, false);
}

void SteelModelDocument::collectTree(const Map<GUIDvalue, Owner<SteelObject>>& objects, const GUIDvalue& guid,
                                     Set<GUIDvalue>& tree) {
    const auto found = objects.find(guid);
    if (found == objects.end() || !found->second || !tree.insert(guid).second) {
        return;
    }
    for (const auto& [key, part] : found->second->m_parts) {
        collectTree(objects, part, tree);
    }
    for (const GUIDvalue& point : found->second->m_pointIds) {
        collectTree(objects, point, tree);
    }
}

void SteelModelDocument::adoptTree(Map<GUIDvalue, Owner<SteelObject>>& others, const GUIDvalue& guid,
                                   Set<GUIDvalue>& adopted) {
    const auto found = others.find(guid);
    if (found == others.end() || !found->second) {
        return;
    }
    SteelObject& object = adopt(std::move(found->second));
    adopted.insert(guid);
    for (const auto& [key, part] : Map<int, GUIDvalue>(object.m_parts)) {
        adoptTree(others, part, adopted);
    }
    for (const GUIDvalue& point : Arr<GUIDvalue>(object.m_pointIds)) {
        adoptTree(others, point, adopted);
    }
}

void SteelModelDocument::followNewIds(const MergeIdMaps& newIds) {
    if (newIds.isEmpty()) {
        return;
    }
    const auto newId = [&](ElementId id) { return newIds.getNewId(id); };
    for (auto& [guid, object] : m_objects) {
        bool mentions = false;
        forEachId(*object, [&](ElementId id) { mentions = mentions || newId(id) != id; });
        if (mentions) {
            touch(*object);
            unindex(*object);
            remapIds(*object, newId);
            index(*object);
        }
    }
}

ISteelElement* SteelModelDocument::keptHandle(const GUIDvalue& guid) {
    if (!find(guid)) {
        return nullptr;
    }
    Owner<ISteelElement>& handle = m_handles[guid];
    if (!handle) {
        handle = std::make_unique<SteelObjectHandle>(*this, guid);
    }
    return handle.get();
}

}  // namespace trabeon::steel_model
