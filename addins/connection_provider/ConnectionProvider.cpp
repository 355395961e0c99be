/*
 * Answers the questions that a host asks about five fixed types of steel connection, out of one
 * constant table. Without a document it lists the types; with one, it turns the connection's
 * members into roles and offers each type whose rule the roles satisfy, along with the member
 * orders that satisfy it. The other queries look up a GUID in the same table to fill in texts,
 * flags and drawn previews, and answer false when it is not there. Apart from its validity flag,
 * the provider keeps no state.
 */
#include "addins/connection_provider/ConnectionProvider.h"

#include <algorithm>
#include <array>

#include "addins/steel_model/SteelModel.h"
#include "connections/StructuralConnectionHandler.h"
#include "database/ADocument.h"
#include "database/ids/CategoryId.h"

namespace trabeon::connection_provider {
namespace {

namespace Types = steel_model::ConnectionTypeIds;

/// What a member is to the types of this provider.
enum class MemberRole { beam, column, plate, other };

/// One of the provider's types.
struct TypeEntry {
    GUIDvalue guid;
    const char* name;
    const char* group;
    const char* description;
    ElementId categoryId;
    bool codeChecking;
    bool hasCoarseRepresentation;
    /// The prompt of the type's one input point, which lies on the first member; none when empty.
    const char* inputPointPrompt;
};

// The array size and the entries must change together: a missing entry would leave a zeroed one at
// the end, with null text pointers. Types are offered in this order.
const std::array<TypeEntry, 5> kTypes{{
    {Types::clip, "Clip", kBeamToSupportGroup, "An angle bolted to the web of the beam and to its support.",
     CategoryId::structuralConnections, false, true, ""},
    {Types::notch, "Notch", kBeamToSupportGroup, "The flanges of the beam cut back where it meets its support.",
     CategoryId::structuralConnections, false, true, ""},
    {Types::trim, "Trim", kBeamToSupportGroup, "The end of the beam trimmed to the face of its support.",
     CategoryId::modifierConnections, false, true, ""},
    {Types::basePlate, "Base plate", kSingleMemberGroup, "A plate welded under the foot of a column.",
     CategoryId::structuralConnections, true, false, ""},
    {Types::stiffener, "Stiffener", kSingleMemberGroup, "A plate welded across the web of a beam at a point.",
     CategoryId::structuralConnections, false, true, "Pick the point of the stiffener on the beam"},
}};

// The result points into the constant table, so it needs no freeing and outlives the call.
const TypeEntry* findType(const GUIDvalue& guid) {
    const auto found = std::ranges::find(kTypes, guid, &TypeEntry::guid);
    return found == kTypes.end() ? nullptr : &*found;
}

MemberRole roleOf(const ADocument& doc, ElementId id) {
    const Element* element = doc.getElement(id);
    // An id without an element gets the role that no type accepts, so its connection matches
    // nothing.
    if (!element) {
        return MemberRole::other;
    }
    const ElementId category = element->getCategoryId();
    if (category == CategoryId::structuralFraming) {
        return MemberRole::beam;
    }
    if (category == CategoryId::structuralColumns) {
        return MemberRole::column;
    }
    return category == CategoryId::steelPlates ? MemberRole::plate : MemberRole::other;
}

bool canSupport(MemberRole role) {
    return role == MemberRole::beam || role == MemberRole::column || role == MemberRole::plate;
}

/// The orders of two members in which a support comes first and a beam second.
Arr<Arr<int>> beamToSupportOrders(const Arr<MemberRole>& roles) {
    Arr<Arr<int>> orders;
    if (roles.size() != 2) {
        return orders;
    }
    // An order holds positions in the connection's member list. For the roles beam, column, the
    // order 0, 1 fails because the column is not a beam, while 1, 0 passes. Two beams pass both
    // ways, so either may be the support; two columns pass neither.
    for (const Arr<int>& order : {Arr<int>{0, 1}, Arr<int>{1, 0}}) {
        if (canSupport(roles[order[0]]) && roles[order[1]] == MemberRole::beam) {
            orders.push_back(order);
        }
    }
    return orders;
}

/// The orders in which the connection's present members fit the type; none when they do not fit.
Arr<Arr<int>> fittingOrders(const TypeEntry& type, const Arr<MemberRole>& roles) {
    if (type.guid == Types::clip || type.guid == Types::notch || type.guid == Types::trim) {
        return beamToSupportOrders(roles);
    }
    // Whatever is not a base plate is matched as a type on one beam, so a new type with other
    // needs must get its own branch here.
    const MemberRole single = type.guid == Types::basePlate ? MemberRole::column : MemberRole::beam;
    if (roles.size() == 1 && roles[0] == single) {
        return {{0}};
    }
    return {};
}

Arr<MemberRole> memberRoles(const ADocument& doc, const StructuralConnectionHandler& connection) {
    Arr<MemberRole> roles;
    // Unresolved members are kept as well, since the fitting rules count the roles and their
    // orders index them.
    for (const InputMemberId& member : connection.getInputMemberIds()) {
        roles.push_back(roleOf(doc, member.getElementId()));
    }
    return roles;
}

// Previews: a grey image in which each of the type's members is a dark bar, and the connection's plate a light one.

struct Canvas {
    int size;
    Arr<unsigned char> pixels;

