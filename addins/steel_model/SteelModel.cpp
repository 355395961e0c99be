#include "SteelModel.h"

#include <algorithm>
#include <cstring>

#include "SteelModelDocument.h"
#include "SteelObjectHandle.h"
#include "SteelShapes.h"
#include "SteelTemplate.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/copying/Copying.h"
#include "database/events/DocumentEvents.h"
#include "database/ids/ParamId.h"
#include "database/steel/SteelElementCellBase.h"
#include "essentials/steel/SteelModelManager.h"
#include "foundation/Events.h"
#include "graphics/Pick.h"
#include "steel/InputMemberId.h"
#include "steel/SteelConnectionUtil.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelProxyElement.h"

namespace trabeon::steel_model {
namespace {

/// The GUIDs of templates follow from their bytes, so that the same connection gives the same template.
constexpr GUIDvalue kTemplateGuidBase{"9D3E1A77-40C2-4B8E-B5F6-1A2B3C4D5E6F"};

// What the model's catalogue offers, by the number of the steel parameter type.
constexpr int kBoltGradeType = 0;
constexpr int kFinishType = 4;
constexpr int kBoltDiameterType = 15;

const Arr<std::pair<AString, AString>>& textCatalogue(SteelElementParamType type) {
    static const Arr<std::pair<AString, AString>> boltGrades{{"8.8", "Grade 8.8"}, {"10.9", "Grade 10.9"}};
    static const Arr<std::pair<AString, AString>> finishes{
        {"None", "No finish"}, {"Galvanized", "Hot-dip galvanized"}, {"Painted", "Painted"}};
    static const Arr<std::pair<AString, AString>> none;
    switch (static_cast<int>(type)) {
        case kBoltGradeType: return boltGrades;
        case kFinishType: return finishes;
        default: return none;
    }
}

const Arr<int>& integerCatalogue(SteelElementParamType type) {
    static const Arr<int> boltDiameters{12, 16, 20, 24};
    static const Arr<int> none;
    return static_cast<int>(type) == kBoltDiameterType ? boltDiameters : none;
}

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    return hash;
}

std::uint8_t* newBuffer(std::string_view bytes) {
    auto* buffer = new std::uint8_t[bytes.size()];
    std::memcpy(buffer, bytes.data(), bytes.size());
    return buffer;
}

/// Makes the element that shows a loose object after a break; invalid when none can be made.
ElementId createProxyElement(ADocument& doc, GeomObjectType type) {
    if (!isValidGeomObjectType(static_cast<std::int64_t>(type))) {
        return kInvalidId;
    }
    return SteelProxyElement::create(&doc, type)->getId();
}

/// Names the members of the object on the proxy element that shows it, as whole elements in the object's order.
void writeHostIds(SteelModelDocument& state, const SteelObject& object) {
    auto* proxy = state.getDocument().get<SteelProxyElement>(object.m_elementId);
    if (!proxy) {
        return;
    }
    Arr<InputMemberId> hosts;
    for (const GUIDvalue& input : object.m_inputs) {
        if (const SteelObject* member = state.find(input); member && member->m_elementId.isValid()) {
            hosts.emplace_back(member->m_elementId, InputMemberId::kWholeElement);
        }
    }
    if (hosts != proxy->getHostIds_()) {
        proxy->setHostIds_(hosts);
    }
}

/// An element for each of the parts, or none at all when one of them cannot have one.
std::optional<Arr<ElementId>> createProxyElements(ADocument& doc, const Arr<SteelObject*>& parts) {
    Arr<ElementId> proxies;
    for (const SteelObject* part : parts) {
        const ElementId proxyId = part ? createProxyElement(doc, part->m_type) : kInvalidId;
        if (!proxyId.isValid()) {
            doc.deleteElements(IdSet(proxies.begin(), proxies.end()));
            return std::nullopt;
        }
        proxies.push_back(proxyId);
    }
    return proxies;
}

/// Adds the parts of the owner that the part holds, at any depth.
void addPartsHeldBy(SteelModelDocument& state, const SteelObject& owner, const SteelObject& part,
                    Arr<SteelObject*>& parts) {
    for (const auto& [key, guid] : owner.m_parts) {
        SteelObject* candidate = state.find(guid);
        for (const SteelObject* above = candidate ? state.find(candidate->m_ownerId) : nullptr;
             above && above != &owner; above = state.find(above->m_ownerId)) {
            if (above == &part) {
                parts.push_back(candidate);
                break;
            }
        }
    }
}

/// Makes a loose object of a connection's part where the part was, on the connection's members, shown by the element.
void loosen(SteelModelDocument& state, SteelObject& part, const SteelObject& body, ElementId proxyId) {
    const SteelShape& shape = state.shapeOf(part);
    state.touch(part);
    part.m_outline.clear();
    for (const Owner<CurveLoop>& loop : shape.profile) {
        part.m_outline.push_back(std::make_unique<CurveLoop>(*loop));
    }
    part.m_normal = shape.extrusion.unit();
    part.setStoredParam(ParamId::steelThickness, shape.extrusion.length());
    part.m_ownerId = {};
    part.m_key = -1;
    part.m_createdByConnection = false;
    part.m_inputs = body.m_inputs;
    state.link(part, proxyId);
    writeHostIds(state, part);
}

/// The key of the part that a pick names, or -1 for a whole element.
int pickedKey(const Pick& pick) {
    return pick.isWholeElement() || pick.getKind() != PickKind::Subelement ? -1 : pick.last().getTagFromEnd(0);
}

/// Whether the element carries a link to an object that the model no longer holds.
bool hasLostObject(SteelModelDocument& state, ElementId elementId) {
    const Element* element = state.getDocument().getElement(elementId);
    const SteelElementCellBase* cell = element ? SteelElementCellBase::find(*element) : nullptr;
    return cell && cell->getExtId().isValid() && !state.find(cell->getExtId());
}

/// Clones the object and its parts under new GUIDs into the target, noting each old GUID's new one.
SteelObject& cloneTree(SteelModelDocument& source, SteelModelDocument& target, const SteelObject& object,
                       FabricationGuidMap& guidMap) {
    Owner<SteelObject> copy = cloneObject(object);
    SteelObject& clone = target.create(object.m_type);
    const GUIDvalue newId = clone.m_guid;
    copy->m_guid = newId;
    copy->m_elementId = kInvalidId;
    copy->m_parts.clear();
    guidMap[object.m_guid] = newId;
    SteelObject& adopted = target.adopt(std::move(copy));
    for (const auto& [key, partId] : object.m_parts) {
        if (const SteelObject* part = source.find(partId)) {
            SteelObject& partClone = cloneTree(source, target, *part, guidMap);
            adopted.m_parts[key] = partClone.m_guid;
        }
    }
    // The objects of a connection's input points go with it; `remapInputs` then names the copies.
    for (const GUIDvalue& pointId : object.m_pointIds) {
        if (const SteelObject* point = source.find(pointId); point && !guidMap.contains(pointId)) {
            cloneTree(source, target, *point, guidMap);
        }
    }
    for (const auto& [key, partId] : adopted.m_parts) {
        SteelObject* part = target.find(partId);
        const auto owner = guidMap.find(part->m_ownerId);
        part->m_ownerId = owner == guidMap.end() ? newId : owner->second;
    }
    return adopted;
}

void remapInputs(SteelModelDocument& state, SteelObject& object, const FabricationGuidMap& guidMap) {
    Owner<SteelObject> remapped = cloneObject(object);
    for (Arr<GUIDvalue>* ids : {&remapped->m_inputs, &remapped->m_pointIds}) {
        for (GUIDvalue& id : *ids) {
            if (const auto found = guidMap.find(id); found != guidMap.end()) {
                id = found->second;
            }
        }
    }
    // Adopting again puts the object under its new members in the index.
    state.adopt(std::move(remapped));
}

/// Whether the connection's object was built from what the connection now says of itself.
bool isBuiltFrom(SteelModelDocument& state, const SteelObject& body, const ConnectionInput& input) {
    const ConnectionKind kind =
        input.templateBytes.empty() ? connectionKindOfType(input.typeId) : ConnectionKind::custom;
    if (kind != body.m_connectionKind || input.typeId != body.m_connectionTypeId ||
        input.typeParameters != body.m_typeParameters ||
        input.overridesTypeParameters != body.m_overridesTypeParameters || input.templateBytes != body.m_template ||
        input.members.size() != body.m_inputs.size()) {
        return false;
    }
    for (std::size_t i = 0; i < input.members.size(); ++i) {
        const SteelObject* member = state.findOfElement(input.members[i]);
        if (!member || member->m_guid != body.m_inputs[i]) {
            return false;
        }
    }
    return true;
}

const EventObserver<DocumentRestored> kFollowUndo{"SteelModelFollowsUndo", [](DocumentRestored& event) {
                                                      if (!SteelModel::getInstalled()) {
                                                          return;
                                                      }
                                                      if (auto* state = event.doc.findState<SteelModelDocument>()) {
                                                          state->afterRestore(event.restoredIds, event.removedIds);
                                                      }
                                                  }};

// What changed before a sub-transaction goes to the record first, so that the sub-transaction's rollback reads again
// only what changed inside it, and what the record then holds is the model as the sub-transaction found it.
const EventObserver<SubTransactionBeginning> kKeepBeforeSubTransactions{
    "SteelModelKeepsBeforeSubTransactions", [](SubTransactionBeginning& event) {
        if (auto* state = event.doc.findState<SteelModelDocument>(); state && SteelModel::getInstalled()) {
            state->keepChanges();
        }
    }};

const EventObserver<DocumentMerging> kMakeWayForMerges{"SteelModelMakesWayForMerges", [](DocumentMerging& event) {
                                                           if (SteelModel::getInstalled()) {
                                                               event.doc.getState<SteelModelDocument>().makeWayForMerge(
                                                                   event.sourceDoc.getSteelModelInfo(), event.outcome);
                                                           }
                                                       }};

const EventObserver<DocumentMerged> kFollowMerges{"SteelModelFollowsMerges", [](DocumentMerged& event) {
                                                      if (SteelModel::getInstalled()) {
                                                          event.doc.getState<SteelModelDocument>().takeInMerge(
                                                              event.sourceDoc.getSteelModelInfo(), event.outcome);
                                                      }
                                                  }};

const EventObserver<ElementsPasted> kClonePasted{
    "SteelModelClonesPasted", [](ElementsPasted& event) {
        SteelModel* model = SteelModel::getInstalled();
        auto* source = event.sourceDoc.findState<SteelModelDocument>();
        if (!model || !source) {
            return;
        }
        SteelModelDocument& target = event.doc.getState<SteelModelDocument>();
        FabricationGuidMap guidMap;
        Arr<GUIDvalue> clones;
        for (const auto& [sourceId, copyId] : event.copies) {
            const SteelObject* object = source->findOfElement(sourceId);
            if (!object) {
                continue;
            }
            SteelObject& clone = cloneTree(*source, target, *object, guidMap);
            target.link(clone, copyId);
            clones.push_back(clone.m_guid);
        }
        // The clones among them, parts too, such as the hole of a member, name one another: the connections their
        // members and input points, a part its member. Linking gave each copy's cell its clone's GUID.
        for (const auto& [original, cloned] : guidMap) {
            remapInputs(target, *target.find(cloned), guidMap);
        }
        for (const GUIDvalue& guid : clones) {
            Element* copy = event.doc.getElement(target.find(guid)->m_elementId);
            if (SteelElementCell* cell = copy ? SteelElementCell::getSteelElementProperties(*copy) : nullptr) {
                cell->updateExternalUniqueIdsAfterPaste(guidMap);
            }
        }
    }};

/// The parts that the user took out of a connection, by the objects that the picks name.
Set<GUIDvalue> removedPartsOf(SteelModelDocument& state, const OwnerArr<Pick>& removed) {
    Set<GUIDvalue> removedParts;
    for (const Owner<Pick>& pick : removed) {
        if (!pick) {
            continue;
        }
        const SteelObject* owner = state.findOfElement(pick->getElementId());
        const int key = pickedKey(*pick);
        const SteelObject* part = owner && key >= 0 ? state.findPart(*owner, key) : owner;
        if (part) {
            removedParts.insert(part->m_guid);
        }
    }
    return removedParts;
}

/// What a custom connection's template is made of: its members, each once, with their objects, and its parts.
struct TemplateInput {
    Arr<MemberFrame> members;
    Arr<GUIDvalue> memberObjects;
    Arr<SteelObject*> parts;
};

/// The members are those of the connection element, or else the components that are beams or columns (whose
/// positions among the components are listed); the other components give the template its parts.
TemplateInput collectTemplateInput(ADocument& doc, SteelModelDocument& state, ElementId connectionId,
                                   const OwnerArr<Pick>& components, Arr<int>& inputPositions) {
    TemplateInput input;
    IdSet connectionMembers;
    const auto addMember = [&](ElementId memberId) {
        connectionMembers.insert(memberId);
        input.members.push_back(*readMember(doc, memberId));
        input.memberObjects.push_back(state.ensureMember(memberId)->m_guid);
    };
    if (const auto* connection = doc.get<StructuralConnectionHandler>(connectionId)) {
        for (const InputMemberId& member : connection->getInputMemberIds()) {
            const ElementId memberId = member.getElementId();
            if (member.isSubelement() || !state.canBeMember(memberId) || connectionMembers.contains(memberId) ||
                hasLostObject(state, memberId)) {
                continue;
            }
            addMember(memberId);
        }
    }
    for (std::size_t position = 0; position < components.size(); ++position) {
        const Pick* pick = components[position].get();
        if (!pick) {
            continue;
        }
        const ElementId elementId = pick->getElementId();
        SteelObject* object = state.findOfElement(elementId);
        const int key = pickedKey(*pick);
        if (key < 0 && (!object || object->m_type == GeomObjectType::profile) && state.canBeMember(elementId)) {
            if (!connectionMembers.contains(elementId)) {
                addMember(elementId);
            }
            inputPositions.push_back(static_cast<int>(position));
            continue;
        }
        if (!object) {
            continue;
        }
        if (key >= 0) {
            if (SteelObject* part = state.findPart(*object, key)) {
                input.parts.push_back(part);
                addPartsHeldBy(state, *object, *part, input.parts);
            }
        } else if (object->isConnectionBody()) {
            for (const auto& [partKey, partId] : object->m_parts) {
                input.parts.push_back(state.find(partId));
            }
        } else {
            input.parts.push_back(object);
        }
    }
    return input;
}

/// Each part that was not taken out, written once in the template's frame under a key that counts the parts, naming
/// the key of the part that holds it.
Arr<TemplatePart> templatePartsOf(SteelModelDocument& state, const Arr<SteelObject*>& parts,
                                  const Set<GUIDvalue>& removedParts, const Trf& toTemplate) {
    Map<GUIDvalue, int> keys;
    Arr<SteelObject*> distinct;
    for (SteelObject* part : parts) {
        if (part && !removedParts.contains(part->m_guid) && !keys.contains(part->m_guid)) {
            keys[part->m_guid] = static_cast<int>(distinct.size()) + 1;
            distinct.push_back(part);
        }
    }
    Arr<TemplatePart> templateParts;
    for (SteelObject* part : distinct) {
        const auto parent = keys.find(part->m_ownerId);
        templateParts.push_back({keys.at(part->m_guid), part->m_type, parent == keys.end() ? -1 : parent->second,
                                 transformShape(state.shapeOf(*part), toTemplate), part->m_createdByConnection});
    }
    return templateParts;
}

}  // namespace

