/*
 * Answers what the rest of the module asks about steel connections by reading the document, the
 * steel data linked to its elements and the provider registry. The small predicates look up a
 * type, a category or a design option and turn a failed lookup into a plain answer. The
 * applicability checks build on each other: category first, then the class of a foundation, then
 * the design option rules. Other functions turn a pick into a member id, find the nearer end of a
 * member and join the members' type names. Two functions go beyond reading: one sets a flag that
 * the whole process shares, the other posts an error for a grouped element.
 */
#include "connections/StructuralConnectionUtil.h"

#include "building/floors/Floor.h"
#include "building/foundations/WallFoundation.h"
#include "building/walls/VWall.h"
#include "connections/ConnectedMemberGeometry.h"
#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerType.h"
#include "connections/StructuralConnectionsProvider.h"
#include "database/ADocument.h"
#include "database/categories/CategoryTable.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/CategoryId.h"
#include "essentials/options/DesignOptions.h"
#include "families/instances/FamilyInstance.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Resources.h"
#include "geometry/curves/GCurve.h"
#include "graphics/Pick.h"
#include "steel/SteelElementCell.h"
#include "steel/SteelModelAccess.h"

namespace trabeon {

namespace {
// Listed for those who debug connections; no operation reads it.
DebugModes::DebugMode StructConnDoNotVerifyDistance{"StructConnDoNotVerifyDistance", DebugModeCategory::General,
                                                    "Allow create connections even on input elements which are far "
                                                    "away."};
}  // namespace

namespace {

// The texts for members that are named by their kind because they have no type to name them;
// memberTypeName looks them up by key, so a key changed here must change there too.
const ResourceTable kConnectionMemberTexts{
    {"IDS_STRUCT_CONNECTIONS_PLATE", "Plate"},
    {"IDS_STRUCT_CONNECTIONS_PROFILES", "Profile"},
};

const Set<ElementId>& connectionInputCategories() {
    // Built at the first call, not at program start, so the set does not depend on the order in
    // which the category constants of other files are initialised.
    static const Set<ElementId> categories{
        CategoryId::structuralFraming,
        CategoryId::structuralColumns,
        CategoryId::walls,
        CategoryId::floors,
        CategoryId::structuralFoundations,
        CategoryId::steelPlates,
        CategoryId::steelProfiles,
        CategoryId::structuralConnections,
    };
    return categories;
}

/// The name of the member's type, or of its kind of part; empty when it has neither.
AString memberTypeName(const Element& element, int subelementKey) {
    // A key other than the whole-element one names a part inside the element, and only the helper
    // knows the type and category of such a part.
    if (subelementKey != InputMemberId::kWholeElement) {
        const Owner<SubelementHelper> helper = SubelementHelper::createHelper(element);
        if (!helper) {
            return {};
        }
        // The type's name wins; the category text serves only when the part's type id leads to no
        // element.
        if (const Element* type = element.getDocument().getElement(helper->getTypeId(subelementKey))) {
            return type->getName();
        }
        const ElementId category = helper->getCategoryId(subelementKey);
        if (category == CategoryId::steelPlates) {
            return loadString("IDS_STRUCT_CONNECTIONS_PLATE");
        }
        return category == CategoryId::steelProfiles ? loadString("IDS_STRUCT_CONNECTIONS_PROFILES") : AString{};
    }
    // Members of these classes are named by their type alone. When that type is not found the name
    // is empty, and the category tests below are not tried.
    const bool typed = dynamic_cast<const FamilyInstance*>(&element) || dynamic_cast<const VWall*>(&element) ||
                       dynamic_cast<const WallFoundation*>(&element) || dynamic_cast<const CeilingAndFloor*>(&element);
    if (typed) {
        const Element* type = element.getDocument().getElement(element.getTypeId());
        return type ? type->getName() : AString{};
    }
    if (element.getCategoryId() == CategoryId::steelPlates) {
        return loadString("IDS_STRUCT_CONNECTIONS_PLATE");
    }
    if (element.getCategoryId() == CategoryId::steelProfiles) {
        return loadString("IDS_STRUCT_CONNECTIONS_PROFILES");
    }
    // Reached by a whole element outside the four classes and the two steel categories. The empty
    // answer makes getInputElementsTypeNames leave the member out of its list.
    dbgWarn("Unexpected element type");
    return {};
}

}  // namespace

namespace StructuralConnectionUtil {

bool isGenericConnectionType(const ADocument& doc, ElementId typeId) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    return type && type->isGeneric();
}

bool isCustomConnectionType(const ADocument& doc, ElementId typeId) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    return type && type->isCustom();
}

