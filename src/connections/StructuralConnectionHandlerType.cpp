/*
 * Creates, names, finds and edits the types of structural connections, which come as generic,
 * detailed or custom. New types get a unique name and are then handed to the type tracking record,
 * which owns the registration that the searches by category, name and default rely on. A type is
 * custom through a cell attached to it, and the template methods read and write that cell. The
 * static methods that change a custom connection first validate their arguments, then rebuild the
 * template, and only on success delete the elements it absorbed. Setters for the stored byte
 * buffers touch the element only when the bytes differ.
 */
#include "connections/StructuralConnectionHandlerType.h"

#include <cstring>

#include "connections/StructuralConnectionHandler.h"
#include "connections/StructuralConnectionHandlerTypeTracking.h"
#include "connections/StructuralConnectionUtil.h"
#include "database/ADocument.h"
#include "database/Cell.h"
#include "database/RejectedViewRules.h"
#include "database/Setter.h"
#include "database/helpers/NamingHelper.h"
#include "database/helpers/PasteHelper.h"
#include "database/helpers/SubelementHelper.h"
#include "database/ids/ParamId.h"
#include "database/records/EditModeMgr.h"
#include "database/records/SymbolIdMgr.h"
#include "foundation/DebugModes.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Format.h"
#include "foundation/Resources.h"
#include "graphics/CoreId.h"
#include "graphics/Pick.h"
#include "graphics/ViewType.h"
#include "shared/SystemPartitionHelper.h"
#include "steel/CustomConnectionTypeCell.h"
#include "steel/CustomConnectionUtils.h"

namespace trabeon {

// What makes a type custom is not among these fields: it lives in a cell attached to the element.
const PersistentClass<StructuralConnectionHandlerType, ElementType> StructuralConnectionHandlerType::kClass{
    "StructuralConnectionHandlerType",
    Version{4},
    {
        field("m_detailedParametersBuffer", &StructuralConnectionHandlerType::m_detailedParametersBuffer),
        field("m_familyName", &StructuralConnectionHandlerType::m_familyName),
        field("m_inputPointsInfo", &StructuralConnectionHandlerType::m_inputPointsInfo),
        field("m_rangesOfApplicabilityBuffer", &StructuralConnectionHandlerType::m_rangesOfApplicabilityBuffer),
        field("m_categoryId", &StructuralConnectionHandlerType::m_categoryId),
        field("m_connectionGuid", &StructuralConnectionHandlerType::m_connectionGuid),
    }};

namespace {

// These are keys into the text table below; getNameResourceId hands them out and loadString turns
// them into the displayed text.
constexpr const char* kGenericConnectionName = "String_Structural_GenericConnection";
constexpr const char* kCustomConnectionName = "String_Structural_CustomConnection";

const ResourceTable kConnectionTypeTexts{
    {kGenericConnectionName, "Generic Connection"},
    {kCustomConnectionName, "Custom Connection"},
    {"IDS_STRUCT_CONNECTIONS", "Structural Connections"},
};

DebugModes::DebugMode EnableEditRangesDebugUI{"StructuralConnection_EnableEditRangesDebugUI",
                                              DebugModeCategory::Graphics,
                                              "Enable Debug UI when edit ranges of applicability"};

const SymbolIdMgrTableInit kConnectionTypes{{
    .number = StructuralConnectionHandlerType::kTypeGroup,
    .internalName = "StructuralConnectionType",
    .displayNameResource = "IDS_STRUCT_CONNECTIONS",
    .acceptsDefault =
        [](const ADocument& doc, ElementId id) {
            // An id that does not denote an element is refused before the document is asked. Types
            // of the modifier category exist in the same class but cannot become the default.
            const auto* type = id.isElement() ? doc.get<StructuralConnectionHandlerType>(id) : nullptr;
            return type && type->getCategoryId() == CategoryId::structuralConnections;
        },
}};

/// The names that a connection type may not take: those of the other types of the structural connection category.
bool isNameTaken(const ADocument& doc, const AString& name, ElementId self) {
    IdSet ids;
    const ElementId category = CategoryId::structuralConnections;
    StructuralConnectionHandlerType::getAllConnectionHandlerTypes(doc, ids, &category);
    for (const ElementId id : ids) {
        // Leaving out the type itself lets it keep its own name. For a name not yet in use by a
        // type, callers pass the invalid id, which leaves nobody out.
        if (id != self && doc.require<StructuralConnectionHandlerType>(id).getName() == name) {
            return true;
        }
    }
    return false;
}

/// A type's name is unique among the connection types of its category, whatever their families.
class StructuralConnectionHandlerTypeNamingHelper : public ElementTypeNamingHelper {
public:
    using ElementTypeNamingHelper::ElementTypeNamingHelper;