/// What a connection element says of itself, read afresh; nothing for an element that is no connection.
std::optional<ConnectionInput> readConnection(const ADocument& doc, ElementId connectionId) {
    const auto* connection = doc.get<StructuralConnectionHandler>(connectionId);
    if (!connection) {
        return std::nullopt;
    }
    ConnectionInput input;
    const auto* type = doc.get<StructuralConnectionHandlerType>(connection->getTypeId());
    if (type) {
        input.typeId = type->getConnectionGuid();
        if (const int size = type->getDetailedParametersBufferSize(); size > 0) {
            input.typeParameters.resize(static_cast<std::size_t>(size));
            type->getDetailedParameters(input.typeParameters.data(), size);
        }
        input.custom = type->isCustom();
        if (const int size = input.custom ? type->getCustomConnectionTemplateDataSize() : 0; size > 0) {
            input.templateBytes.resize(static_cast<std::size_t>(size));
            type->getCustomConnectionTemplateData(input.templateBytes.data(), size);
        }
    }
    for (const InputMemberId& member : connection->getInputMemberIds()) {
        input.members.push_back(member.getElementId());
    }
    input.overridesTypeParameters = connection->getOverrideTypeParams();
    return input;
}

/// Tells the connection element that it has fewer members than its type needs, and has it become generic.
void reportTooFewMembers(ADocument& doc, ElementId connectionId) {
    const auto* connection = doc.get<StructuralConnectionHandler>(connectionId);
    if (!connection || connection->isGeneric()) {
        return;
    }
    StructuralConnectionUtil::handleError(doc, StructuralConnectionErrorType::TypeChangedToGeneric, connectionId);
    StructuralConnectionUtil::changeTypeToGenericAfterExecution(doc, connectionId);
}

