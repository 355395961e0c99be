/*
 * Manages the named approval types of connections and ties them to parameters, pasting and
 * partitions. The tracking class decides which types belong to the document's set; the listing
 * method reads that set, and both the name check and the parameter's choices build on the listing.
 * A type's name acts as its identity: creation refuses a name already in use, and pasting matches
 * by name. The constants at namespace scope do their registering when they are initialised,
 * without any call from the methods here.
 */
#include "connections/StructuralConnectionApprovalType.h"

#include <algorithm>

#include "database/ADocument.h"
#include "database/helpers/PasteHelper.h"
#include "database/ids/ParamId.h"
#include "database/parameters/ParamDefCombo.h"
#include "database/parameters/ParamTable.h"
#include "foundation/Diagnostics.h"
#include "foundation/Exceptions.h"
#include "foundation/Resources.h"
#include "foundation/StringUtil.h"
#include "shared/SystemPartitionHelper.h"

namespace trabeon {

const PersistentClass<StructuralConnectionApprovalType, ElementType> StructuralConnectionApprovalType::kClass{
    "StructuralConnectionApprovalType", Version{1}, {}};

const PersistentClass<StructuralConnectionApprovalTypeTracking, ElemSetTracking>
    StructuralConnectionApprovalTypeTracking::kClass{"StructuralConnectionApprovalTypeTracking", Version{1}, {}};

namespace {

/// Offers no approval, and then the document's approval types by name.
class ParamDefStructuralConnectionApprovalType : public ParamDefCombo {
public:
    static const PersistentClass<ParamDefStructuralConnectionApprovalType, ParamDefCombo> kClass;

    explicit ParamDefStructuralConnectionApprovalType(ElementId paramId) : ParamDefCombo(paramId) {}

    StorageType getStorageType() const override { return StorageType::ElementId; }

    // Builds the list anew on each call: the invalid id for no approval, then the types in name
    // order.
    ComboChoiceList getChoiceList(const ADocument& doc, const Arr<ElementId>&) const override {
        IdSet ids;
        StructuralConnectionApprovalType::getAllStructuralConnectionApprovalTypes(doc, ids);
        Arr<const StructuralConnectionApprovalType*> types;
        for (const ElementId id : ids) {
            // `require` fits here because the listing has already dropped ids that do not lead to
            // an approval type.
            types.push_back(&doc.require<StructuralConnectionApprovalType>(id));
        }
        std::ranges::stable_sort(types, [](const Element* a, const Element* b) {
            return StringUtil::compareAlphaNumericNames(a->getName(), b->getName()) < 0;
        });
        ComboChoiceList choices{kInvalidId};
        for (const StructuralConnectionApprovalType* type : types) {
            choices.emplace_back(type->getId());
        }
        return choices;
    }

    // The invalid id and the id of a type that is gone both read as none.
    std::optional<AString> getChoiceText(const ADocument& doc, const ParameterValue& value) const override {
        const auto* type = doc.get<StructuralConnectionApprovalType>(value.asElementId());
        return type ? type->getName() : loadString("IDS_NONE");
    }
};

const PersistentClass<ParamDefStructuralConnectionApprovalType, ParamDefCombo>
    ParamDefStructuralConnectionApprovalType::kClass{"ParamDefStructuralConnectionApprovalType", Version{1}, {}};

const ParamTableInit kApprovalParam{
    [](ParamTable& table) { table.add<ParamDefStructuralConnectionApprovalType>(ParamId::connectionApprovalStatus); }};

/// A pasted approval type is the target's approval type of the same name, when there is one.
class StructuralConnectionApprovalTypePasteHelper : public ElementTypePasteHelper {
public:
    using ElementTypePasteHelper::ElementTypePasteHelper;

    // Both the class and the exact name must agree; an element of another kind with the same name
    // is no match.
    ElementMatch getMatchType(const Element& candidate) const override {
        return dynamic_cast<const StructuralConnectionApprovalType*>(&candidate) &&
                       candidate.getName() == getElement().getName()
                   ? ElementMatch::sameName
                   : ElementMatch::none;
    }
    bool needsUniqueNameOnPaste() const override { return true; }
};

const HelperFactory<PasteHelper, StructuralConnectionApprovalType, StructuralConnectionApprovalTypePasteHelper>
    kApprovalTypePasteHelper;

/// The kind of partition of approval types and of the connection types of member ends.
constexpr PartitionType kApprovalTypePartition = 69;
using StructuralConnectionApprovalTypePartitionHelper = SystemPartitionHelper<kApprovalTypePartition>;
const HelperFactory<PartitionHelper, StructuralConnectionApprovalType, StructuralConnectionApprovalTypePartitionHelper>
    kApprovalTypePartitionHelper;

}  // namespace

// Sets the name unchecked. Uniqueness is enforced in `create`, so new types should be made there.
StructuralConnectionApprovalType::StructuralConnectionApprovalType(ADocument& doc, const AString& name)
    : ElementType(doc) {
    setName(name);
}

StructuralConnectionApprovalType& StructuralConnectionApprovalType::create(ADocument& doc, const AString& name) {
    // Checked before anything is added, so a name already taken throws and leaves the document as
    // it was.
    if (!isValidApprovalTypeName(doc, name)) {
        throw ArgumentsInconsistentException("name", "The input name for approval type is not unique in the document.");
    }
    return publicEntry([&]() -> StructuralConnectionApprovalType& {
        return doc.addElement(std::make_unique<StructuralConnectionApprovalType>(doc, name));
    });
}

// Tests uniqueness alone, against the tracked types. When the document has no tracking the listing
// is empty, and any name passes.
bool StructuralConnectionApprovalType::isValidApprovalTypeName(const ADocument& doc, const AString& name) {
    IdSet ids;
    getAllStructuralConnectionApprovalTypes(doc, ids);
    return std::ranges::none_of(ids, [&](ElementId id) { return doc.require(id).getName() == name; });
}

void StructuralConnectionApprovalType::getAllStructuralConnectionApprovalTypes(const ADocument& doc, IdSet& ids) {
    // Cleared before the tracking is looked up, so the caller gets an empty set, not old ids, when
    // there is none.
    ids.clear();
    const auto* tracking = doc.getAppInfo<StructuralConnectionApprovalTypeTracking>();
    if (!tracking) {
        dbgWarn("No element tracking");
        return;
    }
    for (const ElementId id : tracking->getElemSet()) {
        // A tracked id is passed on only if it still leads to an approval type, which is what
        // callers that use `require` depend on.
        if (doc.get<StructuralConnectionApprovalType>(id)) {
            ids.insert(id);
        }
    }
}

// Any two approval types count as similar, whatever their names.
bool StructuralConnectionApprovalType::isSimilarTypeImpl(const Element& other) const {
    return dynamic_cast<const StructuralConnectionApprovalType*>(&other) != nullptr;
}

bool StructuralConnectionApprovalTypeTracking::isInSet(ElementId id) const {
    const auto* type = getDocument().get<StructuralConnectionApprovalType>(id);
    // Types in families closed to the user stay out of the set, so they are neither offered as
    // choices nor counted by the name check.
    return type && !type->isInUserInaccessibleFamily();
}

}  // namespace trabeon