// The first call may ask the provider for its whole list, which the registry then keeps; later
// calls only search that list.
bool isConnectionTypeSupportedByAddon(const ADocument& doc, ElementId typeId) {
    const auto* type = doc.get<StructuralConnectionHandlerType>(typeId);
    return type && StructuralConnectionsProviderRegistry::isConnectionSupported(type->getConnectionGuid());
}

// The provider is not asked, so a valid GUID that it does not offer passes as well.
bool isSimpleDetailedConnectionTypeGuid(const GUIDvalue& guid) {
    return guid.isValid();
}

namespace {
// One flag for the process, not one for each document: it holds its value until setDoc2017Upgrade
// is called again.
bool g_doc2017Upgrade = false;
}  // namespace

bool isDoc2017Upgrade() {
    return g_doc2017Upgrade;
}

void setDoc2017Upgrade(bool upgraded) {
    g_doc2017Upgrade = upgraded;
}

// An element that is no connection type passes, so callers may ask about elements of other
// classes.
bool canDuplicateSteelElementType(const Element& element) {
    const auto* type = dynamic_cast<const StructuralConnectionHandlerType*>(&element);
    return !type || type->getCategoryId() != CategoryId::modifierConnections;
}

bool isCategoryApplicableForConnection(ElementId categoryId) {
    return connectionInputCategories().contains(categoryId);
}

bool isElementApplicableForConnection(const ADocument& doc, ElementId designOptionId, const Element& element) {
    if (!isCategoryApplicableForConnection(element.getCategoryId())) {
        return false;
    }
    // The foundation category alone does not settle it: an element of that category must also be
    // of one of these three classes.
    if (element.getCategoryId() == CategoryId::structuralFoundations &&
        !dynamic_cast<const FamilyInstance*>(&element) && !dynamic_cast<const WallFoundation*>(&element) &&
        !dynamic_cast<const Floor*>(&element)) {
        return false;
    }
    return canReferenceOneWayGivenDesignOptionRules(doc, designOptionId, element.getDesignOptionId());
}

// The early true covers a connection outside the design options, a document without options, and
// work in the main model. Only when another option is active do the reference rules decide, with
// the active option as the one that refers and the connection's option as the one referred to.
bool isConnectionApplicable(const ADocument& doc, ElementId designOptionId) {
    const auto* options = doc.getAppInfo<DesignOptionMgr>();
    if (!designOptionId.isValid() || !options || !options->haveDesignOptions() ||
        !isOptionNotMainModel(options->getActiveOption())) {
        return true;
    }
    return canReferenceOneWayGivenDesignOptionRules(doc, options->getActiveOption(), designOptionId);
}

bool isDesignOptionActive(const ADocument& doc) {
    const auto* options = doc.getAppInfo<DesignOptionMgr>();
    return options && options->haveDesignOptions() && !isMainModel(options->getActiveOption());
}

bool denyGroupMembershipForSteelElements(const Element& element) {
    if (!SteelElementCell::getSteelElementProperties(element) || !element.isGatherixMember()) {
        return false;
    }
    // The error takes its ids as a list, so the one group id is wrapped in an array that lives
    // until the call returns.
    const Arr<ElementId> group{element.getGroupId()};
    handleError(element.getDocument(), StructuralConnectionErrorType::ForbiddenElementInGroup, element.getId(), &group);
    return true;
}