ConnectionKind connectionKindOfType(const GUIDvalue& typeId) {
    static const Map<GUIDvalue, ConnectionKind> kinds{
        {ConnectionTypeIds::clip, ConnectionKind::clip},
        {ConnectionTypeIds::notch, ConnectionKind::notch},
        {ConnectionTypeIds::trim, ConnectionKind::trim},
        {ConnectionTypeIds::basePlate, ConnectionKind::basePlate},
        {ConnectionTypeIds::stiffener, ConnectionKind::stiffener},
    };
    const auto found = kinds.find(typeId);
    return found == kinds.end() ? ConnectionKind::none : found->second;
}

int requiredMemberCount(ConnectionKind kind) {
    switch (kind) {
        case ConnectionKind::clip:
        case ConnectionKind::notch:
        case ConnectionKind::trim:
        case ConnectionKind::custom: return 2;
        case ConnectionKind::basePlate:
        case ConnectionKind::stiffener: return 1;
        case ConnectionKind::none: break;
    }
    return 0;
}

SteelModel::SteelModel() = default;

SteelModel::~SteelModel() {
    uninstall();
}

void SteelModel::install() {
    SteelModelManager::getInstance().install(*this, this);
    IdleWatcherManager::getInstance().addWatcher(*this);
    s_installed = this;
}