    bool isNameAvailable(const AString& name) const override {
        const Element& type = getElement();
        return !isNameTaken(type.getDocument(), name, type.getId());
    }
};

/// A custom type belongs to the connections that it was built from, so a paste never reuses another document's.
class StructuralConnectionHandlerTypePasteHelper : public ElementTypePasteHelper {
public:
    using ElementTypePasteHelper::ElementTypePasteHelper;

    ElementMatch getMatchType(const Element& candidate) const override {
        if (getElement<StructuralConnectionHandlerType>().isCustom()) {
            return ElementMatch::none;
        }
        const ElementMatch match = ElementTypePasteHelper::getMatchType(candidate);
        // Types are matched by name here: a type of the same name in the target document is
        // reported as an exact match.
        return match == ElementMatch::sameName ? ElementMatch::exact : match;
    }
    /// A custom type that comes along may meet one of its name.
    bool needsUniqueNameOnPaste() const override {
        return getElement<StructuralConnectionHandlerType>().isCustom() ||
               ElementTypePasteHelper::needsUniqueNameOnPaste();
    }
};

const HelperFactory<NamingHelper, StructuralConnectionHandlerType, StructuralConnectionHandlerTypeNamingHelper>
    kTypeNamingHelper;
const HelperFactory<PasteHelper, StructuralConnectionHandlerType, StructuralConnectionHandlerTypePasteHelper>
    kTypePasteHelper;

/// The kind of partition of connection types.
constexpr PartitionType kConnectionTypePartition = 163;
using StructuralConnectionHandlerTypePartitionHelper = SystemPartitionHelper<kConnectionTypePartition>;
const HelperFactory<PartitionHelper, StructuralConnectionHandlerType, StructuralConnectionHandlerTypePartitionHelper>
    kTypePartitionHelper;

// Copies stored bytes into a caller's buffer and returns the full buffer size, or 0 on failure.
// With 8 bytes stored and a buffer of 12, the 8 are copied, the last 4 are zero and the result is
// 12. With nothing stored, the buffer is all zeros and the result is still its size.
int readBytes(const Arr<unsigned char>& stored, void* buffer, int size) {
    if (!buffer || size < 1) {
        dbgWarn("Invalid input!");
        return 0;
    }
    // Data that does not fit is not cut short: 12 stored bytes and a buffer of 8 give 0, and the
    // buffer is left as it was.
    if (static_cast<int>(stored.size()) > size) {
        return 0;
    }
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    if (!stored.empty()) {
        std::memcpy(buffer, stored.data(), stored.size());
    }
    return size;
}

/// Whether the bytes differ from the stored ones; false, with a warning, for no bytes.
bool acceptBytes(const Arr<unsigned char>& stored, const void* data, int size, Arr<unsigned char>& bytes) {
    if (!data || size < 1) {
        dbgWarn("Invalid input!");
        return false;
    }
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes.assign(begin, begin + size);
    // The comparison includes the length, so the same leading bytes with one more at the end count
    // as different. The copy stays in the output argument either way, ready to be moved into the
    // field.
    return bytes != stored;
}

constexpr const char* kCategoriesMessage =
    "All the input Elements should be of the following structural categories: framings, columns, profiles, plates, "
    "bolts, anchors, shear studs, welds or structural connections.";
constexpr const char* kMembersMessage =
    "Total number of different input elements of input StructuralConnectionHandlers must be lower or equal to 3.";

// The default argument is evaluated where this function is called, so the exception carries the
// place of the calling method and not of this check. The same holds for the next function.
void requireCustomConnection(StructuralConnectionHandler& connection,
                             FunctionId entry = std::source_location::current()) {
    if (!CustomConnectionUtils::isCustomStructuralConnectionHandler(&connection)) {
        throw ArgumentException("structuralConnectionHandler",
                                "Input StructuralConnectionHandler must have custom type.", entry);
    }
}

void requireAddable(StructuralConnectionHandler& connection, const OwnerArr<Pick>& references, const char* argument,
                    FunctionId entry = std::source_location::current()) {
    // Categories are tested before the number of members, so references that fail both tests are
    // reported for their category.
    if (!CustomConnectionUtils::areElementsOrSubelementsCategoriesApplicableCustomConnection(&connection, references)) {
        throw ArgumentException(argument, kCategoriesMessage, entry);
    }
    if (!CustomConnectionUtils::areElementsOrSubelementsValidForAddingToCustomConnection(&connection, references)) {
        throw ArgumentException(argument, kMembersMessage, entry);
    }
}

// Starts with a space because callers put the subject of the sentence in front of it.
constexpr const char* kRemovalMessageEnd =
    " must belong to input StructuralConnectionHandler. After modification of StructuralConnectionHandlerType there "
    "must remain at least one subelement of structural connections category in StructuralConnectionHandler.";

// Makes deep copies, because the template builder is given a list of its own while the caller's
// list is still needed to delete what was taken in.
OwnerArr<Pick> copyPicks(const OwnerArr<Pick>& picks) {
    OwnerArr<Pick> copies;
    for (const Owner<Pick>& pick : picks) {
        // A null entry becomes an empty pick, so the copy has the same length and order as the
        // source.
        copies.push_back(pick ? std::make_unique<Pick>(*pick) : std::make_unique<Pick>());
    }
    return copies;
}

/// Deletes what the template took in: the element of a reference to a whole element, but of a reference to a part
/// only that part, for its element may be a member of the connection itself.
void deleteTakenIn(ADocument& doc, const OwnerArr<Pick>& references) {
    // A set, so an element referenced twice is deleted once.
    IdSet elements;
    for (const Owner<Pick>& reference : references) {
        if (!reference || reference->isEmpty()) {
            continue;
        }
        if (reference->isWholeElement()) {
            elements.insert(reference->getElementId());
            continue;
        }
        // The owner may be gone or may have no sub-elements to offer; the key then stays -1 and
        // the reference is skipped.
        const Element* owner = doc.getElement(reference->getElementId());
        const Owner<SubelementHelper> helper = owner ? SubelementHelper::createHelper(*owner) : nullptr;
        if (const int key = helper ? helper->getSubelementKey(*reference) : -1; key != -1) {
            deleteComponentPart(doc, {owner->getId(), key});
        }
    }
    // Whole elements go last and in one call, so the owners of referenced parts are still there
    // while the loop looks them up.
    doc.deleteElements(elements);
}

}  // namespace

StructuralConnectionHandlerType::StructuralConnectionHandlerType(ADocument& doc, const GUIDvalue& connectionGuid,
                                                                 ElementId categoryId, bool custom)
    : ElementType(doc), m_categoryId(categoryId), m_connectionGuid(connectionGuid) {
    if (custom) {
        // The cell is what isCustom looks for later, so the flag itself need not be stored.
        CustomConnectionTypeCell::addToConnectionType(this);
    }
}

StructuralConnectionHandlerType* StructuralConnectionHandlerType::create(ADocument& doc, const AString& name,
                                                                         const GUIDvalue& connectionGuid,
                                                                         const AString& familyName) {
    // The shorter overloads only add defaults: the structural connection category and no input
    // points.
    return create(doc, name, connectionGuid, familyName, CategoryId::structuralConnections, {});
}

StructuralConnectionHandlerType* StructuralConnectionHandlerType::create(ADocument& doc, const AString& name,
                                                                         const GUIDvalue& connectionGuid,
                                                                         const AString& familyName,
                                                                         ElementId categoryId) {
    return create(doc, name, connectionGuid, familyName, categoryId, {});
}

StructuralConnectionHandlerType* StructuralConnectionHandlerType::create(
    ADocument& doc, const AString& name, const GUIDvalue& connectionGuid, const AString& familyName,
    ElementId categoryId, const Arr<ConnectionInputPointInfo>& inputPoints) {
    return publicEntry([&] {
        auto type = std::make_unique<StructuralConnectionHandlerType>(doc, connectionGuid, categoryId, false);
        // The type may end up with another name than the one asked for. The name is settled before
        // the type is handed to the tracking record, so that the search for taken names does not
        // meet the type itself.
        type->setName(getUniqueNameForConnectionType(doc, name));
        type->m_familyName = familyName;
        type->m_inputPointsInfo = inputPoints;
        // Ownership moves to the tracking call; callers get a plain pointer and must not delete
        // it.
        return StructuralConnectionHandlerTypeTracking::addConnectionHandlerType(doc, std::move(type));
    });
}

StructuralConnectionHandlerType* StructuralConnectionHandlerType::createGeneric(ADocument& doc) {
    return publicEntry([&] {
        // A generic type is created with a default GUID and no family name; getFamilyName later
        // supplies the generic text for the empty name.
        auto type = std::make_unique<StructuralConnectionHandlerType>(doc, GUIDvalue{},
                                                                      CategoryId::structuralConnections, false);
        type->setName(getUniqueNameForConnectionType(doc, loadString(getNameResourceId(false))));
        return StructuralConnectionHandlerTypeTracking::addConnectionHandlerType(doc, std::move(type));
    });
}

// A custom type is created with the same GUID and category as a generic one, so only the cell
// added by the constructor tells the two apart.
StructuralConnectionHandlerType* StructuralConnectionHandlerType::createCustom(ADocument& doc) {
    auto type =
        std::make_unique<StructuralConnectionHandlerType>(doc, GUIDvalue{}, CategoryId::structuralConnections, true);
    type->setName(getUniqueNameForCustomType(doc));
    return StructuralConnectionHandlerTypeTracking::addConnectionHandlerType(doc, std::move(type));
}

ElementId StructuralConnectionHandlerType::createDefaultStructuralConnectionHandlerType(ADocument& doc) {
    const StructuralConnectionHandlerType* type = createGeneric(doc);
    if (!type) {
        return kInvalidId;
    }
    // A default that is already set is left alone, even though a new generic type was just
    // created.
    if (!SymbolIdMgr::getDefaultElementTypeId(doc, kTypeGroup).isValid()) {
        SymbolIdMgr::setDefaultElementTypeId(doc, kTypeGroup, type->getId());
    }
    return type->getId();
}

// Returns the first generic type in the order of the id set, or the invalid id when the document
// has none.
ElementId StructuralConnectionHandlerType::findGenericConnectionType(const ADocument& doc) {
    IdSet ids;
    getAllConnectionHandlerTypes(doc, ids);
    for (const ElementId id : ids) {
        if (StructuralConnectionUtil::isGenericConnectionType(doc, id)) {
            return id;
        }
    }
    return kInvalidId;
}

ElementId StructuralConnectionHandlerType::getDefaultConnectionHandlerType(const ADocument& doc) {
    const ElementId id = SymbolIdMgr::getDefaultElementTypeId(doc, kTypeGroup);
    const auto* type = doc.get<StructuralConnectionHandlerType>(id);
    // The stored default may name an element that is gone or is no connection type; the lookup
    // gives null for both. Types of the modifier category are refused as well.
    if (!type || type->getCategoryId() == CategoryId::modifierConnections) {
        return kInvalidId;
    }
    // One of three conditions is enough: the type is generic, is supported by the add-on, or is
    // custom. A detailed type without that support is reported as no default, though the stored
    // setting is not changed.
    const bool usable = StructuralConnectionUtil::isGenericConnectionType(doc, id) ||
                        StructuralConnectionUtil::isConnectionTypeSupportedByAddon(doc, id) ||
                        StructuralConnectionUtil::isCustomConnectionType(doc, id);
    return usable ? id : kInvalidId;
}

// Makes sure that a generic type exists even when the default is another type, so that there is
// something to fall back on.
ElementId StructuralConnectionHandlerType::getOrCreateDefaultConnectionHandlerTypeId(ADocument& doc) {
    ElementId generic = findGenericConnectionType(doc);
    if (!generic.isValid()) {
        generic = createDefaultStructuralConnectionHandlerType(doc);
    }
    // Asked only after the generic type was created, because that step may itself have set the
    // default.
    const ElementId usable = getDefaultConnectionHandlerType(doc);
    return usable.isValid() ? usable : generic;
}

// Adds to the given set without clearing it, so a caller can collect several categories by calling
// it repeatedly. A null category takes all types, and without a tracking record the set stays as
// it was.
void StructuralConnectionHandlerType::getAllConnectionHandlerTypes(const ADocument& doc, IdSet& ids,
                                                                   const ElementId* categoryId) {
    const auto* tracking = doc.getAppInfo<StructuralConnectionHandlerTypeTracking>();
    if (!tracking) {
        dbgWarn("No element tracking");
        return;
    }
    for (const ElementId id : tracking->getElemSet()) {
        const auto* type = doc.get<StructuralConnectionHandlerType>(id);
        // An id that no longer leads to a connection type is reported and skipped, so callers
        // receive only ids that resolved.
        if (!type) {
            dbgWarn("StructuralConnectionHandlerType expected");
        } else if (!categoryId || type->getCategoryId() == *categoryId) {
            ids.insert(id);
        }
    }
}

// Returns the name unchanged if it is free. Otherwise, with "Plate" and "Plate 1" both taken, the
// candidates are "Plate 1" and then "Plate 2", which is returned.
AString StructuralConnectionHandlerType::getUniqueNameForConnectionType(const ADocument& doc, const AString& name) {
    AString candidate = name;
    for (int counter = 1; !isConnectionTypeUnique(doc, candidate); ++counter) {
        // The number is added to the original name and not to the last candidate, so suffixes do
        // not pile up as in "Plate 1 2".
        candidate = formatString("%s %d", name, counter);
    }
    return candidate;
}

AString StructuralConnectionHandlerType::getUniqueNameForCustomType(const ADocument& doc) {
    return getUniqueNameForConnectionType(doc, loadString(getNameResourceId(true)));
}

bool StructuralConnectionHandlerType::isConnectionTypeUnique(const ADocument& doc, const AString& name) {
    return !isNameTaken(doc, name, kInvalidId);
}

bool StructuralConnectionHandlerType::isTypeNameValidForCustomConnection(const ADocument& doc, const AString& name) {
    return publicEntry([&] { return CustomConnectionUtils::isTypeNameValidForCustomConnection(&doc, name); });
}

const char* StructuralConnectionHandlerType::getNameResourceId(bool custom) {
    return custom ? kCustomConnectionName : kGenericConnectionName;
}

std::function<bool(const Element&)> StructuralConnectionHandlerType::getConnectionHandlerSymbolPredicate(
    bool modifiers) {
    const ElementId category = modifiers ? CategoryId::modifierConnections : CategoryId::structuralConnections;
    // The category is captured by value, so the predicate stays usable after this call has
    // returned.
    return [category](const Element& element) {
        const auto* type = dynamic_cast<const StructuralConnectionHandlerType*>(&element);
        return type && type->getCategoryId() == category;
    };
}

void StructuralConnectionHandlerType::addElementsToCustomConnection(StructuralConnectionHandler& connection,
                                                                    const OwnerArr<Pick>& references) {
    // Both checks run before anything changes, so bad arguments throw with the connection still
    // intact.
    requireCustomConnection(connection);
    requireAddable(connection, references, "references");
    publicEntry([&] {
        // An empty list passes the checks but does nothing. The builder gets copies, and the
        // originals are used to delete the absorbed elements only if it succeeds; after a failure
        // they remain in the document.
        if (!references.empty() &&
            CustomConnectionUtils::createCustomConnectionTemplate(&connection, copyPicks(references), {}, false)) {
            deleteTakenIn(connection.getDocument(), references);
        }
    });
}

// Adds and removes in a single rebuild of the template, so there is no state in between where only
// one of the two has happened.
void StructuralConnectionHandlerType::updateCustomConnectionType(StructuralConnectionHandler& connection,
                                                                 const OwnerArr<Pick>& addReferences,
                                                                 const OwnerArr<Pick>& removeReferences) {
    requireCustomConnection(connection);
    requireAddable(connection, addReferences, "addReferences");
    // The removal check takes the connection as it is before the additions. Its message explains
    // the rule: at least one part of the connection category must remain.
    if (!CustomConnectionUtils::areRefsValidForRemovingFromCustomConnection(&connection, removeReferences)) {
        throw ArgumentException("removeReferences", AString("All the input references") + kRemovalMessageEnd);
    }
    publicEntry([&] {
        if (CustomConnectionUtils::createCustomConnectionTemplate(&connection, copyPicks(addReferences),
                                                                  removeReferences, false)) {
            // Only added references are deleted, since the template now holds them; those taken
            // out of the connection are not deleted here.
            deleteTakenIn(connection.getDocument(), addReferences);
        }
    });
}

// Does the removal for parts given by member ids, which are turned into references because the
// template builder works on those.
void StructuralConnectionHandlerType::removeMainSubelementsFromCustomConnection(StructuralConnectionHandler& connection,
                                                                                const Arr<InputMemberId>& subelements) {
    requireCustomConnection(connection);
    if (!CustomConnectionUtils::areSubelementsValidForRemovingFromCustomConnection(&connection, subelements)) {
        throw ArgumentException("subelements", AString("All the input Subelements") + kRemovalMessageEnd);
    }
    publicEntry([&] {
        OwnerArr<Pick> toRemove;
        for (const InputMemberId& part : subelements) {
            // A part for which no reference can be made is left out without an error.
            if (Owner<Pick> reference = part.toReference(connection.getDocument())) {
                toRemove.push_back(std::move(reference));
            }
        }
        // If no reference could be made, the template is not rebuilt at all.
        if (!toRemove.empty()) {
            CustomConnectionUtils::createCustomConnectionTemplate(&connection, {}, toRemove, false);
        }
    });
}

bool StructuralConnectionHandlerType::isCustom() const {
    return getCell<CustomConnectionTypeCell>() != nullptr;
}

// For methods that make sense only on a custom type: a missing cell is logged and null is
// returned. To merely ask whether a type is custom, use isCustom, which logs nothing.
const CustomConnectionTypeCell* StructuralConnectionHandlerType::getCustomCell() const {
    const auto* cell = getCell<CustomConnectionTypeCell>();
    if (!cell) {
        dbgWarn("Could not get CustomConnectionTypCell.");
    }
    return cell;
}

int StructuralConnectionHandlerType::getCustomConnectionTemplateDataSize() const {
    const CustomConnectionTypeCell* cell = getCustomCell();
    // A type that is not custom reports size 0.
    return cell ? cell->getCustomConnectionTemplateDataSize() : 0;
}

bool StructuralConnectionHandlerType::getCustomConnectionTemplateData(void* data, int size) const {
    if (!data) {
        throw ArgumentNullException("data");
    }
    const CustomConnectionTypeCell* cell = getCustomCell();
    // False for a type that is not custom as well as when the cell refuses the request.
    return cell && cell->getCustomConnectionTemplateData(data, size);
}

bool StructuralConnectionHandlerType::getCustomConnectionTemplateDataHash(AString* hash) const {
    if (!hash) {
        throw ArgumentNullException("hash");
    }
    // Cleared up front, so a caller never reads an old hash after a failure.
    hash->clear();
    const CustomConnectionTypeCell* cell = getCustomCell();
    return cell && cell->getCustomConnectionTemplateDataHash(hash);
}

bool StructuralConnectionHandlerType::getCustomConnectionTemplateUniqueId(GUIDvalue* uniqueId) const {
    if (!uniqueId) {
        throw ArgumentNullException("hash");
    }
    *uniqueId = GUIDvalue{};
    const CustomConnectionTypeCell* cell = getCustomCell();
    if (cell) {
        *uniqueId = cell->getCustomConnectionTemplateUniqueId();
    }
    // The result tells whether the type is custom; the id itself is not examined.
    return cell != nullptr;
}

bool StructuralConnectionHandlerType::setCustomConnectionTemplateData(const void* data, int size, const AString& hash,
                                                                      const GUIDvalue& uniqueId) {
    if (!data) {
        throw ArgumentNullException("data");
    }
    // The cell is looked up for reading first, so a type without one is turned away before write
    // access is requested.
    if (!getCustomCell()) {
        return false;
    }
    return getCellForWrite<CustomConnectionTypeCell>()->setCustomConnectionTemplateData(data, size, hash, uniqueId);
}

// Touches the element on every call, without comparing old and new points, so callers that want to
// avoid a needless change must compare first.
void StructuralConnectionHandlerType::setInputPointsInfo(const Arr<ConnectionInputPointInfo>& infos) {
    preTouchElement();
    // Guards the case where the caller passes this type's own list back.
    if (&infos != &m_inputPointsInfo) {
        m_inputPointsInfo = infos;
    }
}

void StructuralConnectionHandlerType::setFamilyName(const AString& familyName) {
    setField(*this, m_familyName, familyName);
}

// An empty stored name means the generic family, so the text is loaded on demand and not saved
// with the type.
AString StructuralConnectionHandlerType::getFamilyName() const {
    return m_familyName.empty() ? loadString(getNameResourceId(false)) : m_familyName;
}

// Each output may be null when the caller does not want it. All connection types report the same
// partition type, and the family name is what differs between them.
void StructuralConnectionHandlerType::getFamilyNameAndPartitionType(AString* name, PartitionType* type,
                                                                    TransferProjectStandardsOptions* options) const {
    if (name) {
        *name = getFamilyName();
    }
    if (type) {
        *type = kConnectionTypePartition;
    }
    if (options) {
        options->mode = kTransferWithStandards;
    }
}

// A null buffer throws, whereas a size below 1 or a buffer that is too small gives 0. A buffer
// larger than the stored data is filled up with zeros.
int StructuralConnectionHandlerType::getDetailedParameters(void* params, int size) const {
    if (!params) {
        throw ArgumentNullException("params");
    }
    return readBytes(m_detailedParametersBuffer, params, size);
}

// Setting the bytes that are already stored changes nothing and touches nothing. With touchAtom
// false, new bytes are stored but the parameter is not marked as touched, so the caller takes
// charge of that.
void StructuralConnectionHandlerType::setDetailedParameters(const void* params, int size, bool touchAtom) {
    if (!params) {
        throw ArgumentNullException("params");
    }
    Arr<unsigned char> bytes;
    // The new bytes are gathered in a local array, so the comparison is finished before the
    // element is touched.
    if (!acceptBytes(m_detailedParametersBuffer, params, size, bytes)) {
        return;
    }
    // The element is touched before the field changes, as in the other setters here.
    preTouchElement();
    m_detailedParametersBuffer = std::move(bytes);
    if (touchAtom) {
        markParameterTouched(ParamId::connectionTypeDetailedParameters);
    }
}

int StructuralConnectionHandlerType::getRangesOfApplicabilityBuffer(void* rangesBuffer, int size) const {
    if (!rangesBuffer) {
        throw ArgumentNullException("rangesBuffer");
    }
    return readBytes(m_rangesOfApplicabilityBuffer, rangesBuffer, size);
}

void StructuralConnectionHandlerType::setRangesOfApplicabilityBuffer(const void* rangesBuffer, int size) {
    if (!rangesBuffer) {
        throw ArgumentNullException("rangesBuffer");
    }
    Arr<unsigned char> bytes;
    // The same rule as for the detailed parameters: equal bytes or a size below 1 leave the
    // element untouched.
    if (acceptBytes(m_rangesOfApplicabilityBuffer, rangesBuffer, size, bytes)) {
        preTouchElement();
        m_rangesOfApplicabilityBuffer = std::move(bytes);
    }
}

RejectedViewRules StructuralConnectionHandlerType::getRejectedViewRules() const {
    RejectedViewRules rules = ElementType::getRejectedViewRules();
    // Adds sheets to what the base class already rejects, so the base rules stay in force.
    rules.reject(ViewType::Sheet);
    return rules;
}

CoreId StructuralConnectionHandlerType::getCreateInstanceCommand(const Element* /*instance*/,
                                                                 Owner<SIMPrep>& prep) const {
    // Types of other categories cannot be placed by this command; the preparation object is then
    // left as the caller passed it.
    if (m_categoryId != CategoryId::structuralConnections) {
        return CoreId::None;
    }
    // Carries the type group and this type's id, so the placing command knows which type it was
    // started from.
    prep = std::make_unique<SIMPrepGen>(kTypeGroup, getId());
    return CoreId::PlaceConnection;
}

// Copying and renaming follow one shared rule, so a type that may not be duplicated may not be
// renamed either.
bool StructuralConnectionHandlerType::canBeCopied() const {
    return StructuralConnectionUtil::canDuplicateSteelElementType(*this);
}

bool StructuralConnectionHandlerType::canBeRenamed() const {
    return StructuralConnectionUtil::canDuplicateSteelElementType(*this);
}

void StructuralConnectionHandlerType::listParams(Arr<ElementId>& ids) const {
    ElementType::listParams(ids);
    // Both buffers are listed for every connection type, even generic ones; whether they can be
    // changed is decided in isParameterModifiableImpl.
    ids.push_back(ParamId::connectionTypeDetailedParameters);
    ids.push_back(ParamId::connectionTypeRanges);
}

// Decides for the two buffer parameters and leaves others to the base class. Tests that look only
// at the document's mode and the type come first, and the search through connections runs only if
// they pass.
bool StructuralConnectionHandlerType::isParameterModifiableImpl(ElementId paramId) const {
    if (paramId != ParamId::connectionTypeDetailedParameters && paramId != ParamId::connectionTypeRanges) {
        return ElementType::isParameterModifiableImpl(paramId);
    }
    const ADocument& doc = getDocument();
    // While any edit mode or sketch mode is active in the document, both parameters are locked.
    if (EditModeMgr::getActive(doc) || doc.inSketchMode()) {
        return false;
    }
    // The two parameters have different conditions: detailed parameters need a detailed type,
    // while ranges need only a type that is not generic.
    if (paramId == ParamId::connectionTypeDetailedParameters ? !isDetailed() : isGeneric()) {
        return false;
    }
    const auto qualifies = [](const StructuralConnectionHandler& connection) {
        return connection.getCategoryId() != CategoryId::modifierConnections;
    };
    // One connection that qualifies is enough; the search ends there.
    IdSet connections;
    StructuralConnectionUtil::findConnectionsForTypeId(doc, getId(), true, connections, qualifies);
    // The ids found are tested again with the same condition, and ids that do not lead to a
    // connection are passed over. A type that no connection uses therefore gives false.
    return std::ranges::any_of(connections, [&](ElementId id) {
        const auto* connection = doc.get<StructuralConnectionHandler>(id);
        return connection && qualifies(*connection);
    });
}

bool StructuralConnectionHandlerType::isSimilarTypeImpl(const Element& other) const {
    // Any two connection types count as similar, whatever their category, family or kind.
    return dynamic_cast<const StructuralConnectionHandlerType*>(&other) != nullptr;
}

}  // namespace trabeon
