/*
 * Answers the host's questions about one steel object and carries out its edits, looking the GUID
 * up again in the shared `SteelModelDocument` on each call. Queries on an object that is gone give
 * false, null or an empty result. Edits follow one order: check, `touch` the object, alter its
 * stored data, then hand it to `changed`, which recomputes it and its dependents or queues them. A
 * part of a connection climbs to its root for what the connection decides, such as its plate
 * thickness and the element that drives it.
 */
#include "SteelObjectHandle.h"

#include "SteelModel.h"
#include "SteelModelDocument.h"
#include "SteelShapes.h"
#include "database/ADocument.h"
#include "database/ids/ParamId.h"

namespace trabeon::steel_model {
namespace {

// The catalogue parameters of bolts, which the model's library knows by number.
constexpr ElementId kBoltGrade = ParamId::steelProperty(5);
constexpr ElementId kBoltDiameter = ParamId::steelProperty(31);

// Decides two things at once: that the extrusion direction serves as the normal in `getNormal`,
// and that the object lists a thickness. A type added here gets both.
bool isPlateLike(GeomObjectType type) {
    return type == GeomObjectType::plate || type == GeomObjectType::anchors || type == GeomObjectType::shearStuds;
}

}  // namespace

// Null once the object is gone, so each caller tests it. The pointer is for use within one call,
// since removing the object ends it.
SteelObject* SteelObjectHandle::object() const {
    return m_state.find(m_guid);
}

// Climbs to the outermost owner, so a part held by another part still finds its connection. A
// connection body stands alone and gets null here, as does a part whose root is a plain member.
SteelObject* SteelObjectHandle::drivingConnection() const {
    SteelObject* self = object();
    if (!self || self->standsAlone()) {
        return nullptr;
    }
    SteelObject& root = m_state.rootOf(*self);
    return root.isConnectionBody() ? &root : nullptr;
}

bool SteelObjectHandle::isValid() const {
    const SteelObject* self = object();
    if (!self) {
        return false;
    }
    // A member is judged by its own host element, anything else by its inputs: one lost member out
    // of two makes a connection invalid, while an object with no inputs passes.
    if (self->m_type == GeomObjectType::profile) {
        return !m_state.isLost(m_guid);
    }
    return std::ranges::none_of(self->m_inputs, [&](const GUIDvalue& input) { return m_state.isLost(input); });
}

GeomObjectType SteelObjectHandle::getObjectType() const {
    const SteelObject* self = object();
    return self ? self->m_type : GeomObjectType::unknownObject;
}

void SteelObjectHandle::getSubelementsIds(Arr<GUIDvalue>& ids, Arr<int>& keys, Arr<GUIDvalue>& parentIds) const {
    ids.clear();
    keys.clear();
    parentIds.clear();
    const SteelObject* self = object();
    if (!self) {
        return;
    }
    // The three arrays run in step, so a part that is not found is left out of all of them. With
    // parts 1 and 4 where 1 is missing, the keys are just 4, at index 0 beside its GUID.
    for (const auto& [key, guid] : self->m_parts) {
        if (const SteelObject* part = m_state.find(guid)) {
            ids.push_back(guid);
            keys.push_back(key);
            parentIds.push_back(part->m_ownerId);
        }
    }
}

bool SteelObjectHandle::hasNonModifierSubelements() const {
    const SteelObject* self = object();
    return self && std::ranges::any_of(self->m_parts, [&](const auto& entry) {
               const SteelObject* part = m_state.find(entry.second);
               return part && !isModifierObjectType(part->m_type);
           });
}

Arr<GUIDvalue> SteelObjectHandle::getModifiers(bool includeCreatedByConnections) const {
    Arr<GUIDvalue> modifiers;
    const SteelObject* self = object();
    if (!self) {
        return modifiers;
    }
    for (const auto& [key, guid] : self->m_parts) {
        if (const SteelObject* part = m_state.find(guid); part && isModifierObjectType(part->m_type)) {
            modifiers.push_back(guid);
        }
    }
    // Parts made by a connection hang on the connection, not on this member, so the pass above
    // misses them. They are reached through the connections filed under this object.
    if (includeCreatedByConnections) {
        for (const GUIDvalue& connectionId : m_state.connectionsOn(m_guid)) {
            const SteelObject* connection = m_state.find(connectionId);
            for (const auto& [key, guid] : connection->m_parts) {
                if (const SteelObject* part = m_state.find(guid); part && part->m_createdByConnection) {
                    modifiers.push_back(guid);
                }
            }
        }
    }
    return modifiers;
}

bool SteelObjectHandle::isModifierCreatedByConn() const {
    const SteelObject* self = object();
    return self && self->m_createdByConnection;
}

Arr<GUIDvalue> SteelObjectHandle::getConnectedElementsUids() const {
    const SteelObject* self = object();
    return self ? self->m_inputs : Arr<GUIDvalue>{};
}

Arr<GUIDvalue> SteelObjectHandle::getConnectionInputIds() const {
    const SteelObject* self = object();
    if (!self) {
        return {};
    }
    // Members come first and points after them: with two members and one point, the point is at
    // index 2.
    Arr<GUIDvalue> inputs = self->m_inputs;
    inputs.insert(inputs.end(), self->m_pointIds.begin(), self->m_pointIds.end());
    return inputs;
}

ElementId SteelObjectHandle::getDriverId() const {
    const SteelObject* connection = drivingConnection();
    return connection ? connection->m_elementId : kInvalidId;
}

bool SteelObjectHandle::isSubelementOfCustomConnection(ElementId connectionId) const {
    const SteelObject* connection = drivingConnection();
    return connection && connection->m_connectionKind == ConnectionKind::custom &&
           connection->m_elementId == connectionId;
}

bool SteelObjectHandle::isSketchEditable() const {
    const SteelObject* self = object();
    return self && !self->m_outline.empty();
}

Arr<ElementId> SteelObjectHandle::getDeletionChildrenIds() const {
    // Loose plates and cuts that hang on this object alone cannot stay without it.
    Arr<ElementId> children;
    for (const GUIDvalue& guid : getModifiers(false)) {
        // A modifier without an element of its own is shown by its owner's element, so there is no
        // separate element to delete.
        if (const SteelObject* modifier = m_state.find(guid); modifier && modifier->m_elementId.isValid()) {
            children.push_back(modifier->m_elementId);
        }
    }
    return children;
}

bool SteelObjectHandle::getGraphics(bool direct, SteelElementGeometryData& data) const {
    SteelObject* self = object();
    if (!self || self->isConnectionBody()) {
        return false;
    }
    // A direct request may not show an out-of-date shape, so the flag is dropped to have `shapeOf`
    // compute it again. Otherwise the stale shape is used as it stands.
    if (direct && self->m_stale) {
        self->m_hasShape = false;
    }
    data = graphicsOf(m_state.shapeOf(*self));
    return !data.empty();
}

std::optional<XYZ> SteelObjectHandle::getNormal() const {
    SteelObject* self = object();
    if (!self) {
        return std::nullopt;
    }
    // The sketch plane wins over the type. The normal is brought to unit length here because
    // `transformBy` stores it as transformed.
    if (!self->m_outline.empty()) {
        return self->m_normal.unit();
    }
    if (isPlateLike(self->m_type)) {
        // Only the direction counts: an extrusion of (0, 0, 0.05) gives (0, 0, 1).
        return vecUnit(m_state.shapeOf(*self).extrusion);
    }
    return std::nullopt;
}

OwnerArr<CurveLoop> SteelObjectHandle::getSketchedOutline() const {
    const SteelObject* self = object();
    return self ? copyLoops(self->m_outline) : OwnerArr<CurveLoop>{};
}

// This list is the gate for reading and setting alike, through `isParameterValid`. A modifier's
// empty list therefore refuses every parameter, even one that has a stored value.
Arr<ElementId> SteelObjectHandle::listParams() const {
    const SteelObject* self = object();
    if (!self) {
        return {};
    }
    if (self->m_type == GeomObjectType::profile) {
        return {ParamId::cutLength, ParamId::surfaceArea, ParamId::steelMemberFinish};
    }
    if (self->isConnectionBody()) {
        return {ParamId::steelThickness};
    }
    if (isPlateLike(self->m_type)) {
        return {ParamId::steelThickness, ParamId::structuralMaterial};
    }
    if (self->m_type == GeomObjectType::bolts) {
        return {ParamId::structuralMaterial, kBoltGrade, kBoltDiameter};
    }
    if (isModifierObjectType(self->m_type)) {
        return {};
    }
    return {ParamId::structuralMaterial};
}

Arr<ElementId> SteelObjectHandle::listAllParams() const {
    return listParams();
}

bool SteelObjectHandle::isParameterValid(ElementId parameterId) const {
    const Arr<ElementId> params = listAllParams();
    return std::ranges::find(params, parameterId) != params.end();
}

bool SteelObjectHandle::isParameterModifiable(ElementId parameterId) const {
    const SteelObject* self = object();
    if (!self || !isParameterValid(parameterId)) {
        return false;
    }
    // These two are measured from the host's member on each read, so there is no stored value to
    // set.
    if (parameterId == ParamId::cutLength || parameterId == ParamId::surfaceArea) {
        return false;
    }
    // A connection's plates take their thickness from the connection.
    return !(parameterId == ParamId::steelThickness && drivingConnection());
}

std::optional<ParameterValue> SteelObjectHandle::getParameterValue(ElementId parameterId) const {
    SteelObject* self = object();
    if (!self || !isParameterValid(parameterId)) {
        return std::nullopt;
    }
    if (parameterId == ParamId::cutLength || parameterId == ParamId::surfaceArea) {
        // Read afresh from the host element, so the result follows the member without a recompute.
        // If the member cannot be read, neither measure has a value.
        const std::optional<MemberFrame> member = readMember(m_state.getDocument(), self->m_elementId);
        if (!member) {
            return std::nullopt;
        }
        const double length = member->length();
        if (parameterId == ParamId::cutLength) {
            return length;
        }
        // The surface is the perimeter of the section that the member is fabricated with, along its length.
        double perimeter = 0;
        for (const Owner<CurveLoop>& loop : memberShape(m_state.getDocument(), self->m_elementId, *member).profile) {
            perimeter += loop->length();
        }
        // A perimeter of 4 along a length of 10 gives 40. Every loop of the profile counts,
        // including an inner one if the section has it.
        return perimeter * length;
    }
    if (parameterId == ParamId::steelThickness) {
        // The order matters: a part reports its connection's thickness even if it has a stored
        // one, a connection body reports its own, and only a plate outside any connection falls
        // through to its stored value or the default.
        if (const SteelObject* connection = drivingConnection()) {
            return m_state.plateThicknessOf(*connection);
        }
        if (self->isConnectionBody()) {
            return m_state.plateThicknessOf(*self);
        }
        return self->getStoredParam(parameterId).value_or(ParameterValue(kDefaultPlateThickness));
    }
    // No default here: a material or bolt property that was never set has no value.
    return self->getStoredParam(parameterId);
}

bool SteelObjectHandle::setParameterValue(ElementId parameterId, const ParameterValue& value) {
    SteelObject* self = object();
    if (!self || !isParameterModifiable(parameterId)) {
        return false;
    }
    // Each refusal comes before `touch`, so a rejected value leaves the object unmarked and
    // unchanged. Testing for a double above zero also turns away an integer, 0 and a NaN.
    if (parameterId == ParamId::steelThickness && !(value.isDouble() && value.asDouble() > 0)) {
        return false;
    }
    if (parameterId == ParamId::structuralMaterial && !value.isElementId()) {
        return false;
    }
    // Noted first, so that a rollback reads the object again also when the change runs out of memory half-way.
    m_state.touch(*self);
    self->setStoredParam(parameterId, value);
    m_state.changed(*self);
    return true;
}

void SteelObjectHandle::updateFrom(ElementId /*elementId*/) {
    if (SteelObject* self = object()) {
        // A false answer can mean that `refreshInputs` has removed the object, so `self` must not
        // be used after it.
        if (self->isConnectionBody() && !m_state.refreshInputs(*self)) {
            return;
        }
        m_state.changed(*self);
    }
}

// Takes the same path as `updateFrom`, with the same need to stop when the connection can no
// longer be built.
void SteelObjectHandle::elementHardChanged() {
    if (SteelObject* self = object()) {
        if (self->isConnectionBody() && !m_state.refreshInputs(*self)) {
            return;
        }
        m_state.changed(*self);
    }
}

void SteelObjectHandle::transformBy(const Trf& transform) {
    SteelObject* self = object();
    if (!self) {
        return;
    }
    m_state.touch(*self);
    if (!self->m_outline.empty()) {
        for (const Owner<CurveLoop>& loop : self->m_outline) {
            loop->transformLoop(transform);
        }
        // The normal is a direction, so a move leaves it alone and only a rotation or the like
        // alters it: shifting by (5, 0, 0) takes a point (1, 0, 0) to (6, 0, 0) but keeps the
        // normal (0, 0, 1).
        self->m_normal = transform.transformVector(self->m_normal);
    }
    // Outside the outline test, because connections keep input points without having an outline.
    for (XYZ& point : self->m_points) {
        point = transform.transformPoint(point);
    }
    m_state.changed(*self);
}

void SteelObjectHandle::setUserDefinedPointPosition(const XYZ& position) {
    SteelObject* self = object();
    if (!self) {
        return;
    }
    m_state.touch(*self);
    self->m_points = {position};
    // Each connection keeps its own copy of the position, which has to follow or its parts would
    // be built at the old place. The GUIDs come as a separate array, so refiling during `changed`
    // does not disturb the loop.
    for (const GUIDvalue& connectionId : m_state.connectionsOn(m_guid)) {
        SteelObject* connection = m_state.find(connectionId);
        const auto found = std::ranges::find(connection->m_pointIds, m_guid);
        const auto index = static_cast<std::size_t>(found - connection->m_pointIds.begin());
        m_state.touch(*connection);
        // `m_pointIds` and `m_points` run in step: the second GUID gives index 1 and so the second
        // position. A GUID that is not found gives the length of `m_pointIds`, which this test
        // turns away while both have equal length.
        if (index < connection->m_points.size()) {
            connection->m_points[index] = position;
        }
        m_state.changed(*connection);
    }
}

}  // namespace trabeon::steel_model