void SteelModel::uninstall() {
    if (s_installed == this) {
        SteelModelManager::getInstance().uninstall();
        IdleWatcherManager::getInstance().removeWatcher(*this);
        s_installed = nullptr;
    }
}

SteelModelDocument& SteelModel::stateOf(ADocument& doc) {
    return doc.getState<SteelModelDocument>();
}

// Modes

void SteelModel::setBusy(ADocument& doc, bool busy) {
    stateOf(doc).setBusy(busy);
}

void SteelModel::drainQueue(ADocument& doc) {
    SteelModelDocument& state = stateOf(doc);
    state.setBusy(false);
    state.drain();
}

void SteelModel::onIdle(ADocument& doc) {
    const SteelModelDocument* state = doc.findState<SteelModelDocument>();
    if (state && !state->isBusy() && state->hasQueuedWork() && !SteelConnectionUtil::isIdleBlocked(doc)) {
        drainQueue(doc);
    }
}

// What the program reads

const SteelObject* SteelModel::findObject(ADocument& doc, const GUIDvalue& guid) {
    return stateOf(doc).find(guid);
}

GUIDvalue SteelModel::getObjectIdOfElement(ADocument& doc, ElementId elementId) {
    const SteelObject* object = stateOf(doc).findOfElement(elementId);
    return object ? object->m_guid : GUIDvalue{};
}

const SteelObject* SteelModel::findPart(ADocument& doc, const GUIDvalue& ownerId, int key) {
    SteelModelDocument& state = stateOf(doc);
    const SteelObject* owner = state.find(ownerId);
    return owner ? state.findPart(*owner, key) : nullptr;
}

void SteelModel::loseObject(ADocument& doc, const GUIDvalue& guid) {
    stateOf(doc).remove(guid);
}

std::size_t SteelModel::countObjects(ADocument& doc) {
    return stateOf(doc).size();
}

// Objects

ISteelElement* SteelModel::getObject(ADocument& doc, const GUIDvalue& guid) {
    return stateOf(doc).keptHandle(guid);
}

Owner<ISteelElement> SteelModel::openObject(ADocument& doc, const GUIDvalue& guid) {
    SteelModelDocument& state = stateOf(doc);
    return state.find(guid) ? std::make_unique<SteelObjectHandle>(state, guid) : nullptr;
}

bool SteelModel::getSubelementInfo(ADocument& doc, const GUIDvalue& guid, ElementId& elementId, int& key) {
    SteelModelDocument& state = stateOf(doc);
    elementId = kInvalidId;
    key = -1;
    SteelObject* object = state.find(guid);
    if (!object) {
        return false;
    }
    if (object->m_elementId.isValid()) {
        elementId = object->m_elementId;
        return true;
    }
    const SteelObject& root = state.rootOf(*object);
    if (!root.m_elementId.isValid()) {
        return false;
    }
    elementId = root.m_elementId;
    key = object->m_key;
    return true;
}