    explicit Canvas(int side) : size(side), pixels(static_cast<std::size_t>(side * side), 0xD0) {}
    /// A rectangle in fractions of the side.
    void fill(double x0, double y0, double x1, double y1, unsigned char shade) {
        // Bounds are truncated and the end is excluded, so rectangles that share a fraction meet
        // without gap or overlap. At size 32, a bar from 0.10 to 0.80 covers rows 3 to 24, and a
        // plate from 0.80 starts at row 25. Nothing is clipped, so fractions must stay within 0
        // and 1.
        for (int y = static_cast<int>(y0 * size); y < static_cast<int>(y1 * size); ++y) {
            for (int x = static_cast<int>(x0 * size); x < static_cast<int>(x1 * size); ++x) {
                pixels[static_cast<std::size_t>(y * size + x)] = shade;
            }
        }
    }
};

void drawMembers(Canvas& canvas, const GUIDvalue& typeId) {
    constexpr unsigned char member = 0x30;
    constexpr unsigned char plate = 0xF8;
    if (typeId == Types::basePlate) {
        canvas.fill(0.40, 0.10, 0.60, 0.80, member);
        canvas.fill(0.20, 0.80, 0.80, 0.90, plate);
        return;
    }
    if (typeId == Types::stiffener) {
        canvas.fill(0.05, 0.40, 0.95, 0.60, member);
        canvas.fill(0.45, 0.35, 0.55, 0.65, plate);
        return;
    }
    // An id outside the table also gets here, and is drawn as a support and a beam without a
    // plate.
    canvas.fill(0.10, 0.05, 0.30, 0.95, member);
    // The support ends at 0.30, so a trimmed beam touches it, while the others leave a gap, which
    // the clip's plate then covers.
    const double beamStart = typeId == Types::trim ? 0.30 : 0.35;
    canvas.fill(beamStart, 0.40, 0.95, 0.55, member);
    if (typeId == Types::clip) {
        canvas.fill(0.30, 0.35, 0.45, 0.60, plate);
    } else if (typeId == Types::notch) {
        // The cut is made by painting the canvas's background shade over the beam, so it must come
        // after the beam and match the shade in the constructor.
        canvas.fill(beamStart, 0.40, 0.45, 0.43, 0xD0);
    }
}

}  // namespace

Arr<unsigned char> drawPreview(const GUIDvalue& typeId, int size) {
    Canvas canvas(size);
    drawMembers(canvas, typeId);
    return ARasterImage::fromGrey(size, size, canvas.pixels).getBytes();
}

bool ConnectionProvider::getAvailableConnectionTypes_(StructuralConnectionsProviderData& data) {
    // Without a document there are no members to judge, so every type is listed and no orders are
    // given.
    if (!data.getDocument()) {
        for (const TypeEntry& type : kTypes) {
            data.addConnectionTypeGuid(type.guid);
        }
        return true;
    }
    const auto* connection = data.getDocument()->get<StructuralConnectionHandler>(data.getConnectionId());
    if (!connection) {
        return false;
    }
    const Arr<MemberRole> roles = memberRoles(*data.getDocument(), *connection);
    for (const TypeEntry& type : kTypes) {
        // A connection that fits no type still answers true, with no match added; false is kept
        // for a missing connection.
        if (const Arr<Arr<int>> orders = fittingOrders(type, roles); !orders.empty()) {
            data.addConnectionMatchType(StructuralConnectionMatchType(type.guid, orders));
        }
    }
    return true;
}

bool ConnectionProvider::getTypeInfo_(StructuralConnectionTypeInfoData& data) {
    const TypeEntry* type = findType(data.getConnectionTypeGuid());
    if (!type) {
        return false;
    }
    data.setName(type->name);
    data.setConnectionGroup(type->group);
    data.setDescription(type->description);
    data.setCategoryId(type->categoryId);
    data.setCodeChecking(type->codeChecking);
    // The order of the members matters because the matches put the support before the beam.
    data.setOrder(ConnectedElementOrder::FullOrder);
    data.loadPreviewImagePng(drawPreview(type->guid, 32));
    data.loadDetailedPreviewImagePng(drawPreview(type->guid, 64));
    // Reading the first character tests for an empty prompt, so a table entry must never hold null
    // here.
    if (*type->inputPointPrompt) {
        data.setInputPointsInfo({ConnectionInputPointInfo(type->inputPointPrompt, 0, "OnMember")});
    }
    data.setHasCoarseRepr(type->hasCoarseRepresentation);
    return true;
}

bool ConnectionProvider::getTypeCodeCheckingStatus_(StructuralConnectionTypeInfoData& data) {
    const TypeEntry* type = findType(data.getConnectionTypeGuid());
    if (type) {
        // Comes from the same table field as in the full type info, so the two answers agree.
        data.setCodeChecking(type->codeChecking);
    }
    return type != nullptr;
}

bool ConnectionProvider::getConnectionTypeVisibility_(StructuralConnectionTypeInfoData& data) {
    const TypeEntry* type = findType(data.getConnectionTypeGuid());
    if (type) {
        data.setHasCoarseRepr(type->hasCoarseRepresentation);
        data.setHasMediumRepr(true);
    }
    return type != nullptr;
}

ConnectionProvider& installConnectionProvider() {
    auto provider = std::make_unique<ConnectionProvider>();
    // Taken before the move, which empties the local pointer but leaves the object at its address.
    // The reference is good only as long as the registry keeps the provider.
    ConnectionProvider& installed = *provider;
    Owner<IStructuralConnectionsProvider> owner = std::move(provider);
    StructuralConnectionsProviderRegistry::registerConnectionsProvider(owner);
    return installed;
}

}  // namespace trabeon::connection_provider
