// One object of the steel model: a member, a connection's body or one of its parts, a loose plate, bolts, a hole or a
// cut. What defines it is stored in the project file; its shape is computed from that and from the host's elements.
#pragma once

#include <variant>

#include "database/parameters/ParameterValue.h"
#include "essentials/steel/GeomObjectType.h"
#include "foundation/GUIDvalue.h"
#include "foundation/PersistentClass.h"
#include "geometry/loops/CurveLoop.h"

namespace trabeon::steel_model {

using namespace brelm;

/// What a connection's type builds. The values are stored.
enum class ConnectionKind {
    none = 0,
    clip = 1,       ///< a plate on the support, bolts through it and a weld to the beam
    notch = 2,      ///< only a cope of the beam
    trim = 3,       ///< only a shortening of the beam
    basePlate = 4,  ///< a plate under a column
    stiffener = 5,  ///< a plate across a beam at a point
    custom = 6,     ///< the components of a user's template
};

using StoredValue = std::variant<int, double, AString, ElementId>;

/// A flat outline moved along a vector: every object's shape is one, or none.
/// What a shape shows at the coarse level of detail.
enum class CoarseLook {
    /// Its axis, as a line.
    stick,
    /// The solid, as a column's own family shows it: its stick, seen end-on in a plan, would show nothing.
    solid,
    /// Nothing: a beam or brace draws its own stick symbol there, cut back at its supports, and a second stick
    /// would run beside it into the supports.
    none,
};

struct SteelShape {
    OwnerArr<CurveLoop> profile;
    XYZ extrusion;
    CoarseLook coarse = CoarseLook::stick;

    bool empty() const { return profile.empty(); }
};

class SteelObject final : public AObject {
public:
    static const PersistentClass<SteelObject, AObject> kClass;

    SteelObject() = default;
    SteelObject(const GUIDvalue& guid, GeomObjectType type) : m_guid(guid), m_type(type) {}

    GUIDvalue m_guid;
    GeomObjectType m_type = GeomObjectType::unknownObject;
    /// The object whose part this is, with the key under which it holds it; the null GUID for one that stands alone.
    GUIDvalue m_ownerId;
    int m_key = -1;
    /// The host element that shows the object; invalid for a part, which its owner's element shows.
    ElementId m_elementId;
    /// The parts, by key.
    Map<int, GUIDvalue> m_parts;
    /// Keys of parts that a user deleted, which a rebuild does not bring back.
    Set<int> m_deletedKeys;
    /// The members that a connection joins, or that a loose object is attached to, in order.
    Arr<GUIDvalue> m_inputs;
    ConnectionKind m_connectionKind = ConnectionKind::none;
    /// The type's GUID, by which the connection's kind was chosen.
    GUIDvalue m_connectionTypeId;
    /// A connection's input points and the objects that stand for them.
    Arr<XYZ> m_points;
    Arr<GUIDvalue> m_pointIds;
    /// A loose object's outline and the normal of its plane.
    OwnerArr<CurveLoop> m_outline;
    XYZ m_normal{0, 0, 1};
    /// The values that a user set.
    Map<ElementId, StoredValue> m_params;
    /// A part or cut that its connection made, and that goes with it.
    bool m_createdByConnection = false;
    /// For a custom connection, the bytes of the template it was built from.
    AString m_template;
    /// What the connection last read of its type: its detailed parameters, and whether its own override them.
    AString m_typeParameters;
    bool m_overridesTypeParameters = false;

    // Computed, never stored

    SteelShape m_shape;
    bool m_hasShape = false;
    /// The shape is out of date: the model was busy when something it depends on changed.
    bool m_stale = false;

    bool isConnectionBody() const {
        return m_type == GeomObjectType::connectionBody || m_type == GeomObjectType::customConnectionBody;
    }
    bool standsAlone() const { return !m_ownerId.isValid(); }

    std::optional<ParameterValue> getStoredParam(ElementId id) const;
    void setStoredParam(ElementId id, const ParameterValue& value);
};

}  // namespace trabeon::steel_model