// Linking

Arr<ElementId> SteelModel::addFabricationData(ADocument& doc, Arr<ElementId> ids, bool /*fromPaste*/) {
    Arr<ElementId> linked;
    if (m_refusing) {
        return linked;
    }
    SteelModelDocument& state = stateOf(doc);
    for (const ElementId id : ids) {
        // An element whose object is lost stays as it is until its link is removed, like an input of a new object.
        if (state.findOfElement(id) || !state.canBeMember(id) || hasLostObject(state, id)) {
            continue;
        }
        state.ensureMember(id);
        linked.push_back(id);
    }
    return linked;
}

void SteelModel::addFabricationDataFromUpgrader(ADocument& doc, const IdSet& ids) {
    addFabricationData(doc, Arr<ElementId>(ids.begin(), ids.end()), false);
}

bool SteelModel::createExternalElement(ADocument& doc, ElementId proxyId, GeomObjectType type,
                                       const OwnerArr<CurveLoop>& loops, const OwnerArr<Pick>& hosts, const XYZ& normal,
                                       int& key) {
    key = -1;
    SteelModelDocument& state = stateOf(doc);
    if (m_refusing || state.isBusy() || loops.empty() || vecIsNull(normal) ||
        std::ranges::any_of(loops, [](const Owner<CurveLoop>& loop) { return !loop || loop->isOpen(); })) {
        return false;
    }
    Arr<ElementId> hostIds;
    for (const Owner<Pick>& pick : hosts) {
        const ElementId hostId = pick ? pick->getElementId() : kInvalidId;
        // An input that is linked but whose object is lost would be linked and unlinked again for ever.
        if (hasLostObject(state, hostId) || (!state.findOfElement(hostId) && !state.canBeMember(hostId))) {
            return false;
        }
        hostIds.push_back(hostId);
    }
    Arr<GUIDvalue> hostObjects;
    for (const ElementId hostId : hostIds) {
        hostObjects.push_back(state.ensureMember(hostId)->m_guid);
    }

    SteelObject& object = state.create(type);
    for (const Owner<CurveLoop>& loop : loops) {
        object.m_outline.push_back(std::make_unique<CurveLoop>(*loop));
    }
    object.m_normal = normal.unit();
    state.setInputs(object, hostObjects);
    if (isModifierObjectType(type) && !hostObjects.empty()) {
        // A hole or cut is a part of the member that it cuts.
        SteelObject& host = *state.find(hostObjects.front());
        key = host.m_parts.empty() ? 1 : host.m_parts.rbegin()->first + 1;
        state.touch(host);
        object.m_ownerId = host.m_guid;
        object.m_key = key;
        host.m_parts[key] = object.m_guid;
    } else if (proxyId.isValid()) {
        state.link(object, proxyId);
        writeHostIds(state, object);
    }
    state.changed(object);
    return true;
}

bool SteelModel::createExternalElement(ADocument& doc, ElementId connectionId, GeomObjectType /*type*/,
                                       const Arr<XYZ>& pointPositions, const Arr<GUIDvalue>& pointIds) {
    if (m_refusing) {
        return false;
    }
    const std::optional<ConnectionInput> input = readConnection(doc, connectionId);
    return input && placeConnection(doc, connectionId, *input, pointPositions, pointIds);
}

bool SteelModel::placeConnection(ADocument& doc, ElementId connectionId, const ConnectionInput& input,
                                 const Arr<XYZ>& pointPositions, const Arr<GUIDvalue>& pointIds) {
    SteelModelDocument& state = stateOf(doc);
    if (m_refusing || state.isBusy()) {
        return false;
    }
    const ConnectionKind kind =
        input.templateBytes.empty() ? connectionKindOfType(input.typeId) : ConnectionKind::custom;
    if (kind == ConnectionKind::none) {
        return false;
    }
    for (const ElementId memberId : input.members) {
        if (hasLostObject(state, memberId) || (!state.findOfElement(memberId) && !state.canBeMember(memberId))) {
            return false;
        }
    }
    if (static_cast<int>(input.members.size()) < requiredMemberCount(kind)) {
        reportTooFewMembers(doc, connectionId);
        return false;
    }
    Arr<GUIDvalue> members;
    for (const ElementId memberId : input.members) {
        members.push_back(state.ensureMember(memberId)->m_guid);
    }

    // A connection that had an object gets a new one in its place.
    if (const SteelObject* earlier = state.findOfElement(connectionId)) {
        for (const GUIDvalue& point : Arr<GUIDvalue>(earlier->m_pointIds)) {
            state.remove(point);
        }
        state.remove(earlier->m_guid);
    }
    SteelObject& body = state.create(kind == ConnectionKind::custom ? GeomObjectType::customConnectionBody
                                                                    : GeomObjectType::connectionBody);
    body.m_connectionKind = kind;
    body.m_connectionTypeId = input.typeId;
    body.m_typeParameters = input.typeParameters;
    body.m_overridesTypeParameters = input.overridesTypeParameters;
    body.m_template = input.templateBytes;
    body.m_inputs = members;
    for (std::size_t i = 0; i < pointPositions.size(); ++i) {
        const bool given = i < pointIds.size() && pointIds[i].isValid() && !state.find(pointIds[i]);
        SteelObject& point =
            given ? state.adopt(std::make_unique<SteelObject>(pointIds[i], GeomObjectType::unknownObject))
                  : state.create(GeomObjectType::unknownObject);
        point.m_points = {pointPositions[i]};
        body.m_points.push_back(pointPositions[i]);
        body.m_pointIds.push_back(point.m_guid);
    }
    state.link(body, connectionId);
    state.changed(body);
    return true;
}

