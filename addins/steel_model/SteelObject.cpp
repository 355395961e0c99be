/*
 * Binds the object's stored fields to their names in the project file, and converts user-set
 * parameters between the general `ParameterValue` and the four-way `StoredValue` that is kept.
 */
#include "SteelObject.h"

namespace trabeon::steel_model {

// `m_shape` and `m_hasShape` are not listed, so an object read back starts without a shape and has
// to have it computed again. A new member that must survive saving needs its own entry here.
const PersistentClass<SteelObject, AObject> SteelObject::kClass{
    "SteelModelObject",
    {
        field("m_guid", &SteelObject::m_guid),
        field("m_type", &SteelObject::m_type),
        field("m_ownerId", &SteelObject::m_ownerId),
        field("m_key", &SteelObject::m_key),
        field("m_elementId", &SteelObject::m_elementId),
        field("m_parts", &SteelObject::m_parts),
        field("m_deletedKeys", &SteelObject::m_deletedKeys),
        field("m_inputs", &SteelObject::m_inputs),
        field("m_connectionKind", &SteelObject::m_connectionKind),
        field("m_connectionTypeId", &SteelObject::m_connectionTypeId),
        field("m_points", &SteelObject::m_points),
        field("m_pointIds", &SteelObject::m_pointIds),
        field("m_outline", &SteelObject::m_outline),
        field("m_normal", &SteelObject::m_normal),
        field("m_params", &SteelObject::m_params),
        field("m_createdByConnection", &SteelObject::m_createdByConnection),
        field("m_template", &SteelObject::m_template),
        field("m_typeParameters", &SteelObject::m_typeParameters),
        field("m_overridesTypeParameters", &SteelObject::m_overridesTypeParameters),
        unsavedField(&SteelObject::m_stale),
    }};

std::optional<ParameterValue> SteelObject::getStoredParam(ElementId id) const {
    const auto found = m_params.find(id);
    if (found == m_params.end()) {
        return std::nullopt;
    }
    return std::visit([](const auto& value) { return ParameterValue(value); }, found->second);
}

// The value's own kind picks the alternative, by whether it holds one and not by what it is: the
// integer 0 is stored like any other.
void SteelObject::setStoredParam(ElementId id, const ParameterValue& value) {
    if (const auto number = value.get<int>()) {
        m_params[id] = *number;
    } else if (const auto real = value.get<double>()) {
        m_params[id] = *real;
    } else if (const auto text = value.get<AString>()) {
        m_params[id] = *text;
    } else if (const auto elementId = value.get<ElementId>()) {
        m_params[id] = *elementId;
    } else {
        // A value of none of the four kinds clears the parameter, after which `getStoredParam`
        // gives nothing.
        m_params.erase(id);
    }
}

}  // namespace trabeon::steel_model