bool isConnectedByDetailedConnection(const Element& element) {
    ISteelModelCallback* model = steelModelCallback();
    // All three are needed before the model can be asked: a link to the steel data, a document to
    // pass on, and a registered callback. Lacking one, the element counts as not connected.
    if (!SteelElementCell::getSteelElementProperties(element) || !element.hasDocument() || !model) {
        return false;
    }
    return model->isInputElementForADetailedConnection(element.getDocument(), element.getId());
}

bool isElementEndAdjustedByDetailedConnection(const Element& element, int /*end*/, bool* adjusted) {
    if (adjusted) {
        *adjusted = false;
    }
    return SteelElementCell::getSteelElementProperties(element) != nullptr;
}

// Compares the distances from the first point to both ends. For ends at x = 0 and x = 10, a point
// at x = 4 gives 4 against 6 and so end 0, and a point at x = 7 gives 7 against 3 and so end 1.
int determineEndForSingleElementBasedConnection(const Element& element, const Arr<XYZ>& points) {
    if (points.empty()) {
        return -1;
    }
    const ConnectedMemberGeometry member(element, InputMemberId::kWholeElement);
    const GCurve* curve = member.getCurve();
    if (!curve) {
        return -1;
    }
    auto ends = curve->getEnds();
    // Projection matters for a sloping member. With ends (0,0,0) and (3,0,10), point (1,0,9) and
    // normal z, the ends become (0,0,9) and (3,0,9), at distances 1 and 2, so end 0 is chosen;
    // unprojected, end 1 would be nearer. With any other number of points only the first is used,
    // and nothing is projected.
    if (points.size() == 2) {
        for (XYZ& end : ends) {
            end = projectOnPlane(end, points[0], points[1]);
        }
    }
    const double d0 = (points[0] - ends[0]).length();
    const double d1 = (points[0] - ends[1]).length();
    // The tolerance settles near ties in favour of end 0, so rounding noise does not flip the
    // answer for a point midway between the ends.
    return d1 + 1e-9 >= d0 ? 0 : 1;
}

InputMemberId pickToInputId(const ADocument& doc, const Pick& pick) {
    const ElementId id = pick.isEmpty() ? kInvalidId : pick.getElementId();
    if (pick.isWholeElement()) {
        return {id, InputMemberId::kWholeElement};
    }
    // Only connections are searched for parts. A pick inside any other element leaves the helper
    // null and yields the whole element.
    const auto* connection = doc.get<StructuralConnectionHandler>(id);
    const Owner<SubelementHelper> helper = connection ? SubelementHelper::createHelper(*connection) : nullptr;
    return {id, helper ? helper->getSubelementKey(pick) : InputMemberId::kWholeElement};
}

AString getInputElementsTypeNames(const ADocument& doc, ElementId connectionId) {
    const auto* connection = doc.get<StructuralConnectionHandler>(connectionId);
    if (!connection) {
        return {};
    }
    AString names;
    // The names follow the order of the members, and a type shared by two members appears twice.
    // Members whose element is no longer in the document are passed over.
    for (const InputMemberId& member : connection->getInputMemberIds()) {
        const Element* element = doc.getElement(member.getElementId());
        if (!element) {
            continue;
        }
        const AString name = memberTypeName(*element, member.getSubelementKey());
        if (!name.empty()) {
            names += name + ", ";
        }
    }
    // Every name was added with a separator behind it, so the last one must go: "Beam, Plate, "
    // becomes "Beam, Plate".
    while (!names.empty() && (names.back() == ',' || names.back() == ' ')) {
        names.pop_back();
    }
    return names;
}

ElementId getMaterialIdForCategory(const ADocument& doc, ElementId categoryId, GStyleType styleType) {
    return doc.getCategoryTable().getMaterialId(categoryId, styleType);
}

}  // namespace StructuralConnectionUtil

}  // namespace trabeon