bool SteelModel::modifyExternalObject(ADocument& doc, const GUIDvalue& guid, const OwnerArr<Pick>& hosts,
                                      GeomObjectType /*type*/, const OwnerArr<CurveLoop>& loops, const XYZ& normal) {
    SteelModelDocument& state = stateOf(doc);
    SteelObject* object = state.find(guid);
    if (m_refusing || state.isBusy() || !object || loops.empty() || vecIsNull(normal) ||
        std::ranges::any_of(loops, [](const Owner<CurveLoop>& loop) { return !loop || loop->isOpen(); })) {
        return false;
    }
    Arr<GUIDvalue> hostObjects;
    for (const Owner<Pick>& pick : hosts) {
        const ElementId hostId = pick ? pick->getElementId() : kInvalidId;
        if (hasLostObject(state, hostId) || (!state.findOfElement(hostId) && !state.canBeMember(hostId))) {
            return false;
        }
        hostObjects.push_back(state.ensureMember(hostId)->m_guid);
    }
    // Noted before it changes, so that a rollback reads it again even if the change stops half way.
    state.touch(*object);
    object->m_outline.clear();
    for (const Owner<CurveLoop>& loop : loops) {
        object->m_outline.push_back(std::make_unique<CurveLoop>(*loop));
    }
    object->m_normal = normal.unit();
    if (object->standsAlone() && !hostObjects.empty()) {
        state.setInputs(*object, hostObjects);
    }
    state.changed(*object);
    return true;
}

bool SteelModel::connectionTypeOrInputChanged(ADocument& doc, ElementId connectionId, bool /*fromUpdatedStep*/) {
    SteelModelDocument& state = stateOf(doc);
    SteelObject* body = state.findOfElement(connectionId);
    const std::optional<ConnectionInput> input = readConnection(doc, connectionId);
    if (!input) {
        return false;
    }
    ConnectionInput current = *input;
    if (current.custom && current.templateBytes.empty() && body) {
        current.templateBytes = body->m_template;
    }
    const bool generic = current.templateBytes.empty() && connectionKindOfType(current.typeId) == ConnectionKind::none;
    if (generic) {
        if (body) {
            for (const GUIDvalue& point : Arr<GUIDvalue>(body->m_pointIds)) {
                state.remove(point);
            }
            state.unlink(*body);
            state.remove(body->m_guid);
        }
        return true;
    }
    if (!body) {
        return placeConnection(doc, connectionId, current, {}, {});
    }
    if (isBuiltFrom(state, *body, current)) {
        // Nothing that the object was built from differs, as when a connection comes over from another copy of a
        // shared project: it keeps its GUID and what users set on it, and is only computed again.
        state.changed(*body);
        return true;
    }
    // The body goes as the new one is made, so its points are handed over as copies.
    const Arr<XYZ> points = body->m_points;
    const Arr<GUIDvalue> pointIds = body->m_pointIds;
    return placeConnection(doc, connectionId, current, points, pointIds);
}

// Connections

bool SteelModel::isInputElementForADetailedConnection(ADocument& doc, ElementId elementId) {
    SteelModelDocument& state = stateOf(doc);
    const SteelObject* member = state.findOfElement(elementId);
    return member && !state.connectionsOn(member->m_guid).empty();
}

bool SteelModel::addConnectionIdRequiringRefresh(ADocument& /*doc*/, ElementId /*connectionId*/) {
    // Every connection that the model builds stands where its members meet, so it never waits for an origin.
    return false;
}

int SteelModel::getDetailedParametersBuffer(ADocument& doc, ElementId connectionId, std::uint8_t*& buffer) {
    buffer = nullptr;
    SteelModelDocument& state = stateOf(doc);
    const SteelObject* body = state.findOfElement(connectionId);
    if (!body || !body->isConnectionBody()) {
        return 0;
    }
    const AString bytes = encodeDetailedParameters(state.plateThicknessOf(*body));
    buffer = newBuffer(bytes);
    return static_cast<int>(bytes.size());
}

int SteelModel::getCodeCheckStatus(ADocument& doc, ElementId connectionId) {
    SteelModelDocument& state = stateOf(doc);
    const SteelObject* body = state.findOfElement(connectionId);
    if (!body || !body->isConnectionBody()) {
        return 0;
    }
    const bool hasPlate = std::ranges::any_of(body->m_parts, [&](const auto& entry) {
        const SteelObject* part = state.find(entry.second);
        return part && part->m_type == GeomObjectType::plate;
    });
    return hasPlate && state.plateThicknessOf(*body) < kMinimumPlateThickness ? 2 : 1;
}

bool SteelModel::breakConnection(ADocument& doc, ElementId connectionId) {
    SteelModelDocument& state = stateOf(doc);
    SteelObject* body = state.findOfElement(connectionId);
    if (m_refusing || state.isBusy() || !body || !body->isConnectionBody()) {
        return false;
    }
    // Every part needs an element of its own before anything changes, or the break is refused whole.
    Arr<SteelObject*> parts;
    for (const auto& [key, partId] : body->m_parts) {
        parts.push_back(state.find(partId));
    }
    const std::optional<Arr<ElementId>> proxies = createProxyElements(doc, parts);
    if (!proxies) {
        return false;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        loosen(state, *parts[i], *body, (*proxies)[i]);
    }
    // Noted before it changes, so that a rollback reads it again however far the break got.
    state.touch(*body);
    body->m_parts.clear();
    for (const GUIDvalue& point : Arr<GUIDvalue>(body->m_pointIds)) {
        state.remove(point);
    }
    state.unlink(*body);
    state.remove(body->m_guid);
    doc.deleteElements({connectionId});
    return true;
}

bool SteelModel::createPreviewDetailedConnection(ADocument& doc, const Pick& connection, IdSet& createdIds) {
    SteelModelDocument& state = stateOf(doc);
    const SteelObject* body = state.findOfElement(connection.getElementId());
    if (m_refusing || state.isBusy() || !body || !body->isConnectionBody() ||
        !doc.get<StructuralConnectionHandler>(body->m_elementId)) {
        return false;
    }
    ConnectionInput input{
        body->m_connectionTypeId, {}, body->m_typeParameters, body->m_overridesTypeParameters, body->m_template};
    const IdPredicate keepAll = [](ElementId) { return false; };
    for (const GUIDvalue& memberId : body->m_inputs) {
        const SteelObject* member = state.find(memberId);
        const Element* element = member ? doc.getElement(member->m_elementId) : nullptr;
        if (!element) {
            return false;
        }
        const ElementId copyId = doc.addElement(doc.copyElement(*element, keepAll)).getId();
        input.members.push_back(copyId);
        createdIds.insert(copyId);
    }
    auto& connectionCopy = static_cast<StructuralConnectionHandler&>(
        doc.addElement(doc.copyElement(doc.require(body->m_elementId), keepAll)));
    createdIds.insert(connectionCopy.getId());
    Arr<InputMemberId> copiedMembers;
    for (const ElementId copyId : input.members) {
        copiedMembers.emplace_back(copyId, InputMemberId::kWholeElement);
    }
    connectionCopy.setInputMemberIds(copiedMembers);
    return placeConnection(doc, connectionCopy.getId(), input, body->m_points, {});
}

bool SteelModel::createUserConnectionTemplate(ADocument& doc, ElementId connectionId, const OwnerArr<Pick>& components,
                                              const OwnerArr<Pick>& removed, bool /*creating*/, std::uint8_t*& buffer,
                                              int& size, AString& hash, GUIDvalue& uniqueId, Arr<int>& inputPositions) {
    buffer = nullptr;
    size = 0;
    inputPositions.clear();
    SteelModelDocument& state = stateOf(doc);
    if (m_refusing || state.isBusy()) {
        return false;
    }
    const Set<GUIDvalue> removedParts = removedPartsOf(state, removed);
    const TemplateInput found = collectTemplateInput(doc, state, connectionId, components, inputPositions);
    if (found.members.empty()) {
        return false;
    }

    const Arr<TemplatePart> templateParts =
        templatePartsOf(state, found.parts, removedParts, connectionFrame(found.members).inverse());
    const AString bytes = encodeTemplate(templateParts, static_cast<int>(found.members.size()));
    buffer = newBuffer(bytes);
    size = static_cast<int>(bytes.size());
    const std::uint64_t digest = fnv1a(bytes);
    hash = GUIDvalue(digest, digest).asAString().substr(0, 17);
    uniqueId = kTemplateGuidBase.derived(digest);

    // A new custom connection is linked to an object built from its own template. One that has its object keeps it
    // until its type takes the new template, so that the parts that the user took out are still there to be made
    // loose.
    ConnectionInput input{uniqueId, {}, {}, false, bytes};
    for (const GUIDvalue& memberId : found.memberObjects) {
        input.members.push_back(state.find(memberId)->m_elementId);
    }
    if (connectionId.isValid() && doc.isElementValid(connectionId) && !state.findOfElement(connectionId) &&
        !placeConnection(doc, connectionId, input, {}, {})) {
        freeBuffer(std::exchange(buffer, nullptr));
        size = 0;
        return false;
    }
    return true;
}

bool SteelModel::excludeFromConnectionAndCreateBrelmElements(ADocument& doc, ElementId connectionId,
                                                             const OwnerArr<Pick>& parts) {
    SteelModelDocument& state = stateOf(doc);
    SteelObject* body = state.findOfElement(connectionId);
    if (m_refusing || state.isBusy() || !body) {
        return false;
    }
    Arr<SteelObject*> picked;
    for (const Owner<Pick>& pick : parts) {
        const int key = pick ? pickedKey(*pick) : -1;
        picked.push_back(key >= 0 ? state.findPart(*body, key) : nullptr);
    }
    const std::optional<Arr<ElementId>> proxies = createProxyElements(doc, picked);
    if (!proxies) {
        return false;
    }
    state.touch(*body);
    for (std::size_t i = 0; i < picked.size(); ++i) {
        const int key = picked[i]->m_key;
        loosen(state, *picked[i], *body, (*proxies)[i]);
        body->m_parts.erase(key);
        body->m_deletedKeys.insert(key);
    }
    return true;
}

void SteelModel::onReplaceDummyParents(ADocument& doc, ElementId elementId, bool succeeded,
                                       const FabricationGuidMap& guidMap) {
    SteelModelDocument& state = stateOf(doc);
    SteelObject* object = state.findOfElement(elementId);
    if (!object || !succeeded) {
        return;
    }
    remapInputs(state, *object, guidMap);
    SteelObject& remapped = *state.findOfElement(elementId);
    writeHostIds(state, remapped);
    state.changed(remapped);
}

void SteelModel::freeBuffer(std::uint8_t* buffer) {
    delete[] buffer;
}

// State

bool SteelModel::isAnyTaskInProgress(ADocument& doc) {
    SteelModelDocument& state = stateOf(doc);
    return state.isBusy() || state.hasQueuedWork();
}

bool SteelModel::isElementAboutToBeCalculated(ADocument& doc, ElementId elementId) {
    return isElementCalculating(doc, elementId);
}

bool SteelModel::isElementCalculating(ADocument& doc, ElementId elementId) {
    SteelModelDocument& state = stateOf(doc);
    SteelObject* object = state.findOfElement(elementId);
    if (!object) {
        return false;
    }
    if (state.isQueued(object->m_guid)) {
        return true;
    }
    return std::ranges::any_of(object->m_parts, [&](const auto& entry) { return state.isQueued(entry.second); });
}

// What happens to the document

void SteelModel::elementsDeleted(ADocument& doc, const Arr<ElementId>& ids, const Arr<GUIDvalue>& guids) {
    SteelModelDocument& state = stateOf(doc);
    Arr<GUIDvalue> gone;
    for (const ElementId id : ids) {
        if (const SteelObject* object = state.findOfElement(id)) {
            gone.push_back(object->m_guid);
        }
    }
    for (const GUIDvalue& guid : guids) {
        SteelObject* object = state.find(guid);
        if (!object) {
            continue;
        }
        if (SteelObject* owner = object->standsAlone() ? nullptr : state.find(object->m_ownerId)) {
            // A part that a user deleted stays deleted, also when its connection is built again.
            SteelObject& root = state.rootOf(*owner);
            state.touch(root);
            state.touch(*owner);
            root.m_parts.erase(object->m_key);
            root.m_deletedKeys.insert(object->m_key);
            owner->m_parts.erase(object->m_key);
        }
        gone.push_back(guid);
    }
    // The owners of deleted parts are built again, and their cached parts renewed, like a connection on a deleted
    // member.
    Set<GUIDvalue> dependants;
    for (const GUIDvalue& guid : guids) {
        if (const SteelObject* object = state.find(guid); object && !object->standsAlone()) {
            if (SteelObject* owner = state.find(object->m_ownerId)) {
                dependants.insert(state.rootOf(*owner).m_guid);
            }
        }
    }
    for (const GUIDvalue& guid : gone) {
        for (const GUIDvalue& connection : state.connectionsOn(guid)) {
            dependants.insert(connection);
        }
        if (const SteelObject* object = state.find(guid)) {
            for (const GUIDvalue& point : Arr<GUIDvalue>(object->m_pointIds)) {
                state.remove(point);
            }
        }
        state.remove(guid);
    }
    // An object that stands on its own, such as a loose part of a broken connection or a sketched plate, stays on the
    // members that are left, as a connection does.
    state.letGoOfMembers(Set<GUIDvalue>(gone.begin(), gone.end()));
    for (const GUIDvalue& guid : dependants) {
        if (SteelObject* connection = state.find(guid)) {
            state.changed(*connection);
        }
    }
}

void SteelModel::delayedPropagationStarted(ADocument& /*doc*/) {}

void SteelModel::delayedPropagationEnded(ADocument& /*doc*/) {}

void SteelModel::createUndoItemForSteelElementsChanges(ADocument& doc, bool /*outermost*/,
                                                       TransactionStatus /*status*/) {
    // Also a failed commit keeps its changes here: its rollback then takes them back with the rest.
    stateOf(doc).keepChanges();
}

void SteelModel::requestSteelModelUpdateOnUpgrader(ADocument& doc, const GUIDvalue& upgraderId) {
    // The model's data has had one format so far, so it only notes what the project went through.
    stateOf(doc).noteUpgrade(upgraderId);
}

const Arr<GUIDvalue>& SteelModel::getUpgradesTold(ADocument& doc) {
    return stateOf(doc).getUpgradesTold();
}

// Library

Arr<AString> SteelModel::getKeys(SteelElementParamType type, ADocument& /*doc*/, const Arr<GUIDvalue>& /*objects*/) {
    Arr<AString> keys;
    for (const auto& [key, description] : textCatalogue(type)) {
        keys.push_back(key);
    }
    return keys;
}

Arr<int> SteelModel::getIntKeys(SteelElementParamType type, ADocument& /*doc*/, const Arr<GUIDvalue>& /*objects*/) {
    return integerCatalogue(type);
}

AString SteelModel::getParamDescription(SteelElementParamType type, const AString& key) {
    for (const auto& [entry, description] : textCatalogue(type)) {
        if (entry == key) {
            return description;
        }
    }
    return {};
}

AString SteelModel::getParamDescription(SteelElementParamType type, int key) {
    const Arr<int>& keys = integerCatalogue(type);
    return std::ranges::find(keys, key) == keys.end() ? AString() : "M" + std::to_string(key);
}

}  // namespace trabeon::steel_model
